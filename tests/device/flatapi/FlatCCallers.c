/* The C side of the flat tests: compiled as C11 against the public header. */
#include "FlatCCallers.h"

/* The trailing comma lets FlatRecords.inc expand straight into the initializer list below. */
#define FLAT_RECORD(T) {#T, NULL, sizeof(T)},
#define FLAT_FIELD(T, member) {#T, #member, offsetof(T, member)},

const SFlatShape kFlatShapesC[] = {
#include "FlatRecords.inc"
};
/* The header declares the array without a bound, so other sources cannot take its sizeof and need
   this count. */
const size_t kFlatShapesCCount = sizeof kFlatShapesC / sizeof kFlatShapesC[0];

void FlatCCallByValue(const SFlatByValue* v, const int* sList, unsigned int* zList, FlatThresholdFunction threshold)
{
    HVNFuncCardSetFuncCardTime(1, 2, 3, v->cardTime);

    HVNProcessorSSetRealtimeBrightColorTemp(4, v->sRealtime);
    HVNProcessorSSetIPAddr(sList, 2, v->sIPAddr);
    HVNProcessorSSetBrightness(sList, 2, v->sBrightness);
    HVNProcessorSSetColorTemperature(sList, 2, v->sColorTemperature);
    HVNProcessorSSetRTCBeginTime(4, v->sRTCBeginTime);
    HVNProcessorSSetTestMode(4, v->sTestMode);
    HVNProcessorSSetSeamColorEnable(4, v->sSeamColor);
    HVNProcessorSSetSeamCrosshairsCoordinate(4, v->sSeamCrosshairs);

/* Pastes one name into both the call and the member: SetName gives HVNProcessorZSetName(zList, 3,
   v->zSetName). The record type goes unused here. */
#define FLAT_Z_CALL(function, type) HVNProcessorZ##function(zList, 3, v->z##function);
    FLAT_Z_BY_VALUE(FLAT_Z_CALL)
#undef FLAT_Z_CALL
    HVNProcessorZSetBrightness(zList, 3, v->zBrightness);
    threshold(zList, 3, v->zThreshold);
}

void FlatCCallReceiverByValue(const SShutterSyncInitParam* shutterSync, const SSmartSwapSetting* swap)
{
    /* Dereferencing makes the C compiler pass the whole record by value, where a pointer would
       skip that part of the calling convention. */
    HVNReceiverInitParamFromShutterSyncFile(*shutterSync);
    HVNReceiverEnableSmartSettingDataSwap(5, 6, 7, *swap);
}
