/*
 * Keeps one receiving-card layout in memory and carries it between plain caller arrays, a layout
 * file and the cards. A layout is either started blank and filled from sender and card arrays, or
 * loaded whole from a card or a file; from there it can be queried, written to a file or sent to
 * the device. The methods share that one layout and test it before use, since a failed file load
 * leaves none. Starting or loading from a file puts a new object in its place, so the arrays must
 * be set after that step, not before.
 */
#include "rcvpacket/RcvLayoutManager.h"

#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/RcvLayout.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <vector>

namespace {

// The backup relations of a port the arrays cannot name: none, and one show
// of the port (the four bytes after the port's area).
constexpr uint8_t kNoBackup = 0xFF;
constexpr uint8_t kOneShow = 1;

} // namespace

CRcvLayoutManager::CRcvLayoutManager(IDeviceManager* deviceManager) : m_pDeviceManager(deviceManager)
{
    TQ_ASSERT_MSG(deviceManager, "pDeviceManager");
    m_pLayout = NewLayout(kDefaultPortCount);
}

// Defaulted here and not in the header, because the header only forward-declares CRcvLayout and
// unique_ptr needs the complete type to delete it.
CRcvLayoutManager::~CRcvLayoutManager() = default;

// The constructor and Init both start from this state: complex style, with port areas taken as
// given and not calculated. Only the low 16 bits of portCount reach the layout.
std::unique_ptr<CRcvLayout> CRcvLayoutManager::NewLayout(int32_t portCount)
{
    auto layout = std::make_unique<CRcvLayout>(nullptr);
    layout->SetSimpleStyle(false);
    layout->SetAutoCalPortArea(false);
    layout->ChangeSenderPort(uint16_t(portCount));
    return layout;
}

IReceiverOP* CRcvLayoutManager::CardOperations() const
{
    return m_pDeviceManager ? m_pDeviceManager->GetReceiverOP() : nullptr;
}

int32_t CRcvLayoutManager::InitFromRcv(int32_t sender, int32_t port)
{
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NO_RECEIVER;
    if (!m_pLayout)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> buffer(size_t(kLayoutReadBytes), 0);
    // Goes in as the room of the buffer and comes back as the length read, so it must be set
    // before the call.
    int32_t length = kLayoutReadBytes;
    SStoredRecordBuffer stored{buffer.data(), &length};
    const int32_t read = op->ReadStoredLayout(sender, port, 0, &stored);
    // An answer of 0 that brings no bytes also ends here, so 0 can be returned with the kept
    // layout unchanged.
    if (read != 0 || length <= 0)
        return read;
    // The read bounds the length by the room it had; a block the layout
    // refuses leaves it as it was.
    return m_pLayout->LoadFromBufferEx(buffer.data(), (unsigned long)std::min(length, kLayoutReadBytes));
}

int32_t CRcvLayoutManager::InitFromFile(const char* path)
{
    // The old layout is gone before the file is opened, so a failed load cannot fall back to it.
    // The answer is 1 or 0, not a result code.
    m_pLayout = std::make_unique<CRcvLayout>(nullptr);
    if (m_pLayout->LoadFromFile(path) == 0)
        return 1;
    m_pLayout.reset();
    return 0;
}

uint16_t CRcvLayoutManager::GetRcvCount()
{
    return m_pLayout ? m_pLayout->GetInitedCount() : 0;
}

// On entry *count is the room in cards, on success the number filled. With room for 4 and 5
// initialised cards the answer is 0 and *count stays 4.
int32_t CRcvLayoutManager::GetRcvInfo(SRcvLayoutInfo* cards, int32_t* count)
{
    if (!m_pLayout || !count || (*count > 0 && !cards) || *count < int32_t(GetRcvCount()))
        return 0;
    *count = 0;
    const uint16_t total = m_pLayout->GetTotalCount();
    for (uint16_t i = 0; i < total; ++i) {
        const SRcvRegionData* r = m_pLayout->GetRcvRegion(i);
        if (!r)
            return 0;
        // Skipped regions leave no gap in the output: if only regions 0 and 2 qualify, they land
        // in cards[0] and cards[1].
        if ((r->flags & RCV_REGION_NOUSE) || !(r->flags & RCV_REGION_INITED))
            continue;
        SRcvLayoutInfo& out = cards[*count];
        out.sender = r->senderIndex;
        out.port = r->portIndex;
        out.card = r->index;
        out.x = r->x;
        out.y = r->y;
        out.width = r->width;
        out.height = r->height;
        ++*count;
    }
    return 1;
}

