// Parameter set: the flash and EEPROM images of the card, each built by a
// pack builder made for this set around one call.
#include "TQHVNDevice/HWParamRcvGeneral.h"

#include "rcvparam/packs/SendAndSaveRcvParam.h"

// Hands out the images by forwarding: each getter passes the set's own pointer to a temporary
// CSendAndSaveRcvParam, calls the builder method of the same name and returns its int unchanged.
// The getters keep nothing of their own from one call to the next. Image pointers, flags and
// values go through untested at this level; what they may hold is up to the builder.
int CHWParamRcvGeneral::GetRcvParamBufForSPIFlash(SRcvParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvParamBufForSPIFlash(image);
}

// This getter and the next fill the same image type, so the type does not tell the two backups
// apart; only the method called does.
int CHWParamRcvGeneral::GetRcvParamBackupExOneBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvParamBackupExOneBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvParamBackupExTwoBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvParamBackupExTwoBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvParamBufForEeprom(SRcvParamBufForEeprom* image)
{
    return CSendAndSaveRcvParam(this).GetRcvParamBufForEeprom(image);
}

// The plain, HDR and HLG 12-bit gamma getters share one image type. A buffer filled by one looks
// the same to the compiler as the others', so the caller has to keep track of which table it
// holds.
int CHWParamRcvGeneral::GetRcvGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag)
{
    return CSendAndSaveRcvParam(this).GetRcvGammaTableBufForSPIFlash(image, flag);
}

int CHWParamRcvGeneral::GetRcvHDRGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag)
{
    return CSendAndSaveRcvParam(this).GetRcvHDRGammaTableBufForSPIFlash(image, flag);
}

int CHWParamRcvGeneral::GetRcvHLG12BitGammaTableBufForSPIFlash(SRcvGammaTableBufForSPIFlash* image, bool flag)
{
    return CSendAndSaveRcvParam(this).GetRcvHLG12BitGammaTableBufForSPIFlash(image, flag);
}

// The interpolation data has an image type of its own, unlike the three table getters above, but
// takes a flag in the same way.
int CHWParamRcvGeneral::GetRcvHLGInterpolationBufForSPIFlash(SRcvHLGInterpolationBufForSPIFlash* image, bool flag)
{
    return CSendAndSaveRcvParam(this).GetRcvHLGInterpolationBufForSPIFlash(image, flag);
}

int CHWParamRcvGeneral::GetRcvGammaCaliBufForSPIFlash(SRcvGammaCaliBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvGammaCaliBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvGammaCaliNewDeltaBufForSPIFlash(SRcvGammaCaliNewDeltaBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvGammaCaliNewDeltaBufForSPIFlash(image);
}

// The getters named after a chip do not compare it with the set's chip type here; which one to
// call is the caller's choice.
int CHWParamRcvGeneral::GetRcvXM11202GParamBufForSPIFlash(SRcvXM11202GParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvXM11202GParamBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvICND2260ParamBufForSPIFlash(SRcvICND2260ParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvICND2260ParamBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvICND3065ParamBufForSPIFlash(SRcvICND3065ParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvICND3065ParamBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvSC6660ParamBufForSPIFlash(SRcvSC6660ParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvSC6660ParamBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvSC6618ParamBufForSPIFlash(SRcvSC6618ParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvSC6618ParamBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvSC6618MultiParamBufForSPIFlash(SRcvSC6618MultiParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvSC6618MultiParamBufForSPIFlash(image);
}

// The value is passed on as given, without a range test or a default at this level.
int CHWParamRcvGeneral::GetRcvDataRemappingSheetBufForSPIFlash(SRcvDataRemappingSheetBufForSPIFlash* image, int value)
{
    return CSendAndSaveRcvParam(this).GetRcvDataRemappingSheetBufForSPIFlash(image, value);
}

int CHWParamRcvGeneral::GetRcvAntiPixelSequenceBufForSPIFlash(SRcvAntiPixelSequenceBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvAntiPixelSequenceBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvMulti_ModuleRouteBufForSPIFlash(SRcvMultiModuleParamBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvMulti_ModuleRouteBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvRouteTableExBufForSPIFlash(SRcvRouteTableExBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvRouteTableExBufForSPIFlash(image);
}

int CHWParamRcvGeneral::GetRcvShutterSyncBufForSPIFlash(SRcvShutterSyncBufForSPIFlash* image)
{
    return CSendAndSaveRcvParam(this).GetRcvShutterSyncBufForSPIFlash(image);
}
