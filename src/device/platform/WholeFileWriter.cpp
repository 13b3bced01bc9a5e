// Files written whole or not at all.
#include "platform/WholeFileWriter.h"

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

CWholeFileWriter::~CWholeFileWriter()
{
    if (m_out.is_open())
        m_out.close();
    if (!m_committed && !m_temp.empty())
        std::remove(m_temp.c_str());
}

bool CWholeFileWriter::Open(const char* path)
{
    if (!path || !*path)
        return false;
    m_target = path;
    std::string pattern = m_target + ".partXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    // The new file keeps the permissions of the one it replaces (else rw-r--r--).
    struct stat old {};
    ::fchmod(fd, ::stat(path, &old) == 0 ? (old.st_mode & 07777) : 0644);
    ::close(fd);
    m_temp = name.data();
    m_out.open(m_temp, std::ios::binary | std::ios::trunc);
    return m_out.is_open();
}

bool CWholeFileWriter::Commit()
{
    if (!m_out.is_open())
        return false;
    m_out.flush();
    const bool written = bool(m_out);
    m_out.close();
    if (!written || m_out.fail())
        return false;
    if (std::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return false;
    m_committed = true;
    return true;
}
