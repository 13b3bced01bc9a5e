// The receiving-card, module and parameter-keeper functions, one row per
// flat function that reaches one slot: distinct values, bytes narrowed,
// the records the functions build checked field by field. The card
// operations answer a failure here, so a function of two steps (or a
// setter that saves after a good write) stops after its first call.
#include "TQHVNDevice/IRcvParamKeeper.h"
#include <memory>

#include "FlatFixture.h"

namespace flattest {
namespace {

// Argument storage for ReceiverRows and ModuleRows; each makes its own object, so the two tables
// share no state. Several members point into the same object (basicEx, group, korvish, labels), so
// a copy of the struct would still point into the original: keep it behind the shared pointer.
// make_shared value-initializes, so members without an initializer, such as seam and region, are
// zeroed before any constructor of their own runs. The rows of one table do share the object, so a
// value written by one call is there for the next.
struct SRcvRowData {
    SQuickDetectRcvsParam detect;
    SDetectModuleStateParam state;
    SQuickDetectModuleMonitorParam monitor;
    // A made-up address that must not be followed. The DetectOne operation receives the address of
    // a pointer, and At compares the pointer value found there, so 0x7A10 merely has to come
    // through unchanged. If the operation were handed this pointer directly, the fake would copy
    // from 0x7A10 itself and read memory the test does not own.
    SRcvCardRecord* unusedRecord = reinterpret_cast<SRcvCardRecord*>(uintptr_t(0x7A10));
    float gamut[9] = {};
    // Starts at 0x5A so that the caller's byte can be told from a fresh one. Five getters must
    // hand the operation a zeroed variable of their own, checked as At<uint8_t>(0) or
    // At<bool>(false); passing this byte through would show 0x5A and fail.
    // HVNReceiverVirtualCaliGetShowMode is the exception: it passes this address on, as its Same
    // check requires.
    uint8_t byteOut = 0x5A;
    uint8_t secondOut = 0x5B;
    // The rows compare the address, not the contents. Sixteen bytes bear no relation to the sizes
    // in the calls, 640 by 480 for example, so these rows depend on operations that do not process
    // a whole image.
    uint8_t coefBuffer[16] = {};
    // Width and height are separate variables so that swapped outputs fail the Same checks. The
    // order changes on the way through HVNReceiverCaliGetSizeFromCoefFile: the caller gives path,
    // width, height, flag, and the operation gets path, flag, width, height.
    int32_t width = 0;
    int32_t height = 0;
    SSeamCoefFloatData seam;
    SSeamRegionData region;
    // Three entries, of which the SaveBasicParamFromFile row announces 2, so a count taken from
    // the array rather than from the caller would be noticed.
    const int32_t cards[3] = {4, 5, 6};
    SRcvBasicParamInfoEx basicExRecord{};
    SRcvBasicParamInfoEx* basicEx = &basicExRecord;
    SPortAreaData area = Pattern<SPortAreaData>(0x40);
    uint8_t record[128] = {};
    uint16_t order = 0x1234;
    // Whole records: the recording fake copies what an argument points to.
    SKorvishDataGroup groupRecord{};
    SKorvishDataGroup* group = &groupRecord;
    // Four records because the ClearKorvishModuleInfo row announces 4, the larger of the two
    // counts used with it. The seven label records below follow the same rule for the counts 6 and
    // 7 in ModuleRows. A row with a higher count needs a longer array.
    SKorvishModuleInfo korvishRecords[4] = {};
    SKorvishModuleInfo* korvish = korvishRecords;
    SModuleLable labelRecords[7] = {};
    SModuleLable* labels = labelRecords;
    SModuleLableOPParam labelParam;
    SModuleLabelRead labelRead{};
    const char* path = "coef.bin";
};

// Calibration parameter records: no progress window, the options where
// they belong, everything else zero.
template <typename T>
SArgCheck ReadParam(uint8_t a, uint8_t b, const void* target)
{
    // Builds the record check for the three readback rows. It is a template because they use two
    // types, SReadCaliCoefParamEx and SReadCaliCoefParam, which both need the member names read
    // here. The lambda captures by value because it runs after ReadParam has returned. The options
    // passed in are those expected after narrowing: the call with 0x105 and 6 is checked with 5
    // and 6.
    return As<T>([=](const T& p) {
        EXPECT_EQ(p.progress, nullptr);
        EXPECT_EQ(p.option1, a);
        EXPECT_EQ(p.option2, b);
        // The remaining options are joined with OR, so the result is zero just when each of them
        // is zero; option4 = 2 alone would give 2 and fail. The message then shows the joined
        // value, not which option was set.
        EXPECT_EQ(p.option3 | p.option4 | p.option5 | p.option6, 0);
        EXPECT_EQ(p.target, target);
    });
}

} // namespace

// Many rows here check a conversion and not a mere hand-over. Wide arguments show that a flag is
// cut to its low byte: 0x101 arrives as 1 and 0x200 as 0. A port of 255 in
// HVNReceiverVirtualCaliSetShowMode, or 65535 in the matching getter, must arrive as -1, while 254
// stays 254. The operation name can differ from the flat name: HVNReceiverVirtualCaliInit lands in
// CaliInit with two true flags, where HVNReceiverCaliInit given 0x100 lands there with two false
// ones.
std::vector<SOpRow> FlatFixture::ReceiverRows()
{
    auto d = std::make_shared<SRcvRowData>();
    // Several switch setters translate the caller's value: HVNReceiverSetEnableCorrect turns 2
    // into 0x99, HVNReceiverSetEnableSeamCorrect turns 1 into 2, HVNReceiverSetDoubleCaliEnable
    // folds 1 and 0 into 4, and HVNReceiverSetCaliCoefFrom turns 0x103 into 1, not 3. In the row
    // for HVNReceiverSendOrSaveCaliCoef the first operation gets just the rectangle 3, 4, 5, 6 and
    // the buffer; the caller's 1, 2 and 7, 8, 9 do not appear, because the rectangle is refused
    // before they are needed.
    return {
        // detection
        {"HVNReceiverDefaultDetectAll", [] { return HVNReceiverDefaultDetectAll(-1, 65535); }, "DetectAll",
         {Val<int32_t>(-1), Val<int32_t>(65535), As<SQuickDetectRcvsParam>([](const SQuickDetectRcvsParam& p) {
              // The caller supplies no record here, so the function has to build one, and its
              // fields are checked one by one. The two indices pass unchanged: 65535 stays 65535
              // in this row, although HVNReceiverVirtualCaliGetShowMode turns the same number into
              // -1.
              EXPECT_EQ(p.detectType, 5);
              EXPECT_EQ(p.count, 1024);
              EXPECT_EQ(p.async, 0);
              EXPECT_EQ(p.progress, nullptr);
              // Walks the whole results array, so a single slot left unset is caught; an
              // uninitialized pointer there would look like a place to store a record.
              for (const SRcvCardRecord* r : p.results)
                  EXPECT_EQ(r, nullptr);
          })}},
        {"HVNReceiverDetectAll", [d] { return HVNReceiverDetectAll(2, 3, &d->detect); }, "DetectAll",
         {Val<int32_t>(2), Val<int32_t>(3), Same(&d->detect)}},
        {"HVNReceiverDetectOne", [d] { return HVNReceiverDetectOne(4, 5, 6, d->unusedRecord); }, "DetectOne",
         {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), At(d->unusedRecord)}},
        {"HVNReceiverDetectModuleStateInfos", [d] { return HVNReceiverDetectModuleStateInfos(7, 8, &d->state); },
         "DetectModuleStateInfos", {Val<int32_t>(7), Val<int32_t>(8), Same(&d->state)}},
        {"HVNReceiverKorvishDetectModuleStateInfos",
         [d] { return HVNReceiverKorvishDetectModuleStateInfos(9, 10, &d->state); }, "KorvishDetectModuleStateInfos",
         {Val<int32_t>(9), Val<int32_t>(10), Same(&d->state)}},
        // marks and colour gamut
        {"HVNReceiverMarkPositionEnable", [] { return HVNReceiverMarkPositionEnable(1, 2, 3, 0x101); },
         "MarkPositionEnable", {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), Val<uint8_t>(1)}},
        {"HVNReceiverMarkNumberEnable", [] { return HVNReceiverMarkNumberEnable(4, 5, 6, 0x200); },
         "MarkNumberEnable", {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Val<uint8_t>(0)}},
        {"HVNReceiverGetColorGamutCoef", [d] { return HVNReceiverGetColorGamutCoef(7, 8, 9, d->gamut); },
         "GetColorGamutCoef", {Val<int32_t>(7), Val<int32_t>(8), Val<int32_t>(9), Same(d->gamut)}},
        {"HVNReceiverSetColorGamutCoef (failed write)",
         [d] { return HVNReceiverSetColorGamutCoef(10, 11, 12, d->gamut); }, "SetColorGamutCoef",
         {Val<int32_t>(10), Val<int32_t>(11), Val<int32_t>(12), Same(d->gamut)}},
        // switches, failed writes: no save
        {"HVNReceiverSetEnableCorrect", [] { return HVNReceiverSetEnableCorrect(1, 2, 3, 2); }, "SetEnableCorrect",
         {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), Val<uint8_t>(0x99)}},
        {"HVNReceiverSetCaliCoefFrom", [] { return HVNReceiverSetCaliCoefFrom(4, 5, 6, 0x103); }, "SetCaliCoefFrom",
         {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Val<uint8_t>(1)}},
        {"HVNReceiverSetEnableSeamCorrect", [] { return HVNReceiverSetEnableSeamCorrect(7, 8, 9, 1); },
         "SetEnableSeamCorrect", {Val<int32_t>(7), Val<int32_t>(8), Val<int32_t>(9), Val<uint8_t>(2)}},
        {"HVNReceiverSetLowBrightCompensationCaliEnable",
         [] { return HVNReceiverSetLowBrightCompensationCaliEnable(10, 11, 12, 9); },
         "SetLowBrightCompensationCaliEnable", {Val<int32_t>(10), Val<int32_t>(11), Val<int32_t>(12), Val<uint8_t>(1)}},
        {"HVNReceiverSetChipLowBrightCaliEnable", [] { return HVNReceiverSetChipLowBrightCaliEnable(13, 14, 15, 0); },
         "SetChipLowBrightCaliEnable", {Val<int32_t>(13), Val<int32_t>(14), Val<int32_t>(15), Val<uint8_t>(0)}},
        {"HVNReceiverSetDoubleCaliEnable", [] { return HVNReceiverSetDoubleCaliEnable(16, 17, 18, 1, 0); },
         "SetDoubleCaliEnable", {Val<int32_t>(16), Val<int32_t>(17), Val<int32_t>(18), Val<uint8_t>(4)}},
        {"HVNReceiverVirtualCaliSetShowMode", [] { return HVNReceiverVirtualCaliSetShowMode(1, 255, 3, 0x107); },
         "VirtualCaliSetShowMode", {Val<int32_t>(1), Val<int32_t>(-1), Val<int32_t>(3), Val<uint8_t>(7)}},
        {"HVNReceiverVirtualCaliSetShowMode (a port)",
         [] { return HVNReceiverVirtualCaliSetShowMode(1, 254, 3, 2); }, "VirtualCaliSetShowMode",
         {Val<int32_t>(1), Val<int32_t>(254), Val<int32_t>(3), Val<uint8_t>(2)}},
        {"HVNReceiverVirtualCaliGetShowMode", [d] { return HVNReceiverVirtualCaliGetShowMode(4, 65535, 6, &d->byteOut); },
         "VirtualCaliGetShowMode", {Val<int32_t>(4), Val<int32_t>(-1), Val<int32_t>(6), Same(&d->byteOut)}},
        {"HVNReceiverGetCaliCoefFrom", [d] { return HVNReceiverGetCaliCoefFrom(1, 2, 3, &d->byteOut); },
         "GetCaliCoefFrom", {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), At<bool>(false)}},
        {"HVNReceiverGetEnableSeamCorrect", [d] { return HVNReceiverGetEnableSeamCorrect(4, 5, 6, &d->byteOut); },
         "GetEnableSeamCorrect", {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), At<uint8_t>(0)}},
        {"HVNReceiverGetLowBrightCompensationCaliEnable",
         [d] { return HVNReceiverGetLowBrightCompensationCaliEnable(7, 8, 9, &d->byteOut); },
         "GetLowBrightCompensationCaliEnable", {Val<int32_t>(7), Val<int32_t>(8), Val<int32_t>(9), At<uint8_t>(0)}},
        {"HVNReceiverGetChipLowBrightCaliEnable",
         [d] { return HVNReceiverGetChipLowBrightCaliEnable(10, 11, 12, &d->byteOut); }, "GetChipLowBrightCaliEnable",
         {Val<int32_t>(10), Val<int32_t>(11), Val<int32_t>(12), At<uint8_t>(0)}},
        {"HVNReceiverGetDoubleCaliEnable",
         [d] { return HVNReceiverGetDoubleCaliEnable(13, 14, 15, &d->byteOut, &d->secondOut); },
         "GetDoubleCaliEnable", {Val<int32_t>(13), Val<int32_t>(14), Val<int32_t>(15), At<uint8_t>(0)}},
        // calibration coefficients
        {"HVNReceiverCaliInit", [] { return HVNReceiverCaliInit(1, 2, 3, 0x100); }, "CaliInit",
         {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), Val<bool>(false), Val<bool>(false)}},
        {"HVNReceiverVirtualCaliInit", [] { return HVNReceiverVirtualCaliInit(4, 5, 6, 1); }, "CaliInit",
         {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Val<bool>(true), Val<bool>(true)}},
        {"HVNReceiverReadbackCaliCoef", [d] { return HVNReceiverReadbackCaliCoef(7, 8, d->coefBuffer, 0x101, 2); },
         "ReadbackCaliCoef",
         {At<int32_t>(7), At<int32_t>(8), Val<int32_t>(1), ReadParam<SReadCaliCoefParamEx>(1, 2, d->coefBuffer)}},
        {"HVNReceiverReadbackVirtualCaliCoef", [d] { return HVNReceiverReadbackVirtualCaliCoef(9, 10, d->coefBuffer, 3); },
         "ReadbackCaliCoef",
         {At<int32_t>(9), At<int32_t>(10), Val<int32_t>(1), ReadParam<SReadCaliCoefParamEx>(3, 0, d->coefBuffer)}},
        {"HVNReceiverSendOrSaveCaliCoef (refused rectangle)",
         [d] { return HVNReceiverSendOrSaveCaliCoef(1, 2, 3, 4, 5, 6, d->coefBuffer, 7, 8, 9); }, "SendOrSaveCaliCoef",
         {Val<int32_t>(3), Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Same(d->coefBuffer)}},
        {"HVNReceiverSendOrSaveVirtualCaliCoef (refused rectangle)",
         [d] { return HVNReceiverSendOrSaveVirtualCaliCoef(1, 2, 13, 14, 15, 16, d->coefBuffer, 7, 8); },
         "SendOrSaveVirtualCaliCoef",
         {Val<int32_t>(13), Val<int32_t>(14), Val<int32_t>(15), Val<int32_t>(16), Same(d->coefBuffer)}},
        {"HVNReceiverCaliGetSizeFromCoefFile",
         [d] { return HVNReceiverCaliGetSizeFromCoefFile(d->path, &d->width, &d->height, 0x101); },
         "CaliGetSizeFromCoefFile", {Same(d->path), Val<uint8_t>(1), Same(&d->width), Same(&d->height)}},
        {"HVNReceiverCaliGetSizeFromVirtualCoefFile",
         [d] { return HVNReceiverCaliGetSizeFromVirtualCoefFile(d->path, 2, &d->width, &d->height); },
         "CaliGetSizeFromVirtualCoefFile", {Same(d->path), Val<uint8_t>(2), Same(&d->width), Same(&d->height)}},
        {"HVNReceiverCaliLoadCoefFromFile",
         [d] { return HVNReceiverCaliLoadCoefFromFile(d->path, 640, 480, d->coefBuffer, 0x100); },
         "CaliLoadCoefFromFile",
         {Same(d->path), Val<int32_t>(640), Val<int32_t>(480), Val<uint8_t>(0), Same(d->coefBuffer)}},
        {"HVNReceiverCaliLoadVirtualChromaCoefFromFile",
         [d] { return HVNReceiverCaliLoadVirtualChromaCoefFromFile(d->path, 64, 32, d->coefBuffer); },
         "CaliLoadVirtualChromaCoefFromFile",
         {Same(d->path), Val<int32_t>(64), Val<int32_t>(32), Same(d->coefBuffer)}},
        {"HVNReceiverCaliLoadVirtualBrightCoefFromFile",
         [d] { return HVNReceiverCaliLoadVirtualBrightCoefFromFile(d->path, 65, 33, d->coefBuffer); },
         "CaliLoadVirtualBrightCoefFromFile",
         {Same(d->path), Val<int32_t>(65), Val<int32_t>(33), Same(d->coefBuffer)}},
        {"HVNReceiverCaliSaveCoefToFile",
         [d] { return HVNReceiverCaliSaveCoefToFile(d->path, 1, 2, 3, 4, 5, 6, d->coefBuffer, 1); },
         "CaliSaveCoefToFile",
         {Same(d->path), Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), Val<int32_t>(4), Val<int32_t>(5),
          Val<int32_t>(6), Val<uint8_t>(1), Same(d->coefBuffer)}},
        {"HVNReceiverCaliSaveVirtualChromaCoefToFile",
         [d] { return HVNReceiverCaliSaveVirtualChromaCoefToFile(d->path, 7, 8, 9, 10, 11, 12, d->coefBuffer); },
         "CaliSaveVirtualChromaCoefToFile",
         {Same(d->path), Val<int32_t>(7), Val<int32_t>(8), Val<int32_t>(9), Val<int32_t>(10), Val<int32_t>(11),
          Val<int32_t>(12), Same(d->coefBuffer)}},
        {"HVNReceiverCaliSaveVirtualBrightCoefToFile",
         [d] { return HVNReceiverCaliSaveVirtualBrightCoefToFile(d->path, 13, 14, 15, 16, 17, 18, d->coefBuffer); },
         "CaliSaveVirtualBrightCoefToFile",
         {Same(d->path), Val<int32_t>(13), Val<int32_t>(14), Val<int32_t>(15), Val<int32_t>(16), Val<int32_t>(17),
          Val<int32_t>(18), Same(d->coefBuffer)}},
        // seams
        {"HVNReceiverReadbackSeamCoef", [d] { return HVNReceiverReadbackSeamCoef(1, 2, 3, &d->seam); },
         "ReadbackSeamCoef", {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), Same(&d->seam)}},
        {"HVNReceiverSetSeamCoef", [d] { return HVNReceiverSetSeamCoef(4, 5, 6, &d->seam); }, "SetSeamCoef",
         {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Same(&d->seam)}},
        {"HVNReceiverReadbackRegionSeamCoef", [d] { return HVNReceiverReadbackRegionSeamCoef(7, 8, 9, &d->region); },
         "ReadbackRegionSeamCoef", {Val<int32_t>(7), Val<int32_t>(8), Val<int32_t>(9), Same(&d->region)}},
        {"HVNReceiverSetRegionSeamCoef", [d] { return HVNReceiverSetRegionSeamCoef(10, 11, 12, &d->region); },
         "SetRegionSeamCoef", {Val<int32_t>(10), Val<int32_t>(11), Val<int32_t>(12), Same(&d->region)}},
        {"HVNReceiverSaveSeamCoef (failed)", [] { return HVNReceiverSaveSeamCoef(13, 14, 15); }, "SaveSeamCoef",
         {Val<int32_t>(13), Val<int32_t>(14), Val<int32_t>(15)}},
        // parameters, layout and areas
        {"HVNReceiverSaveBasicParamFromFile",
         [d] { return HVNReceiverSaveBasicParamFromFile(d->path, 1, 2, d->cards, 2); }, "SaveBasicParamFromFile",
         {Same(d->path), Val<int32_t>(1), Val<int32_t>(2), Same(d->cards), Val<int32_t>(2)}},
        {"HVNReceiverSaveRcvLayoutFromFile", [d] { return HVNReceiverSaveRcvLayoutFromFile(d->path, 0x101, 0x200); },
         "SaveRcvLayoutFromFile", {Same(d->path), Val<uint8_t>(1), Val<uint8_t>(0)}},
        {"HVNReceiverReadbackRcvBasicParam", [d] { return HVNReceiverReadbackRcvBasicParam(3, 4, 5, d->basicEx); },
         "ReadbackRcvBasicParam", {Val<int32_t>(3), Val<int32_t>(4), Val<int32_t>(5), Same(d->basicEx)}},
        {"HVNReceiverSavePortArea", [d] { return HVNReceiverSavePortArea(6, 7, 8, &d->area); }, "SavePortArea",
         {Val<int32_t>(6), Val<int32_t>(7), Val<int32_t>(8), As<SPortAreaParam>([d](const SPortAreaParam& p) {
              EXPECT_EQ(p.x, d->area.x);
              EXPECT_EQ(p.y, d->area.y);
              // The width of the record holds the right edge, not the extent: with x = 10 and
              // width = 100 in the caller's area, 110 is expected. Copying the width straight
              // across would give 100 and match only for an area that starts at x = 0.
              EXPECT_EQ(p.width, d->area.x + d->area.width);
              // The same rule downwards: y = 20 and height = 50 give 70.
              EXPECT_EQ(p.height, d->area.y + d->area.height);
              EXPECT_EQ(p.data, d->area.data);
              // A fixed count, independent of the pattern in the caller's area.
              EXPECT_EQ(p.count, 64);
          })}},
        // Korvish modules
        {"HVNReceiverWriteKorVishParamToModule",
         [d] { return HVNReceiverWriteKorVishParamToModule(1, 2, 3, d->record); }, "WriteKorVishParamToModule",
         {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3), Same(d->record)}},
        {"HVNReceiverWriteKorVishReadModuleParam",
         [d] { return HVNReceiverWriteKorVishReadModuleParam(4, 5, 6, d->record); }, "WriteKorVishReadModuleParam",
         {Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Same(d->record)}},
        {"HVNReceiverWriteKorVishDataGroupParam",
         [d] { return HVNReceiverWriteKorVishDataGroupParam(7, 8, 9, d->group); }, "WriteKorVishDataGroupParam",
         {Val<int32_t>(7), Val<int32_t>(8), Val<int32_t>(9), Same(d->group)}},
        {"HVNReceiverWriteKorVishParamFinish", [d] { return HVNReceiverWriteKorVishParamFinish(10, 11, 12, d->record); },
         "WriteKorVishParamFinish", {Val<int32_t>(10), Val<int32_t>(11), Val<int32_t>(12), Same(d->record)}},
        {"HVNReceiverWriteKorVishAutoOrder",
         [d] { return HVNReceiverWriteKorVishAutoOrder(13, 14, 0x10015, &d->order); }, "WriteKorVishAutoOrder",
         {Val<int32_t>(13), Val<int32_t>(14), Val<uint16_t>(0x15), Same(&d->order)}},
        {"HVNReceiverSendKorvishModuleInfo",
         [d] { return HVNReceiverSendKorvishModuleInfo(d->korvish, 3, &d->labelParam); }, "SendKorvishModuleInfo",
         {Same(d->korvish), Val<int32_t>(3), Same(&d->labelParam)}},
        {"HVNReceiverClearKorvishModuleInfo",
         [d] { return HVNReceiverClearKorvishModuleInfo(d->korvish, 4, &d->labelParam); }, "ClearKorvishModuleInfo",
         {Same(d->korvish), Val<int32_t>(4), Same(&d->labelParam)}},
    };
}

