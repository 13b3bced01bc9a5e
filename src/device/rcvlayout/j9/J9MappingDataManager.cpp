// The J9 mapping-data manager and the protocol layout images it converts to.
#include "TQHVNDevice/J9MappingDataManager.h"
#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

// ---- one small-card record ------------------------------------------------------

uint32_t CProtocolJ9SmallCardLayoutInfo::PositionWord(int x, int y, int rotation)
{
    // Packs y into bits 0 to 12, x into bits 16 to 28 and rotation into bits 30 and 31. For x 100,
    // y 50, rotation 1 that is 0x32 | 0x640000 | 0x40000000 = 0x40640032. Coordinates above 8191
    // lose their high bits, so 8192 becomes 0.
    return (uint32_t(y) & 0x1FFF) | ((uint32_t(x) & 0x1FFF) << 16) | ((uint32_t(rotation) & 3u) << 30);
}

// Copies the five value fields; the two reserved arrays of the target keep their own bytes.
void CProtocolJ9SmallCardLayoutInfo::CopyFrom(const CProtocolJ9SmallCardLayoutInfo* src)
{
    if (!src || src == this)
        return;
    m_type = src->m_type;
    m_port = src->m_port;
    m_position = src->m_position;
    m_height = src->m_height;
    m_width = src->m_width;
}

// Writes the image at fixed offsets, 16 bytes in all, with multi-byte values big-endian. Height
// comes before width, so the two must not be swapped when this is edited.
int CProtocolJ9SmallCardLayoutInfo::SaveToBuffer(unsigned char* out, int size) const
{
    if (!out || size < kImageBytes)
        return hvn::E_NULL_ARG;
    out[0] = m_type;
    out[1] = m_port;
    std::memcpy(out + 2, m_reservedA, 2);
    tq::StoreU32BE(out + 4, m_position);
    tq::StoreU16BE(out + 8, m_height);
    tq::StoreU16BE(out + 10, m_width);
    std::memcpy(out + 12, m_reservedB, 4);
    return 0;
}

// ---- one port -------------------------------------------------------------------

CProtocolJ9SmallCardLayoutInfo* CProtocalJ9PortLayoutInfo::GetRecord(int n) const
{
    return n >= 0 && n < GetCount() ? m_records[size_t(n)].get() : nullptr;
}

// Stores a copy, so the caller can pass a local record, as CopyPortInfo does.
void CProtocalJ9PortLayoutInfo::Add(const CProtocolJ9SmallCardLayoutInfo* record)
{
    if (!record)
        return;
    auto copy = std::make_unique<CProtocolJ9SmallCardLayoutInfo>();
    copy->CopyFrom(record);
    m_records.push_back(std::move(copy));
}

void CProtocalJ9PortLayoutInfo::CopyFrom(const CProtocalJ9PortLayoutInfo* src)
{
    // The self check matters because Clear() below would destroy the records about to be copied.
    if (!src || src == this)
        return;
    m_port = src->m_port;
    Clear();
    for (const auto& r : src->m_records)
        Add(r.get());
}

int CProtocalJ9PortLayoutInfo::SaveToBuffer(unsigned char* buf, int size) const
{
    // The whole port is measured up front, so the loop does not look at the result of each record.
    // A port without records writes nothing and returns 0.
    if (!buf || size < GetBufferLength())
        return hvn::E_NULL_ARG;
    int at = 0;
    for (const auto& r : m_records) {
        r->SaveToBuffer(buf + at, size - at);
        at += CProtocolJ9SmallCardLayoutInfo::kImageBytes;
    }
    return 0;
}

// ---- one J9 card ------------------------------------------------------------------

void CProtocalJ9OneLayoutInfo::Reset()
{
    // Replaces the port objects, so pointers from an earlier GetPort end here. Sender, port, j9
    // and the backup flag are left alone.
    m_ports.clear();
    for (int i = 0; i < CJ9OneLayoutInfo::kPortCount; ++i)
        m_ports.push_back(std::make_unique<CProtocalJ9PortLayoutInfo>());
}

CProtocalJ9PortLayoutInfo* CProtocalJ9OneLayoutInfo::GetPort(int n) const
{
    return n >= 0 && n < GetPortCount() ? m_ports[size_t(n)].get() : nullptr;
}

// Starts from kRecordsOffset, so even an entry without records needs room for the part ahead of
// them.
int CProtocalJ9OneLayoutInfo::GetBufferLength() const
{
    int len = kRecordsOffset;
    for (const auto& p : m_ports)
        len += p->GetBufferLength();
    return len;
}

