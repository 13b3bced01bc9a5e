// Gamma-table frames: 10-bit and 8-bit HDR and HLG, 10-bit standard, and
// the data of the 8-bit standard frame that the template frames.
#include "emulation/EmulationSections.h"
#include "emulation/VhdlFrameText.h"

namespace emulation {

namespace {

constexpr size_t kGammaRecordBytes = 1159;
constexpr int kGammaRecords10 = 8;
constexpr int kGammaRecords8 = 3;
// 384 lines of three table bytes from record byte 7, at x = 45 to 1196.
constexpr int kGammaTableLines = 384;
constexpr size_t kGammaPayload = 7;

struct SConstant {
    uint8_t byte;
    const char* comment;
};

struct SGammaSection {
    const char* title;
    int frames;
    SConstant depth;  // x = 42
    SConstant curve;  // x = 43
};

const SConstant k10Bit{0x02, "--02 Represents 10bit"};
const SConstant k8Bit{0x00, "--00 Represents 8bit"};
const SConstant kHdr{0x02, "--02 Represents HDR"};
const SConstant kHlg{0x03, "--03 Represents HLG"};
const SConstant kStandard{0x00, nullptr};

void WriteGammaFrames(const CRecordBuffer& records, const SGammaSection& section, CFrameNumbers& numbers,
                      std::string& text)
{
    CVhdlFrameText out(text);
    for (int i = 0; i < section.frames; ++i) {
        out.FrameHead(numbers.Take(), section.title, 0x76, "--76 Represents the gamma table");
        out.Subframe(i);
        out.Single(42, section.depth.byte, section.depth.comment);
        out.Single(43, section.curve.byte, section.curve.comment);
        out.Single(44, 0x00);
        out.Triples(45, records.Record(i) + kGammaPayload, kGammaTableLines);
        out.FrameTail();
    }
    EndText(text);
}

void BuildHdr10(IEmulationSource& source, bool hlg, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kGammaRecordBytes, kGammaRecords10, 0x76);
    source.GetHDR10bitGammaTablePack(records.Data(), hlg);
    const SGammaSection section{hlg ? "--Write 10bit HLG" : "--Write 10bit HDR", kGammaRecords10, k10Bit,
                                hlg ? kHlg : kHdr};
    WriteGammaFrames(records, section, numbers, text);
}

// Only the first of the three records goes out.
void BuildHdr8(IEmulationSource& source, bool hlg, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kGammaRecordBytes, kGammaRecords8, 0x76);
    source.GetHDRGammaTablePack(records.Data(), hlg);
    const SGammaSection section{hlg ? "--Write 8bit HLG" : "--Write 8bit HDR", 1, k8Bit, hlg ? kHlg : kHdr};
    WriteGammaFrames(records, section, numbers, text);
}

void BuildStandard10(IEmulationSource& source, CFrameNumbers& numbers, std::string& text)
{
    CRecordBuffer records(kGammaRecordBytes, kGammaRecords10, 0x76);
    source.Get10bitGammaTablePack(records.Data());
    const SGammaSection section{"--Write 10bit gamma table", kGammaRecords10, k10Bit, kStandard};
    WriteGammaFrames(records, section, numbers, text);
}

void BuildStandard8Data(IEmulationSource& source, std::string& text)
{
    CRecordBuffer records(kGammaRecordBytes, kGammaRecords8, 0x76);
    source.GetGammaTablePack(records.Data());
    CVhdlFrameText(text).Triples(45, records.Record(0) + kGammaPayload, kGammaTableLines);
    EndText(text);
}

} // namespace

void BuildGammaSections(IEmulationSource& source, CFrameNumbers& numbers, SEmulationTexts& texts)
{
    BuildHdr10(source, false, numbers, texts[kGammaTableHdr10]);
    BuildHdr8(source, false, numbers, texts[kGammaTableHdr8]);
    BuildHdr10(source, true, numbers, texts[kGammaTableHlg10]);
    BuildHdr8(source, true, numbers, texts[kGammaTableHlg8]);
    BuildStandard10(source, numbers, texts[kGamma10Table]);
    BuildStandard8Data(source, texts[kGammaTable]);
    numbers.Reserve(texts, kGammaYIndex);
}

} // namespace emulation
