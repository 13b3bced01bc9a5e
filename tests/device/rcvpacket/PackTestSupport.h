#pragma once
// Helpers of the pack and image tests: packs prepared as callers prepare
// them, images on the heap, the process-wide customer id for one scope, and
// the consistency-check messages a builder raised.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "support/AssertCapture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tqtest {

using Bytes = std::vector<uint8_t>;

inline Bytes PreparedPacks(const parampack::SPackKind& kind, int count)
{
    Bytes packs(kind.size * size_t(count));
    parampack::PreparePacks(packs.data(), count, kind);
    return packs;
}

inline const uint8_t* PackAt(const Bytes& packs, const parampack::SPackKind& kind, int k)
{
    return packs.data() + kind.size * size_t(k);
}

// A cleared image record (as every caller clears it).
template <class Image>
std::unique_ptr<Image> ClearedImage()
{
    auto image = std::make_unique<Image>();
    std::memset(image.get(), 0, sizeof(Image));
    return image;
}

inline unsigned BE16At(const uint8_t* at) { return unsigned(at[0] << 8 | at[1]); }
inline unsigned LE16At(const uint8_t* at) { return unsigned(at[0] | at[1] << 8); }
inline unsigned BE24At(const uint8_t* at) { return unsigned(at[0] << 16 | at[1] << 8 | at[2]); }
inline uint32_t BE32At(const uint8_t* at) { return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]; }

// The customer id for one scope (0 again afterwards).
struct ScopedCustomerId {
    explicit ScopedCustomerId(int id) { g_SetCustomID(id); }
    ~ScopedCustomerId() { g_SetCustomID(0); }
    ScopedCustomerId(const ScopedCustomerId&) = delete;
    ScopedCustomerId& operator=(const ScopedCustomerId&) = delete;
};

inline bool Saw(const AssertCapture& asserts, const std::string& message)
{
    const auto reports = asserts.Reports();
    return std::any_of(reports.begin(), reports.end(),
                       [&](const tq::AssertReport& r) { return r.expression == message; });
}

// An 8-bit gamma table in use whose value i (of the 768) is value(i), at
// an edit depth below 24 bits (the values are stored shifted up by 8).
template <class F>
void SetGammaValues(CHWParamRcvGeneral& p, F value)
{
    p.useEditedGamma8 = 1;
    p.gammaTable8Edited.assign(CHWParamRcvGeneral::kGammaTable8Bytes, 0);
    for (int i = 0; i < 768; ++i) {
        const uint32_t v = uint32_t(value(i)) << 8;
        p.gammaTable8Edited[size_t(3 * i)] = uint8_t(v >> 16);
        p.gammaTable8Edited[size_t(3 * i + 1)] = uint8_t(v >> 8);
        p.gammaTable8Edited[size_t(3 * i + 2)] = uint8_t(v);
    }
}

} // namespace tqtest