// Discards everything kept so far; a pointer taken earlier from Layout() dangles after this.
void CRcvLayoutManager::Init(int32_t portCount)
{
    m_pLayout = NewLayout(portCount);
}

// Stops at the first entry the layout refuses and answers 0; the entries before it stay stored. A
// count of 0 succeeds even with a null array.
int32_t CRcvLayoutManager::SetSenderInfo(const SLayoutSenderEntry* entries, int32_t count)
{
    if (!m_pLayout)
        return 0;
    if (count == 0)
        return 1;
    if (count < 0 || !entries)
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        const SLayoutSenderEntry& e = entries[i];
        SSenderPortInfo info;
        info.x = e.x;
        info.y = e.y;
        info.width = e.width;
        info.height = e.height;
        info.backupSrcSender = kNoBackup;
        info.backupSrcPort = kNoBackup;
        info.multiCntShow = kOneShow;
        info.rcvBackupSrcPort = kNoBackup;
        if (!m_pLayout->SetSenderInfo(e.sender, e.port, info))
            return 0;
    }
    return 1;
}

int32_t CRcvLayoutManager::SetRcvInfo(const SRcvLayoutInfo* cards, int32_t count)
{
    if (!m_pLayout || count < 0 || (count > 0 && !cards))
        return 0;
    if (!m_pLayout->ChangeTotalCount(uint16_t(count)))
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        SRcvRegionData* r = m_pLayout->GetRcvRegion(uint16_t(i));
        if (!r)
            continue;
        const SRcvLayoutInfo& in = cards[i];
        // Going through uint16_t keeps the low 16 bits and then reads them as signed, so card
        // 65535 is stored as -1.
        r->index = int16_t(uint16_t(in.card));
        r->senderIndex = uint16_t(in.sender);
        r->portIndex = uint16_t(in.port);
        r->x = uint16_t(in.x);
        r->y = uint16_t(in.y);
        r->width = uint16_t(in.width);
        r->height = uint16_t(in.height);
        // Adds the one bit and keeps the others; without it GetRcvInfo would pass over the card.
        r->flags = uint8_t(r->flags | RCV_REGION_INITED);
    }
    return 1;
}

int32_t CRcvLayoutManager::SaveToDevice(int32_t senderCount, uint8_t sendOnly, uint8_t sendPortAreas)
{
    if (!m_pLayout)
        return hvn::E_NULL_ARG;
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NO_RECEIVER;
    SSetLayoutParam param;
    // The layout is lent as a raw pointer and param is a local, so neither may be used once this
    // call has returned.
    param.layout = m_pLayout.get();
    param.watcher = nullptr;
    param.sendOnly = sendOnly;
    param.senderCount = senderCount;
    param.sendPortAreas = sendPortAreas;
    param.buildFrames = 1;
    param.async = 0;
    return op->SaveRcvLayoutToDevice(&param);
}

int32_t CRcvLayoutManager::SaveToFile(const char* path)
{
    if (!path || !m_pLayout)
        return hvn::E_NULL_ARG;
    return m_pLayout->SaveToFile(path);
}

bool CRcvLayoutManager::IsSimpleStyle()
{
    return !m_pLayout || m_pLayout->IsSimpleStyle();
}

int32_t CRcvLayoutManager::GetRowCount()
{
    // Without a layout the answer is an error code in place of a count, so callers must tell the
    // two apart.
    return m_pLayout ? int32_t(m_pLayout->GetRowCount()) : hvn::E_NULL_ARG;
}

int32_t CRcvLayoutManager::GetColCount()
{
    return m_pLayout ? int32_t(m_pLayout->GetColCount()) : hvn::E_NULL_ARG;
}

bool CRcvLayoutManager::GetRcvShowRect(uint16_t card, SRect* rect)
{
    SRcvShowRect shown;
    if (!m_pLayout || !rect || !m_pLayout->GetValidRcvShowRect(card, shown))
        return false;
    // The right and bottom edges are exclusive: x 128 with width 64 gives right 192. The sums are
    // cut to 16 bits, and rect is untouched when the answer is false.
    rect->left = shown.x;
    rect->top = shown.y;
    rect->right = uint16_t(shown.x + shown.width);
    rect->bottom = uint16_t(shown.y + shown.height);
    return true;
}
