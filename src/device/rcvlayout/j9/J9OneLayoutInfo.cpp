// One J9 card's layout: header, eight ports and its small-card types.
#include "TQHVNDevice/J9LayoutInfo.h"
#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/RoomClampedFields.h"
#include "tqcommon/WideMath.h"

#include <algorithm>
#include <cstring>

namespace {
// Byte lengths of the stored header fields, in the order SaveOneJ9LayoutInfoToBuffer writes them;
// they add up to 349. A change to that order or to a field's size has to be made here, in the save
// and in the load.
constexpr int kLayoutFieldLens[CJ9OneLayoutInfo::kFieldCount] = {4, 4, 4, 4, 4, 1, 4, 4, 256, 64};
} // namespace

int CJ9OneLayoutInfo::GetJ9LayoutParamLen(int field)
{
    return field >= 0 && field < kFieldCount ? kLayoutFieldLens[field] : 0;
}

CJ9OneLayoutInfo::CJ9OneLayoutInfo()
{
    InitPortLayoutInfo();
}

// Rebuilds the ports so that position i in m_ports holds the port with index i.
// QureyPortLayoutInfo relies on this match.
void CJ9OneLayoutInfo::InitPortLayoutInfo()
{
    m_ports.clear();
    for (int i = 0; i < kPortCount; ++i) {
        auto port = std::make_unique<CJ9OnePortLayoutInfo>();
        port->SetJ9PortIndex(i);
        m_ports.push_back(std::move(port));
    }
}

// Copies raw bytes, at most as many as m_fileName holds, and adds no terminator. A null source or
// a length below 1 leaves the name as it is.
void CJ9OneLayoutInfo::SetFileName(const char* src, int len)
{
    if (src && len >= 1)
        std::memcpy(m_fileName, src, size_t(std::min(len, int(sizeof m_fileName))));
}

// The counterpart of SetFileName: also a plain byte copy without a terminator of its own, cut to
// the smaller of len and the array size.
void CJ9OneLayoutInfo::GetFileName(char* dst, int len) const
{
    if (dst && len >= 1)
        std::memcpy(dst, m_fileName, size_t(std::min(len, int(sizeof m_fileName))));
}

CJ9OnePortLayoutInfo* CJ9OneLayoutInfo::QureyPortLayoutInfo(int port) const
{
    return port >= 0 && port < kPortCount && size_t(port) < m_ports.size() ? m_ports[size_t(port)].get() : nullptr;
}

// Returns null when either the port or the position is out of range, so callers need a single
// check.
CJ9OneSmallCardLayoutInfo* CJ9OneLayoutInfo::QureySmallCardLayoutInfo(int port, int pos) const
{
    const CJ9OnePortLayoutInfo* p = QureyPortLayoutInfo(port);
    return p ? p->QureyOneSmallCardLayoutInfo(pos) : nullptr;
}

void CJ9OneLayoutInfo::DeleteOnePortLayoutInfo(int port)
{
    if (CJ9OnePortLayoutInfo* p = QureyPortLayoutInfo(port))
        p->DeleteOnePortSmallCardInfo();
}

// Empties the ports but keeps the port objects, which Copy and the load go on to fill.
void CJ9OneLayoutInfo::DeleteAllPortLayoutInfo()
{
    for (auto& p : m_ports)
        p->DeleteOnePortSmallCardInfo();
}

void CJ9OneLayoutInfo::DeleteSelectedCardInfo()
{
    for (auto& p : m_ports)
        p->DeleteSelectedSmallCardInfo();
}

CJ9LayoutOneSmallCardTypeInfo* CJ9OneLayoutInfo::QureySmallCardTypeInfo(int n) const
{
    return n >= 0 && n < GetSmallCardTypeInfoCount() ? m_types[size_t(n)].get() : nullptr;
}

// Keeps a copy of the type. m_typeCount is not raised here; the save sets it from the list.
void CJ9OneLayoutInfo::AddSmallCardTypeInfo(const CJ9LayoutOneSmallCardTypeInfo* type)
{
    if (!type)
        return;
    auto copy = std::make_unique<CJ9LayoutOneSmallCardTypeInfo>();
    copy->Copy(type);
    m_types.push_back(std::move(copy));
}

