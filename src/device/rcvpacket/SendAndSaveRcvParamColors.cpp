// Colour exchange of the chip-custom-plus register pack: the red, green and
// blue values of a register are moved to the driver the wall's wiring
// connects each colour to.
#include "rcvpacket/SendAndSaveRcvParam.h"

#include "tqcommon/Assert.h"

#include <cstring>

namespace {

constexpr int kPackBytes = 260;
constexpr int kColourBytesAt = 109;
constexpr int kListAt = 4;
constexpr int kListEntryBytes = 4;

// Index (0 red, 1 green, 2 blue) of the colour a source code names:
// code 2 is red, 1 green, 0 blue. -1 for a code outside the three.
int ColourIndexOfCode(int code)
{
    return code >= 0 && code <= 2 ? 2 - code : -1;
}

// The pull rule on three values `stride` bytes apart at `slots`: each
// slot takes the value of the colour its source names, read from `source`
// (a copy taken before any move). A slot whose source names itself, or an
// unknown code, is left alone.
void PullColours(uint8_t* slots, const uint8_t* source, int stride, const int sources[3])
{
    for (int slot = 0; slot < 3; ++slot) {
        const int from = ColourIndexOfCode(sources[slot]);
        if (from < 0 || from == slot)
            continue;
        slots[slot * stride] = source[from * stride];
    }
}

} // namespace

int CSendAndSaveRcvParam::GetRegisterListEntryCount() const
{
    const unsigned short typeEx = m_pParam->GetChipTypeEx();
    if (typeEx == 292 || typeEx == 294)
        return 42;
    const unsigned short type = m_pParam->GetChipType();
    if (type == 298)
        return 41;
    if (type == 300)
        return 39;
    return 45;
}

void CSendAndSaveRcvParam::ExchangeRegisterColors(unsigned char* pack)
{
    TQ_ASSERT(pack && m_pParam);
    if (!pack || !m_pParam)
        return;
    const int sources[3] = {m_pParam->colorSwap0, m_pParam->colorSwap1, m_pParam->colorSwap2};
    uint8_t copy[3];
    std::memcpy(copy, pack + kColourBytesAt, sizeof(copy));
    PullColours(pack + kColourBytesAt, copy, 1, sources);
}

void CSendAndSaveRcvParam::ExchangeRegisterListColors(unsigned char* pack)
{
    TQ_ASSERT(pack && m_pParam);
    if (!pack || !m_pParam)
        return;
    const int sources[3] = {m_pParam->colorSwap0, m_pParam->colorSwap1, m_pParam->colorSwap2};
    const int entries = GetRegisterListEntryCount();
    static_assert(kListAt + 45 * kListEntryBytes <= kPackBytes, "the longest list fits the pack");
    for (int e = 0; e < entries; ++e) {
        uint8_t* entry = pack + kListAt + e * kListEntryBytes;
        uint8_t copy[3];
        std::memcpy(copy, entry + 1, sizeof(copy));
        PullColours(entry + 1, copy, 1, sources);
    }
}
