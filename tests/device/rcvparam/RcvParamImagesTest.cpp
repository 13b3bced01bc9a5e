// The parameter set's flash and EEPROM image operations: each gives the
// bytes and the code of its pack builder on the same set, and refuses a
// null record.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using ImageBytes = std::vector<uint8_t>;
using Outcome = std::pair<int, ImageBytes>;

// One image operation, run either on the parameter set or on a builder
// made for it; the record is null when asked.
struct SOperation {
    const char* name;
    std::function<Outcome(CHWParamRcvGeneral&, bool viaSet, bool nullRecord)> run;
};

template <class Image, class Call>
SOperation Operation(const char* name, Call call)
{
    return {name, [call](CHWParamRcvGeneral& p, bool viaSet, bool nullRecord) {
                auto image = std::make_unique<Image>();
                std::memset(image.get(), 0, sizeof(Image));
                Image* record = nullRecord ? nullptr : image.get();
                CSendAndSaveRcvParam builder(&p);
                const int r = viaSet ? call(p, record) : call(builder, record);
                const uint8_t* bytes = reinterpret_cast<const uint8_t*>(image.get());
                return Outcome{r, ImageBytes(bytes, bytes + sizeof(Image))};
            }};
}

// A set on which most images carry something: a busy module, a custom
// remapping sheet, register lists and gamma calibration tables.
std::unique_ptr<CHWParamRcvGeneral> ImageSet()
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    p->moduleWidth = 128;
    p->moduleHeight = 64;
    p->videoSourceBit = 4;
    p->gammaSwitchA = 1;
    p->gammaSwitchB = 1;
    for (int i = 0; i < 16384; ++i) {
        SPixelSequence e{uint8_t(i % 32), uint16_t(i / 32)};
        p->SetPixelSequence(i, &e);
    }
    p->customRemappingSheetEnabled = 1;
    p->customRemappingSheet.bytes[8] = 100; // 100 entries
    for (int i = 0; i < 200; ++i)
        p->customRemappingSheet.bytes[10 + i] = uint8_t(i);
    CXM11202GRegData xm;
    xm.AddRegEntry(0xD786, 0x61);
    p->SetXM11202GRegData(xm);
    CICNChipRegData icn;
    icn.AddRegEntry(0x0001, 0x02);
    p->SetICND2260RegData(icn);
    CICND3065ChipData words;
    words.AddRegWord(0x44332211);
    p->SetICND3065RegData(words);
    for (size_t i = 0; i < p->grayCaliTableD.size(); ++i)
        p->grayCaliTableD[i] = uint8_t(i);
    p->shutterAngle = 180.0f;
    // Edited tables of noise make the parameter file long enough for both
    // backup images.
    uint32_t noise = 12345;
    auto fill = [&](std::vector<uint8_t>& table) {
        for (uint8_t& b : table) {
            noise = noise * 1103515245u + 12345u;
            b = uint8_t(noise >> 24);
        }
    };
    p->useEditedGamma12 = 1;
    fill(p->gammaTable12Edited);
    p->useEditedHdrHlg[CHWParamRcvGeneral::kEditedHdr12] = 1;
    fill(p->hdrTable12Edited);
    p->useEditedHdrHlg[CHWParamRcvGeneral::kEditedHlg12] = 1;
    fill(p->hlgTable12Edited);
    return p;
}

} // namespace