// The operation name cannot be derived from the flat name here, so both are spelled out:
// HVNModuleSendLabel lands in SendModuleLabel, and HVNModuleSendOrSaveCaliCoef in the same
// SendOrSaveCaliCoef that the receiver function reaches. The readback functions look alike but
// differ: the module one goes to ReadbackModuleCaliCoef with its indices as plain values, the
// receiver one to ReadbackCaliCoef with the indices behind addresses and an extra argument of 1.
std::vector<SOpRow> FlatFixture::ModuleRows()
{
    auto d = std::make_shared<SRcvRowData>();
    // Shared by the send and clear rows. Neither flat function takes an options record from the
    // caller, so each must supply one with both of these fields empty. The lambda captures
    // nothing, so the check can be copied into both rows.
    auto zeroLabelParam = As<SModuleLableOPParam>([](const SModuleLableOPParam& p) {
        EXPECT_EQ(p.progress, nullptr);
        EXPECT_EQ(p.alternateArea, 0);
    });
    return {
        {"HVNModuleDetectStateInfo", [d] { return HVNModuleDetectStateInfo(1, 2, &d->state); },
         "DetectModuleStateInfos", {Val<int32_t>(1), Val<int32_t>(2), Same(&d->state)}},
        {"HVNModuleDetectMonitorInfo", [d] { return HVNModuleDetectMonitorInfo(3, 4, 5, &d->monitor); },
         "DetectModuleMonitorInfo", {Val<int32_t>(3), Val<int32_t>(4), Val<int32_t>(5), Same(&d->monitor)}},
        {"HVNModuleSendLabel", [d] { return HVNModuleSendLabel(d->labels, 6); }, "SendModuleLabel",
         {Same(d->labels), Val<int32_t>(6), zeroLabelParam}},
        {"HVNModuleClearLabel", [d] { return HVNModuleClearLabel(d->labels, 7); }, "ClearModuleLabel",
         {Same(d->labels), Val<int32_t>(7), zeroLabelParam}},
        {"HVNModuleReadLabel (failed)",
         [d] {
             // The record carries the input too, so the indices are set inside the lambda, right
             // before the call. The function takes 8 and 9 out of the record and passes them on as
             // plain arguments of DetectModuleStateInfos. No field of the state record it hands
             // over is checked, as that lambda is empty.
             d->labelRead.scIndex = 8;
             d->labelRead.portIndex = 9;
             return HVNModuleReadLabel(&d->labelRead);
         },
         "DetectModuleStateInfos", {Val<int32_t>(8), Val<int32_t>(9), As<SDetectModuleStateParam>([](const auto&) {})}},
        {"HVNModuleSendOrSaveCaliCoef (refused rectangle)",
         [d] { return HVNModuleSendOrSaveCaliCoef(1, 2, 3, 4, 5, 6, d->coefBuffer, 7, 8, 9); }, "SendOrSaveCaliCoef",
         {Val<int32_t>(3), Val<int32_t>(4), Val<int32_t>(5), Val<int32_t>(6), Same(d->coefBuffer)}},
        {"HVNModuleReadbackCaliCoef", [d] { return HVNModuleReadbackCaliCoef(10, 11, d->coefBuffer, 0x105, 6); },
         "ReadbackModuleCaliCoef",
         {Val<int32_t>(10), Val<int32_t>(11), ReadParam<SReadCaliCoefParam>(5, 6, d->coefBuffer)}},
    };
}

