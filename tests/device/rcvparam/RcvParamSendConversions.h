/*
 * Runs the calculations behind a parameter send on a set that has already loaded and drops nearly
 * every result, so a run shows only whether the code survives the values in the set. RunAfterLoad
 * passes one receiver through the timing formulas, the send conversions and the emulation export
 * in turn. The send step keeps one writer and one block of images alive between calls, so calls
 * must not overlap.
 */
#pragma once
// Fuzz entries of the parameter files: what a parameter send and the
// emulation export compute from a set that loaded, without a device. The
// refresh and timing values, the scan tables, the complete pack set of a
// parameter write, the flash images a send-and-save prepares and the
// emulation texts. Point lists are built only for lines of at most 64 chips
// (each chip's list holds 16384 points).
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ModuleBlockTypes.h"
#include "emulation/EmulationSections.h"
#include "emulation/ReceiverEmulationSource.h"
#include "link/SendControl.h"
#include "rcvpacket/BasicParamSendAndWriter.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/OwnedPtrs.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace rcvfuzz {

inline void RunTimingFormulas(CHWParamRcvGeneral& p)
{
    float effic = 0.0f;
    p.CalRefreshFreq(&effic);
    p.GetShowRefreshFreq();
    p.GetShowBrightEffic();
    // With true the dead time is left out: the frame time test counts 1738 units per scan line
    // with false and 1728 with true, for a dead time of 10.
    p.GetOneFrameTime(p.minOEWidth, false);
    p.GetOneFrameTime(p.minOEWidth, true);
    // A rate of 0 makes CalDelta return 0, so a nonzero rate is needed to reach its division.
    p.CalDelta(60);
    p.GetTranTime();
    p.GetCardScanLen();
    p.GetCardScanLenExtra();
    p.GetRcvCardScanLen();
    p.GetMaxCardScanLenEx();
    p.GetMaxWidthByCal();
    p.GetMaxHeightByCal();
    p.GetModuleMaxFrame();
    p.GetModuleMinDCLK(60);
    p.GetOneDataGroupDataLen();
    p.GetRcvtCloseTime();

    SScanTable table{};
    p.CalScanTalbeDefault(table);
    SScanTable calibration{};
    p.CalScanTalbeForCalibration(calibration, p.hrCalibrationFactor);
    SScanTable styled{};
    p.CalScanTalbeStyle1(styled);
    SScanTable mirror{};
    p.CalScanTalbeStyle6(mirror);

    // The routing step runs only when the init call returns 0; the four out values are not used
    // further.
    int passes = 0, groupPasses = 0, width = 0, height = 0;
    if (p.InitNormalRouteType(passes, groupPasses, width, height) == 0)
        p.DealNormalRouteType();
    // The division drops the remainder, so a sum of 1039 still counts as 64 chips and passes,
    // while 1040 gives 65 and is skipped.
    if ((p.GetOneScanLen() + p.GetVoidPointCount()) / 16 <= 64) {
        std::vector<SChipPointsInfo> chips;
        p.GetChipPointInfos(chips);
    }
}

// Image is deduced from both the getter and the target, so pairing a getter with the wrong image
// does not compile.
template <class Image>
void BuildImage(int (CSendAndSaveRcvParam::*get)(Image*), CSendAndSaveRcvParam& b, Image& image)
{
    // The images are reused between calls; without clearing, bytes the getter leaves alone would
    // carry over from an earlier set.
    std::memset(&image, 0, sizeof image);
    (b.*get)(&image);
}

// Chosen by the getter's signature when it takes a further bool, which is passed as true.
template <class Image>
void BuildImage(int (CSendAndSaveRcvParam::*get)(Image*, bool), CSendAndSaveRcvParam& b, Image& image)
{
    std::memset(&image, 0, sizeof image);
    (b.*get)(&image, true);
}

