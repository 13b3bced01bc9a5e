// Colour exchange of the basic pack's register bytes: the general word
// rule and the four chips whose colour fields lie elsewhere.
#include "BasicPackSupport.h"
#include "support/ChipParamSet.h"

#include "TQHVNDevice/ChipCustom.h"

#include <gtest/gtest.h>

#include <vector>

using tqtest::ChipParamSet;
using tqtest::PackBuilderSteps;

namespace {

// Source codes: 2 red, 1 green, 0 blue.
constexpr int kRed = 2, kGreen = 1, kBlue = 0;

// A pack whose every byte differs from its neighbours.
std::vector<uint8_t> Patterned()
{
    std::vector<uint8_t> pack(260);
    for (size_t i = 0; i < pack.size(); ++i)
        pack[i] = uint8_t(i * 37 + 11);
    return pack;
}

std::vector<uint8_t> Exchanged(int chip, int red, int green, int blue, const std::vector<uint8_t>& pack)
{
    ChipParamSet s;
    s.Chip(chip).ColourSources(red, green, blue);
    std::vector<uint8_t> out = pack;
    PackBuilderSteps(s.Get()).ExchangeBasicPackColors(out.data());
    return out;
}

// A field of up to two bit runs, the first the high part.
struct Run {
    size_t at;
    int first, count;
};
using Field = std::vector<Run>;

unsigned Read(const std::vector<uint8_t>& pack, const Field& f)
{
    unsigned v = 0;
    for (const Run& r : f)
        v = (v << r.count) | ((pack[r.at] >> r.first) & ((1u << r.count) - 1));
    return v;
}

// Bytes and bits no field of the list covers keep their value.
void ExpectOnlyFieldsChanged(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                             const std::vector<Field>& fields)
{
    std::vector<uint8_t> mask(before.size(), 0);
    for (const Field& f : fields)
        for (const Run& r : f)
            mask[r.at] |= uint8_t(((1u << r.count) - 1) << r.first);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(before[i] & ~mask[i], after[i] & ~mask[i]) << "byte " << i;
}

// The general rule's four words per colour.
const size_t kWords[3][4] = {
    {0x76, 0x7C, 0x82, 0xDC},
    {0x78, 0x7E, 0xD4, 0xDE},
    {0x7A, 0x80, 0xD6, 0xE0},
};

unsigned Word(const std::vector<uint8_t>& pack, int colour, int word)
{
    const size_t at = kWords[colour][word];
    return unsigned(pack[at] << 8 | pack[at + 1]);
}

} // namespace

// Standard sources leave the pack as it is, for every arrangement.
TEST(BasicPackColourExchange, StandardSourcesChangeNothing)
{
    const std::vector<uint8_t> pack = Patterned();
    for (int chip : {0, 17, 245, 277, 281, 291})
        EXPECT_EQ(Exchanged(chip, kRed, kGreen, kBlue, pack), pack) << "chip " << chip;
}

