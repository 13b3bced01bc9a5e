#include "tqxmlarchive/FileHelpers.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tqfile {
namespace {

SFileDateTime LocalDateTime(std::time_t t)
{
    SFileDateTime out;
    std::tm local{};
    if (localtime_r(&t, &local)) {
        out.year = local.tm_year + 1900;
        out.month = local.tm_mon + 1;
        out.day = local.tm_mday;
        out.hour = local.tm_hour;
        out.minute = local.tm_min;
        out.second = local.tm_sec;
    }
    return out;
}

bool WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool EnsureFolder(const std::string& path, bool isFile)
{
    std::string p = path;
    if (!isFile && (p.empty() || p.back() != '/'))
        p += '/';
    const size_t last = p.rfind('/');
    if (last == std::string::npos)
        return true;
    p.resize(last + 1);
    for (size_t pos = p.find('/', 1); pos != std::string::npos; pos = p.find('/', pos + 1)) {
        const std::string part = p.substr(0, pos);
        if (!FolderExists(part))
            ::mkdir(part.c_str(), 0777);
    }
    return true;
}

bool FolderExists(const std::string& path)
{
    std::string p = path;
    if (p.empty() || p.back() != '/')
        p += '/';
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

bool CopyFileReplace(const std::string& source, const std::string& destination)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st;
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    std::string temp = destination + ".XXXXXX";
    const int out = ::mkstemp(&temp[0]);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (!WriteAll(out, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    ::fchmod(out, st.st_mode & 07777);
    ::close(in);
    if (::close(out) != 0)
        ok = false;
    if (ok && ::rename(temp.c_str(), destination.c_str()) != 0)
        ok = false;
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

EReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes)
{
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return EReplaceResult::WriteFailed;
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    ::fchmod(fd, 0644);
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return EReplaceResult::WriteFailed;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return EReplaceResult::NotPutInPlace;
    }
    return EReplaceResult::Written;
}

bool WriteFileReplace(const std::string& path, const std::string& bytes)
{
    return ReplaceFileContents(path, bytes) == EReplaceResult::Written;
}

void RemoveFolder(const std::string& path)
{
    std::error_code ec;
    const fs::path root(path);
    if (!fs::exists(fs::symlink_status(root, ec)))
        return;
    // Read-only folders cannot be emptied: open them up first.
    if (fs::is_directory(fs::symlink_status(root, ec))) {
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
    }
    fs::remove_all(root, ec);
}

std::wstring MultiByteToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = s[i];
        uint32_t cp = 0;
        size_t len = 0;
        uint32_t min = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
            min = 0x10000;
        }
        bool valid = len > 0 && i + len <= n;
        for (size_t k = 1; valid && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (valid && len > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(cp));
        i += len;
    }
    return out;
}

std::string WideToMultiByte(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text)
        AppendUtf8(out, static_cast<uint32_t>(w));
    return out;
}

uint32_t GetFileSizeOf(const std::string& path)
{
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || st.st_size < 0)
        return 0;
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    return size >= 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(size);
}

SFileDateTime GetFileModifyTime(const std::string& path)
{
    struct stat st;
    if (!path.empty() && ::stat(path.c_str(), &st) == 0)
        return LocalDateTime(st.st_mtime);
    return LocalDateTime(std::time(nullptr));
}

SFileDateTime GetFileAccessTime(const std::string& path)
{
    struct stat st;
    if (!path.empty() && ::stat(path.c_str(), &st) == 0)
        return LocalDateTime(st.st_atime);
    return LocalDateTime(std::time(nullptr));
}

} // namespace tqfile
