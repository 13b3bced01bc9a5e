// Protects how a card's stored detection record becomes the status the
// views show, one table of cases each setting a few record bytes: the
// serial text, the brightness defaults and ratio, the identify state over
// the test pattern, the code table's ends, the calibration modes, which
// voltage and power entries a card type makes valid, and the frame sum
// saturating instead of wrapping; plus every plain field at its offset and
// module entries taken from the card's own module-state record.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "RcvOpScene.h"
#include "rcvop/RcvStatusBuilder.h"

namespace {

using namespace rcvcard;

// One case of the table: put changes a fresh record, and holds judges the status built from it.
struct Row {
    const char* what;
    std::function<void(SRcvCardRecord&)> put;
    std::function<bool(const SReceiverStatus&)> holds;
};

// Writes the valid flags as digits so that one string comparison covers both lists. A missing or
// extra entry changes the length and fails as well. The digits follow the containers' iteration
// order, which the expected strings take to be index order.
std::string Valid(const SReceiverStatus& s)
{
    std::string text = "power ";
    for (const auto& p : s.powerInfos)
        text += p.second.valid ? '1' : '0';
    text += " voltage ";
    for (const auto& v : s.voltageInfos)
        text += v.second.valid ? '1' : '0';
    return text;
}

// The length is passed in because the text may hold a zero: for "AB12\0XYZ" a strlen would stop at
// 4 and the bytes after the zero would never reach the record. No terminator is added, so a
// 16-byte serial is read with no zero of its own behind it.
void PutSerial(SRcvCardRecord& r, const char* text, size_t length)
{
    std::memcpy(r.bytes + kSerialNumber, text, length);
}

// Each row checks one rule on its own, so a failure points to a single conversion in
// StatusFromRecord rather than to a mix of fields.
TEST(StatusFromRecord, RecordBytesBecomeTheStatus)
{
    // Rows sit on both sides of a limit where there is one. The frame count is scaled by 256, so
    // 0xFFFFFF gives 0xFFFFFF00, the last value that fits, and 0x1000000 would reach 2^32 and is
    // held at 0xFFFFFFFF. Pattern code 20 is the last one known and 21 falls back to none, as does
    // any code while the pattern byte is 0. In the calibration byte the low two bits are the kind
    // and bit 2 the source: 0x05 is kind 1 from modules, and kind 3 counts as off even with the
    // source bit set.
    const Row rows[] = {
        {"serial all 0xFF", [](SRcvCardRecord& r) { std::memset(r.bytes + kSerialNumber, 0xFF, 16); },
         [](const SReceiverStatus& s) { return s.sSerialNum.empty(); }},
        {"serial up to its zero", [](SRcvCardRecord& r) { PutSerial(r, "AB12\0XYZ", 8); },
         [](const SReceiverStatus& s) { return s.sSerialNum == "AB12"; }},
        {"serial of 16 bytes", [](SRcvCardRecord& r) { PutSerial(r, "0123456789ABCDEF", 16); },
         [](const SReceiverStatus& s) { return s.sSerialNum == "0123456789ABCDEF"; }},
        {"maximum brightness 0", [](SRcvCardRecord&) {}, [](const SReceiverStatus& s) { return s.maxBrightness == 1000; }},
        {"maximum brightness 750", [](SRcvCardRecord& r) { SetU16(r, kMaxBrightness, 750); },
         [](const SReceiverStatus& s) { return s.maxBrightness == 750; }},
        {"ratio 2048", [](SRcvCardRecord& r) { SetU16(r, kBrightness, 2048); },
         [](const SReceiverStatus& s) { return s.curBrightness == 0.5f; }},
        {"identify 3 over a test pattern",
         [](SRcvCardRecord& r) { SetU8(r, kTestMode, 3); SetU8(r, kTestPattern, 1); SetU8(r, kTestPatternNumber, 2); },
         [](const SReceiverStatus& s) { return s.bBeaconEnable && s.eRcvTestMode == enTest_Identify; }},
        {"identify 2 is not the beacon", [](SRcvCardRecord& r) { SetU8(r, kTestMode, 2); },
         [](const SReceiverStatus& s) { return !s.bBeaconEnable && s.eRcvTestMode == enTest_None; }},
        {"code 19 on", [](SRcvCardRecord& r) { SetU8(r, kTestPattern, 1); SetU8(r, kTestPatternNumber, 19); },
         [](const SReceiverStatus& s) { return s.eRcvTestMode == enTest_Cycle_patterns; }},
        {"code 9 on", [](SRcvCardRecord& r) { SetU8(r, kTestPattern, 1); SetU8(r, kTestPatternNumber, 9); },
         [](const SReceiverStatus& s) { return s.eRcvTestMode == enTest_Scrolling_Checkboard; }},
        {"code 20 on", [](SRcvCardRecord& r) { SetU8(r, kTestPattern, 1); SetU8(r, kTestPatternNumber, 20); },
         [](const SReceiverStatus& s) { return s.eRcvTestMode == enTest_LDM_Coloring; }},
        {"code 21 on", [](SRcvCardRecord& r) { SetU8(r, kTestPattern, 1); SetU8(r, kTestPatternNumber, 21); },
         [](const SReceiverStatus& s) { return s.eRcvTestMode == enTest_None; }},
        {"code 19 off", [](SRcvCardRecord& r) { SetU8(r, kTestPatternNumber, 19); },
         [](const SReceiverStatus& s) { return s.eRcvTestMode == enTest_None; }},
        {"calibration kind 1", [](SRcvCardRecord& r) { SetU8(r, kCaliState, 0x01); },
         [](const SReceiverStatus& s) { return s.eRcvCaliMode == enRcvBrightCali; }},
        {"calibration kind 1 from modules", [](SRcvCardRecord& r) { SetU8(r, kCaliState, 0x05); },
         [](const SReceiverStatus& s) { return s.eRcvCaliMode == enModuleBrightCali; }},
        {"calibration kind 2", [](SRcvCardRecord& r) { SetU8(r, kCaliState, 0x02); },
         [](const SReceiverStatus& s) { return s.eRcvCaliMode == enRcvColorCabi; }},
        {"calibration kind 2 from modules", [](SRcvCardRecord& r) { SetU8(r, kCaliState, 0x06); },
         [](const SReceiverStatus& s) { return s.eRcvCaliMode == enModuleColorCali; }},
        {"calibration kind 3", [](SRcvCardRecord& r) { SetU8(r, kCaliState, 0x07); },
         [](const SReceiverStatus& s) { return s.eRcvCaliMode == enCaliOff; }},
        {"type 45", [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 45); },
         [](const SReceiverStatus& s) { return Valid(s) == "power 1100 voltage 0000"; }},
        {"type 94", [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 94); },
         [](const SReceiverStatus& s) { return Valid(s) == "power 1100 voltage 0000"; }},
        {"type 72", [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 72); },
         [](const SReceiverStatus& s) { return Valid(s) == "power 1111 voltage 1111"; }},
        {"type 101", [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 101); },
         [](const SReceiverStatus& s) { return Valid(s) == "power 1100 voltage 1101"; }},
        {"type 84", [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 84); },
         [](const SReceiverStatus& s) { return Valid(s) == "power 0000 voltage 0001"; }},
        {"type 36", [](SRcvCardRecord& r) { SetI32(r, kTypeCode, 36); },
         [](const SReceiverStatus& s) { return Valid(s) == "power 0000 voltage 0000"; }},
        {"frames 2^24 - 1", [](SRcvCardRecord& r) { SetU32(r, kFramesReceived, 0xFFFFFF); },
         [](const SReceiverStatus& s) { return s.uiFrameSum == 0xFFFFFF00u; }},
        {"frames 2^24", [](SRcvCardRecord& r) { SetU32(r, kFramesReceived, 0x1000000); },
         [](const SReceiverStatus& s) { return s.uiFrameSum == 0xFFFFFFFFu; }},
        {"frames all ones", [](SRcvCardRecord& r) { SetU32(r, kFramesReceived, 0xFFFFFFFF); },
         [](const SReceiverStatus& s) { return s.uiFrameSum == 0xFFFFFFFFu; }},
        {"sensors invalid", [](SRcvCardRecord& r) { SetU8(r, kTemperatureInvalid, 1); SetU8(r, kHumidityInvalid, 1); },
         [](const SReceiverStatus& s) { return !s.bTemperatureValid && !s.bHumidityValid; }},
        {"power bits 2 and 5", [](SRcvCardRecord& r) { SetU8(r, kPowerByte, 0x24); },
         [](const SReceiverStatus& s) {
             // 0x24 has bits 2 and 5 set. Read upwards from bit 2 the four bits are 1, 0, 0, 1,
             // which is the pattern expected of entries 0 to 3. The two clear entries matter as
             // much as the set ones: they would catch a test of the whole byte against zero.
             return s.powerInfos.at(0).normal && !s.powerInfos.at(1).normal && !s.powerInfos.at(2).normal &&
                    s.powerInfos.at(3).normal;
         }},
        {"feature bit 4", [](SRcvCardRecord& r) { SetU8(r, kExtFlags, 0x10); },
         [](const SReceiverStatus& s) { return s.bSupportMultiCali; }},
        {"feature bit 3 alone", [](SRcvCardRecord& r) { SetU8(r, kExtFlags, 0x08); },
         [](const SReceiverStatus& s) { return !s.bSupportMultiCali; }},
    };
    for (const Row& row : rows) {
        // The conditions are lambdas, so a failed check would only say that true was expected. The
        // trace adds the row's name to the message.
        SCOPED_TRACE(row.what);
        // A new record for each row keeps one row's bytes out of the next. It is card 3 of type
        // 36, so the row for maximum brightness 0, which changes nothing, sees that field as
        // CardRecord leaves it, and the type rows overwrite the 36.
        auto record = tqtest::CardRecord(3, 36);
        row.put(*record);
        // The port mask comes from the caller and not from the record, so the same value has to
        // come back unchanged whatever the row has put in.
        const SReceiverStatus s = tqctl::StatusFromRecord(*record, SOutputMask{1, 134, 2, 2});
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_TRUE(row.holds(s));
        // The outer parentheses are needed: without them the preprocessor would split the braced
        // list at its commas into extra macro arguments.
        EXPECT_EQ(s.sPortMask, (SOutputMask{1, 134, 2, 2}));
        EXPECT_EQ(s.index, 3);
    }
}

