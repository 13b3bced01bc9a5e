// Correction tables: void lines, gamma calibration and its refinement,
// anti-void lines, the void-point data, the anti-pixel sequence and the
// data-remapping sheet.
#include "emulation/EmulationSections.h"
#include "emulation/VhdlFrameText.h"

#include <algorithm>

namespace emulation {

namespace {

constexpr size_t kLineRecordBytes = 1036;
constexpr int kVoidLineFrames = 4;
constexpr int kAntiVoidLineRecords = 8;
constexpr size_t kLinePayload = 8;
constexpr int kLineTableBytes = 1024;

constexpr size_t kCaliRecordBytes = 1029;
constexpr int kCaliRecords = 24;
constexpr int kDeltaFrames = 6;
constexpr size_t kCaliPayload = 5;
constexpr int kCaliTableBytes = 1024;

constexpr size_t kVoidPointRecordBytes = 1028;
constexpr int kVoidPointBytes = 1024;

constexpr size_t kAntiPixelRecordBytes = 776;
constexpr int kAntiPixelRecords = 64;
constexpr int kAntiPixelEntriesPerFrame = 256;

constexpr size_t kRemapRecordBytes = 1054;
constexpr int kRemapRecords = 64;
// Record bytes 7 to 1053 at x = 45 to 1091.
constexpr int kRemapTailBytes = int(kRemapRecordBytes - 7);

// Subframe, zeros at x = 42 to 45, then the 1024 table bytes from record
// byte 8 as double lines from x = 46.
void WriteLineTableFrames(const CRecordBuffer& records, int frames, const char* title, uint8_t type,
                          const char* typeComment, CFrameNumbers& numbers, std::string& text)
{
    static const uint8_t kZeros[4] = {};
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        out.FrameHead(numbers.Take(), title, type, typeComment);
        out.Subframe(i);
        out.Singles(42, kZeros, 4);
        out.Doubles(46, records.Record(i) + kLinePayload, kLineTableBytes);
        out.FrameTail();
    }
    EndText(text);
}

// Subframe, a zero at x = 42, then the 1024 table bytes from record byte 5
// as double lines from x = 43.
void WriteCaliFrames(const CRecordBuffer& records, int frames, const char* title, uint8_t type,
                     const char* typeComment, CFrameNumbers& numbers, std::string& text)
{
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        out.FrameHead(numbers.Take(), title, type, typeComment);
        out.Subframe(i);
        out.Single(42, 0x00);
        out.Doubles(43, records.Record(i) + kCaliPayload, kCaliTableBytes);
        out.FrameTail();
    }
    EndText(text);
}

// Always four frames: a card without the large load gets only two packs
// filled, the other two go out as zeros.
void BuildVoidLines(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kLineRecordBytes, kVoidLineFrames, 0x1F);
    int count = 0;
    source.GetVoidLineInfoPack(records.Data(), &count);
    WriteLineTableFrames(records, kVoidLineFrames, "--Write void line information", 0x1F,
                         "--0x1F Represents void line information", numbers, text);
}

void BuildGammaCalibration(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kCaliRecordBytes, kCaliRecords, 0x7B);
    int count = 0;
    source.GetGammaCalibrationPack(records.Data(), &count);
    WriteCaliFrames(records, records.Clamp(count), "--Write Gamma calibration  gray table", 0x7B,
                    "--7B Represents Gamma calibration  gray table", numbers, text);
}

void BuildRefinement(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kCaliRecordBytes, kDeltaFrames, 0x7F);
    source.GetGammaCaliNewDeltaPack(records.Data());
    WriteCaliFrames(records, kDeltaFrames, "--Write Gamma Calibration Refinement Table", 0x7F,
                    "--7F Represents Gamma Calibration Refinement Table", numbers, text);
}

void BuildAntiVoidLines(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kLineRecordBytes, kAntiVoidLineRecords, 0x32);
    unsigned count = kAntiVoidLineRecords;
    source.GetAntiVoidLineInfoPack(records.Data(), &count);
    WriteLineTableFrames(records, records.Clamp(count), "--Write anti-void line information table", 0x32,
                         "--0x32 Represents anti-void line information table", numbers, text);
}

void BuildVoidPointData(IEmulationSource& source, std::string& text)
{
    CRecordBuffer records(kVoidPointRecordBytes, 1, 0x10);
    source.GetVoidPointInfoPack(records.Data());
    CVhdlFrameText out(text);
    out.Singles(42, records.Record(0) + 4, kVoidPointBytes);
    out.RestFill(1065);
    EndText(text);
}

void BuildAntiPixelSequence(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kAntiPixelRecordBytes, kAntiPixelRecords, 0x83);
    int count = 0;
    source.GetAntiPixelSequence(records.Data(), &count);
    const int frames = records.Clamp(count);
    const long long entries = source.GetAntiPixelLength();
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const long long lines =
            std::min<long long>(entries - (long long)kAntiPixelEntriesPerFrame * i, kAntiPixelEntriesPerFrame);
        const uint8_t* r = records.Record(i);
        out.FrameHead(numbers.Take(), "--Write Anti Pixel Sequence table", 0x83, "--83 Represents the Anti routing table");
        out.Subframe41(i);
        out.Singles(42, r + 4, 4);
        if (lines > 0)
            out.Triples(46, r + 8, int(lines));
        out.FrameTail();
    }
    EndText(text);
}

void BuildDataRemapping(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kRemapRecordBytes, kRemapRecords, 0x41);
    records.Preset(3, 0xFF);
    records.Preset(4, 0xFF);
    uint8_t capacity = 0;
    const bool present = source.GetFirstCardRemappingByte(&capacity);
    int count = 0;
    source.GetDataRemappingSheetPack(records.Data(), &count, RemappingSizeOfByte(present, capacity));
    const int frames = records.Clamp(count);
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const uint8_t* r = records.Record(i);
        out.FrameHead(numbers.Take(), "--Write data remapping table", 0x41, "--41 Represents the data remapping table");
        out.Single(41, r[3]);
        out.Single(42, r[4]);
        out.Single(43, uint8_t(i), "--Subframe number");
        out.Single(44, r[6]);
        out.Singles(45, r + 7, kRemapTailBytes);
        out.FrameTail();
    }
    EndText(text);
}

} // namespace

void BuildCorrectionSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts)
{
    BuildVoidLines(source, numbers, texts[kVoidRowColParam]);
    BuildGammaCalibration(source, numbers, texts[kGammaCalibrationGray]);
    BuildRefinement(source, numbers, texts[kGammaCalibrationDelta]);
    BuildAntiVoidLines(source, numbers, texts[kAntiVoidRowColParam]);
    BuildVoidPointData(source, texts[kVoidTable]);
    numbers.Reserve(texts, kVoidTableYIndex);
    BuildAntiPixelSequence(source, numbers, texts[kAntiPixelSequenceParam]);
    BuildDataRemapping(source, numbers, texts[kDataRemappingTableParam]);
}

} // namespace emulation