// Replaces the whole type list. With null records the list ends up empty, whatever n says.
void CJ9OneLayoutInfo::InitSmallCardTypeInfo(const SJ9SmallCardTypeInfo* records, int n)
{
    m_types.clear();
    m_typeCount = n;
    if (!records)
        return;
    for (int i = 0; i < n; ++i) {
        auto type = std::make_unique<CJ9LayoutOneSmallCardTypeInfo>();
        const SJ9SmallCardTypeInfo rec = records[i];
        type->SetSmallCardType(rec.type);
        type->SetName(rec.name, int(sizeof rec.name));
        type->SetWidth(rec.width);
        type->SetHeight(rec.height);
        type->SetIsInited(true);
        m_types.push_back(std::move(type));
    }
}

// Narrows the type to 8 bits and the sizes to 16, so larger values lose their high bits: type 300
// would become 44.
void CJ9OneLayoutInfo::CopySmallCardType(CJ9OneSmallCardLayoutInfo* card, const CJ9LayoutOneSmallCardTypeInfo* type)
{
    if (!card || !type)
        return;
    card->SetSmallCardType(uint8_t(type->GetSmallCardType()));
    card->SetWidth(uint16_t(type->GetWidth()));
    card->SetHeight(uint16_t(type->GetHeight()));
}

// Gathers the inited cards by port, then by position within the port. Sort, align and
// GetFirstSelectSmallCard take their first card from this order. The pointers still belong to the
// ports and are valid until the cards are removed.
std::vector<CJ9OneSmallCardLayoutInfo*> CJ9OneLayoutInfo::InitedCards(bool selectedOnly) const
{
    std::vector<CJ9OneSmallCardLayoutInfo*> cards;
    for (const auto& p : m_ports) {
        for (int i = 0; i < p->GetOnePortSmallCardCount(); ++i) {
            CJ9OneSmallCardLayoutInfo* c = p->QureyOneSmallCardLayoutInfo(i);
            if (c->IsInited() && (!selectedOnly || c->IsSelected()))
                cards.push_back(c);
        }
    }
    return cards;
}

void CJ9OneLayoutInfo::SetSelecteAll()
{
    for (auto& p : m_ports)
        p->SetSelectAllCard(true);
}

void CJ9OneLayoutInfo::SetSelecteNone()
{
    for (auto& p : m_ports)
        p->SetSelectAllCard(false);
}

void CJ9OneLayoutInfo::SetPortSelected(int port)
{
    if (CJ9OnePortLayoutInfo* p = QureyPortLayoutInfo(port))
        p->SetSelectAllCard(true);
}

// Sets the flag whether or not the card is inited, unlike SetSelecteAll. A selected card that is
// not inited still does not count in GetSelectedSmallCardCardCount.
void CJ9OneLayoutInfo::SetCardSelected(int port, int pos, bool on)
{
    if (CJ9OneSmallCardLayoutInfo* c = QureySmallCardLayoutInfo(port, pos))
        c->SetIsSelected(on);
}

bool CJ9OneLayoutInfo::IsCardSelected(int port, int pos) const
{
    const CJ9OneSmallCardLayoutInfo* c = QureySmallCardLayoutInfo(port, pos);
    return c && c->IsSelected();
}

// A layout with no inited cards counts as fully selected, because the loop finds nothing to
// reject.
bool CJ9OneLayoutInfo::IsSelecteAll() const
{
    for (const CJ9OneSmallCardLayoutInfo* c : InitedCards(false))
        if (!c->IsSelected())
            return false;
    return true;
}

