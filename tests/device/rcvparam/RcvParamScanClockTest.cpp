// Scan mode with the register images that encode it, scan lengths, the
// width limit of single-segment lines, and the DCLK and GCLK clocks.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6660Lib.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "support/AssertCapture.h"
#include "support/FakeChipLibFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// One expected byte of one record image. A chip row can hold several of these, so a field repeated
// in more bytes, or a neighbouring byte that must stay 0, is checked on its own.
struct SCheck {
    char record; // C custom, E custom EX, G global config, P custom plus
    int byte;
    int values[4]; // after a scan count of 0, 1, 5 and 40
};

// type and typeEx are both loaded into the parameter set, because the same type can encode the
// count differently under another typeEx. At count 40, type 129 expects 0x01 in custom byte 2, but
// with typeEx 230 it expects 0x07.
struct SScanRow {
    int type;
    int typeEx;
    std::vector<SCheck> checks;
};

// Copies the chosen record into a zeroed buffer so that the four record types can be indexed alike
// as plain bytes. The record has to fit into 256 bytes and byte has to stay below 256; an index
// past the end of the record reads 0. Any letter other than C, E and G selects the custom plus
// record.
int RecordByte(const CHWParamRcvGeneral& p, char record, int byte)
{
    uint8_t bytes[256] = {};
    switch (record) {
    case 'C': {
        const SChipCustom r = p.GetChipCustom();
        std::memcpy(bytes, &r, sizeof(r));
        break;
    }
    case 'E': {
        const SChipCustomEX r = p.GetChipCustomEX();
        std::memcpy(bytes, &r, sizeof(r));
        break;
    }
    case 'G': {
        const SChipGrobalConfig r = p.GetChipGrobalConfig();
        std::memcpy(bytes, &r, sizeof(r));
        break;
    }
    default: {
        const SChipCustomPlus r = p.GetChipCustomPlus();
        std::memcpy(bytes, &r, sizeof(r));
        break;
    }
    }
    return bytes[byte];
}

// Zeroes the four records through their setters. A scan field may keep the other bits of its byte,
// so a test that compares whole bytes has to call this before SetScanMode or it sees leftovers of
// the chip or count tried before.
void ClearRecords(CHWParamRcvGeneral& p)
{
    p.SetChipCustom(SChipCustom{});
    p.SetChipCustomEX(SChipCustomEX{});
    p.SetChipGrobalConfig(SChipGrobalConfig{});
    p.SetChipCustomPlus(SChipCustomPlus{});
}

// A parameter set that counts the record writes.
class CCountingParam : public CHWParamRcvGeneral {
public:
    // Raised by the four overrides below and never reset by the class, so a test sets it to 0
    // after its own preparation and just before the call it measures.
    int writes = 0;
    // Forwards to the base after counting, so the record is really stored and can still be read
    // back and compared. The same holds for the other three overrides.
    void SetChipCustom(const SChipCustom& v) override { ++writes; CHWParamRcvGeneral::SetChipCustom(v); }
    void SetChipCustomEX(const SChipCustomEX& v) override { ++writes; CHWParamRcvGeneral::SetChipCustomEX(v); }
    void SetChipGrobalConfig(const SChipGrobalConfig& v) override
    {
        ++writes;
        CHWParamRcvGeneral::SetChipGrobalConfig(v);
    }
    void SetChipCustomPlus(const SChipCustomPlus& v) override { ++writes; CHWParamRcvGeneral::SetChipCustomPlus(v); }
};

} // namespace

