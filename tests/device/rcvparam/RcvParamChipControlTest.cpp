// Defaults of the chip control record: the byte sets by chip type, the
// variants by extended type and module series, the bytes taken from other
// settings, the members set beside the record, and the chips without
// defaults.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "support/ChipParamSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tqtest::ChipParamSet;
constexpr int K = -1; // byte keeps its value

// Runs the reset on a record filled with 0xEE and checks every byte.
void Expect(ChipParamSet& p, const std::vector<int>& bytes, const char* what)
{
    SChipControl before{};
    for (auto& b : before.bytes)
        b = 0xEE;
    p->SetChipControl(before);
    p->ResetChipControl();
    const SChipControl after = p->GetChipControl();
    ASSERT_EQ(bytes.size(), 20u);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(after.bytes[i], bytes[i] == K ? 0xEE : bytes[i]) << what << " byte " << i;
}

TEST(RcvParamChipControl, ByteSetsByChip)
{
    const struct {
        const char* what;
        int type;
        int ex;
        std::vector<int> bytes;
    } cases[] = {
        {"MBI5041", 16, 0, {0, 0x0E, 1, 0x0B, 0, 1, 3, 0, 0, 0, 4, 0, 4, 0, 0, K, K, 0, K, K}},
        {"MY9262", 19, 0, {0, 0x0E, 1, 0x0B, 0, 1, 3, 0, 0, 0, 4, 0, 4, 0, 0, K, K, 0, K, K}},
        {"MBI5030", 44, 0, {0, 0x0E, 1, 0x0B, 0, 1, 3, 0, 0, 0, 4, 0, 4, 0, 0, K, K, 0, K, K}},
        {"SUM2028", 80, 0, {0, 0x0E, 1, 0x0B, 0, 1, 3, 0, 0, 0, 4, 0, 4, 0, 0, K, K, 0, K, K}},
        {"FM6128", 120, 0, {K, 0x10, 0x12, K, K, K, K, K, K, K, K, K, K, K, K, K, K, 0, K, K}},
        {"MBI5153 ex 138", 47, 138, {0, 0x0E, 3, 4, 8, 1, 3, 0, 0, 0, 1, 1, 1, 1, 0, 0x10, K, 0, K, K}},
        {"SUM2131 ex 265", 132, 265, {0, 0x0E, 4, 0x0B, 8, 1, 3, 0, 0, 0, 1, 0x11, 1, 0x21, 0, 0x0D, K, 0, 0x16, K}},
        {"ICN2053 on FM6356", 133, 247, {0, 0x0E, 5, 4, 6, 1, 3, 0, 0, 0, 0, 0x8A, 0, 0x8E, 0, 8, K, 0, 0x0A, 2}},
        {"CNS7253 ex 266", 226, 266, {0, 0x0E, 5, 4, 6, 1, 3, K, 0, 0, 0, 0x8A, 0, 0x8A, 0, 8, K, 0, 0x0A, 2}},
        {"CNS7153", 206, 0, {0, 0x0E, 5, 4, 6, 1, 3, 0, 0, 0, 0, 0x8A, 0, 0x85, 0, 8, K, 0, 0x0A, 2}},
        {"MBI5253 ex 208", 200, 208, {0, 0x0E, 7, 4, 8, 1, 2, 0x40, 0x40, 0x40, 4, 2, 4, 2, 0, 0x10, K, 0, 0x12, 0x0D}},
        {"ICN2055", 193, 0, {0, 0x0E, 1, 5, 6, 1, 3, K, K, K, 0, 0x8A, 0, 0x8A, 0, 8, K, 0, 0x0A, 2}},
        {"ICND2152", 303, 0, {0, 0x0E, 6, 5, 6, 1, 4, 0x40, 0, 0, 0, 0x2B, 0, 0x2B, 0, 7, 1, 2, 8, 9}},
        // An entry whose constant bytes are not documented keeps the record.
        {"MBI6328", 124, 0, {K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, K, 0, K, K}},
        {"no entry", 0, 0, std::vector<int>(20, 0)},
        {"past the table", 400, 0, std::vector<int>(20, 0)},
    };
    for (const auto& c : cases) {
        ChipParamSet p;
        p.Chip(c.type, c.ex);
        Expect(p, c.bytes, c.what);
    }
}

// Bytes from other settings and members set beside the record.
TEST(RcvParamChipControl, ComputedBytesAndMembers)
{
    ChipParamSet my;
    my.Chip(54);
    my->showWhenSendCmd = 1;
    Expect(my, {1, 0, 1, 0, 0, 0, 5, 0, 0, 0, 2, 1, 2, 1, 0, K, 1, 0x20, K, K}, "MY9366");
    my.Chip(20);
    Expect(my, {1, 0, 1, 0, 0, 0, 4, 0, 0, 0, 2, 1, 2, 1, 0, K, K, 0, K, K}, "MY9268");

    ChipParamSet mbi;
    mbi.Chip(191);
    mbi->showWhenSendCmd = 0;
    mbi->ResetChipControl();
    EXPECT_EQ(mbi->showWhenSendCmd, 1);
    EXPECT_EQ(mbi->GetChipControl().bytes[16], 1);

    ChipParamSet icn;
    icn.Chip(207, 252);
    icn->chipControlFactor = 2.8f;
    icn->ResetChipControl();
    EXPECT_EQ(icn->GetChipControl().bytes[11], 0x4A);
    EXPECT_EQ(icn->GetChipControl().bytes[13], 0x4E);
    EXPECT_FLOAT_EQ(icn->chipControlFactor, 2.5f);
    icn.Chip(207);
    icn->chipControlFactor = 2.8f;
    icn->ResetChipControl();
    EXPECT_EQ(icn->GetChipControl().bytes[13], 0x4A);
    EXPECT_FLOAT_EQ(icn->chipControlFactor, 2.8f);

    ChipParamSet wide;
    wide.Chip(205).Scan(1);
    wide->lineDir = 0;
    wide->moduleWidth = 256;
    wide->moduleHeight = 1;
    wide->maxWidth = 256;
    ASSERT_EQ(wide->GetChipNumber(), 31u);
    wide->ResetChipControl();
    EXPECT_EQ(wide->GetChipControl().bytes[2], 0x59);
}

} // namespace
