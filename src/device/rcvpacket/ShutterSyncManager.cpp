#include "rcvpacket/ShutterSyncManager.h"

#include <tinyxml2.h>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace {

constexpr int32_t kStandardRates[CShutterSyncManager::kStandardRateCount] = {
    48, 50, 60, 72, 75, 90, 96, 100, 120, 125, 144, 150, 168, 175, 180, 192, 200, 210, 225, 240, 250};

constexpr float kLowTolerance = 0.995f;
constexpr float kHighTolerance = 1.005f;

// A regular file of at most `limit` bytes, whole. Opened without blocking so
// a named pipe at the path is refused instead of waited on.
bool ReadSmallFile(const char* path, size_t limit, std::string& out)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && size_t(st.st_size) <= limit;
    if (ok) {
        out.assign(size_t(st.st_size), '\0');
        size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, &out[done], out.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += size_t(n);
        }
        // A file that shrank while being read gives what was there.
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

// The children of one element by name, the first of each name kept: the
// entries are looked up by a name built from their index, and a file may
// hold many of them.
class CChildIndex {
public:
    explicit CChildIndex(const tinyxml2::XMLElement* parent)
    {
        if (!parent)
            return;
        for (const tinyxml2::XMLElement* e = parent->FirstChildElement(); e; e = e->NextSiblingElement())
            m_first.emplace(std::string_view(e->Name()), e);
    }
    const tinyxml2::XMLElement* Find(const std::string& name) const
    {
        const auto it = m_first.find(std::string_view(name));
        return it == m_first.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const tinyxml2::XMLElement*> m_first;
};

} // namespace

CShutterSyncManager::CShutterSyncManager()
{
    for (int i = 0; i < kStandardRateCount; ++i)
        m_standardRates[i] = kStandardRates[i];
}

CShutterSyncManager::~CShutterSyncManager() = default;

bool CShutterSyncManager::LoadFromFile(const char* path)
{
    std::string bytes;
    if (!path || !ReadSmallFile(path, kMaxFileBytes, bytes))
        return false;
    return LoadFromBuffer(bytes.data(), bytes.size());
}

bool CShutterSyncManager::LoadFromBuffer(const char* data, size_t size)
{
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!data || size == 0 || doc.Parse(data, size) != tinyxml2::XML_SUCCESS)
        return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root)
        return false;
    const tinyxml2::XMLElement* countElement = root->FirstChildElement("FrameParamCount");
    if (!countElement)
        return false;
    const int count = countElement->IntText(0);

    const tinyxml2::XMLElement* entries = root->FirstChildElement("FrameParam");
    m_rateMap.clear();
    if (count <= 0)
        return true;
    if (!entries)
        return false;

    // The loop ends at the first missing entry, so a count far beyond the
    // entries present costs nothing more than those entries.
    const CChildIndex index(entries);
    for (int64_t i = 1; i <= count; ++i) {
        const tinyxml2::XMLElement* entry = index.Find("FrameParamIndex" + std::to_string(i));
        const tinyxml2::XMLElement* param = entry ? entry->FirstChildElement("Param") : nullptr;
        const tinyxml2::XMLElement* rateElement = param ? param->FirstChildElement("FrameRate") : nullptr;
        if (!rateElement)
            return false;
        const int32_t rate = rateElement->IntText(0);
        if (m_rateMap.count(rate) != 0)
            return false;
        const tinyxml2::XMLElement* statusElement = param->FirstChildElement("StatusFlag");
        if (!statusElement)
            return false;
        const int32_t status = statusElement->IntText(0);
        if (status <= 0)
            continue;
        const tinyxml2::XMLElement* nameElement = param->FirstChildElement("FileName");
        const char* name = nameElement ? nameElement->GetText() : nullptr;
        if (!name || !*name)
            continue;
        // The keeper joins the name to the table's folder: a name that would
        // lead out of it is not taken.
        std::string fileName(name);
        if (!IsNameInsideFolder(fileName))
            continue;
        SFrameRateEntry& stored = m_rateMap[rate];
        stored.FrameRate = rate;
        stored.StatusFlag = status;
        stored.FileName = std::move(fileName);
    }
    return true;
}

int32_t CShutterSyncManager::FindFrameRate(float rate) const
{
    const float lowest = float(m_standardRates[0]) * kLowTolerance;
    const float highest = float(m_standardRates[kStandardRateCount - 1]) * kHighTolerance;
    if (!(rate >= lowest) || !(rate <= highest))
        return -1;  // NaN included
    for (int i = 0; i < kStandardRateCount; ++i) {
        if (rate <= float(m_standardRates[i]) * kHighTolerance)
            return m_standardRates[i];
    }
    return -1;
}

const char* CShutterSyncManager::GetFileNameByFrameRate(float rate) const
{
    const int32_t key = FindFrameRate(rate);
    if (key == -1)
        return nullptr;
    const auto it = m_rateMap.find(key);
    return it == m_rateMap.end() ? nullptr : it->second.FileName.c_str();
}

bool CShutterSyncManager::IsNameInsideFolder(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}