int CProtocalJ9OneLayoutInfo::WritePortCounts(unsigned char* buf, int size) const
{
    if (!buf || size < kCountBytes)
        return hvn::E_NULL_ARG;
    // Writes one 16-bit big-endian count per port, port k at byte 2 * k. A port that does not
    // exist is written as 0, so the table has the same size before and after Reset.
    for (int k = 0; k < CJ9OneLayoutInfo::kPortCount; ++k) {
        const CProtocalJ9PortLayoutInfo* p = GetPort(k);
        tq::StoreU16BE(buf + 2 * k, uint16_t(p ? p->GetCount() : 0));
    }
    return 0;
}

// Puts the port counts first and the port records behind them from kRecordsOffset on, back to back
// without gaps. A reader therefore needs the counts to tell where one port's records end.
int CProtocalJ9OneLayoutInfo::SaveToBuffer(unsigned char* buf, int size) const
{
    if (!buf || size < GetBufferLength())
        return hvn::E_NULL_ARG;
    WritePortCounts(buf, size);
    int at = kRecordsOffset;
    const int n = GetPortCount();
    for (int i = 0; i < n; ++i) {
        // A backup entry writes its ports from last to first: with eight ports, i = 0 takes port 7
        // and i = 7 takes port 0. The order of records inside a port does not change, nor does the
        // order of the counts written above.
        const CProtocalJ9PortLayoutInfo* p = m_ports[size_t(m_backup ? n - 1 - i : i)].get();
        p->SaveToBuffer(buf + at, size - at);
        at += p->GetBufferLength();
    }
    return 0;
}

void CProtocalJ9OneLayoutInfo::CopyFrom(const CProtocalJ9OneLayoutInfo* src)
{
    if (!src || src == this)
        return;
    m_sender = src->m_sender;
    m_port = src->m_port;
    m_j9 = src->m_j9;
    m_backup = src->m_backup;
    // Creates empty ports before the loop indexes m_ports. Ports the source lacks then stay empty
    // instead of keeping old records.
    Reset();
    for (int i = 0; i < CJ9OneLayoutInfo::kPortCount && i < src->GetPortCount(); ++i)
        m_ports[size_t(i)]->CopyFrom(src->GetPort(i));
}

// ---- the list -----------------------------------------------------------------------

CProtocalJ9OneLayoutInfo* CProtocolLayoutList::GetItem(int n) const
{
    return n >= 0 && n < GetCount() ? m_entries[size_t(n)].get() : nullptr;
}

// Appends a deep copy, ports included, so later changes to the caller's entry do not reach the
// list.
void CProtocolLayoutList::Add(const CProtocalJ9OneLayoutInfo* entry)
{
    if (!entry)
        return;
    auto copy = std::make_unique<CProtocalJ9OneLayoutInfo>();
    copy->CopyFrom(entry);
    m_entries.push_back(std::move(copy));
}

// Stores the same layout again under another sender port, marked as backup, which makes
// SaveToBuffer reverse its ports. The entry passed in is not changed.
void CProtocolLayoutList::AddBackupCopy(const CProtocalJ9OneLayoutInfo* entry, int port)
{
    // Needed although Add checks for null too: Add would append nothing, and back() would then
    // alter an unrelated entry or be called on an empty list.
    if (!entry)
        return;
    Add(entry);
    m_entries.back()->SetPortIndex(port);
    m_entries.back()->SetBackupFlag(1);
}

// The port compared is the one stored on the entry, so a backup copy is found under its backup
// port. The first match wins.
CProtocalJ9OneLayoutInfo* CProtocolLayoutList::Find(int sender, int port, int j9) const
{
    for (const auto& e : m_entries)
        if (e->GetSenderIndex() == sender && e->GetPortIndex() == port && e->GetJ9Index() == j9)
            return e.get();
    return nullptr;
}

void CProtocolLayoutList::CopyFrom(const CProtocolLayoutList* src)
{
    // Copying a list onto itself must stop here, because Clear() would empty the source first.
    if (!src || src == this)
        return;
    Clear();
    for (const auto& e : src->m_entries)
        Add(e.get());
}

// ---- the manager ----------------------------------------------------------------------

CJ9MappingDataManager::CJ9MappingDataManager()
    : m_layouts(std::make_unique<CJ9AllLayoutManager>()), m_protocol(std::make_unique<CProtocolLayoutList>())
{
}

CJ9MappingDataManager::~CJ9MappingDataManager() = default;

int CJ9MappingDataManager::GetJ9Count() const { return m_layouts ? m_layouts->GetJ9LayoutInfoCount() : 0; }

void CJ9MappingDataManager::DeleteAllJ9Info()
{
    if (m_layouts)
        m_layouts->DeleteAllJ9LayoutInfo();
}

void CJ9MappingDataManager::DeleteJ9Info(int sender, int port, int j9)
{
    if (m_layouts)
        m_layouts->DeleteOneJ9LayoutInfo(sender, port, j9);
}

int CJ9MappingDataManager::GetJ9LayoutInfoBufLen() const { return m_layouts ? m_layouts->GetJ9LayoutInfoBufLen() : 0; }