// Most rows forward their arguments one to one. HVNReceiverSaveBasicParamToFile does not: the card
// has to be read before a file can be written, so the row expects RcvParamInitFromRcv with 1, 2, 3
// and no path, and the failed read ends the call there. The last argument of
// HVNReceiverRcvParamSaveToDevice is narrowed from 0x101 to 1, while the leading -1 must come
// through as -1.
std::vector<SOpRow> FlatFixture::KeeperRows()
{
    // Members with empty braces start zeroed and are passed by address, so their contents do not
    // matter to the checks. The two patterned records are passed by value and checked with Copy,
    // where the contents are what is compared.
    struct SData {
        // The two names are different strings, so swapped arguments in
        // HVNReceiverGetCommandFromFile fail the Same checks.
        const char* path = "params.rcvp";
        const char* commands = "commands.bin";
        const int32_t cards[2] = {3, 4};
        SRcvBasicParamInfo basic{};
        SCabinetSettingParam cabinet{};
        SShutterSyncInitParam shutterSync = Pattern<SShutterSyncInitParam>(0x50);
        SSmartSwapSetting swap = Pattern<SSmartSwapSetting>(0x60);
        SShutterSyncDataParam shutterData{};
        SRcvCommandPackList packs{};
        SRcvSaveCmdRequest save{};
        // Four rows use this one record: GetCaliSwitchCMDData, GetGammaCaliCMDData,
        // GetGradixSwitchCMDData and GetSeamSwitchCMDData. Their argument checks are identical, so
        // the operation name alone reveals a function wired to the wrong neighbour.
        SRcvSwitchCmdRequest switches{};
        SRcvShutterSyncSwitchRequest shutterSwitch{};
    };
    auto d = std::make_shared<SData>();
    return {
        {"HVNReceiverRcvParamInitFromFile", [d] { return HVNReceiverRcvParamInitFromFile(d->path); },
         "RcvParamInitFromFile", {Same(d->path)}},
        {"HVNReceiverSaveBasicParamToFile (failed read)",
         [d] { return HVNReceiverSaveBasicParamToFile(d->path, 1, 2, 3); }, "RcvParamInitFromRcv",
         {Val<int32_t>(1), Val<int32_t>(2), Val<int32_t>(3)}},
        {"HVNReceiverInitParamFromShutterSyncFile",
         [d] { return HVNReceiverInitParamFromShutterSyncFile(d->shutterSync); }, "InitParamFromShutterSyncFile",
         {Copy(d->shutterSync)}},
        {"HVNReceiverRcvParamSetResistance", [] { return HVNReceiverRcvParamSetResistance(400, 500, 600); },
         "RcvParamSetResistance", {Val<int32_t>(400), Val<int32_t>(500), Val<int32_t>(600)}},
        {"HVNReceiverRcvParamSaveToDevice", [d] { return HVNReceiverRcvParamSaveToDevice(-1, 2, d->cards, 2, 0x101); },
         "RcvParamSaveToDevice", {Val<int32_t>(-1), Val<int32_t>(2), Same(d->cards), Val<int32_t>(2), Val<uint8_t>(1)}},
        {"HVNReceiverGetRcvBasicParam", [d] { return HVNReceiverGetRcvBasicParam(&d->basic); }, "GetRcvBasicParam",
         {Same(&d->basic)}},
        {"HVNReceiverSetCabinetSettingParam", [d] { return HVNReceiverSetCabinetSettingParam(&d->cabinet); },
         "SetCabinetSettingParam", {Same(&d->cabinet)}},
        {"HVNReceiverEnableSmartSettingDataSwap",
         [d] { return HVNReceiverEnableSmartSettingDataSwap(5, 6, 7, d->swap); }, "EnableSmartSettingDataSwap",
         {Val<int32_t>(5), Val<int32_t>(6), Val<int32_t>(7), Copy(d->swap)}},
        {"HVNReceiverGetCommandFromFile", [d] { return HVNReceiverGetCommandFromFile(d->path, d->commands); },
         "GetCommandFromFile", {Same(d->path), Same(d->commands)}},
        {"HVNReceiverGetShutterSyncData", [d] { return HVNReceiverGetShutterSyncData(&d->shutterData); },
         "GetShutterSyncData", {Same(&d->shutterData)}},
        {"HVNReceiverGetSendCMDData", [d] { return HVNReceiverGetSendCMDData(&d->packs); }, "GetSendCMDData",
         {Same(&d->packs)}},
        {"HVNReceiverGetSaveCMDData", [d] { return HVNReceiverGetSaveCMDData(&d->save); }, "GetSaveCMDData",
         {Same(&d->save)}},
        {"HVNReceiverGetCaliSwitchCMDData", [d] { return HVNReceiverGetCaliSwitchCMDData(&d->switches); },
         "GetCaliSwitchCMDData", {Same(&d->switches)}},
        {"HVNReceiverGetGammaCaliCMDData", [d] { return HVNReceiverGetGammaCaliCMDData(&d->switches); },
         "GetGammaCaliCMDData", {Same(&d->switches)}},
        {"HVNReceiverGetGradixSwitchCMDData", [d] { return HVNReceiverGetGradixSwitchCMDData(&d->switches); },
         "GetGradixSwitchCMDData", {Same(&d->switches)}},
        {"HVNReceiverGetSeamSwitchCMDData", [d] { return HVNReceiverGetSeamSwitchCMDData(&d->switches); },
         "GetSeamSwitchCMDData", {Same(&d->switches)}},
        {"HVNReceiverGetShutterSyncSwitchCMDData",
         [d] { return HVNReceiverGetShutterSyncSwitchCMDData(&d->shutterSwitch); }, "GetShutterSyncSwitchCMDData",
         {Same(&d->shutterSwitch)}},
        {"HVNReceiverSetGammaSeperateFlag", [] { return HVNReceiverSetGammaSeperateFlag(0x100); },
         "SetGammaSeperateFlag", {Val<bool>(false)}},
    };
}

} // namespace flattest