// Replaces the selection: cards outside the rectangle are deselected. The corners are not put in
// order here, so left must not exceed right, nor top exceed bottom.
void CJ9OneLayoutInfo::SelectCardByRect(SRect r)
{
    for (CJ9OneSmallCardLayoutInfo* c : InitedCards(false)) {
        const int x = c->GetX();
        const int y = c->GetY();
        const int X = x + c->GetWidth();
        const int Y = y + c->GetHeight();
        // The comparisons are strict, so touching edges count as a hit. A card at x 100 with width
        // 50 ends at 150: a rectangle starting at 150 still selects it, one starting at 151 does
        // not.
        const bool outside = r.left > X || r.top > Y || r.right < x || r.bottom < y;
        c->SetIsSelected(!outside);
    }
}

CJ9OneSmallCardLayoutInfo* CJ9OneLayoutInfo::GetFirstSelectSmallCard() const
{
    const auto cards = InitedCards(true);
    return cards.empty() ? nullptr : cards.front();
}

int CJ9OneLayoutInfo::GetSelectedSmallCardCardCount() const { return int(InitedCards(true).size()); }

int CJ9OneLayoutInfo::GetAllSmallCardCount() const { return int(InitedCards(false).size()); }

// Both sizes only grow from the values passed in, so the caller must set them first, normally to
// 0. Two 64 x 32 cards at (0, 0) and (64, 32) then give 128 x 64, measured from the origin and not
// from the leftmost card.
void CJ9OneLayoutInfo::GetSmallCardRectSize(int& w, int& h) const
{
    for (const CJ9OneSmallCardLayoutInfo* c : InitedCards(false)) {
        w = std::max(w, c->GetX() + c->GetWidth());
        h = std::max(h, c->GetY() + c->GetHeight());
    }
}

void CJ9OneLayoutInfo::GetPortRectSize(int port, int& w, int& h) const
{
    const CJ9OnePortLayoutInfo* p = QureyPortLayoutInfo(port);
    // An unknown or empty port leaves w and h as the caller set them.
    if (!p || p->GetOnePortSmallCardCount() == 0)
        return;
    const CJ9OneSmallCardLayoutInfo* last = p->QureyOneSmallCardLayoutInfo(p->GetOnePortSmallCardCount() - 1);
    w = last->GetX() + last->GetWidth();
    h = last->GetY();
}

void CJ9OneLayoutInfo::BatchAddSmallCard(int typePos, int port, int rotation, int route, int x, int y, int rows, int cols)
{
    // Runs before the checks, so the old selection is lost even if the port or type does not
    // exist. On success the new cards are the selected ones, because the port's BatchAddSmallCard
    // marks them.
    SetSelecteNone();
    CJ9OnePortLayoutInfo* p = QureyPortLayoutInfo(port);
    const CJ9LayoutOneSmallCardTypeInfo* type = QureySmallCardTypeInfo(typePos);
    if (!p || !type)
        return;
    // The template carries rotation, type and size. Index, position and the inited and selected
    // flags are set on each card by the port.
    CJ9OneSmallCardLayoutInfo tmpl;
    tmpl.SetRotationType(uint8_t(rotation));
    CopySmallCardType(&tmpl, type);
    p->BatchAddSmallCard(&tmpl, route, x, y, rows, cols);
}

// Lays the selected cards edge to edge, in a row or a column, starting from the first selected
// card, which does not move. The order is that of InitedCards, not the present position on screen.
// With the first card at x 10 and widths of 64, the next ones go to 74 and 138.
bool CJ9OneLayoutInfo::SelectedSmallCardSort(ESortType t)
{
    if (t != J9_SORT_ROW && t != J9_SORT_COLUMN)
        return false;
    const auto cards = InitedCards(true);
    // A single card has nothing to be lined up against; false tells the caller that nothing was
    // moved.
    if (cards.size() < 2)
        return false;
    const CJ9OneSmallCardLayoutInfo* first = cards.front();
    if (t == J9_SORT_ROW) {
        uint16_t next = uint16_t(first->GetX() + first->GetWidth());
        const uint16_t top = first->GetY();
        for (size_t i = 1; i < cards.size(); ++i) {
            cards[i]->SetX(next);
            cards[i]->SetY(top);
            next = uint16_t(cards[i]->GetX() + cards[i]->GetWidth());
        }
    } else {
        const uint16_t left = first->GetX();
        uint16_t next = uint16_t(first->GetY() + first->GetHeight());
        for (size_t i = 1; i < cards.size(); ++i) {
            cards[i]->SetX(left);
            cards[i]->SetY(next);
            next = uint16_t(cards[i]->GetY() + cards[i]->GetHeight());
        }
    }
    return true;
}