// Every chip of the register-scan table writes its field as the table says,
// starting from zeroed records, at scan counts 0, 1, 5 and 40.
TEST(RcvParamScan, RegisterScanTable)
{
    // Many fields hold the count less one, in place, shifted or split over two bytes. Type 24
    // expects (5 - 1) << 2 = 0x10. Type 86 at count 40 splits 39 into 19 = 0x13 in byte 2 and the
    // lowest bit as 0x80 in byte 3. Others hold the count itself: type 171 expects 2 x 5 = 10, and
    // for 40 it expects 2 x 32 = 0x40.
    const std::vector<SScanRow> rows = {
        {17, 0, {{'C', 2, {0, 0, 4, 7}}, {'C', 6, {0, 0, 4, 7}}}},
        {52, 0, {{'C', 4, {0, 0, 4, 7}}}},
        {18, 0, {{'C', 2, {0, 0, 4, 31}}, {'C', 6, {0, 0, 4, 31}}}},
        {28, 0, {{'C', 4, {0, 0, 4, 31}}}},
        {27, 0, {{'C', 2, {0, 0, 4, 7}}}},
        {20, 0, {{'C', 2, {0, 0, 0x0C, 0x0C}}, {'C', 4, {0, 0, 0, 0}}}},
        {21, 0, {{'C', 2, {0, 0, 4, 7}}, {'C', 4, {0, 0, 0, 0}}}},
        {23, 0, {{'C', 2, {0, 0, 4, 7}}}},
        {24, 0, {{'C', 2, {0, 0, 0x10, 0x1C}}, {'C', 6, {0, 0, 0x10, 0x1C}}}},
        {25, 0, {{'C', 2, {0, 0, 0x10, 0x3C}}}},
        {57, 0, {{'C', 6, {0, 0, 0x10, 0x3C}}}},
        {54, 0, {{'C', 8, {0, 0, 0x10, 0x3C}}, {'C', 12, {0, 0, 0x10, 0x3C}}}},
        {64, 0, {{'C', 10, {0, 0, 0x10, 0x3C}}}},
        {26, 0, {{'C', 12, {0, 0x40, 0x40, 0}}, {'C', 11, {0, 0, 1, 2}}}},
        {53, 0, {{'C', 12, {0, 0x40, 0x40, 0}}, {'C', 11, {0, 0, 1, 2}}}},
        {58, 0, {{'C', 11, {0, 0, 1, 2}}}},
        {59, 0, {{'C', 11, {0, 0, 1, 2}}}},
        {30, 0, {{'C', 2, {0, 0, 0x02, 0x07}}, {'C', 3, {0, 0, 0, 0x80}}}},
        {130, 0, {{'C', 6, {0, 0, 0x02, 0x07}}, {'C', 7, {0, 0, 0, 0x80}}}},
        {42, 0, {{'C', 2, {0, 0, 4, 15}}}},
        {43, 0, {{'C', 2, {0x07, 0, 0x01, 0x01}}, {'C', 3, {0xC0, 0, 0, 0xC0}}}},
        {45, 0, {{'C', 4, {0x07, 0, 0x01, 0x01}}, {'C', 5, {0xC0, 0, 0, 0xC0}}}},
        {132, 0, {{'C', 6, {0x07, 0, 0x01, 0x01}}}},
        {242, 0, {{'C', 7, {0xC0, 0, 0, 0xC0}}}},
        {129, 0, {{'C', 2, {0x07, 0, 0x01, 0x01}}, {'C', 3, {0xC0, 0, 0, 0xC0}}}},
        {129, 230, {{'C', 2, {0x07, 0, 0x01, 0x07}}, {'C', 3, {0xC0, 0, 0, 0xC0}}}},
        {129, 265, {{'C', 2, {0x07, 0, 0x01, 0x07}}}},
        {55, 0, {{'C', 2, {0x03, 0, 0x01, 0x01}}, {'C', 3, {0xC0, 0, 0, 0xC0}}}},
        {119, 0, {{'C', 2, {0x0F, 0, 0x01, 0x09}}, {'C', 3, {0xC0, 0, 0, 0xC0}}}},
        {261, 0, {{'C', 6, {0x0F, 0, 0x01, 0x09}}}},
        {86, 0, {{'C', 2, {0x1F, 0, 0x02, 0x13}}, {'C', 3, {0x80, 0, 0, 0x80}}}},
        {221, 0, {{'C', 4, {0x1F, 0, 0x02, 0x13}}}},
        {253, 0, {{'C', 6, {0x1F, 0, 0x02, 0x13}}, {'C', 7, {0x80, 0, 0, 0x80}}}},
        {47, 0, {{'C', 2, {0, 0, 4, 31}}}},
        {65, 0, {{'C', 4, {0, 0, 4, 31}}}},
        {133, 0, {{'C', 6, {0, 0, 4, 31}}}},
        {196, 0, {{'C', 2, {0, 0, 4, 31}}}},
        {206, 0, {{'C', 2, {0, 0, 4, 31}}}},
        {226, 0, {{'C', 2, {0, 0, 4, 31}}}},
        {226, 266, {{'C', 2, {0, 0, 4, 39}}, {'C', 6, {0, 0, 4, 39}}}},
        {71, 0, {{'P', 1, {63, 0, 4, 39}}, {'P', 3, {63, 0, 4, 39}}}},
        {187, 0, {{'P', 2, {63, 0, 4, 39}}}},
        {229, 0, {{'P', 1, {63, 0, 4, 39}}}},
        {272, 0, {{'P', 3, {63, 0, 4, 39}}}},
        {293, 0, {{'P', 1, {63, 0, 4, 39}}}},
        {120, 0, {{'P', 31, {63, 0, 4, 39}}, {'P', 35, {63, 0, 4, 39}}, {'P', 32, {0, 0, 0, 0}}}},
        {124, 0, {{'P', 0, {0, 0, 0x01, 0}}, {'P', 1, {0, 0, 0, 0}}, {'P', 4, {0, 0, 0x01, 0}}}},
        {131, 0, {{'G', 0, {0, 0, 0, 0x03}}, {'G', 1, {0, 0, 0x80, 0xE0}}}},
        {197, 0, {{'G', 1, {0, 0, 0x80, 0xE0}}}},
        {139, 0, {{'C', 8, {0x7C, 0, 0x10, 0x1C}}, {'C', 12, {0x7C, 0, 0x10, 0x1C}}}},
        {171, 0, {{'C', 8, {2, 2, 10, 0x40}}, {'C', 12, {2, 2, 10, 0x40}}}},
        {172, 0, {{'C', 10, {2, 2, 10, 0x40}}}},
        {178, 0, {{'C', 8, {2, 2, 10, 0x40}}}},
        {184, 0, {{'C', 14, {0, 1, 5, 8}}, {'E', 0, {0, 1, 5, 8}}, {'E', 2, {0, 1, 5, 8}}, {'E', 1, {0, 0, 0, 0}}}},
        {184, 186, {{'C', 14, {0, 1, 5, 40}}, {'E', 2, {0, 1, 5, 40}}}},
        {191, 0, {{'C', 2, {0x7C, 0, 0x10, 0x7C}}, {'C', 4, {0, 0, 0, 0}}}},
        {193, 0, {{'P', 1, {63, 0, 4, 39}}, {'P', 3, {63, 0, 4, 39}}}},
        {194, 0, {{'P', 2, {63, 0, 4, 39}}}},
        {198, 0, {{'C', 2, {31, 0, 4, 7}}, {'C', 6, {31, 0, 4, 7}}}},
        {199, 0, {{'P', 0, {31, 0, 4, 7}}}},
        {205, 0, {{'P', 0, {31, 0, 4, 7}}}},
        {200, 0, {{'C', 2, {31, 0, 4, 7}}}},
        {200, 208, {{'C', 2, {7, 0, 4, 7}}, {'C', 6, {7, 0, 4, 7}}}},
        {203, 0, {{'C', 2, {0x7C, 0, 0x10, 0x1C}}}},
        {204, 0, {{'C', 8, {0x38, 0x38, 0x38, 0x38}}, {'C', 12, {0x38, 0x38, 0x38, 0x38}}}},
        {207, 0, {{'C', 2, {32, 32, 32, 39}}, {'C', 6, {32, 32, 32, 39}}}},
        {207, 250, {{'C', 2, {63, 0, 4, 39}}}},
        {302, 0, {{'C', 2, {63, 0, 4, 39}}, {'C', 4, {63, 0, 4, 39}}}},
        {210, 0, {{'P', 0, {31, 0, 4, 31}}}},
        {218, 0, {{'C', 2, {31, 0, 4, 7}}, {'P', 13, {4, 0, 0, 4}}, {'P', 17, {4, 0, 0, 4}}}},
        {218, 234, {{'C', 2, {31, 0, 4, 31}}, {'P', 13, {0, 0, 0, 0}}}},
        {218, 233, {{'C', 2, {31, 0, 4, 15}}, {'P', 15, {0, 0, 0, 0}}}},
        {222, 0, {{'C', 2, {15, 0, 4, 7}}}},
        {223, 0, {{'P', 0, {63, 0, 4, 39}}}},
        {224, 0, {{'C', 2, {31, 0, 4, 7}}, {'P', 15, {4, 0, 0, 4}}}},
        {228, 0, {{'C', 2, {31, 0, 4, 7}}, {'P', 13, {0, 0, 0, 4}}, {'P', 18, {0, 0, 0, 0}}}},
        {228, 121, {{'C', 2, {31, 0, 4, 7}}, {'P', 13, {4, 0, 0, 4}}, {'P', 18, {0x40, 0, 0, 0}}, {'P', 22, {0x40, 0, 0, 0}}}},
        {232, 0, {{'C', 5, {31, 0, 4, 31}}, {'C', 2, {0, 0, 0, 0}}}},
        {256, 0, {{'C', 2, {0xFC, 0, 0x10, 0x9C}}}},
        {257, 0, {{'C', 2, {0xFE, 0, 8, 0x4E}}, {'C', 6, {0xFE, 0, 8, 0x4E}}}},
        {273, 0, {{'P', 4, {31, 0, 4, 7}}}},
        {277, 0, {{'C', 3, {0, 1, 5, 8}}}},
        {280, 0, {{'P', 1, {63, 0, 4, 39}}, {'P', 5, {63, 0, 4, 39}}, {'P', 2, {0, 0, 0, 0}}}},
        {282, 0, {{'P', 3, {63, 0, 4, 39}}}},
        {295, 0, {{'C', 2, {127, 0, 4, 39}}}},
        {298, 0, {{'C', 3, {127, 0, 4, 39}}, {'C', 5, {127, 0, 4, 39}}}},
        {300, 0, {{'C', 4, {127, 0, 4, 39}}}},
        {303, 0, {{'P', 0, {15, 0, 4, 7}}, {'P', 4, {15, 0, 4, 7}}}},
    };
    // In the order of SCheck::values. 0 and 1 test the lower edge, 5 an ordinary count, and 40 the
    // difference between cutting off bits and limiting the count: type 198 expects 39 & 31 = 7,
    // while type 210 expects 31. For 0 some fields wrap to all ones, such as 63 for type 71, and
    // others stay 0.
    const int scans[4] = {0, 1, 5, 40};
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (const auto& row : rows) {
        // The parameter set is shared by all rows, so both type fields are written each time; a
        // typeEx left from the row before could select another encoding.
        p->chipType = uint16_t(row.type);
        p->chipTypeEx = uint16_t(row.typeEx);
        for (int s = 0; s < 4; ++s) {
            // Cleared for each count, not just for each row, so that a byte expected to be 0
            // cannot still hold what the previous count wrote.
            ClearRecords(*p);
            p->SetScanMode(uint8_t(scans[s]));
            for (const auto& c : row.checks) {
                EXPECT_EQ(RecordByte(*p, c.record, c.byte), c.values[s])
                    << "chip " << row.type << "/" << row.typeEx << " " << c.record << c.byte << " n=" << scans[s];
            }
        }
    }
}