// Every other field from its own offset: a fault in one shows as that field.
TEST(StatusFromRecord, PlainFieldsComeFromTheirOffsets)
{
    // Neighbouring fields get different values, such as 11, 12, 13 and 14 for the versions, so
    // that two swapped offsets can't cancel out.
    auto r = tqtest::CardRecord(7, 35);
    SetI32(*r, kFpgaMajor, 11);
    SetI32(*r, kFpgaMinor, 12);
    SetI32(*r, kFirmwareMajor, 13);
    SetI32(*r, kFirmwareMinor, 14);
    SetI32(*r, kWidth, 512);
    SetI32(*r, kHeight, 256);
    // Fractions like 41.5, 20.25 and 3.25 are exact in binary, so they survive the step from float
    // to double and can be compared with EXPECT_DOUBLE_EQ.
    SetF32(*r, kTemperature, 41.5f);
    SetF32(*r, kHumidity, 20.25f);
    SetU32(*r, kRunningTime, 3600);
    SetF32(*r, kVoltage1, 5.0f);
    SetF32(*r, kVoltage4, 3.25f);
    SetU32(*r, kFrameErrors, 17);
    SetU32(*r, kFramesReceived, 10);
    SetU8(*r, kChipType, 0x41);
    SetU8(*r, kB4Bit1, 1);
    SetU16(*r, kValueB7, 1800);
    SetU16(*r, kManufacturerId, 0x1234);
    SetU16(*r, kProductFamily, 0x56);
    // The top bit is set on purpose: if the 16-bit value were read as signed it would come out as
    // -16 instead of 0xFFF0.
    SetU16(*r, kThirdId, 0xFFF0);
    SetF32(*r, kTestFrameRate, 30.0f);
    // Each gamut block is twelve floats of 4 bytes. Counting from 0 in one and from 100 in the
    // other makes a value tell both its block and its place: 104 can only be the fifth float of
    // the second block.
    for (int i = 0; i < 12; ++i) {
        SetF32(*r, kOriginGamut + 4 * i, float(i));
        SetF32(*r, kAfterGamut + 4 * i, float(100 + i));
    }
    const SReceiverStatus s = tqctl::StatusFromRecord(*r, SOutputMask{0, 0, 0, 0});
    EXPECT_EQ(s.type, 35);
    EXPECT_EQ(s.iFPGAVersionMain, 11);
    EXPECT_EQ(s.iFPGAVersionSub, 12);
    EXPECT_EQ(s.iArmVersionMain, 13);
    EXPECT_EQ(s.iArmVersionSub, 14);
    EXPECT_EQ(s.width, 512);
    EXPECT_EQ(s.height, 256);
    // The record stores the opposite sense, a flag that marks the reading invalid. It isn't set
    // here, so the temperature counts as valid.
    EXPECT_TRUE(s.bTemperatureValid);
    EXPECT_DOUBLE_EQ(s.dTemperature, 41.5);
    EXPECT_DOUBLE_EQ(s.dHumidity, 20.25);
    EXPECT_EQ(s.uiRunTime, 3600u);
    EXPECT_DOUBLE_EQ(s.voltageInfos.at(0).voltage, 5.0);
    EXPECT_DOUBLE_EQ(s.voltageInfos.at(3).voltage, 3.25);
    // An entry's index must repeat its key in the container, since views may be handed the entry
    // alone.
    EXPECT_EQ(s.voltageInfos.at(2).index, 2);
    EXPECT_EQ(s.uiErrorFrameCount, 17u);
    // 10 frames times 256.
    EXPECT_EQ(s.uiFrameSum, 2560u);
    EXPECT_EQ(s.chipType, 0x41);
    // Only fan entry 1 is filled, with the 1800 written above; entry 0 has to exist and stay
    // invalid.
    EXPECT_FALSE(s.fanInfos.at(0).valid);
    EXPECT_TRUE(s.fanInfos.at(1).valid);
    EXPECT_EQ(s.fanInfos.at(1).fanSpeed, 1800);
    EXPECT_EQ(s.manufacturerID, 0x1234);
    EXPECT_EQ(s.productFamily, 0x56);
    EXPECT_EQ(s.vardenKQSID, 0xFFF0);
    EXPECT_FLOAT_EQ(s.fTestModeFrameRate, 30.0f);
    // The first and last of the twelve values are checked here, and one from the middle of the
    // other block next, which would show a wrong start or a wrong step.
    EXPECT_FLOAT_EQ(s.origin.rb, 0.0f);
    EXPECT_FLOAT_EQ(s.origin.wy, 11.0f);
    EXPECT_FLOAT_EQ(s.after.gx, 104.0f);
    // StatusFromRecord adds no modules. They come from a separate record through AddModuleEntries,
    // tested below.
    EXPECT_TRUE(s.moduleInfos.empty());
}

