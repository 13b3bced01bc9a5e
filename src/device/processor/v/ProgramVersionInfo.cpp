#include "processor/v/ProgramVersionInfo.h"

#include "tqcommon/ByteReader.h"

namespace {

const SProgramVersionEntry* EntryAt(const std::vector<std::unique_ptr<SProgramVersionEntry>>& list, int32_t entry)
{
    if (entry < 0 || size_t(entry) >= list.size())
        return nullptr;
    return list[size_t(entry)].get();
}

} // namespace

CProgramVersionInfo::CProgramVersionInfo() = default;

CProgramVersionInfo::~CProgramVersionInfo()
{
    if (!m_fpga.empty())
        ClearFPGAVersions();
    if (!m_arm.empty())
        ClearARMVersions();
}

int32_t CProgramVersionInfo::ClearFPGAVersions()
{
    if (m_fpga.empty())
        return 1;
    std::lock_guard<std::mutex> lock(m_fpgaMutex);
    m_fpga.clear();
    return 0;
}

int32_t CProgramVersionInfo::ClearARMVersions()
{
    if (m_arm.empty())
        return 1;
    std::lock_guard<std::mutex> lock(m_armMutex);
    m_arm.clear();
    return 0;
}

int32_t CProgramVersionInfo::LoadVersions(const uint8_t* elements, int32_t count)
{
    ClearARMVersions();
    ClearFPGAVersions();
    if (!elements)
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* e = elements + size_t(i) * kElementSize;
        const int32_t kind = e[0];
        if (kind != kKindFPGA && kind != kKindARM)
            continue;
        auto entry = std::make_unique<SProgramVersionEntry>();
        entry->kind = kind;
        entry->number = e[1];
        entry->eraseFinished = (e[2] >> 3) & 1;
        entry->checkFinished = (e[2] >> 2) & 1;
        entry->checkPassed = e[2] & 1;
        entry->writeFinished = (e[2] >> 1) & 1;
        entry->valueA = e[3];
        entry->valueB = static_cast<int16_t>(tq::LoadU16LE(e + 4));
        entry->valueC = e[6];
        entry->valueD = e[7];
        entry->valueE = e[8];
        entry->valueF = static_cast<int16_t>(tq::LoadU16LE(e + 9));
        entry->valueG = static_cast<int32_t>(tq::LoadU32LE(e + 11));
        entry->valueH = e[15];
        entry->valueI = static_cast<int32_t>(tq::LoadU32LE(e + 16));
        entry->valueJ = static_cast<int16_t>(tq::LoadU16LE(e + 20));
        (kind == kKindFPGA ? m_fpga : m_arm).push_back(std::move(entry));
    }
    return 0;
}

int32_t CProgramVersionInfo::GetFPGAVersionCount() { return static_cast<int32_t>(m_fpga.size()); }

const SProgramVersionEntry* CProgramVersionInfo::GetFPGAVersion(int32_t entry) { return EntryAt(m_fpga, entry); }

int32_t CProgramVersionInfo::GetARMVersionCount() { return static_cast<int32_t>(m_arm.size()); }

const SProgramVersionEntry* CProgramVersionInfo::GetARMVersion(int32_t entry) { return EntryAt(m_arm, entry); }