// The documented cases, the register-list chips, the bits a field keeps and
// the write-back of a chip outside the table.
TEST(RcvParamScan, RegisterScanCases)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 17;
    ClearRecords(*p);
    p->SetScanMode(16);
    // 16 - 1 = 15 ends up as 7, the same value the table expects for 40. Count 4 then gives 3,
    // read here from byte 4, a copy of the field that the table rows for type 17 do not look at.
    EXPECT_EQ(p->GetChipCustom().bytes[2], 7);
    p->SetScanMode(4);
    EXPECT_EQ(p->GetChipCustom().bytes[4], 3);

    p->chipType = 43;
    ClearRecords(*p);
    p->SetScanMode(16);
    // 16 - 1 = 15 is binary 01111: the two low bits (3) go to the top of byte 3 and the remaining
    // 3 to the bottom of byte 2.
    EXPECT_EQ(p->GetChipCustom().bytes[3] >> 6, 3);
    EXPECT_EQ(p->GetChipCustom().bytes[2] & 7, 3);

    // The records are not cleared between the chips from here on, so the checks mask out the bits
    // of the field and ignore what type 43 left around it.
    p->chipType = 26;
    p->SetScanMode(8);
    EXPECT_EQ(p->GetChipCustom().bytes[11] & 3, 2);
    EXPECT_EQ(p->GetChipCustom().bytes[12] >> 6, 0);

    // The same type in two encodings: with typeEx 250 the field holds 20 - 1 = 19, without it the
    // field stays at 32, as the table also expects for the counts 0, 1 and 5.
    p->chipType = 207;
    p->chipTypeEx = 250;
    p->SetScanMode(20);
    EXPECT_EQ(p->GetChipCustom().bytes[4] & 0x3F, 19);
    p->chipTypeEx = 0;
    p->SetScanMode(20);
    EXPECT_EQ(p->GetChipCustom().bytes[4] & 0x3F, 32);

    // Fields keep the other bits of their bytes.
    p->chipType = 193;
    // Type 193 by itself replaces the whole byte, so 0xC0 becomes 7 at count 8. With typeEx 292
    // the two upper bits survive and the result is 0xC7, which is why the same start value is
    // stored again before the second call.
    SChipCustomPlus plus{};
    plus.bytes[1] = 0xC0;
    p->SetChipCustomPlus(plus);
    p->SetScanMode(8);
    EXPECT_EQ(p->GetChipCustomPlus().bytes[1], 7);
    p->chipTypeEx = 292;
    p->SetChipCustomPlus(plus);
    p->SetScanMode(8);
    EXPECT_EQ(p->GetChipCustomPlus().bytes[1], 0xC7);
    // Cleared before type 17 is tried, so that 292 does not stay in force for the next check.
    p->chipTypeEx = 0;
    p->chipType = 17;
    SChipCustom custom{};
    // A pattern with the upper half set shows what a write leaves alone: count 2 puts 1 into the
    // low bits of byte 2, giving 0xF1, and byte 3 stays 0xF0.
    std::memset(custom.bytes, 0xF0, sizeof(custom.bytes));
    p->SetChipCustom(custom);
    p->SetScanMode(2);
    EXPECT_EQ(p->GetChipCustom().bytes[2], 0xF1);
    EXPECT_EQ(p->GetChipCustom().bytes[3], 0xF0);

    // The register-list chips take the count through their lists.
    p->chipType = 114;
    CXM11202GRegData xm;
    xm.SetDefaultXM11202G();
    p->SetXM11202GRegData(xm);
    // The list has to be stored in the parameter set before the count is set, because SetScanMode
    // changes the stored list and the check reads it back from there.
    p->SetScanMode(16);
    EXPECT_EQ(p->GetXM11202GRegData().GetScanNum(), 16);
    p->chipType = 309;
    CICND3065ChipData icnd;
    icnd.SetDefaultRegs();
    p->SetICND3065RegData(icnd);
    p->SetScanMode(32);
    // The count less one, 32 - 1 = 31, has to reach the register of each of the three colours, not
    // just the first.
    for (int colour = 0; colour < 3; ++colour)
        EXPECT_EQ(p->GetICND3065RegData().GetRegBits(colour, 2, 0, 7), 31u) << colour;

    // A chip outside the table writes its four records back unchanged.
    auto counting = std::make_unique<CCountingParam>();
    counting->chipType = 100;
    std::memset(custom.bytes, 0x5A, sizeof(custom.bytes));
    counting->SetChipCustom(custom);
    // The SetChipCustom call above has already been counted, so the counter starts again here;
    // otherwise SetScanMode would appear to make five writes.
    counting->writes = 0;
    counting->SetScanMode(16);
    EXPECT_EQ(counting->writes, 4);
    EXPECT_EQ(std::memcmp(counting->GetChipCustom().bytes, custom.bytes, 16), 0);
    counting->writes = 0;
    // SetChipRegScan handles the registers alone: it makes the same four writes, but the scan mode
    // stays at the 16 set before.
    counting->SetChipRegScan(3);
    EXPECT_EQ(counting->writes, 4);
    EXPECT_EQ(counting->GetScanMode(), 16);
}