// The general rule pulls: each colour's four words come from its source.
TEST(BasicPackColourExchange, GeneralRulePullsWords)
{
    const std::vector<uint8_t> pack = Patterned();
    struct Case {
        const char* name;
        int sources[3];
        int takesFrom[3];  // colour index each colour ends with
    };
    const Case cases[] = {
        {"red and green swapped", {kGreen, kRed, kBlue}, {1, 0, 2}},
        {"cyclic", {kGreen, kBlue, kRed}, {1, 2, 0}},
        {"red from blue only", {kBlue, kGreen, kBlue}, {2, 1, 2}},
        {"unknown code leaves red", {7, kRed, kBlue}, {0, 0, 2}},
    };
    std::vector<Field> allWords;
    for (auto& colour : kWords)
        for (size_t at : colour)
            allWords.push_back({{at, 0, 8}, {at + 1, 0, 8}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> out = Exchanged(0, c.sources[0], c.sources[1], c.sources[2], pack);
        for (int colour = 0; colour < 3; ++colour)
            for (int word = 0; word < 4; ++word)
                EXPECT_EQ(Word(out, colour, word), Word(pack, c.takesFrom[colour], word))
                    << "colour " << colour << " word " << word;
        ExpectOnlyFieldsChanged(pack, out, allWords);
    }
}

// The APE5054 pushes: a colour's fields go to the colour its source names.
TEST(BasicPackColourExchange, Ape5054Pushes)
{
    const std::vector<uint8_t> pack = Patterned();
    const Field small[3] = {{{0x7D, 0, 2}}, {{0x7E, 6, 2}}, {{0x7E, 4, 2}}};
    const Field wide[3] = {{{0xD4, 0, 3}, {0xD5, 2, 6}}, {{0xD5, 0, 2}, {0xD6, 1, 7}}, {{0xD6, 0, 1}, {0xD7, 0, 8}}};
    std::vector<Field> all(std::begin(small), std::end(small));
    all.insert(all.end(), std::begin(wide), std::end(wide));

    // Red's source is green: only green's fields change, to red's values.
    std::vector<uint8_t> out = Exchanged(245, kGreen, kGreen, kBlue, pack);
    EXPECT_EQ(Read(out, small[1]), Read(pack, small[0]));
    EXPECT_EQ(Read(out, wide[1]), Read(pack, wide[0]));
    ExpectOnlyFieldsChanged(pack, out, {small[1], wide[1]});

    // Cyclic: green = former red, blue = former green, red = former blue.
    out = Exchanged(245, kGreen, kBlue, kRed, pack);
    for (const Field* f : {small, wide}) {
        EXPECT_EQ(Read(out, f[1]), Read(pack, f[0]));
        EXPECT_EQ(Read(out, f[2]), Read(pack, f[1]));
        EXPECT_EQ(Read(out, f[0]), Read(pack, f[2]));
    }
    ExpectOnlyFieldsChanged(pack, out, all);
}

// SM16219, ICND3100 and HB200B pull on their own fields.
TEST(BasicPackColourExchange, ChipFieldsPull)
{
    const std::vector<uint8_t> pack = Patterned();
    struct Case {
        int chip;
        std::vector<std::vector<Field>> fieldSets;  // each: red, green, blue
    };
    const Case cases[] = {
        {277,
         {{{{0x78, 0, 8}, {0x79, 0, 8}}, {{0x7A, 0, 8}, {0x7B, 0, 8}}, {{0x7C, 0, 8}, {0x7D, 0, 8}}},
          {{{0x80, 0, 1}, {0x81, 6, 2}}, {{0x81, 3, 3}}, {{0x81, 0, 3}}}}},
        {281, {{{{0x79, 0, 2}, {0x7A, 4, 4}}, {{0x7A, 0, 4}, {0x7B, 6, 2}}, {{0x7B, 0, 6}}}}},
        {291, {{{{0x77, 0, 8}}, {{0x78, 0, 8}}, {{0x79, 0, 8}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chip);
        std::vector<Field> all;
        for (const auto& set : c.fieldSets)
            all.insert(all.end(), set.begin(), set.end());
        // Cyclic pull: red = former green, green = former blue, blue = former red.
        const std::vector<uint8_t> out = Exchanged(c.chip, kGreen, kBlue, kRed, pack);
        for (const auto& set : c.fieldSets) {
            EXPECT_EQ(Read(out, set[0]), Read(pack, set[1]));
            EXPECT_EQ(Read(out, set[1]), Read(pack, set[2]));
            EXPECT_EQ(Read(out, set[2]), Read(pack, set[0]));
        }
        ExpectOnlyFieldsChanged(pack, out, all);
    }
}

// The whole pack runs the exchange only for chips with the newer form of
// colour exchange: the SCL8060A2 keeps its register bytes.
TEST(BasicPackColourExchange, ThroughTheBasicPack)
{
    for (int chip : {17, 21}) {
        SCOPED_TRACE(chip);
        ChipParamSet s;
        s.Chip(chip).Scan(16).Gray(16);
        for (int n = 2; n < 16; ++n)
            s.Custom(n, 0x10 + n);
        s.ColourSources(kGreen, kRed, kBlue);
        const std::vector<uint8_t> pack = tqtest::BasicPackOf(s.Get());
        ASSERT_TRUE(s->IsSupportColorChange());
        const bool exchanged = s->IsSupportNewColorExchange();
        EXPECT_EQ(exchanged, chip == 17);
        // Word 2 (bytes 8-9 of the register block) has no scan bits.
        EXPECT_EQ(pack[0x7C], exchanged ? 0x1A : 0x18);
        EXPECT_EQ(pack[0x7E], exchanged ? 0x18 : 0x1A);
    }
}