// Loads the stored layouts alone. The protocol list keeps its old content until
// J9LayoutDataConversion runs again.
int CJ9MappingDataManager::LoadJ9LayoutInfoFromBlock(const unsigned char* block, int count, int length)
{
    return m_layouts ? m_layouts->LoadJ9LayoutInfoFromBlock(block, count, length) : hvn::E_MALFORMED;
}

int CJ9MappingDataManager::SaveJ9LayoutInfoToBlock(unsigned char* block)
{
    return m_layouts ? m_layouts->SaveJ9LayoutInfoToBlock(block) : hvn::E_LIST_MISSING;
}

void CJ9MappingDataManager::Copy(const CJ9MappingDataManager* src)
{
    if (!src || src == this)
        return;
    // Fresh containers replace the old ones, so pointers to layouts or protocol entries taken from
    // this manager earlier become invalid. The source's protocol list is copied as it stands and
    // not rebuilt from its layouts.
    m_layouts = std::make_unique<CJ9AllLayoutManager>();
    m_protocol = std::make_unique<CProtocolLayoutList>();
    m_layouts->Copy(src->m_layouts.get());
    m_protocol->CopyFrom(src->m_protocol.get());
}

// Fills type, position, height and width. The port number is not set here; CopyPortInfo does that
// before the call.
void CJ9MappingDataManager::CopySmallCardInfo(const CJ9OneSmallCardLayoutInfo* card, CProtocolJ9SmallCardLayoutInfo* rec)
{
    if (!card || !rec)
        return;
    rec->SetSmallCardType(card->GetSmallCardType());
    rec->SetPosition(CProtocolJ9SmallCardLayoutInfo::PositionWord(card->GetX(), card->GetY(), card->GetRotationType()));
    rec->SetHeight(card->GetHeight());
    rec->SetWidth(card->GetWidth());
}

// Appends to the record without clearing it, so the record must start empty, as it does after
// Reset in CopyJ9Info.
void CJ9MappingDataManager::CopyPortInfo(const CJ9OnePortLayoutInfo* port, CProtocalJ9PortLayoutInfo* record)
{
    if (!port || !record)
        return;
    for (int i = 0; i < port->GetOnePortSmallCardCount(); ++i) {
        const CJ9OneSmallCardLayoutInfo* card = port->QureyOneSmallCardLayoutInfo(i);
        // Cards not inited are left out, so the record count, and with it the port count written
        // later, can be lower than the card count of the port.
        if (!card->IsInited())
            continue;
        CProtocolJ9SmallCardLayoutInfo rec;
        // Read from the port record, so CopyJ9Info has to set the number before it calls this
        // method.
        rec.SetPortNumber(uint8_t(record->GetPortNumber()));
        CopySmallCardInfo(card, &rec);
        record->Add(&rec);
    }
}

void CJ9MappingDataManager::CopyJ9Info(CJ9OneLayoutInfo* layout, CProtocalJ9OneLayoutInfo* entry)
{
    if (!layout || !entry)
        return;
    entry->SetSenderIndex(layout->GetSenderIndex());
    entry->SetPortIndex(layout->GetSenderPortIndex());
    entry->SetJ9Index(layout->GetJ9Index());
    entry->SetBackupFlag(0);
    // Must come before the loop: it provides the empty ports that GetPort(i) returns below.
    entry->Reset();
    for (int i = 0; i < CJ9OneLayoutInfo::kPortCount; ++i) {
        CJ9OnePortLayoutInfo* port = layout->QureyPortLayoutInfo(i);
        CProtocalJ9PortLayoutInfo* record = entry->GetPort(i);
        if (!port || !record)
            continue;
        // Records go out in chain order, so the cards are sorted first. This reorders the cards in
        // the layout itself, which is why the layout parameter is not const.
        port->SortByIndex();
        record->SetPortNumber(i);
        CopyPortInfo(port, record);
    }
}

// Rebuilds the protocol list from scratch, so entries added earlier, backup copies included, are
// gone and must be added again afterwards. Pointers from GetItem or Find end here as well.
int CJ9MappingDataManager::J9LayoutDataConversion()
{
    if (!m_layouts || !m_protocol)
        return hvn::E_NULL_ARG;
    m_protocol->Clear();
    for (int n = 0; n < m_layouts->GetJ9LayoutInfoCount(); ++n) {
        CJ9OneLayoutInfo* layout = m_layouts->QureyJ9LayoutInfo(n);
        // A layout made by GetJ9LayoutInfo and not yet marked inited gets no protocol entry, so
        // positions in the two lists need not match.
        if (!layout->IsInited())
            continue;
        CProtocalJ9OneLayoutInfo entry;
        CopyJ9Info(layout, &entry);
        m_protocol->Add(&entry);
    }
    return 0;
}