// The custom scan table follows the count; the line decoders follow it too.
TEST(RcvParamScan, ScanTableAndDecoders)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetScanMode(8);
    EXPECT_EQ(p->GetScanMode(), 8);
    EXPECT_EQ(p->customScanTable.orderCount, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p->customScanTable.order[i], i);
    // 40 is more than 32, so this shows that the table also takes the longer counts: orderCount is
    // 40 and entry 31 is still 31.
    p->SetScanMode(40);
    EXPECT_EQ(p->customScanTable.orderCount, 40);
    EXPECT_EQ(p->customScanTable.order[31], 31);
    EXPECT_EQ(p->customScanTable.subFrameCount, 0);

    // SL9739: the option follows counts up to 32.
    p->SetIsSL9739Enabled(true, false, 0);
    const struct {
        int scan, option;
    } options[] = {{32, 15}, {16, 15}, {20, 9}, {1, 0}};
    for (const auto& o : options) {
        p->SetScanMode(uint8_t(o.scan));
        EXPECT_EQ(p->decodingFlags2 & 0x0F, o.option) << o.scan;
    }
    // A recognisable value put in by hand. Count 40 is beyond what this decoder follows, so the
    // byte has to come back as 0x07, not as an option worked out for 40.
    p->decodingFlags2 = 0x07;
    p->SetScanMode(40);
    EXPECT_EQ(p->decodingFlags2, 0x07);

    // SL9736 at 16: channel 6 is (11 - 64) mod 16 = 11, register 0x22 holds
    // 15; bits 6-7 of each byte stay.
    p->SetIsSL9736Enabled(true, nullptr);
    // Written straight to the field, without SetScanMode, so that the reset builds the decoder
    // bytes for 8 lines and the later SetScanMode(16) has something to change.
    p->scanMode = 8;
    p->ResetDecodingChipPara();
    // Sets the two upper bits of channel 6 by hand after the reset. The value 11 written for count
    // 16 must leave them standing, giving 0xC0 | 11.
    p->m_pDecodeParam[42 + 6] |= 0xC0;
    p->SetScanMode(16);
    EXPECT_EQ(p->GetDecodeParam()[42 + 6], 0xC0 | 11);
    EXPECT_EQ(p->GetDecodeParam()[12], 0x22);
    EXPECT_EQ(p->GetDecodeParam()[13], 0x80 | 15);
    EXPECT_EQ(p->GetDecodingChipParam()[1], 11);
    // The reset writes the same bytes for the count in force.
    std::vector<uint8_t> afterScan(p->GetDecodeParam(), p->GetDecodeParam() + 76);
    // Both ways of producing the decoder bytes must agree, or a reset would change a running
    // setup. Byte 48 still carries the upper bits set by hand, so equality also requires that the
    // reset keeps them.
    p->ResetDecodingChipPara();
    EXPECT_EQ(std::vector<uint8_t>(p->GetDecodeParam(), p->GetDecodeParam() + 76), afterScan);
    // Counts outside 1..64 leave the decoder alone.
    for (int scan : {0, 65}) {
        // Taken anew in each round, so each count is compared with the state just before it. The
        // count itself fits the 8-bit argument, so 65 arrives as 65.
        const std::vector<uint8_t> before(p->GetDecodeParam(), p->GetDecodeParam() + 76);
        p->SetScanMode(uint8_t(scan));
        EXPECT_EQ(std::vector<uint8_t>(p->GetDecodeParam(), p->GetDecodeParam() + 76), before) << scan;
    }
    // SL9737_1 uses its own phases and step.
    p->SetIsSL9737_1Enabled(true, nullptr);
    p->SetScanMode(16);
    EXPECT_EQ(p->GetDecodeParam()[13] & 0x3F, 15);
    // Channel 0 (i = 14, j = 0): (-9 - 16 x 14) mod 16 = 7.
    EXPECT_EQ(p->GetDecodeParam()[42] & 0x3F, 7);
}

