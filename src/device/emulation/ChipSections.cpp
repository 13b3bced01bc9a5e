// Chip-register frames (the first chip variant that applies), the
// basic-parameter frame 2 and the T anti-routing table.
#include "emulation/EmulationSections.h"
#include "emulation/VhdlFrameText.h"

#include <algorithm>

namespace emulation {

namespace {

constexpr uint8_t kChipType = 0x1C;
constexpr char kChipTypeComment[] = "--1C Represents chip real-time param-#";

constexpr size_t kRegListRecordBytes = 1028;
constexpr int kRegListRecords = 64;
constexpr int kRegListBytes = 1020;

constexpr size_t kChipLibRecordBytes = 1029;
constexpr int kSC6618MultiRecords = 16;
constexpr int kSC6618Records = 8;
constexpr int kSC6660Records = 16;
constexpr int kChipLibPiece = 1024;
// Room for the SC6618-multi library's block lengths (it reports four).
constexpr int kLengthRoom = 16;

constexpr size_t kFrame2RecordBytes = 260;
// Record bytes 4 to 227 at x = 42 to 265.
constexpr int kFrame2Bytes = 224;
constexpr size_t kFrame2Preset = 4;
constexpr int kFrame2PresetBytes = 64;

constexpr size_t kRouteRecordBytes = 789;
constexpr int kRouteRecords = 32;
constexpr int kRouteEntries = 256;

void WriteRegisterListFrames(const CRecordBuffer& records, int frames, CFrameNumbers& numbers, std::string& text)
{
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const uint8_t* r = records.Record(i);
        out.FrameHead(numbers.Take(), "--Write XM11202G Register Param", kChipType, kChipTypeComment);
        out.Subframe41(i);
        out.Singles(42, r + 4, 4);
        out.Singles(46, r + 8, kRegListBytes);
        out.FrameTail();
    }
}

void WriteChipLibFrames(const CRecordBuffer& records, int frames, const char* title, CFrameNumbers& numbers,
                        std::string& text)
{
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const uint8_t* r = records.Record(i);
        out.FrameHead(numbers.Take(), title, kChipType, kChipTypeComment);
        out.Subframe41(i);
        out.Single(42, r[4]);
        out.Singles(43, r + 5, kChipLibPiece);
        out.FrameTail();
    }
}

// Whole KiB pieces of the blocks the library reports.
long long SC6618MultiPieces(IEmulationSource& source)
{
    int lengths[kLengthRoom] = {};
    int count = 0;
    source.GetSC6618MultiLengths(lengths, kLengthRoom, &count);
    long long pieces = 0;
    for (int b = 0; b < std::clamp(count, 0, kLengthRoom); ++b)
        pieces += std::max(lengths[b], 0) / kChipLibPiece;
    return pieces;
}

void BuildChipRegisters(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    if (source.IsXM11202GSeries()) {
        CRecordBuffer records(kRegListRecordBytes, kRegListRecords, kChipType);
        int count = 0;
        source.GetXM11202GParamPack(records.Data(), &count);
        WriteRegisterListFrames(records, records.Clamp(count), numbers, text);
    } else if (source.HasSC6618MultiLib() && source.IsSC6618MultiChip()) {
        CRecordBuffer records(kChipLibRecordBytes, kSC6618MultiRecords, kChipType);
        source.GetSC6618MultiParamPack(records.Data());
        WriteChipLibFrames(records, records.Clamp(SC6618MultiPieces(source)), "--Write SC6618MultiChip Register Param",
                           numbers, text);
    } else if (source.IsSC6618SeriesChip() && source.HasSC6618Lib()) {
        CRecordBuffer records(kChipLibRecordBytes, kSC6618Records, kChipType);
        source.GetSC6618ParamPack(records.Data());
        WriteChipLibFrames(records, kSC6618Records, "--Write SC6618SeriesChip Register Param", numbers, text);
    } else if (source.IsSC6660SeriesChip() && source.HasSC6660Lib() && source.IsSC6660LibReady()) {
        CRecordBuffer records(kChipLibRecordBytes, kSC6660Records, kChipType);
        source.GetSC6660ParamPack(records.Data());
        WriteChipLibFrames(records, kSC6660Records, "--Write SC6660SeriesChip Register Param", numbers, text);
    }
    EndText(text);
}

void BuildBasicParamFrame2(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kFrame2RecordBytes, 1, 0x05);
    records.Preset(3, 0x02);
    for (int k = 0; k < kFrame2PresetBytes; ++k)
        records.Preset(kFrame2Preset + size_t(k), uint8_t(0x40 + k));
    source.GetDataSwapEx2ParamPack(records.Data());
    CVhdlFrameText out(text);
    out.FrameHead(numbers.Take(), "--Write basic parameters 02 frame", 0x05, "--05 Represents basic parameter");
    out.Single(41, 0x02, "--Subframe number");
    out.Singles(42, records.Record(0) + 4, kFrame2Bytes);
    out.FrameTail();
    EndText(text);
}

void BuildTAntiRouting(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kRouteRecordBytes, kRouteRecords, 0x37);
    int count = 0;
    source.GetMultiModuleRoutePack(records.Data(), &count, kRouteRecords);
    const int frames = records.Clamp(count);
    CVhdlFrameText out(text);
    for (int i = 0; i < frames; ++i) {
        const uint8_t* r = records.Record(i);
        out.FrameHead(numbers.Take(), "--Write T AntiRounteTable", 0x37, "--37 Represents T AntiRounteTable");
        out.Single(41, r[3], "--Data type");
        out.Single(42, r[4], "--Subframe number");
        out.Single(43, r[5]);
        out.Single(44, r[6]);
        out.Singles(45, r + 7, 10);
        out.Triples(55, r + 17, kRouteEntries);
        out.FrameTail();
    }
    EndText(text);
}

} // namespace

void BuildChipSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts)
{
    BuildChipRegisters(source, numbers, texts[kChipRealtimeParam]);
    BuildBasicParamFrame2(source, numbers, texts[kBasicParam02Frame]);
    BuildTAntiRouting(source, numbers, texts[kTAntiRouteTable]);
}

} // namespace emulation