bool CJ9OneLayoutInfo::SelectedSmallCardAlign(EAlignType t)
{
    // The range test relies on the four align values being consecutive from top to right. After
    // it, the default branches below can stand for right.
    if (t < J9_ALIGN_TOP || t > J9_ALIGN_RIGHT)
        return false;
    const auto cards = InitedCards(true);
    if (cards.empty())
        return false;
    // Edges are computed as int, because the sum of two 16-bit values can pass 65535.
    auto edgeOf = [t](const CJ9OneSmallCardLayoutInfo* c) {
        switch (t) {
        case J9_ALIGN_TOP: return int(c->GetY());
        case J9_ALIGN_BOTTOM: return c->GetY() + c->GetHeight();
        case J9_ALIGN_LEFT: return int(c->GetX());
        default: return c->GetX() + c->GetWidth();
        }
    };
    int target = edgeOf(cards.front());
    bool differ = false;
    for (const CJ9OneSmallCardLayoutInfo* c : cards) {
        const int e = edgeOf(c);
        // Until the first mismatch target still equals the first card's edge, so comparing with
        // the running value is enough to notice a difference.
        if (e != target)
            differ = true;
        // Top and left align to the smallest edge, bottom and right to the largest. For bottoms at
        // 50 and 80 the target is 80, and the card ending at 50 with height 50 moves to y 30.
        target = (t == J9_ALIGN_TOP || t == J9_ALIGN_LEFT) ? std::min(target, e) : std::max(target, e);
    }
    // The cards already line up, so nothing is written and false reports no change.
    if (!differ)
        return false;
    for (CJ9OneSmallCardLayoutInfo* c : cards) {
        switch (t) {
        case J9_ALIGN_TOP: c->SetY(uint16_t(target)); break;
        case J9_ALIGN_BOTTOM: c->SetY(uint16_t(target - c->GetHeight())); break;
        case J9_ALIGN_LEFT: c->SetX(uint16_t(target)); break;
        default: c->SetX(uint16_t(target - c->GetWidth())); break;
        }
    }
    return true;
}

void CJ9OneLayoutInfo::SetPortReverse(int port)
{
    if (CJ9OnePortLayoutInfo* p = QureyPortLayoutInfo(port))
        p->Reverse();
}

void CJ9OneLayoutInfo::SetPortExchange(int portA, int portB)
{
    CJ9OnePortLayoutInfo* a = QureyPortLayoutInfo(portA);
    CJ9OnePortLayoutInfo* b = QureyPortLayoutInfo(portB);
    if (a && b && a != b)
        a->SwapCards(*b);
}

// Copies into the existing ports. The port Copy takes over just the cards, so each target port
// keeps its own index.
void CJ9OneLayoutInfo::Copy(const CJ9OneLayoutInfo* src)
{
    if (!src || src == this)
        return;
    m_sender = src->m_sender;
    m_senderPort = src->m_senderPort;
    m_j9 = src->m_j9;
    // Keeps the low 16 bits of the sizes: a width of 70000 arrives as 4464.
    m_width = src->m_width & 0xFFFF;
    m_height = src->m_height & 0xFFFF;
    m_flags = src->m_flags;
    std::memcpy(m_fileName, src->m_fileName, sizeof m_fileName);
    // Empties the ports first, so one without a counterpart in the source does not keep old cards.
    DeleteAllPortLayoutInfo();
    for (size_t i = 0; i < m_ports.size() && i < src->m_ports.size(); ++i)
        m_ports[i]->Copy(src->m_ports[i].get());
    m_types.clear();
    for (const auto& t : src->m_types)
        AddSmallCardTypeInfo(t.get());
}