// Scan lengths of one module and of the card.
TEST(RcvParamScan, ScanLengths)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 64;
    p->moduleHeight = 32;
    p->maxWidth = 256;
    p->SetScanMode(16);
    // 64 x 32 points over 16 lines give 128 per module, and a 256 wide card holds four modules in
    // a row, which makes 512.
    EXPECT_EQ(p->GetOneScanLen(), 128);
    EXPECT_EQ(p->GetCardScanLen(), 512);
    EXPECT_EQ(p->GetRcvCardScanLen(), 512u);
    // Two void points lengthen a module's line from 128 to 130. The split into two segments leaves
    // two of the four modules in each, so the length is 2 x 130 = 260 with void points and 2 x 128
    // = 256 without.
    p->voidPointCount = 2;
    p->splitStyle = 0x01;
    EXPECT_EQ(p->GetOneScanLenExtra(), 130);
    EXPECT_EQ(p->GetCardScanLenExtra(), 260);
    EXPECT_EQ(p->GetRcvCardScanLen(), 256u);
    EXPECT_EQ(p->GetMaxScan(1, 9), 9);

    // A count of 0 counts as one line; an empty module still has one point.
    p->scanMode = 0;
    EXPECT_EQ(p->GetOneScanLen(), 2048);
    p->moduleWidth = 0;
    EXPECT_EQ(p->GetOneScanLen(), 1);

    // A shaped cabinet takes the shaped layout's length.
    p->cabinetKind = 2;
    EXPECT_EQ(p->GetCardScanLen(), p->shapeModuleData->GetCardScanLen());
    EXPECT_EQ(p->GetCardScanLenExtra(), p->shapeModuleData->GetCardScanLen());
}

// Preferred PWM segment counts and the width limit of one-segment lines.
TEST(RcvParamScan, SmartPscAndWidthLimit)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    // The result depends on type, count and serial type together. Type 17 at 8 lines gets 256 with
    // serial type 0 or 0x01 and 512 with 0x11, but falls back to 256 at 40 lines.
    const struct {
        int type, scan;
        uint8_t serial;
        int psc;
    } cases[] = {{48, 1, 0, 1024}, {48, 2, 0, 512}, {39, 1, 0, 1024}, {275, 1, 0x11, 1024},
                 {17, 8, 0, 256}, {17, 8, 0x01, 256}, {17, 8, 0x11, 512}, {17, 40, 0x11, 256}, {0, 33, 0, 256}};
    for (const auto& c : cases) {
        p->chipType = uint16_t(c.type);
        p->scanMode = uint8_t(c.scan);
        p->serialType = c.serial;
        EXPECT_EQ(p->GetSmartMaxPsc(), c.psc) << c.type << "/" << c.scan;
    }
    p->chipType = 0;
    p->serialType = 0;
    p->scanMode = 8;
    EXPECT_FALSE(p->IsRcvWidthValid1(1025));
    EXPECT_TRUE(p->IsRcvWidthValid1(1024));
    p->scanMode = 16;
    EXPECT_FALSE(p->IsRcvWidthValid1(513));
    p->scanMode = 32;
    EXPECT_TRUE(p->IsRcvWidthValid1(1025));
    p->scanMode = 8;
    p->splitStyle = 0x01;
    EXPECT_TRUE(p->IsRcvWidthValid1(5000));
    // Taken back first, so that the next result comes from type 151 and not from the split.
    p->splitStyle = 0;
    p->chipType = 151;
    EXPECT_TRUE(p->IsRcvWidthValid1(5000));
}

// The DCLK setting and its shown frequency.
TEST(RcvParamClocks, SerialClock)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetSerialClockFrequency(10);
    // A marker no setting used here would produce. Setting 10 a second time returns false and must
    // leave it alone, which shows that an unchanged setting skips the update of the derived
    // fields.
    p->serialClockHalf = 77;
    EXPECT_FALSE(p->SetSerialClockFrequency(10));
    EXPECT_EQ(p->serialClockHalf, 77);
    EXPECT_TRUE(p->SetSerialClockFrequency(11));
    EXPECT_EQ(p->serialClockFrequency, 11);
    // The half value is an integer division: 11 / 2 gives 5.
    EXPECT_EQ(p->serialClockHalf, 5);
    EXPECT_EQ(p->serialClockShadow, 11);
    // Reports a change as 1 and an unchanged setting as 0. A change updates the half value as
    // well, here 12 / 2 = 6.
    EXPECT_EQ(p->FromChipSetSckFrequency(11), 0);
    EXPECT_EQ(p->FromChipSetSckFrequency(12), 1);
    EXPECT_EQ(p->serialClockHalf, 6);

    // Without a bound library the setting's own clock is shown.
    p->SetSerialClockFrequency(8);
    p->chipType = 145;
    // The shown clock is 125 MHz divided by the setting: 125 / 8 = 15.625.
    EXPECT_DOUBLE_EQ(p->GetShowDclk(), 15.625);
    // Having the library objects is not enough: no library file was installed in this test, so the
    // value must stay the one taken from the setting.
    p->sc6618Lib = new CSC6618Lib();
    p->sc6660Lib = new CSC6660Lib();
    EXPECT_DOUBLE_EQ(p->GetShowDclk(), 15.625);
    p->chipType = 144;
    EXPECT_DOUBLE_EQ(p->GetShowDclk(), 15.625);
    // A setting of 0 has to show 0 and must not be used as a divisor.
    p->SetSerialClockFrequency(0);
    EXPECT_DOUBLE_EQ(p->GetShowDclk(), 0.0);
}

