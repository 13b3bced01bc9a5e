// EEPROM frames, and the data of the scan-table, chip-custom-plus and
// basic-parameter frames that the template frames.
#include "emulation/EmulationSections.h"
#include "emulation/VhdlFrameText.h"

#include "tqcommon/ByteReader.h"

#include <algorithm>

namespace emulation {

namespace {

constexpr size_t kEepromRecordBytes = 270;
constexpr int kEepromRecords = 256;
// Bytes 6-9 the address, 10-13 the data length, the data from 14.
constexpr size_t kEepromAddress = 6;
constexpr size_t kEepromLength = 10;
constexpr size_t kEepromData = 14;
// 270 - 14 = 256 data bytes at most in one record.
constexpr int kEepromDataRoom = int(kEepromRecordBytes - kEepromData);

// Four leading bytes before the 1024 table bytes; the text skips them.
constexpr size_t kScanRecordBytes = 1028;
constexpr int kScanRecords = 2;
constexpr int kScanTableBytes = 1024;

constexpr size_t kParamRecordBytes = 260;
constexpr int kParamBodyBytes = 256;

// Writes whole frames, head and tail included, one for each record that the getter counted.
void BuildEeprom(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kEepromRecordBytes, kEepromRecords, 0x1B);
    // Both presets must come before the getter call, or they would overwrite what the getter puts
    // in these bytes.
    records.Preset(3, 0xFF);
    records.Preset(4, 0xFF);
    int count = kEepromRecords;
    source.GetEepromPack(records.Data(), &count);
    const int frames = records.Clamp(count);
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const uint8_t* r = records.Record(i);
        // The length is the builder's; it is held to the room of the record.
        const int length = int(std::clamp<int64_t>(int32_t(tq::LoadU32BE(r + kEepromLength)), 0, kEepromDataRoom));
        out.FrameHead(numbers.Take(), "--Write 0x1B frame parameters", 0x1B, "--1B Represents eeprom parameters");
        out.Single(41, 0x00, "--Target card number");
        out.Single(42, 0x00);
        out.Single(43, 0x00, "--Subcommand");
        // Address at x = 44 to 47, length at 48 to 51, data from 52. The length bytes are written
        // as the record holds them, and the clamp affects only how many data lines follow:
        // 0xFFFFFFFF reads as -1 and gives none, 256 ends at x = 307.
        out.Doubles(44, r + kEepromAddress, 4);
        out.Doubles(48, r + kEepromLength, 4);
        out.Doubles(52, r + kEepromData, length);
        out.FrameTail();
    }
    EndText(text);
}

// Writes only data lines, without frame head or tail, and takes no frame numbers.
void BuildScanTable(IEmulationSource& source, SEmulationTexts& texts)
{
    CRecordBuffer records(kScanRecordBytes, kScanRecords, 0x18);
    // Starts at 0 so that a getter that leaves the count alone produces no text.
    int count = 0;
    source.GetScanTablePack(records.Data(), &count);
    // With any other count both texts stay as they came in.
    if (count != 1 && count != 2)
        return;
    // The temporary writer appends straight to the referenced text, so nothing is lost when it
    // goes; the lines run from x = 42 to 1065.
    CVhdlFrameText(texts[kScanSchedule]).Singles(42, records.Record(0) + 4, kScanTableBytes);
    EndText(texts[kScanSchedule]);
    if (count == 2) {
        CVhdlFrameText(texts[kScanSchedule2]).Singles(42, records.Record(1) + 4, kScanTableBytes);
        EndText(texts[kScanSchedule2]);
    }
}

// Record bytes 4 to 259 at x = 42 to 297, zeros after.
void WriteParamBody(const CRecordBuffer& records, std::string& text)
{
    CVhdlFrameText out(text);
    out.Singles(42, records.Record(0) + 4, kParamBodyBytes);
    out.RestFill(297);
    EndText(text);
}

// Byte 3, preset here, lies before the body that starts at byte 4, so it does not appear in the
// text itself.
void BuildChipCustomPlus(IEmulationSource& source, std::string& text)
{
    CRecordBuffer records(kParamRecordBytes, 1, 0x05);
    records.Preset(3, 0x01);
    source.GetChipCustomPlusParamPack(records.Data());
    WriteParamBody(records, text);
}

void BuildBasicParam(IEmulationSource& source, std::string& text)
{
    CRecordBuffer records(kParamRecordBytes, 1, 0x05);
    // Inside the body, unlike byte 3 above: record byte n lands at x = n + 38, so bytes 10 and 30
    // show up at x = 48 and 68, with these values unless the getter replaces them.
    records.Preset(10, 0x01);
    records.Preset(30, 0x80);
    source.GetBasicParamPack(records.Data());
    WriteParamBody(records, text);
}

} // namespace

void BuildParameterSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts)
{
    // Must run before the reservations below, since the EEPROM frames take their numbers from the
    // same sequence.
    BuildEeprom(source, numbers, texts[kEepromParam]);
    BuildScanTable(source, texts);
    BuildChipCustomPlus(source, texts[kChipCustomPlusParam]);
    BuildBasicParam(source, texts[kBasicParam]);
    // Reserved whether or not their data is there.
    numbers.Reserve(texts, kScanScheduleYIndex);
    numbers.Reserve(texts, kScanScheduleYIndex2);
    numbers.Reserve(texts, kChipCustomPlusParamYIndex);
    numbers.Reserve(texts, kBasicParamYIndex);
}

} // namespace emulation
