/*
 * Keeps the slowly changing facts about one processor, such as its type, addresses, firmware
 * records and capability, behind a single read-write lock. Getters return copies taken under the
 * read lock, so a caller never holds a reference into the object. SetCapability feeds two stored
 * values, the capability itself and the canvas limits derived from it. The firmware list can be
 * replaced whole, extended without duplicates or thinned out by board.
 */
#include "processor/PrcBasicData.h"

#include <algorithm>
#include <cmath>

namespace {

// One table row: the code is what goes into the support list, the two sizes are only tested
// against the limits.
struct SCanvasSize {
    int32_t code, width, height;
};
// The fixed canvas sizes in the order they are offered; 7 (custom) follows.
const SCanvasSize kCanvasSizes[] = {{0, 8192, 2160}, {1, 4096, 2160}, {2, 3840, 2160}, {4, 3072, 1728},
                                    {5, 2800, 1575}, {6, 2560, 1440}, {3, 1920, 1080}};
const int32_t kCustomCanvas = 7;

} // namespace

// Gives kUnknownType (0xFF00) until SetProcessorType has been called.
int32_t CPrcBasicData::GetProcessorType()
{
    CReadLockGuard guard(&m_lock);
    return m_type;
}

void CPrcBasicData::SetProcessorType(int32_t type)
{
    CWriteLockGuard guard(&m_lock);
    m_type = type;
}

void CPrcBasicData::SetMacAddress(std::string mac)
{
    CWriteLockGuard guard(&m_lock);
    m_mac = std::move(mac);
}

std::string CPrcBasicData::GetMacAddress()
{
    CReadLockGuard guard(&m_lock);
    return m_mac;
}

void CPrcBasicData::SetFirmwareList(const std::vector<SPrcFirmwareInfo>& list)
{
    CWriteLockGuard guard(&m_lock);
    m_firmware = list;
}

void CPrcBasicData::GetFirmwareList(std::vector<SPrcFirmwareInfo>& list)
{
    CReadLockGuard guard(&m_lock);
    list = m_firmware;
}

// Width, height and pixel count are tested separately. With limits 4096, 2160 and 8294400, code 1
// fits both sides but has 4096 * 2160 = 8847360 pixels and drops out, so the list becomes 2, 4, 5,
// 6, 3, 7.
void CPrcBasicData::SetCapability(SPrcCapability capability)
{
    CWriteLockGuard guard(&m_lock);
    std::vector<int32_t> codes;
    for (const SCanvasSize& s : kCanvasSizes) {
        const int64_t pixels = int64_t(s.width) * s.height;
        if (s.width <= capability.canvas_max_width && s.height <= capability.canvas_max_height &&
            pixels <= capability.canvas_max_pixel)
            codes.push_back(s.code);
    }
    // Added without a test, so the list is never empty, even when no fixed size fits.
    codes.push_back(kCustomCanvas);
    capability.canvas_support_list = codes;
    m_capability = std::move(capability);
    // Read from m_capability because the parameter has just been moved from. Both members change
    // under one lock, so GetCanvasLimits does not lag behind GetCapability.
    m_limits.maxWidth = m_capability.canvas_max_width;
    m_limits.maxHeight = m_capability.canvas_max_height;
    m_limits.maxPixels = m_capability.canvas_max_pixel;
    m_limits.sizeCodes = codes;
}

SPrcCapability CPrcBasicData::GetCapability()
{
    CReadLockGuard guard(&m_lock);
    return m_capability;
}

int32_t CPrcBasicData::GetFirmwareCount()
{
    CReadLockGuard guard(&m_lock);
    return static_cast<int32_t>(m_firmware.size());
}

// The list may shrink between GetFirmwareCount and this call, as each takes the lock by itself. An
// index that is negative or past the end therefore yields a default record.
SPrcFirmwareInfo CPrcBasicData::GetFirmwareAt(int32_t index)
{
    CReadLockGuard guard(&m_lock);
    if (index < 0 || static_cast<size_t>(index) >= m_firmware.size())
        return SPrcFirmwareInfo();
    return m_firmware[static_cast<size_t>(index)];
}

void CPrcBasicData::SetPreviewAddress(std::string address)
{
    CWriteLockGuard guard(&m_lock);
    m_previewAddress = std::move(address);
}

std::string CPrcBasicData::GetPreviewAddress()
{
    CReadLockGuard guard(&m_lock);
    return m_previewAddress;
}

SCanvasLimits CPrcBasicData::GetCanvasLimits()
{
    CReadLockGuard guard(&m_lock);
    return m_limits;
}

void CPrcBasicData::SetRunInfo(uint64_t info)
{
    CWriteLockGuard guard(&m_lock);
    m_runInfo = info;
}

uint64_t CPrcBasicData::GetRunInfo()
{
    CReadLockGuard guard(&m_lock);
    return m_runInfo;
}

// Returns true only when the rate moved by at least 1e-6. From 60.0, a call with 59.94 is stored,
// while 60.0000001 returns false and leaves 60.0 in place.
bool CPrcBasicData::SetFrameRate(double rate)
{
    CWriteLockGuard guard(&m_lock);
    if (std::fabs(m_frameRate - rate) < 1e-6)
        return false;
    m_frameRate = rate;
    return true;
}

double CPrcBasicData::GetFrameRate()
{
    CReadLockGuard guard(&m_lock);
    return m_frameRate;
}

bool CPrcBasicData::AddFirmwareInfos(std::vector<SPrcFirmwareInfo> list)
{
    CWriteLockGuard guard(&m_lock);
    for (SPrcFirmwareInfo& record : list) {
        // The search covers records appended earlier in this loop, so duplicates inside the
        // incoming list are dropped too.
        if (std::find(m_firmware.begin(), m_firmware.end(), record) == m_firmware.end())
            m_firmware.push_back(std::move(record));
    }
    return true;
}

bool CPrcBasicData::RemoveBoardFirmware(const SBoardMask& board)
{
    CWriteLockGuard guard(&m_lock);
    const auto end = std::remove_if(m_firmware.begin(), m_firmware.end(), [&board](const SPrcFirmwareInfo& f) {
        return f.slot_number == board.slotNumber && f.board_type == board.boardType &&
               f.same_board_index == board.boardIndex;
    });
    // Must be worked out before the erase, which invalidates the iterator.
    const bool removed = end != m_firmware.end();
    m_firmware.erase(end, m_firmware.end());
    return removed;
}