// A bound vendor library gives the shown DCLK of its chips.
TEST(RcvParamClocks, ShownDclkFromVendorLibrary)
{
    // Installed before the library object is created, and declared before p so that p is destroyed
    // first and the folder outlives it.
    tqtest::FakeChipLibFolder folder;
    folder.Install("fake_sc6618", CSC6618Lib::kLibraryPath);
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 145;
    p->sc6618Lib = new CSC6618Lib();
    EXPECT_DOUBLE_EQ(p->GetShowDclk(), 12.5);
    // Type 17 is not served by this library, so with the library still bound the clock comes from
    // the setting again.
    p->chipType = 17;
    EXPECT_DOUBLE_EQ(p->GetShowDclk(), 125.0 / p->GetSerialClockFrequency());
}

// Fixed DCLK lists of the serial lamp chips.
TEST(RcvParamClocks, FixedFrequencyLists)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 125;
    EXPECT_TRUE(p->IsUseSelfFreqTable());
    int values[20] = {};
    // For type 125 the count goes in as the room in the array and comes back as the number of
    // entries, 13. Entry 13 must stay 0, so nothing is written behind the list.
    int count = 20;
    p->GetFreqTable(values, count);
    EXPECT_EQ(count, 13);
    const int tx[13] = {105, 102, 100, 97, 95, 92, 90, 87, 85, 82, 80, 77, 75};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(values[i], tx[i]) << i;
    EXPECT_EQ(values[13], 0);
    {
        tqtest::AssertCapture capture;
        // Filled with -1 so that a single written entry would show. With room for 0 entries, type
        // 125 raises one assertion and leaves the array alone. The null array after that is a call
        // that merely has to return.
        std::fill(std::begin(values), std::end(values), -1);
        count = 0;
        p->GetFreqTable(values, count);
        EXPECT_EQ(capture.Count(), 1u);
        EXPECT_EQ(values[0], -1);
        count = 3;
        p->GetFreqTable(nullptr, count);
    }

    // first and last also fix the direction of a list: type 142 runs from 312 down to 104, type
    // 281 from 69 up to 312. The row with type 5 is selected by its typeEx, 287.
    const struct {
        int type, typeEx, count, first, last;
    } lists[] = {{123, 0, 3, 125, 157}, {263, 0, 15, 1, 15}, {142, 0, 9, 312, 104}, {268, 0, 1, 104, 104},
                 {270, 0, 5, 104, 157}, {278, 0, 1, 10, 10}, {281, 0, 9, 69, 312}, {283, 0, 7, 90, 157},
                 {5, 287, 9, 104, 312}, {288, 0, 1, 90, 90}, {289, 0, 1, 90, 90}, {297, 0, 1, 150, 150}};
    for (const auto& l : lists) {
        p->chipType = uint16_t(l.type);
        p->chipTypeEx = uint16_t(l.typeEx);
        EXPECT_TRUE(p->IsUseSelfFreqTable()) << l.type;
        // Unlike type 125, these types do not treat the incoming count as room: 0 goes in and the
        // full list still comes back. A caller therefore has to provide an array that is long
        // enough; the longest list here has 15 entries and the array holds 20.
        count = 0;
        p->GetFreqTable(values, count);
        EXPECT_EQ(count, l.count) << l.type;
        EXPECT_EQ(values[0], l.first) << l.type;
        EXPECT_EQ(values[l.count - 1], l.last) << l.type;
    }
    p->chipType = 17;
    p->chipTypeEx = 0;
    EXPECT_FALSE(p->IsUseSelfFreqTable());
    // A type without a list leaves both arguments as they were, so the count cannot be used to
    // tell that no list exists; IsUseSelfFreqTable answers that.
    count = 7;
    values[0] = -1;
    p->GetFreqTable(values, count);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(values[0], -1);
}

namespace {

// setup runs after the records are cleared and the DCLK is set, so it needs to write just the
// bytes that matter to its family. text is compared in full, including the one decimal place and
// the unit.
struct SGclkCase {
    const char* what;
    int type;
    int typeEx;
    std::function<void(CHWParamRcvGeneral&)> setup;
    const char* text;
};

} // namespace

