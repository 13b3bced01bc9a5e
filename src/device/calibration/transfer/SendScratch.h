#pragma once
// Helpers the card-level senders share: the scratch arrays the image
// builders read the coefficient object into, preset to the no-coefficient
// records, and the sizes taken from the item lists.
#include "calibration/transfer/CoefItemList.h"

#include "TQHVNDevice/CoefRecords.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace coefsend {

inline int64_t CeilDiv(int64_t bytes, int64_t size)
{
    return bytes <= 0 ? 0 : (bytes + size - 1) / size;
}

// Pixels of the largest item area of a list (0 for none). The senders
// size their scratch arrays and image buffers by it as well as by the
// largest item length, so an item whose area holds more than its length
// says cannot be read or written past its buffer.
inline int64_t MaxAreaPixels(const CCCoefData& list)
{
    int64_t most = 0;
    for (int32_t i = 0; i < list.GetCount(); ++i) {
        const SRcvCoefItem* item = list.GetItem(i);
        if (!item)
            continue;
        const int64_t w = int64_t(item->rect.right) - item->rect.left;
        const int64_t h = int64_t(item->rect.bottom) - item->rect.top;
        if (w > 0 && h > 0)
            most = std::max(most, w * h);
    }
    return most;
}

// A scratch array of `records` pixel records (at least one), each the
// preset; null when it cannot be had.
template <typename Rec>
std::shared_ptr<Rec[]> NewScratch(int64_t records, const Rec& preset)
{
    const size_t n = size_t(std::max<int64_t>(1, records));
    std::shared_ptr<Rec[]> scratch(new (std::nothrow) Rec[n]);
    if (scratch)
        std::fill(scratch.get(), scratch.get() + n, preset);
    return scratch;
}

// A scratch array a builder reads one card's area into, preset when the
// card's turn comes (on the thread that builds): allocating it leaves its
// memory untouched.
template <typename Rec>
class CScratch {
public:
    CScratch(int64_t records, const Rec& preset)
        : m_records(std::max<int64_t>(1, records)), m_preset(preset), m_data(new (std::nothrow) Rec[size_t(m_records)])
    {
    }
    bool IsValid() const { return m_data != nullptr; }
    // The array with the records of an area of `records` preset.
    Rec* For(int64_t records)
    {
        std::fill(m_data.get(), m_data.get() + std::clamp<int64_t>(records, 0, m_records), m_preset);
        return m_data.get();
    }

private:
    int64_t m_records;
    Rec m_preset;
    std::unique_ptr<Rec[]> m_data;
};

template <typename Rec>
std::shared_ptr<CScratch<Rec>> NewCardScratch(int64_t records, const Rec& preset)
{
    auto scratch = std::make_shared<CScratch<Rec>>(records, preset);
    return scratch->IsValid() ? scratch : nullptr;
}

// Pixels of an item's area (0 for an empty one).
inline int64_t AreaPixels(const SRcvCoefItem& item)
{
    const int64_t w = int64_t(item.rect.right) - item.rect.left;
    const int64_t h = int64_t(item.rect.bottom) - item.rect.top;
    return w > 0 && h > 0 ? w * h : 0;
}

// The no-coefficient records: unit gains, the identity matrix, and their
// virtual-pixel forms.
inline S3WordCoef NeutralBright() { return {{0xFFFF, 0xFFFF, 0xFFFF}}; }
inline S4WordCoef NeutralVirtualBright() { return {{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}}; }
inline S9WordCoef NeutralChroma()
{
    S9WordCoef c{};
    c.w[0] = c.w[4] = c.w[8] = 0xFFFF;
    return c;
}
inline S12WordCoef NeutralVirtualChroma()
{
    S12WordCoef c{};
    c.w[0] = c.w[5] = c.w[6] = c.w[11] = 0xFFFF;
    return c;
}

} // namespace coefsend