// Must follow the same parts as the save: header, ports, then types. CJ9AllLayoutManager steps
// through a block by this length, so a mismatch would shift the layouts that follow.
int CJ9OneLayoutInfo::GetOneJ9LayoutInfoBufLen() const
{
    int64_t len = kHeaderBytes;
    for (const auto& p : m_ports)
        len += p->GetOnePortLayoutBufLen();
    return tq::SatInt(len + int64_t(CJ9LayoutOneSmallCardTypeInfo::GetOneSmallCardTypeBufLen()) * GetSmallCardTypeInfoCount());
}

// Running out of room ends the save early and still returns 0, so the caller should size the
// buffer with GetOneJ9LayoutInfoBufLen().
int CJ9OneLayoutInfo::SaveOneJ9LayoutInfoToBuffer(unsigned char* buf, int room)
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    // Refreshed from the list because adding a type does not update it; the load uses the stored
    // number to decide how many type records to read.
    m_typeCount = GetSmallCardTypeInfoCount();
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_sender);
    w.Field(m_senderPort);
    w.Field(m_j9);
    w.Field(m_width);
    w.Field(m_height);
    w.Field(m_flags);
    w.Field(m_portCount);
    w.Field(m_typeCount);
    w.Bytes(m_fileName, sizeof m_fileName);
    w.Bytes(m_reserved, sizeof m_reserved);
    for (auto& p : m_ports) {
        if (w.Left() <= 0)
            return 0;
        p->SaveOnePortLayoutToBuffer(w.Here(), int(w.Left()));
        w.Skip(std::min<int64_t>(p->GetOnePortLayoutBufLen(), w.Left()));
    }
    for (const auto& t : m_types) {
        if (w.Left() <= 0)
            return 0;
        t->SaveOneSmallCardTypeToBuffer(w.Here(), int(w.Left()));
        w.Skip(std::min<int64_t>(CJ9LayoutOneSmallCardTypeInfo::GetOneSmallCardTypeBufLen(), w.Left()));
    }
    return 0;
}

// Reads the fields in the order the save writes them. Cards and types held before are dropped, so
// the object can be reused for another record.
int CJ9OneLayoutInfo::LoadOneJ9LayoutInfoFromBuffer(const unsigned char* buf, int room)
{
    if (!buf)
        return hvn::E_MALFORMED;
    tq::RoomClampedReader r(buf, room);
    r.Field(m_sender);
    r.Field(m_senderPort);
    r.Field(m_j9);
    r.Field(m_width);
    r.Field(m_height);
    r.Field(m_flags);
    r.Field(m_portCount);
    r.Field(m_typeCount);
    r.Bytes(m_fileName, sizeof m_fileName);
    r.Bytes(m_reserved, sizeof m_reserved);
    DeleteAllPortLayoutInfo();
    // As many ports are read as m_ports holds; the stored m_portCount does not steer this loop.
    for (auto& p : m_ports) {
        p->LoadOnePortLayoutFromBuffer(r.Here(), int(r.Left()));
        // The port length depends on the cards just loaded, so it has to be asked for after the
        // load and not before.
        r.Skip(std::min<int64_t>(p->GetOnePortLayoutBufLen(), r.Left()));
    }
    // Only the type records present are created; the declared count follows them.
    m_types.clear();
    // A declared count of 5 with bytes for two and a half records creates three types, the last
    // from a partial record. A negative count creates none.
    while (GetSmallCardTypeInfoCount() < m_typeCount && r.Left() > 0) {
        auto type = std::make_unique<CJ9LayoutOneSmallCardTypeInfo>();
        type->LoadOneSmallCardTypeFromBuffer(r.Here(), int(r.Left()));
        r.Skip(std::min<int64_t>(CJ9LayoutOneSmallCardTypeInfo::GetOneSmallCardTypeBufLen(), r.Left()));
        m_types.push_back(std::move(type));
    }
    m_typeCount = GetSmallCardTypeInfoCount();
    return 0;
}