// One case per family of the GCLK table, the three overrides and no
// family, with DCLK setting 5 (25 MHz) unless a case says otherwise.
TEST(RcvParamClocks, GclkByFamily)
{
    using Bytes = std::vector<std::pair<int, int>>;
    // Builds a setup step that changes single bytes of the custom plus record. The list is
    // captured by value because the step is stored in the table and runs long after this call has
    // returned.
    const auto plus = [](Bytes bytes) {
        return [bytes](CHWParamRcvGeneral& p) {
            SChipCustomPlus r = p.GetChipCustomPlus();
            for (const auto& [at, value] : bytes)
                r.bytes[at] = uint8_t(value);
            p.SetChipCustomPlus(r);
        };
    };
    const auto custom = [](Bytes bytes) {
        return [bytes](CHWParamRcvGeneral& p) {
            SChipCustom r = p.GetChipCustom();
            for (const auto& [at, value] : bytes)
                r.bytes[at] = uint8_t(value);
            p.SetChipCustom(r);
        };
    };
    // The expected values start from 125 / 5 = 25 MHz. ICN2055 with 5 and 2 fits 25 / 5 / 2 = 2.5,
    // and SM16389 with 6 and 2 fits 25 x 6 / 2 = 75. ICN2200 and ICND2210 are given the same
    // bytes, but the second must show half the clock, 25.0 instead of 50.0. With the refresh
    // locked, the DP3263 byte that otherwise doubles the clock has no effect and 25.0 remains.
    const std::vector<SGclkCase> cases = {
        {"ICN2055", 193, 0, plus({{13, 0}, {9, 5}, {17, 2}}), "2.5 MHz"},
        {"ICN2076", 214, 0, plus({{5, 10}, {4, 5}, {3, 2}}), "25.0 MHz"},
        {"ICN2200", 201, 0, plus({{9, 0x84}, {8, 2}}), "50.0 MHz"},
        {"ICND2210", 249, 0, plus({{9, 0x84}, {8, 2}}), "25.0 MHz"},
        {"MBI5264", 228, 0, plus({{48, 10}, {49, 0x8F}}), "87.5 MHz"},
        {"MBI5754", 224, 0, plus({{0, 2}, {55, 8}, {18, 1}}), "100.0 MHz"},
        {"DP5525", 229, 0, plus({{17, 3}}), "100.0 MHz"},
        {"DP5525 locked", 229, 305, [](CHWParamRcvGeneral& p) { p.SetLockRefresh(1); p.chipCustomPlus.bytes[17] = 3; },
         "50.0 MHz"},
        {"SM16389", 187, 0, plus({{13, 6}, {9, 2}, {17, 1}}), "75.0 MHz"},
        {"SM16609", 282, 0, plus({{15, 6}, {11, 2}, {19, 2}}), "37.5 MHz"},
        {"TLC6983", 232, 0, custom({{4, 0x30}}), "100.0 MHz"},
        {"MBI5850", 205, 0, plus({{8, 20}, {9, 0x53}}), "50.0 MHz"},
        {"MBI5850B", 273, 0, plus({{0, 0x32}, {1, 40}}), "125.0 MHz"},
        {"HX8864", 71, 0, plus({{53, 0x02}}), "250.0 MHz"},
        {"HX8863", 293, 0, plus({{33, 0x10}}), "112.5 MHz"},
        {"CFD555A", 119, 0,
         [](CHWParamRcvGeneral& p) {
             // Has to be at least as long as the record, because the size of the record sets the
             // length of the copy.
             const uint8_t g[6] = {1, 3, 0, 0, 0, 0};
             SChipGrobalConfig r;
             std::memcpy(&r, g, sizeof(r));
             p.SetChipGrobalConfig(r);
         },
         "50.0 MHz"},
        {"D8027", 117, 0, plus({}), "25.0 MHz"},
        {"DP3263", 116, 0, plus({{25, 1}}), "50.0 MHz"},
        {"DP3263 locked", 116, 0, [](CHWParamRcvGeneral& p) { p.SetLockRefresh(1); p.chipCustomPlus.bytes[25] = 1; },
         "25.0 MHz"},
        {"XM11202G", 114, 0, plus({}), "0.8 MHz"},
        {"XM10480G", 269, 0, plus({}), "0.6 MHz"},
        {"MBI5759", 210, 0, plus({{4, 0}, {15, 4}}), "175.0 MHz"},
        {"MBI5265", 295, 0, [](CHWParamRcvGeneral& p) { p.chipCustom.bytes[14] = 1; p.chipCustomPlus.bytes[0] = 4; p.chipCustomPlus.bytes[1] = 32; },
         "200.0 MHz"},
        {"ICND2168", 298, 0,
         [](CHWParamRcvGeneral& p) {
             p.chipCustom.bytes[15] = 6;
             p.chipCustom.bytes[11] = 2;
             p.chipCustomEx.value = 0x02000000u;
         },
         "37.5 MHz"},
        {"ICND2169", 300, 0,
         [](CHWParamRcvGeneral& p) {
             p.chipCustom.bytes[15] = 0;
             p.chipCustom.bytes[11] = 3;
             p.chipCustomEx.value = 0x03000000u;
         },
         "2.1 MHz"},
        {"CNS7363", 302, 0, custom({{8, 0x05}, {9, 0x20}}), "112.5 MHz"},
        {"no family", 0, 0, plus({}), "0.0 MHz"},
    };
    for (const auto& c : cases) {
        // A new parameter set for each case, since some setups lock the refresh or write fields
        // directly, and that must not carry over into the next case.
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = uint16_t(c.type);
        p->chipTypeEx = uint16_t(c.typeEx);
        // Has to come before setup, which would otherwise lose the bytes it has just written.
        ClearRecords(*p);
        p->SetSerialClockFrequency(5);
        c.setup(*p);
        EXPECT_EQ(p->GetGclkClockFrequencyByChip(), c.text) << c.what;
    }

    // The register-list families: half the DCLK times the ICND2260 list's
    // ratio, the DCLK times the ICND3065 list's ratio.
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->SetSerialClockFrequency(5);
    p->chipType = 299;
    CICNChipRegData icn;
    icn.SetDefaultRegs();
    icn.SetGclkNumerator(12);
    p->SetICND2260RegData(icn);
    // With a ratio of 0 the expected text would be "0.0 MHz", the same as for a chip of no family,
    // and the comparison below would prove nothing.
    ASSERT_GT(icn.GetGclkFrequencyRatio(), 0);
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MHz", 12.5 * icn.GetGclkFrequencyRatio());
    EXPECT_EQ(p->GetGclkClockFrequencyByChip(), text);
    p->chipType = 309;
    CICND3065ChipData icnd;
    icnd.SetDefaultRegs();
    icnd.SetGclkRatio(4, 1, 0);
    p->SetICND3065RegData(icnd);
    // The product is formed in float and widened afterwards, and the text is rounded to one
    // decimal. The expectation uses the list's own ratio, so it tests the factor of 25 and the
    // format, not the ratio itself.
    std::snprintf(text, sizeof text, "%.1f MHz", double(25.0f * icnd.GetGclkFrequencyRatio()));
    EXPECT_EQ(p->GetGclkClockFrequencyByChip(), text);
}