// Protects the 21 image operations: the set's operation gives the bytes and
// the code of the builder of the same name on an equal set; a null record
// gives 0xE0830000 and nothing else.
TEST(RcvParamImages, EveryOperationIsItsBuilders)
{
    const std::vector<SOperation> operations = {
        Operation<SRcvParamBufForSPIFlash>("GetRcvParamBufForSPIFlash",
                                           [](auto& o, auto* r) { return o.GetRcvParamBufForSPIFlash(r); }),
        Operation<SRcvParamBackupExBufForSPIFlash>(
            "GetRcvParamBackupExOneBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvParamBackupExOneBufForSPIFlash(r); }),
        Operation<SRcvParamBackupExBufForSPIFlash>(
            "GetRcvParamBackupExTwoBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvParamBackupExTwoBufForSPIFlash(r); }),
        Operation<SRcvParamBufForEeprom>("GetRcvParamBufForEeprom",
                                         [](auto& o, auto* r) { return o.GetRcvParamBufForEeprom(r); }),
        Operation<SRcvGammaTableBufForSPIFlash>("GetRcvGammaTableBufForSPIFlash",
                                                [](auto& o, auto* r) { return o.GetRcvGammaTableBufForSPIFlash(r, true); }),
        Operation<SRcvGammaTableBufForSPIFlash>(
            "GetRcvHDRGammaTableBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvHDRGammaTableBufForSPIFlash(r, false); }),
        Operation<SRcvGammaTableBufForSPIFlash>(
            "GetRcvHLG12BitGammaTableBufForSPIFlash",
            [](auto& o, auto* r) { return o.GetRcvHLG12BitGammaTableBufForSPIFlash(r, true); }),
        Operation<SRcvHLGInterpolationBufForSPIFlash>(
            "GetRcvHLGInterpolationBufForSPIFlash",
            [](auto& o, auto* r) { return o.GetRcvHLGInterpolationBufForSPIFlash(r, false); }),
        Operation<SRcvGammaCaliBufForSPIFlash>("GetRcvGammaCaliBufForSPIFlash",
                                               [](auto& o, auto* r) { return o.GetRcvGammaCaliBufForSPIFlash(r); }),
        Operation<SRcvGammaCaliNewDeltaBufForSPIFlash>(
            "GetRcvGammaCaliNewDeltaBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvGammaCaliNewDeltaBufForSPIFlash(r); }),
        Operation<SRcvXM11202GParamBufForSPIFlash>(
            "GetRcvXM11202GParamBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvXM11202GParamBufForSPIFlash(r); }),
        Operation<SRcvICND2260ParamBufForSPIFlash>(
            "GetRcvICND2260ParamBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvICND2260ParamBufForSPIFlash(r); }),
        Operation<SRcvICND3065ParamBufForSPIFlash>(
            "GetRcvICND3065ParamBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvICND3065ParamBufForSPIFlash(r); }),
        Operation<SRcvSC6660ParamBufForSPIFlash>("GetRcvSC6660ParamBufForSPIFlash",
                                                 [](auto& o, auto* r) { return o.GetRcvSC6660ParamBufForSPIFlash(r); }),
        Operation<SRcvSC6618ParamBufForSPIFlash>("GetRcvSC6618ParamBufForSPIFlash",
                                                 [](auto& o, auto* r) { return o.GetRcvSC6618ParamBufForSPIFlash(r); }),
        Operation<SRcvSC6618MultiParamBufForSPIFlash>(
            "GetRcvSC6618MultiParamBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvSC6618MultiParamBufForSPIFlash(r); }),
        Operation<SRcvDataRemappingSheetBufForSPIFlash>(
            "GetRcvDataRemappingSheetBufForSPIFlash",
            [](auto& o, auto* r) { return o.GetRcvDataRemappingSheetBufForSPIFlash(r, 256); }),
        Operation<SRcvAntiPixelSequenceBufForSPIFlash>(
            "GetRcvAntiPixelSequenceBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvAntiPixelSequenceBufForSPIFlash(r); }),
        Operation<SRcvMultiModuleParamBufForSPIFlash>(
            "GetRcvMulti_ModuleRouteBufForSPIFlash", [](auto& o, auto* r) { return o.GetRcvMulti_ModuleRouteBufForSPIFlash(r); }),
        Operation<SRcvRouteTableExBufForSPIFlash>("GetRcvRouteTableExBufForSPIFlash",
                                                  [](auto& o, auto* r) { return o.GetRcvRouteTableExBufForSPIFlash(r); }),
        Operation<SRcvShutterSyncBufForSPIFlash>("GetRcvShutterSyncBufForSPIFlash",
                                                 [](auto& o, auto* r) { return o.GetRcvShutterSyncBufForSPIFlash(r); }),
    };
    ASSERT_EQ(operations.size(), 21u);
    int filled = 0;
    std::vector<ImageBytes> images;
    for (const SOperation& op : operations) {
        auto viaSet = ImageSet();
        auto viaBuilder = ImageSet(); // not a copy: a copy gets chip-library objects of its own
        const Outcome fromSet = op.run(*viaSet, true, false);
        const Outcome fromBuilder = op.run(*viaBuilder, false, false);
        EXPECT_EQ(fromSet.first, fromBuilder.first) << op.name;
        EXPECT_TRUE(fromSet.second == fromBuilder.second) << op.name;
        if (fromSet.first == 0 && fromSet.second != ImageBytes(fromSet.second.size(), 0))
            ++filled;
        images.push_back(fromSet.second);

        const Outcome refused = op.run(*viaSet, true, true);
        EXPECT_EQ(refused.first, hvn::E_BAD_ARG) << op.name;
    }
    // All but the three chip-library images (no library object here) fill
    // their record, and no two operations give the same image.
    EXPECT_EQ(filled, 18);
    for (size_t a = 0; a < images.size(); ++a) {
        for (size_t b = a + 1; b < images.size(); ++b) {
            if (images[a].size() == images[b].size() && images[a] != ImageBytes(images[a].size(), 0)) {
                EXPECT_TRUE(images[a] != images[b]) << operations[a].name << " and " << operations[b].name;
            }
        }
    }
}
