// One port of a J9 layout: the small cards chained on it.
#include "TQHVNDevice/J9LayoutInfo.h"
#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/Assert.h"
#include "tqcommon/RoomClampedFields.h"
#include "tqcommon/WideMath.h"

#include <algorithm>

namespace {
// Byte lengths of the port header fields in stored order: card count, port index and reserved
// bytes, 72 in all.
constexpr int kPortFieldLens[CJ9OnePortLayoutInfo::kFieldCount] = {4, 4, 64};

// Chain offset of the card in row r, column c of an R x C batch for each of
// the eight wiring orders (serpentine by rows or columns from each corner).
int ChainOffset(int route, int R, int C, int r, int c)
{
    // Row and column counted from the opposite edge, used by routes that start there and by the
    // runs that go backwards.
    const int rr = R - 1 - r;
    const int cc = C - 1 - c;
    switch (route) {
    // For 2 rows and 3 columns, route 0 numbers the top row 0 1 2 and the bottom row 5 4 3: row 1,
    // column 0 gives 3 * 1 + 2 = 5.
    case 0: return C * r + (r % 2 == 0 ? c : cc);
    case 1: return C * r + (r % 2 == 0 ? cc : c);
    // Parity is taken from rr, so the first run starts in the same direction whether R is odd or
    // even.
    case 2: return C * rr + (rr % 2 == 0 ? c : cc);
    case 3: return C * rr + (rr % 2 == 0 ? cc : c);
    // Routes 4 to 7 run along columns, so R is the stride. With 2 rows and 3 columns, route 4 goes
    // down column 0 as 0 1, then up column 1 as 2 3.
    case 4: return R * c + (c % 2 == 0 ? r : rr);
    case 5: return R * c + (c % 2 == 0 ? rr : r);
    case 6: return R * cc + (cc % 2 == 0 ? r : rr);
    case 7: return R * cc + (cc % 2 == 0 ? rr : r);
    default:
        TQ_ASSERT_MSG(false, "0");
        return 0;
    }
}
} // namespace

int CJ9OnePortLayoutInfo::GetOnePortLayoutParamLen(int field)
{
    return field >= 0 && field < kFieldCount ? kPortFieldLens[field] : 0;
}

CJ9OneSmallCardLayoutInfo* CJ9OnePortLayoutInfo::QureyOneSmallCardLayoutInfo(int pos) const
{
    return pos >= 0 && pos < GetOnePortSmallCardCount() ? m_cards[size_t(pos)].get() : nullptr;
}

void CJ9OnePortLayoutInfo::SetSelectAllCard(bool on)
{
    for (auto& c : m_cards)
        if (c->IsInited())
            c->SetIsSelected(on);
}

// The copy keeps the index of the source card; it is not renumbered to its new position, and no
// sort follows.
void CJ9OnePortLayoutInfo::AddSmallCardInfo(const CJ9OneSmallCardLayoutInfo* card)
{
    if (!card)
        return;
    auto copy = std::make_unique<CJ9OneSmallCardLayoutInfo>();
    copy->Copy(card);
    m_cards.push_back(std::move(copy));
}

void CJ9OnePortLayoutInfo::Copy(const CJ9OnePortLayoutInfo* src)
{
    if (!src || src == this)
        return;
    m_cards.clear();
    for (const auto& c : src->m_cards)
        AddSmallCardInfo(c.get());
}

void CJ9OnePortLayoutInfo::DeleteSelectedSmallCardInfo()
{
    m_cards.erase(std::remove_if(m_cards.begin(), m_cards.end(),
                      [](const auto& c) { return c->IsInited() && c->IsSelected(); }),
        m_cards.end());
    // Closes the gaps left by removed cards: the new index is the position in m_cards, where cards
    // not inited are counted but not renumbered.
    for (size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i]->IsInited())
            m_cards[i]->SetSmallCardIndex(uint16_t(i));
}

// Looks for the stored card index, not the position in m_cards. Higher indices move down by one,
// so deleting 1 from 0 1 2 3 leaves 0 1 2.
void CJ9OnePortLayoutInfo::DeleteOneSmallCardInfo(int index)
{
    if (index < 0 || index >= GetOnePortSmallCardCount())
        return;
    for (auto it = m_cards.begin(); it != m_cards.end(); ++it) {
        if (int16_t((*it)->GetSmallCardIndex()) == index) {
            m_cards.erase(it);
            break;
        }
    }
    for (auto& c : m_cards) {
        const int16_t i = int16_t(c->GetSmallCardIndex());
        if (i > index)
            c->SetSmallCardIndex(uint16_t(i - 1));
    }
}