inline void RunSendConversions(CHWParamRcvGeneral& p)
{
    static CBasicParamSendAndWriter* writer = new CBasicParamSendAndWriter(nullptr);
    std::vector<CSendControl*> frames;
    writer->SendAllParam(&p, frames, 0, 0, true);
    // The vector holds raw pointers, so its own destructor would not free the frames.
    ClearOwnedPtrs(frames);

    static SBasicParamImages* images = static_cast<SBasicParamImages*>(std::calloc(1, sizeof(SBasicParamImages)));
    SBasicParamImages& i = *images;
    CSendAndSaveRcvParam b(&p);
    using G = CSendAndSaveRcvParam;
    // These checks are independent, so a set that meets several builds several images. A skipped
    // image keeps its bytes from an earlier call.
    if (p.IsXM11202GSeries())
        BuildImage(&G::GetRcvXM11202GParamBufForSPIFlash, b, i.xm11202g);
    if (p.IsSC6660SeriesChip())
        BuildImage(&G::GetRcvSC6660ParamBufForSPIFlash, b, i.sc6660);
    if (p.IsSC6618SeriesChip())
        BuildImage(&G::GetRcvSC6618ParamBufForSPIFlash, b, i.sc6618);
    if (p.IsSC6618MultiChip())
        BuildImage(&G::GetRcvSC6618MultiParamBufForSPIFlash, b, i.sc6618Multi);
    if (p.IsICND2260Series())
        BuildImage(&G::GetRcvICND2260ParamBufForSPIFlash, b, i.icnd2260);
    if (p.IsICND3065Series())
        BuildImage(&G::GetRcvICND3065ParamBufForSPIFlash, b, i.icnd3065);
    BuildImage(&G::GetRcvParamBufForSPIFlash, b, i.param);
    BuildImage(&G::GetRcvParamBackupExOneBufForSPIFlash, b, i.backupExOne);
    BuildImage(&G::GetRcvParamBackupExTwoBufForSPIFlash, b, i.backupExTwo);
    BuildImage(&G::GetRcvRouteTableExBufForSPIFlash, b, i.routeTableEx);
    BuildImage(&G::GetRcvGammaTableBufForSPIFlash, b, i.gamma);
    BuildImage(&G::GetRcvGammaCaliBufForSPIFlash, b, i.gammaCali);
    BuildImage(&G::GetRcvGammaCaliNewDeltaBufForSPIFlash, b, i.gammaCaliNewDelta);
    BuildImage(&G::GetRcvHDRGammaTableBufForSPIFlash, b, i.hdrGamma);
    BuildImage(&G::GetRcvHLG12BitGammaTableBufForSPIFlash, b, i.hlg12Gamma);
    BuildImage(&G::GetRcvHLGInterpolationBufForSPIFlash, b, i.hlgInterpolation);
    if (p.cabinetKind != 2)
        BuildImage(&G::GetRcvMulti_ModuleRouteBufForSPIFlash, b, i.multiModuleRoute);
    // This getter also takes a size, which fits neither BuildImage overload, so the image is
    // cleared by hand.
    std::memset(&i.dataRemapping, 0, sizeof i.dataRemapping);
    b.GetRcvDataRemappingSheetBufForSPIFlash(&i.dataRemapping, emulation::RemappingSizeOfByte(true, 0x0F));
    BuildImage(&G::GetRcvAntiPixelSequenceBufForSPIFlash, b, i.antiPixelSequence);
    BuildImage(&G::GetRcvShutterSyncBufForSPIFlash, b, i.shutterSync);
    std::memset(&i.eeprom, 0, sizeof i.eeprom);
    b.GetRcvParamBufForEeprom(&i.eeprom);
}

inline void RunEmulationExport(CHWParamReceiver& receiver)
{
    CReceiverEmulationSource source(receiver, nullptr);
    emulation::SEmulationTexts texts;
    emulation::BuildEmulationTexts(source, 0, texts);
}

// Everything above on the receiver's general set.
inline void RunAfterLoad(CHWParamReceiver& receiver)
{
    // The steps share the set by non-const reference, so whatever one changes is seen by the next.
    RunTimingFormulas(receiver.rcvGeneral);
    RunSendConversions(receiver.rcvGeneral);
    RunEmulationExport(receiver);
}

} // namespace rcvfuzz