TEST(StatusFromRecord, ModulesComeFromTheCardsOwnStateRecord)
{
    // Card 4's record is placed first and its module differs from those of card 7, so taking the
    // first record found would give one entry instead of two.
    auto other = tqtest::ModuleStates(4, {{1, 0, true}});
    auto own = tqtest::ModuleStates(7, {{0, 0, true}, {16, 1, false}});
    auto block = std::make_unique<SDetectModuleStateParam>();
    // An empty slot before the wanted record: the walk has to step over it and go on, not stop or
    // dereference it.
    block->results[0] = other.get();
    // The block holds plain pointers, so the records must live as long as the block is read.
    block->results[1] = nullptr;
    block->results[2] = own.get();
    block->count = 3;
    SReceiverStatus s;
    // The index is what ties the status to its record; nothing else in the status is set before
    // the call.
    s.index = 7;
    tqctl::AddModuleEntries(s, *block);
    ASSERT_EQ(s.moduleInfos.size(), 2u);
    const SPModuleInfo& second = s.moduleInfos.at(1);
    EXPECT_EQ(second.jxIndex, 16);
    EXPECT_EQ(second.inIndex, 1);
    EXPECT_FALSE(second.bValid);
    EXPECT_EQ(second.offsetX, 64);
    EXPECT_EQ(second.offsetY, 0);
    EXPECT_EQ(second.width, 64);
    EXPECT_EQ(second.height, 32);
    // The state record supplies no value for this field, the id or the origin, so they are
    // expected at -1, empty and the default.
    EXPECT_EQ(second.vardenKQSID, -1);
    EXPECT_TRUE(second.id.empty());
    EXPECT_EQ(second.origin, SPModuleInfo().origin);
    // One valid module is enough: entry 1 was just seen to be invalid, so the answer rests on
    // entry 0.
    EXPECT_TRUE(tqctl::HasValidModule(s));

    // A count beyond the block is read within it; none of card 9.
    block->count = 1 << 20;
    // Card 9 matches neither 4 nor 7, so no early match can end the walk. It has to stop at the
    // size of the results array, however large the count of 1048576 is.
    SReceiverStatus none;
    none.index = 9;
    tqctl::AddModuleEntries(none, *block);
    EXPECT_TRUE(none.moduleInfos.empty());
    EXPECT_FALSE(tqctl::HasValidModule(none));
}

} // namespace
