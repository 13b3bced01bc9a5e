// Colour exchange of the register packs: the red, green and blue values of
// a register are moved to the driver the wall's wiring connects each colour
// to.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "rcvparam/packs/ColourExchange.h"

#include "TQHVNDevice/ChipCustom.h"
#include "TQHVNDevice/ParamPacks.h"
#include "tqcommon/Assert.h"

#include <cstring>

namespace {

constexpr int kPackBytes = 260;
constexpr int kColourBytesAt = 109;
constexpr int kListAt = 4;
constexpr int kListEntryBytes = 4;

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
    uint8_t before[kPackBytes];
    std::memcpy(before, pack, sizeof before);
    rcvpacket::ExchangeColourSlots(pack, before, rcvpacket::ConsecutiveSlots(kColourBytesAt, 1), sources, false);
}

void CSendAndSaveRcvParam::ExchangeRegisterListColors(unsigned char* pack)
{
    ExchangeListEntries(pack, false);
}

void CSendAndSaveRcvParam::ExchangeRegisterAndListColors(unsigned char* pack)
{
    ExchangeRegisterColors(pack);
    ExchangeListEntries(pack, true);
}

void CSendAndSaveRcvParam::ExchangeListEntries(unsigned char* pack, bool skipSingleBytes)
{
    TQ_ASSERT(pack && m_pParam);
    if (!pack || !m_pParam)
        return;
    const int sources[3] = {m_pParam->colorSwap0, m_pParam->colorSwap1, m_pParam->colorSwap2};
    const int entries = GetRegisterListEntryCount();
    static_assert(kListAt + 45 * kListEntryBytes <= kPackBytes, "the longest list fits the pack");
    static_assert((kColourBytesAt - 1 - kListAt) % kListEntryBytes == 0, "the single bytes are one entry's colours");
    uint8_t before[kPackBytes];
    std::memcpy(before, pack, sizeof before);
    for (int e = 0; e < entries; ++e) {
        const int at = kListAt + e * kListEntryBytes;
        if (skipSingleBytes && at + 1 == kColourBytesAt)
            continue;
        rcvpacket::ExchangeColourSlots(pack, before, rcvpacket::ConsecutiveSlots(at + 1, 1), sources, false);
    }
}

// --- colour exchange of the basic pack's register bytes ---------------------

namespace {

// A colour's field in the basic pack: up to two bit runs, the first the
// high part of the value.
struct SBitRun {
    uint8_t at;
    uint8_t first;
    uint8_t count;
};

struct SColourField {
    SBitRun runs[2];
    int runCount;
};

unsigned ReadField(const uint8_t* pack, const SColourField& field)
{
    unsigned value = 0;
    for (int i = 0; i < field.runCount; ++i) {
        const SBitRun& run = field.runs[i];
        value = (value << run.count) | GetByteBits(pack[run.at], run.first, run.count);
    }
    return value;
}

void WriteField(uint8_t* pack, const SColourField& field, unsigned value)
{
    for (int i = field.runCount - 1; i >= 0; --i) {
        const SBitRun& run = field.runs[i];
        SetByteBits(pack[run.at], run.first, run.count, int(value & ((1u << run.count) - 1)));
        value >>= run.count;
    }
}

// One field per colour (red, green, blue).
using ColourFields = SColourField[3];

// Pull: each colour's field takes the value its source's field held.
// Push: the source's field takes the value the colour's field held.
void ExchangeFields(uint8_t* pack, const uint8_t* before, const ColourFields& fields, const int sources[3], bool push)
{
    for (int colour = 0; colour < 3; ++colour) {
        const int from = rcvpacket::ColourIndexOfCode(sources[colour]);
        if (from < 0 || from == colour)
            continue;
        if (push)
            WriteField(pack, fields[from], ReadField(before, fields[colour]));
        else
            WriteField(pack, fields[colour], ReadField(before, fields[from]));
    }
}

constexpr SColourField Byte(uint8_t at) { return {{{at, 0, 8}, {0, 0, 0}}, 1}; }
constexpr SColourField Bits(uint8_t at, uint8_t first, uint8_t count) { return {{{at, first, count}, {0, 0, 0}}, 1}; }
constexpr SColourField Split(SBitRun high, SBitRun low) { return {{high, low}, 2}; }

// The general rule: four 16-bit register words per colour.
const ColourFields kWordFields[4][2] = {
    {{Byte(0x76), Byte(0x78), Byte(0x7A)}, {Byte(0x77), Byte(0x79), Byte(0x7B)}},
    {{Byte(0x7C), Byte(0x7E), Byte(0x80)}, {Byte(0x7D), Byte(0x7F), Byte(0x81)}},
    {{Byte(0x82), Byte(0xD4), Byte(0xD6)}, {Byte(0x83), Byte(0xD5), Byte(0xD7)}},
    {{Byte(0xDC), Byte(0xDE), Byte(0xE0)}, {Byte(0xDD), Byte(0xDF), Byte(0xE1)}},
};

// APE5054: a 2-bit and a 9-bit field per colour.
const ColourFields kApe5054Small = {Bits(0x7D, 0, 2), Bits(0x7E, 6, 2), Bits(0x7E, 4, 2)};
const ColourFields kApe5054Wide = {
    Split({0xD4, 0, 3}, {0xD5, 2, 6}),
    Split({0xD5, 0, 2}, {0xD6, 1, 7}),
    Split({0xD6, 0, 1}, {0xD7, 0, 8}),
};
// SM16219: a 16-bit word and a 3-bit field per colour.
const ColourFields kSm16219Words = {Split({0x78, 0, 8}, {0x79, 0, 8}), Split({0x7A, 0, 8}, {0x7B, 0, 8}),
                                    Split({0x7C, 0, 8}, {0x7D, 0, 8})};
const ColourFields kSm16219Small = {Split({0x80, 0, 1}, {0x81, 6, 2}), Bits(0x81, 3, 3), Bits(0x81, 0, 3)};
// ICND3100: a 6-bit field per colour.
const ColourFields kIcnd3100 = {Split({0x79, 0, 2}, {0x7A, 4, 4}), Split({0x7A, 0, 4}, {0x7B, 6, 2}), Bits(0x7B, 0, 6)};
// HB200B: one byte per colour.
const ColourFields kHb200b = {Byte(0x77), Byte(0x78), Byte(0x79)};

} // namespace

void CSendAndSaveRcvParam::ExchangeBasicPackColors(unsigned char* pack)
{
    TQ_ASSERT(pack && m_pParam);
    if (!pack || !m_pParam)
        return;
    const int sources[3] = {m_pParam->colorSwap0, m_pParam->colorSwap1, m_pParam->colorSwap2};
    uint8_t before[parampack::basic::kSize];
    std::memcpy(before, pack, sizeof before);
    switch (m_pParam->GetChipType()) {
    case 245:
        ExchangeFields(pack, before, kApe5054Small, sources, true);
        ExchangeFields(pack, before, kApe5054Wide, sources, true);
        break;
    case 277:
        ExchangeFields(pack, before, kSm16219Words, sources, false);
        ExchangeFields(pack, before, kSm16219Small, sources, false);
        break;
    case 281:
        ExchangeFields(pack, before, kIcnd3100, sources, false);
        break;
    case 291:
        ExchangeFields(pack, before, kHb200b, sources, false);
        break;
    default:
        for (const auto& word : kWordFields) {
            ExchangeFields(pack, before, word[0], sources, false);
            ExchangeFields(pack, before, word[1], sources, false);
        }
        break;
    }
}
