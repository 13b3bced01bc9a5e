// All J9 layouts of a screen and their one stored block.
#include "TQHVNDevice/J9LayoutInfo.h"
#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/RoomClampedFields.h"
#include "tqcommon/WideMath.h"

#include <algorithm>

CJ9OneLayoutInfo* CJ9AllLayoutManager::QureyJ9LayoutInfo(int n) const
{
    return n >= 0 && n < GetJ9LayoutInfoCount() ? m_layouts[size_t(n)].get() : nullptr;
}

// Linear search by the sender, port and j9 triple. If two layouts share it, the one added first
// wins. The pointer stays owned by m_layouts and ends with a delete, Copy or load.
CJ9OneLayoutInfo* CJ9AllLayoutManager::QureyJ9LayoutInfo(int sender, int port, int j9) const
{
    if (sender < 0 || port < 0 || j9 < 0)
        return nullptr;
    for (const auto& l : m_layouts)
        if (l->GetSenderIndex() == sender && l->GetSenderPortIndex() == port && l->GetJ9Index() == j9)
            return l.get();
    return nullptr;
}

// Find or create. Width and height are used just for a new layout; one already present comes back
// with its own size unchanged.
CJ9OneLayoutInfo* CJ9AllLayoutManager::GetJ9LayoutInfo(int sender, int port, int j9, int width, int height)
{
    if (CJ9OneLayoutInfo* found = QureyJ9LayoutInfo(sender, port, j9))
        return found;
    auto layout = std::make_unique<CJ9OneLayoutInfo>();
    layout->SetSenderIndex(sender);
    layout->SetSenderPortIndex(port);
    layout->SetJ9Index(j9);
    layout->SetWidth(width);
    layout->SetHeight(height);
    // A new layout stays out of SaveJ9LayoutInfoToBlock and the protocol conversion until
    // something marks it inited.
    layout->SetIsInited(false);
    m_layouts.push_back(std::move(layout));
    return m_layouts.back().get();
}

// Appends a deep copy without looking for an existing layout with the same indices, so duplicates
// are possible.
void CJ9AllLayoutManager::AddJ9LayoutInfo(const CJ9OneLayoutInfo* info)
{
    if (!info)
        return;
    auto copy = std::make_unique<CJ9OneLayoutInfo>();
    copy->Copy(info);
    copy->SetIsInited(true);
    m_layouts.push_back(std::move(copy));
}

void CJ9AllLayoutManager::DeleteOneJ9LayoutInfo(int sender, int port, int j9)
{
    m_layouts.erase(std::remove_if(m_layouts.begin(), m_layouts.end(),
                        [&](const auto& l) {
                            return l->GetSenderIndex() == sender && l->GetSenderPortIndex() == port &&
                                l->GetJ9Index() == j9;
                        }),
        m_layouts.end());
}

void CJ9AllLayoutManager::Copy(const CJ9AllLayoutManager* other)
{
    if (!other || other == this)
        return;
    m_layouts.clear();
    for (const auto& l : other->m_layouts) {
        auto copy = std::make_unique<CJ9OneLayoutInfo>();
        copy->Copy(l.get());
        m_layouts.push_back(std::move(copy));
    }
}

int CJ9AllLayoutManager::GetJ9LayoutInfoBufLen() const
{
    // Summed in 64 bits and narrowed once at the end, so many large layouts cannot wrap the int.
    int64_t len = 0;
    for (const auto& l : m_layouts)
        len += l->GetOneJ9LayoutInfoBufLen();
    return tq::SatInt(len);
}

// The block must hold GetJ9LayoutInfoBufLen() bytes, since no size is passed in. Layouts not
// inited count towards that length but are skipped here, so less than the total may be written.
int CJ9AllLayoutManager::SaveJ9LayoutInfoToBlock(unsigned char* block)
{
    if (!block)
        return hvn::E_LIST_MISSING;
    const int64_t total = GetJ9LayoutInfoBufLen();
    int64_t offset = 0;
    for (auto& l : m_layouts) {
        if (!l->IsInited())
            continue;
        if (offset >= total)
            break;
        l->SaveOneJ9LayoutInfoToBuffer(block + offset, int(total - offset));
        offset += l->GetOneJ9LayoutInfoBufLen();
    }
    return 0;
}

int CJ9AllLayoutManager::LoadJ9LayoutInfoFromBlock(const unsigned char* block, int count, int length)
{
    if (!block)
        return hvn::E_MALFORMED;
    // Cleared after the null check: a null block leaves the current layouts as they were, while a
    // count of 0 empties the list.
    m_layouts.clear();
    tq::RoomClampedReader r(block, length);
    // Only the layout records present are created.
    for (int i = 0; i < count && r.Left() > 0; ++i) {
        auto layout = std::make_unique<CJ9OneLayoutInfo>();
        layout->LoadOneJ9LayoutInfoFromBuffer(r.Here(), int(r.Left()));
        // The length is asked for after loading because it depends on the cards and types just
        // read. The clamp keeps a cut-off last layout from moving past the end.
        r.Skip(std::min<int64_t>(layout->GetOneJ9LayoutInfoBufLen(), r.Left()));
        m_layouts.push_back(std::move(layout));
    }
    return 0;
}