// Reading the GCLK of the MBI5754 and MBI5759 in DLL mode writes their
// range codes.
TEST(RcvParamClocks, GclkRangeCodes)
{
    // The first row has the same multiplier bytes as the 100.0 MHz case of the MBI5754 above and
    // must get code 0; the row {210, 5, 0, 1, 1} matches the 175.0 MHz case of the MBI5759 and
    // must get code 1. A faster DCLK with the same multiplier raises the code to 2 in the row
    // after it.
    const struct {
        int type, sclk, p18, mCode;
        int code;
    } cases[] = {{224, 5, 1, 2, 0}, {224, 5, 0, 2, 1}, {224, 2, 0, 4, 3}, {210, 8, 0, 0, 0},
                 {210, 5, 0, 1, 1}, {210, 4, 0, 1, 2}, {210, 2, 0, 4, 3}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->chipType = uint16_t(c.type);
        p->SetSerialClockFrequency(uint16_t(c.sclk));
        SChipCustomPlus r{};
        if (c.type == 224) {
            r.bytes[0] = 2;
            r.bytes[18] = uint8_t(c.p18);
            // The two low bits start as 3, so a lower code has to be written to show up. Byte 59
            // starts as 0xFF to prove that its six upper bits are kept.
            r.bytes[55] = uint8_t(c.mCode << 2 | 3);
            r.bytes[57] = 3;
            r.bytes[59] = 0xFF;
        } else {
            r.bytes[15] = uint8_t(c.mCode << 2 | 3);
        }
        p->SetChipCustomPlus(r);
        // Called for its side effect, so the text is dropped. Reading the GCLK stores the range
        // code in the custom plus record, which means a caller that merely displays the clock can
        // change the settings.
        p->GetGclkClockFrequencyByChip();
        const SChipCustomPlus after = p->GetChipCustomPlus();
        if (c.type == 224) {
            EXPECT_EQ(after.bytes[55] & 3, c.code) << c.sclk << "/" << c.mCode;
            EXPECT_EQ(after.bytes[57], c.code);
            EXPECT_EQ(after.bytes[59], 0xFC | c.code);
        } else {
            EXPECT_EQ(after.bytes[15] & 3, c.code) << c.sclk << "/" << c.mCode;
            // The code shares its byte with the multiplier, which must come through the write
            // unchanged.
            EXPECT_EQ(after.bytes[15] >> 2, c.mCode);
        }
    }
}

// The text keeps its decimal point in a comma locale.
TEST(RcvParamClocks, GclkTextIgnoresLocale)
{
    // Copied into a string because the next setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    // When the locale is missing, setlocale returns null and changes nothing, so the skip does not
    // need to restore anything.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->chipType = 117;
    p->SetSerialClockFrequency(5);
    const std::string text = p->GetGclkClockFrequencyByChip();
    // The locale applies to the whole process, so it is put back as soon as the text has been
    // read.
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(text, "25.0 MHz");
}

// Chips along one segment of a scan line, and the SUM2028 GCLK.
TEST(RcvParamClocks, ChipNumberAndPwmGclk)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 64;
    p->moduleHeight = 32;
    p->maxWidth = 64;
    p->scanMode = 1;
    // The chip counts below are worked out from this length, 64 x 32 points on one line, so the
    // test stops here if it is different.
    ASSERT_EQ(p->GetCardScanLen(), 2048);
    // Partly filled chips are not counted: 2048 / 3 = 682.67 gives 682 for type 67. Type 54 takes
    // 2048 / 16 = 128 chips, and three times as many, 384, with serial type 0x11. Type 17 gives 0
    // unless typeEx is 82, while type 205 keeps its own 31 even with that typeEx.
    const struct {
        int type, typeEx;
        uint8_t serial, split;
        unsigned chips;
    } cases[] = {{205, 0, 0, 0, 31}, {273, 0, 0, 0x01, 31}, {54, 0, 0, 0, 128}, {54, 0, 0x11, 0, 384},
                 {67, 0, 0, 0, 682}, {114, 0, 0, 0, 17}, {192, 0, 0, 0x01, 170}, {269, 0, 0, 0, 42},
                 {299, 0, 0, 0x04, 12}, {17, 0, 0, 0, 0}, {17, 82, 0, 0, 128}, {205, 82, 0, 0, 31}};
    for (const auto& c : cases) {
        p->chipType = uint16_t(c.type);
        p->chipTypeEx = uint16_t(c.typeEx);
        p->serialType = c.serial;
        p->splitStyle = c.split;
        EXPECT_EQ(p->GetChipNumber(), c.chips) << c.type << "/" << c.typeEx;
    }

    // The last case leaves typeEx 82 in place, so the fields shared with the loop are reset before
    // the clock is calculated.
    p->serialType = 0;
    p->splitStyle = 0;
    p->chipTypeEx = 0;
    p->chipType = 80;
    p->SetSerialClockFrequency(5);
    p->luminanceLevelDec = 0;
    // 2048 x 16 x 0.04 ns / 1026 x 125000.
    EXPECT_NEAR(p->CalPwmGclk(), 2048.0 * 16.0 * 0.04 / 1026.0 * 125000.0 / 1000.0, 1e-3);
    // Created after the valid calculation, so the single report it counts comes from the call with
    // type 17.
    tqtest::AssertCapture capture;
    p->chipType = 17;
    p->CalPwmGclk();
    // Ends the test when there is no report, because the next line reads the first one. That line
    // compares the text of the asserted expression, so rewording the assertion in CalPwmGclk means
    // changing it here too.
    ASSERT_EQ(capture.Count(), 1u);
    EXPECT_EQ(capture.Reports()[0].expression, "CHIP_SUM2028 == GetChipType()");
}