void CJ9OnePortLayoutInfo::BatchAddSmallCard(
    const CJ9OneSmallCardLayoutInfo* tmpl, int route, int x, int y, int rows, int cols)
{
    const int64_t total = int64_t(rows) * cols;
    if (!tmpl || int32_t(total) < 0)
        return;
    // Taken before the loop, because the count grows with each card added. New indices start
    // behind the cards already on the port.
    const int base = GetOnePortSmallCardCount();
    for (int i = 0; i < int32_t(total); ++i) {
        // Walks the grid row by row. When cols is 0 the total is 0 too, so the loop body and its
        // division are not reached.
        const int r = i / cols;
        const int c = i % cols;
        auto card = std::make_unique<CJ9OneSmallCardLayoutInfo>();
        card->Copy(tmpl);
        // With 4 cards present, a 2 x 3 batch on route 0 gives the card in row 1, column 0 the
        // index 4 + 5 = 9.
        card->SetSmallCardIndex(uint16_t(int64_t(base) + ChainOffset(route, rows, cols, r, c)));
        // Positions are 16-bit fields: the wide sum is held at their limits.
        card->SetX(tq::SaturateTo<uint16_t>(int64_t(x) + int64_t(c) * tmpl->GetWidth()));
        card->SetY(tq::SaturateTo<uint16_t>(int64_t(y) + int64_t(r) * tmpl->GetHeight()));
        card->SetIsInited(true);
        card->SetIsSelected(true);
        m_cards.push_back(std::move(card));
    }
    // The cards were added in grid order, while their indices follow the wiring route, so the list
    // has to be put into chain order.
    SortByIndex();
    m_cardCount = GetOnePortSmallCardCount();
}

void CJ9OnePortLayoutInfo::SortByIndex()
{
    // Indices compare as signed 16-bit values, so 0xFFFF counts as -1 and sorts first. The stable
    // sort keeps cards with equal indices in their present order.
    std::stable_sort(m_cards.begin(), m_cards.end(), [](const auto& a, const auto& b) {
        return int16_t(a->GetSmallCardIndex()) < int16_t(b->GetSmallCardIndex());
    });
}

// Numbers the cards backwards by their position in m_cards, then sorts: positions 0 1 2 get
// indices 2 1 0. The list should be in chain order beforehand, since the old indices are not read.
// Screen positions do not change.
void CJ9OnePortLayoutInfo::Reverse()
{
    const int n = GetOnePortSmallCardCount();
    for (int i = 0; i < n; ++i)
        m_cards[size_t(i)]->SetSmallCardIndex(uint16_t(n - 1 - i));
    SortByIndex();
}

int CJ9OnePortLayoutInfo::SaveOnePortLayoutToBuffer(unsigned char* buf, int room)
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    // Refreshed here because AddSmallCardInfo and the delete methods do not update it, and the
    // load reads up to this many cards.
    m_cardCount = GetOnePortSmallCardCount();
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_cardCount);
    w.Field(m_portIndex);
    w.Bytes(m_reserved, sizeof m_reserved);
    // Stops when the room is used up and still returns 0, so the caller has to provide
    // GetOnePortLayoutBufLen() bytes for a full save.
    for (const auto& c : m_cards) {
        if (w.Left() <= 0)
            break;
        c->SaveOneSmallCardToBuffer(w.Here(), int(w.Left()));
        w.Skip(std::min<int64_t>(CJ9OneSmallCardLayoutInfo::GetOneSmallCardBufLen(), w.Left()));
    }
    return 0;
}

int CJ9OnePortLayoutInfo::LoadOnePortLayoutFromBuffer(const unsigned char* buf, int room)
{
    if (!buf)
        return hvn::E_MALFORMED;
    tq::RoomClampedReader r(buf, room);
    r.Field(m_cardCount);
    r.Field(m_portIndex);
    r.Bytes(m_reserved, sizeof m_reserved);
    m_cards.clear();
    // Only the card records present are created.
    while (GetOnePortSmallCardCount() < m_cardCount && r.Left() > 0) {
        auto card = std::make_unique<CJ9OneSmallCardLayoutInfo>();
        card->LoadOneSmallCardFromBuffer(r.Here(), int(r.Left()));
        // Card records have a fixed length. The clamp lets a cut-off last record use up what is
        // left, which ends the loop.
        r.Skip(std::min<int64_t>(CJ9OneSmallCardLayoutInfo::GetOneSmallCardBufLen(), r.Left()));
        m_cards.push_back(std::move(card));
    }
    // Replaces the declared count with the number of cards created, so a shortened buffer does not
    // leave a count that is too high.
    m_cardCount = GetOnePortSmallCardCount();
    return 0;
}
