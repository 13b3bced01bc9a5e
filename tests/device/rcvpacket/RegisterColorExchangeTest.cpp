// Colour exchange of the chip-custom-plus register pack that the parameter
// file applies on save and load.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "rcvparam/RcvParamBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A pack whose every byte differs, so any move shows.
std::vector<uint8_t> NumberedPack()
{
    std::vector<uint8_t> pack(260);
    for (size_t i = 0; i < pack.size(); ++i)
        pack[i] = uint8_t(i);
    pack[0] = 5;
    pack[3] = 1;
    return pack;
}

struct SourceCase {
    int red, green, blue;
    // Where each slot's value comes from (0 red, 1 green, 2 blue).
    int fromRed, fromGreen, fromBlue;
};

// Codes: 2 red, 1 green, 0 blue; the standard wiring moves nothing.
const SourceCase kSources[] = {
    {2, 1, 0, 0, 1, 2}, // standard
    {1, 2, 0, 1, 0, 2}, // red and green swapped
    {0, 1, 2, 2, 1, 0}, // red and blue swapped
    {1, 0, 2, 1, 2, 0}, // rotated
    {2, 2, 2, 0, 0, 0}, // every slot from red
    {7, 1, 0, 0, 1, 2}, // an unknown code leaves its slot alone
};

} // namespace

// The three single colour bytes 109-111 pull from the colours their sources
// name, reading a copy taken before the first move; nothing else changes.
TEST(RegisterColorExchange, SingleColourBytesPull)
{
    for (const auto& c : kSources) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->SetColorSource(0, c.red, c.green, c.blue);
        CSendAndSaveRcvParam builder(p.get());
        auto pack = NumberedPack();
        const auto before = pack;
        builder.ExchangeRegisterColors(pack.data());
        const int from[3] = {c.fromRed, c.fromGreen, c.fromBlue};
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(pack[size_t(109 + slot)], before[size_t(109 + from[slot])])
                << "sources " << c.red << c.green << c.blue << " slot " << slot;
        for (size_t i = 0; i < pack.size(); ++i) {
            if (i < 109 || i > 111) {
                ASSERT_EQ(pack[i], before[i]) << i;
            }
        }
    }
}

// The register list: bytes 1-3 of each 4-byte entry from pack byte 4 pull
// the same way; the register byte of each entry and every byte past the
// chip's entry count stay.
TEST(RegisterColorExchange, ListEntriesByChip)
{
    struct ChipCase {
        unsigned short type, typeEx;
        int entries;
    };
    const ChipCase chips[] = {
        {193, 0, 45},   // ICN2055
        {193, 292, 42}, // ICND2165 driven as an ICN2055
        {193, 294, 42}, // ICN2055S
        {298, 0, 41},   // ICND2168
        {300, 0, 39},   // ICND2169
    };
    for (const auto& chip : chips) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = chip.type;
        p->chipTypeEx = chip.typeEx;
        p->SetColorSource(0, 0, 2, 1); // red <- blue, green <- red, blue <- green
        CSendAndSaveRcvParam builder(p.get());
        EXPECT_EQ(builder.GetRegisterListEntryCount(), chip.entries);
        auto pack = NumberedPack();
        const auto before = pack;
        builder.ExchangeRegisterListColors(pack.data());
        for (int e = 0; e < chip.entries; ++e) {
            const size_t at = size_t(4 + 4 * e);
            EXPECT_EQ(pack[at], before[at]);
            EXPECT_EQ(pack[at + 1], before[at + 3]);
            EXPECT_EQ(pack[at + 2], before[at + 1]);
            EXPECT_EQ(pack[at + 3], before[at + 2]);
        }
        for (size_t i = size_t(4 + 4 * chip.entries); i < pack.size(); ++i)
            ASSERT_EQ(pack[i], before[i]) << "chip " << chip.type << " byte " << i;
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(pack[i], before[i]);
    }
}

// Exchanging and then exchanging with the inverse sources restores the
// pack: the save's exchange and the load's are one rule.
TEST(RegisterColorExchange, SwapIsItsOwnInverse)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 193;
    p->SetColorSource(0, 1, 2, 0);
    CSendAndSaveRcvParam builder(p.get());
    auto pack = NumberedPack();
    const auto before = pack;
    builder.ExchangeRegisterColors(pack.data());
    builder.ExchangeRegisterListColors(pack.data());
    EXPECT_NE(pack, before);
    builder.ExchangeRegisterColors(pack.data());
    builder.ExchangeRegisterListColors(pack.data());
    EXPECT_EQ(pack, before);
}

// The parameter file's exchange of the chip-custom-plus registers (the
// single bytes 109-111 and the register list) moves every colour byte once:
// bytes 109-111 are the colours of the list's entry at byte 108, and a second
// move would undo a swap. Checked by hand for each list length, with a swap
// and a rotation, on the 180 bytes the file block holds.
TEST(RegisterColorExchange, FileExchangeMovesEachEntryOnce)
{
    struct ChipCase {
        unsigned short type, typeEx;
        int entries;
    };
    const ChipCase chips[] = {{193, 0, 45}, {193, 292, 42}, {298, 0, 41}, {300, 0, 39}};
    const SourceCase sources[] = {kSources[1], kSources[3]};
    for (const auto& chip : chips) {
        for (const auto& c : sources) {
            SCOPED_TRACE(testing::Message() << "chip " << chip.type << "/" << chip.typeEx << " sources " << c.red
                                            << c.green << c.blue);
            auto p = std::make_unique<CHWParamRcvGeneral>();
            p->chipType = chip.type;
            p->chipTypeEx = chip.typeEx;
            p->SetColorSource(0, c.red, c.green, c.blue);
            std::vector<uint8_t> block(180);
            for (size_t i = 0; i < block.size(); ++i)
                block[i] = uint8_t(i + 10);
            // Hand-built: entry e holds a register byte at 4e and red, green,
            // blue at 4e + 1 to 4e + 3 of the block (pack byte 4 + 4e).
            std::vector<uint8_t> expected = block;
            const int from[3] = {c.fromRed, c.fromGreen, c.fromBlue};
            for (int e = 0; e < chip.entries; ++e)
                for (int slot = 0; slot < 3; ++slot)
                    expected[size_t(4 * e + 1 + slot)] = block[size_t(4 * e + 1 + from[slot])];
            rcvparam::ExchangeChipCustomPlusColours(*p, block.data());
            EXPECT_EQ(block, expected);
        }
    }
}
