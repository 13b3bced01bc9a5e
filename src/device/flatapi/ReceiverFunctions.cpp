// The flat functions of the receiving cards behind the current device, and
// of the parameter keeper, layout manager and upgrade command manager the
// device manager holds for them.
#include <algorithm>
#include <cstring>

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IRcvLayoutManager.h"
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/IRcvUpgradeCmdManager.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "flatapi/FlatFrame.h"
#include "rcvpacket/RcvParamKeeper.h"
#include "tqcommon/Clock.h"

using hvnflat::Byte;
using hvnflat::Run;
using hvnflat::RunGet;
using hvnflat::RunOp;

namespace {

// The card protocol's pause between a register write and its save to flash,
// and after reading the virtual-calibration show mode.
constexpr int64_t kRegisterSaveWaitMs = 350;
// What a card needs after saving its seam coefficients.
constexpr int64_t kSeamSaveWaitMs = 8000;
constexpr int32_t kNameSize = 20;
// The colour-gamut coefficients: nine, each stored as a 16-bit fraction of 1.
constexpr int kGamutCoefs = 9;

// The record offsets the header gives C callers are the record's own.
static_assert(HVN_RCV_RECORD_SIZE == RCV_CARD_RECORD_SIZE && HVN_RCV_RECORD_SERIAL == rcvcard::kSerialNumber &&
                  HVN_RCV_RECORD_SERIAL_SIZE == rcvcard::kSerialNumberSize &&
                  HVN_RCV_RECORD_FIRMWARE_MAJOR == rcvcard::kFirmwareMajor &&
                  HVN_RCV_RECORD_FIRMWARE_MINOR == rcvcard::kFirmwareMinor,
              "the card record's offsets in HVNFlatApi.h");

// Calibration-correction bytes on the card.
constexpr uint8_t kCorrectOn = 0x77;
constexpr uint8_t kCorrectSecondMode = 0x99;

template <typename Call>
int32_t CardOp(const char* function, Call&& call)
{
    return RunOp<IReceiverOP>(function, &IDeviceManager::GetReceiverOP, std::forward<Call>(call));
}

template <typename Result, typename Call>
Result CardInfo(const char* function, Result absent, Call&& call)
{
    return RunGet<IReceiverInfo, Result>(function, &IDeviceManager::GetReceiverInfo, absent,
                                         std::forward<Call>(call));
}

template <typename Call>
int32_t Keeper(const char* function, Call&& call)
{
    return Run<IRcvParamKeeper, int32_t>(function, &IDeviceManager::GetRcvParamKeeper, hvn::E_NULL_ARG, E_FAIL,
                                         std::forward<Call>(call));
}

template <typename Call>
int32_t Layout(const char* function, int32_t absent, int32_t failed, Call&& call)
{
    return Run<IRcvLayoutManager, int32_t>(function, &IDeviceManager::GetRcvLayoutManager, absent, failed,
                                           std::forward<Call>(call));
}

// A layout function answering a flag: 0 without the manager or on a throw.
template <typename Call>
int32_t LayoutFlag(const char* function, Call&& call)
{
    return Layout(function, 0, 0, std::forward<Call>(call));
}

// Whether every gamut coefficient lies in 0 to 1, what the card's words hold
// (NaN does not).
bool GamutStorable(const float* coef)
{
    for (int i = 0; i < kGamutCoefs; ++i) {
        if (!(coef[i] >= 0.0f && coef[i] <= 1.0f))
            return false;
    }
    return true;
}

// Whether the keeper holds a set worth sending: this library's keeper knows
// whether one was loaded from a file or a card (its default set is none);
// a keeper of another kind is taken at its word.
bool HoldsSet(IRcvParamKeeper& keeper)
{
    const auto* ours = dynamic_cast<const CRcvParamKeeper*>(&keeper);
    return !ours || ours->HoldsLoadedSet();
}

using SwitchWrite = int32_t (IReceiverOP::*)(int32_t, int32_t, int32_t, uint8_t);
using SwitchRead = int32_t (IReceiverOP::*)(int32_t, int32_t, int32_t, uint8_t*);

// A card switch: writes `value`, and after a good write pauses and saves it
// to the card's flash; a failed write is the result.
int32_t WriteAndSave(const char* function, SwitchWrite write, int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                     uint8_t value)
{
    return CardOp(function, [&](IReceiverOP& op) {
        const int32_t written = (op.*write)(scIndex, portIndex, rcvIndex, value);
        if (written != 0)
            return written;
        tq::SleepMs(kRegisterSaveWaitMs);
        const uint8_t save = 1;
        return op.SaveToFlash(scIndex, portIndex, rcvIndex, &save);
    });
}

// A card switch read from a zero byte; `store` puts the flat value of the
// byte read into the caller's outputs. The read's result.
template <typename Store>
int32_t ReadSwitch(const char* function, SwitchRead read, int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                   Store&& store)
{
    return CardOp(function, [&](IReceiverOP& op) {
        uint8_t value = 0;
        const int32_t result = (op.*read)(scIndex, portIndex, rcvIndex, &value);
        store(value);
        return result;
    });
}

// The coefficient object goes to card `card` of port `port` (0xFFFF: every
// card of the port), on this thread, with the three option bytes.
int32_t TransferToCard(IReceiverOP& op, int32_t port, int32_t card, int optionA, int optionB, int optionC)
{
    const int32_t ports[1] = {port};
    const int32_t cards[1] = {card};
    SSendOrSaveCaliCoefParam param;
    param.option1 = Byte(optionA);
    param.option2 = Byte(optionB);
    param.option3 = Byte(optionC);
    return op.RunCaliCoefTransfer(ports, cards, 1, param);
}

int32_t ReadbackFromCard(IReceiverOP& op, int32_t port, int32_t card, void* buffer, int optionA, int optionB)
{
    const int32_t ports[1] = {port};
    const int32_t cards[1] = {card};
    SReadCaliCoefParamEx param;
    param.option1 = Byte(optionA);
    param.option2 = Byte(optionB);
    param.target = buffer;
    return op.ReadbackCaliCoef(ports, cards, 1, param);
}

// The show-mode functions take 255 and 65535 for every port.
int32_t ShowModePort(int32_t portIndex) { return portIndex == 255 || portIndex == 65535 ? -1 : portIndex; }

} // namespace

extern "C" {

// ---- detection and detected records ----

int HVNReceiverDefaultDetectAll(int scIndex, int portIndex)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        // Synchronous, without a progress window: done when this returns.
        SQuickDetectRcvsParam request;
        request.detectType = 5;
        request.count = RCV_DETECT_RESULT_ENTRIES;
        return op.DetectAll(scIndex, portIndex, request);
    });
}

int HVNReceiverDetectAll(int scIndex, int portIndex, SQuickDetectRcvsParam* param)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return op.DetectAll(scIndex, portIndex, *param); });
}

int HVNReceiverDetectOne(int scIndex, int portIndex, int rcvIndex, SRcvCardRecord* unused)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        // The operation stores the record's address in the function's own
        // copy; callers find the record with HVNReceiverGetInfoEx.
        SRcvCardRecord* record = unused;
        return op.DetectOne(scIndex, portIndex, rcvIndex, &record);
    });
}

int HVNReceiverGetCount(void)
{
    return CardInfo<int32_t>(__func__, 0, [](IReceiverInfo& info) { return info.GetCount(); });
}

int HVNReceiverGetCountEx(int scIndex, int portIndex)
{
    return CardInfo<int32_t>(__func__, 0, [&](IReceiverInfo& info) { return info.GetCountEx(scIndex, portIndex); });
}

SRcvCardRecord* HVNReceiverGetInfo(int index)
{
    return CardInfo<SRcvCardRecord*>(__func__, nullptr, [&](IReceiverInfo& info) { return info.GetInfo(index); });
}

SRcvCardRecord* HVNReceiverGetInfoEx(int scIndex, int portIndex, int rcvIndex)
{
    return CardInfo<SRcvCardRecord*>(__func__, nullptr, [&](IReceiverInfo& info) {
        return info.GetInfoEx(scIndex, portIndex, rcvIndex);
    });
}

int HVNReceiverGetTypeNameAndVersion(int scIndex, int portIndex, int rcvIndex, char* text, int length)
{
    return CardInfo<int32_t>(__func__, 0, [&](IReceiverInfo& info) {
        return info.GetTypeNameAndVersion(scIndex, portIndex, rcvIndex, text, length);
    });
}

int HVNReceiverIsAllSupportVirtualCali(int scIndex, int portIndex)
{
    return CardInfo<int32_t>(__func__, 0, [&](IReceiverInfo& info) {
        return info.IsAllSupportVirtualCali(scIndex, portIndex);
    });
}

int HVNReceiverDetectModuleStateInfos(int scIndex, int portIndex, SDetectModuleStateParam* param)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return op.DetectModuleStateInfos(scIndex, portIndex, *param); });
}

int HVNReceiverKorvishDetectModuleStateInfos(int scIndex, int portIndex, SDetectModuleStateParam* param)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.KorvishDetectModuleStateInfos(scIndex, portIndex, *param);
    });
}

// ---- names, marks and colour gamut ----

int HVNReceiverGetName(int scIndex, int portIndex, int rcvIndex, char* text, int length)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        char name[kNameSize] = {};
        const int32_t result = op.GetName(scIndex, portIndex, rcvIndex, name);
        if (result == 0 && length > 0)
            std::memcpy(text, name, size_t(std::min(length, kNameSize)));
        return result;
    });
}

int HVNReceiverSetName(int scIndex, int portIndex, int rcvIndex, const char* text)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        // No name is no name to write (not 20 zero bytes over the card's).
        if (!text)
            return hvn::E_BAD_ARG;
        char name[kNameSize] = {};
        // Reads no further than the 20 bytes a name has.
        std::memcpy(name, text, strnlen(text, kNameSize));
        return op.SetName(scIndex, portIndex, rcvIndex, name);
    });
}

int HVNReceiverMarkPositionEnable(int scIndex, int portIndex, int rcvIndex, int flag)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.MarkPositionEnable(scIndex, portIndex, rcvIndex, Byte(flag)); });
}

int HVNReceiverMarkNumberEnable(int scIndex, int portIndex, int rcvIndex, int flag)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.MarkNumberEnable(scIndex, portIndex, rcvIndex, Byte(flag)); });
}

int HVNReceiverGetColorGamutCoef(int scIndex, int portIndex, int rcvIndex, float* coef)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.GetColorGamutCoef(scIndex, portIndex, rcvIndex, coef); });
}

int HVNReceiverSetColorGamutCoef(int scIndex, int portIndex, int rcvIndex, const float* coef)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        // A value the card's words cannot hold is refused, not clipped.
        if (!coef || !GamutStorable(coef))
            return hvn::E_BAD_ARG;
        const int32_t written = op.SetColorGamutCoef(scIndex, portIndex, rcvIndex, coef);
        if (written != 0)
            return written;
        const uint8_t save = 1;
        return op.SaveToFlash(scIndex, portIndex, rcvIndex, &save);
    });
}

// ---- card switches ----

int HVNReceiverGetEnableCorrect(int scIndex, int portIndex, int rcvIndex)
{
    // The read's own result is not passed up: a failure code would read as
    // "on" to a caller testing for non-zero. 0 also without the object.
    return Run<IReceiverOP, int32_t>(__func__, &IDeviceManager::GetReceiverOP, 0, 0, [&](IReceiverOP& op) {
        uint8_t value = 0;
        if (op.GetEnableCorrect(scIndex, portIndex, rcvIndex, &value) != 0)
            return 0;
        return value == kCorrectSecondMode ? 2 : value == kCorrectOn ? 1 : 0;
    });
}

int HVNReceiverSetEnableCorrect(int scIndex, int portIndex, int rcvIndex, int mode)
{
    const uint8_t value = mode == 1 ? kCorrectOn : mode == 2 ? kCorrectSecondMode : 0;
    return WriteAndSave(__func__, &IReceiverOP::SetEnableCorrect, scIndex, portIndex, rcvIndex, value);
}

int HVNReceiverGetCaliCoefFrom(int scIndex, int portIndex, int rcvIndex, unsigned char* value)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        bool from = false;
        const int32_t result = op.GetCaliCoefFrom(scIndex, portIndex, rcvIndex, &from);
        *value = from ? 1 : 0;
        return result;
    });
}

int HVNReceiverSetCaliCoefFrom(int scIndex, int portIndex, int rcvIndex, int flag)
{
    return WriteAndSave(__func__, &IReceiverOP::SetCaliCoefFrom, scIndex, portIndex, rcvIndex, Byte(flag) ? 1 : 0);
}

int HVNReceiverGetEnableSeamCorrect(int scIndex, int portIndex, int rcvIndex, unsigned char* value)
{
    return ReadSwitch(__func__, &IReceiverOP::GetEnableSeamCorrect, scIndex, portIndex, rcvIndex,
                      [&](uint8_t read) { *value = (read >> 1) & 1; });
}

int HVNReceiverSetEnableSeamCorrect(int scIndex, int portIndex, int rcvIndex, int flag)
{
    return WriteAndSave(__func__, &IReceiverOP::SetEnableSeamCorrect, scIndex, portIndex, rcvIndex,
                        Byte(flag) ? 2 : 0);
}

int HVNReceiverGetLowBrightCompensationCaliEnable(int scIndex, int portIndex, int rcvIndex, unsigned char* value)
{
    return ReadSwitch(__func__, &IReceiverOP::GetLowBrightCompensationCaliEnable, scIndex, portIndex, rcvIndex,
                      [&](uint8_t read) { *value = read != 0 ? 1 : 0; });
}

int HVNReceiverSetLowBrightCompensationCaliEnable(int scIndex, int portIndex, int rcvIndex, int flag)
{
    return WriteAndSave(__func__, &IReceiverOP::SetLowBrightCompensationCaliEnable, scIndex, portIndex, rcvIndex,
                        Byte(flag) ? 1 : 0);
}

int HVNReceiverGetChipLowBrightCaliEnable(int scIndex, int portIndex, int rcvIndex, unsigned char* value)
{
    return ReadSwitch(__func__, &IReceiverOP::GetChipLowBrightCaliEnable, scIndex, portIndex, rcvIndex,
                      [&](uint8_t read) { *value = read != 0 ? 1 : 0; });
}

int HVNReceiverSetChipLowBrightCaliEnable(int scIndex, int portIndex, int rcvIndex, int flag)
{
    return WriteAndSave(__func__, &IReceiverOP::SetChipLowBrightCaliEnable, scIndex, portIndex, rcvIndex,
                        Byte(flag) ? 1 : 0);
}

int HVNReceiverGetDoubleCaliEnable(int scIndex, int portIndex, int rcvIndex, unsigned char* first,
                                   unsigned char* second)
{
    return ReadSwitch(__func__, &IReceiverOP::GetDoubleCaliEnable, scIndex, portIndex, rcvIndex, [&](uint8_t read) {
        switch (read) {
        case 0: *first = 0; *second = 0; break;
        case 1: *first = 1; *second = 1; break;
        case 2: *first = 0; *second = 1; break;
        case 4: *first = 1; *second = 0; break;
        default: break;  // not a value the card writes: both stay
        }
    });
}

int HVNReceiverSetDoubleCaliEnable(int scIndex, int portIndex, int rcvIndex, int first, int second)
{
    const bool a = Byte(first) != 0;
    const bool b = Byte(second) != 0;
    const uint8_t value = a && b ? 1 : a ? 4 : b ? 2 : 0;
    return WriteAndSave(__func__, &IReceiverOP::SetDoubleCaliEnable, scIndex, portIndex, rcvIndex, value);
}

int HVNReceiverVirtualCaliSetShowMode(int scIndex, int portIndex, int rcvIndex, int mode)
{
    // A failed write is reported, not saved over.
    return WriteAndSave(__func__, &IReceiverOP::VirtualCaliSetShowMode, scIndex, ShowModePort(portIndex), rcvIndex,
                        Byte(mode));
}

int HVNReceiverVirtualCaliGetShowMode(int scIndex, int portIndex, int rcvIndex, unsigned char* mode)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        const int32_t result = op.VirtualCaliGetShowMode(scIndex, ShowModePort(portIndex), rcvIndex, mode);
        tq::SleepMs(kRegisterSaveWaitMs);
        return result;
    });
}

// ---- calibration coefficients ----

int HVNReceiverCaliInit(int device, int width, int height, int mode)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.CaliInit(device, width, height, Byte(mode) != 0, false); });
}

int HVNReceiverVirtualCaliInit(int device, int width, int height, int mode)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return op.CaliInit(device, width, height, Byte(mode) != 0, true); });
}

int HVNReceiverReadbackCaliCoef(int port, int card, void* buffer, int optionA, int optionB)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return ReadbackFromCard(op, port, card, buffer, optionA, optionB); });
}

int HVNReceiverReadbackVirtualCaliCoef(int port, int card, void* buffer, int optionA)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return ReadbackFromCard(op, port, card, buffer, optionA, 0); });
}

int HVNReceiverSendOrSaveCaliCoef(int port, int card, int x, int y, int width, int height, const void* coef,
                                  int optionA, int optionB, int optionC)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        const int32_t taken = op.SendOrSaveCaliCoef(x, y, width, height, coef);
        return taken != 0 ? taken : TransferToCard(op, port, card, optionA, optionB, optionC);
    });
}

int HVNReceiverSendOrSaveVirtualCaliCoef(int port, int card, int x, int y, int width, int height, const void* coef,
                                         int optionA, int optionB)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        const int32_t taken = op.SendOrSaveVirtualCaliCoef(x, y, width, height, coef);
        return taken != 0 ? taken : TransferToCard(op, port, card, optionA, optionB, 0);
    });
}

int HVNReceiverCaliGetSizeFromCoefFile(const char* path, int* width, int* height, int kind)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.CaliGetSizeFromCoefFile(path, Byte(kind), width, height); });
}

int HVNReceiverCaliGetSizeFromVirtualCoefFile(const char* path, int kind, int* width, int* height)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.CaliGetSizeFromVirtualCoefFile(path, Byte(kind), width, height);
    });
}

int HVNReceiverCaliLoadCoefFromFile(const char* path, int width, int height, void* buffer, int kind)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.CaliLoadCoefFromFile(path, width, height, Byte(kind), buffer); });
}

int HVNReceiverCaliLoadVirtualChromaCoefFromFile(const char* path, int width, int height, void* buffer)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.CaliLoadVirtualChromaCoefFromFile(path, width, height, buffer);
    });
}

int HVNReceiverCaliLoadVirtualBrightCoefFromFile(const char* path, int width, int height, void* buffer)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.CaliLoadVirtualBrightCoefFromFile(path, width, height, buffer);
    });
}

int HVNReceiverCaliSaveCoefToFile(const char* path, int bufferWidth, int bufferHeight, int x, int y, int width,
                                  int height, const void* buffer, int kind)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.CaliSaveCoefToFile(path, bufferWidth, bufferHeight, x, y, width, height, Byte(kind), buffer);
    });
}

int HVNReceiverCaliSaveVirtualChromaCoefToFile(const char* path, int bufferWidth, int bufferHeight, int x, int y,
                                               int width, int height, const void* buffer)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.CaliSaveVirtualChromaCoefToFile(path, bufferWidth, bufferHeight, x, y, width, height, buffer);
    });
}

int HVNReceiverCaliSaveVirtualBrightCoefToFile(const char* path, int bufferWidth, int bufferHeight, int x, int y,
                                               int width, int height, const void* buffer)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.CaliSaveVirtualBrightCoefToFile(path, bufferWidth, bufferHeight, x, y, width, height, buffer);
    });
}

// ---- seam coefficients ----

int HVNReceiverReadbackSeamCoef(int scIndex, int portIndex, int rcvIndex, SSeamCoefFloatData* data)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.ReadbackSeamCoef(scIndex, portIndex, rcvIndex, *data); });
}

int HVNReceiverSetSeamCoef(int scIndex, int portIndex, int rcvIndex, SSeamCoefFloatData* data)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return op.SetSeamCoef(scIndex, portIndex, rcvIndex, *data); });
}

int HVNReceiverReadbackRegionSeamCoef(int scIndex, int portIndex, int rcvIndex, SSeamRegionData* region)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.ReadbackRegionSeamCoef(scIndex, portIndex, rcvIndex, region); });
}

int HVNReceiverSetRegionSeamCoef(int scIndex, int portIndex, int rcvIndex, const SSeamRegionData* region)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.SetRegionSeamCoef(scIndex, portIndex, rcvIndex, region); });
}

int HVNReceiverSaveSeamCoef(int scIndex, int portIndex, int rcvIndex)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        const int32_t result = op.SaveSeamCoef(scIndex, portIndex, rcvIndex);
        if (result == 0)
            tq::SleepMs(kSeamSaveWaitMs);
        return result;
    });
}

// ---- parameters, layout and areas written to cards ----

int HVNReceiverSaveBasicParamFromFile(const char* path, int scIndex, int portIndex, const int* cards, int count)
{
    if (!path || !cards)
        return hvn::E_NULL_ARG;
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.SaveBasicParamFromFile(path, scIndex, portIndex, cards, count);
    });
}

int HVNReceiverSaveRcvLayoutFromFile(const char* path, int save, int sendPortAreas)
{
    if (!path)
        return hvn::E_NULL_ARG;
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.SaveRcvLayoutFromFile(path, Byte(save), Byte(sendPortAreas)); });
}

int HVNReceiverReadbackRcvBasicParam(int scIndex, int portIndex, int rcvIndex, SRcvBasicParamInfoEx* info)
{
    return CardOp(__func__,
                  [&](IReceiverOP& op) { return op.ReadbackRcvBasicParam(scIndex, portIndex, rcvIndex, info); });
}

int HVNReceiverSavePortArea(int scIndex, int portIndex, int rcvIndex, const SPortAreaData* area)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        SPortAreaParam param;
        param.x = area->x;
        param.y = area->y;
        param.width = area->x + area->width;    // the operation takes right and
        param.height = area->y + area->height;  // bottom in these two fields
        param.data = area->data;
        param.count = sizeof area->data;
        return op.SavePortArea(scIndex, portIndex, rcvIndex, &param);
    });
}

// ---- Korvish modules ----

int HVNReceiverWriteKorVishParamToModule(int scIndex, int portIndex, int rcvIndex, const void* record)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.WriteKorVishParamToModule(scIndex, portIndex, rcvIndex, static_cast<const uint8_t*>(record));
    });
}

int HVNReceiverWriteKorVishReadModuleParam(int scIndex, int portIndex, int rcvIndex, const void* flag)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.WriteKorVishReadModuleParam(scIndex, portIndex, rcvIndex, static_cast<const uint8_t*>(flag));
    });
}

int HVNReceiverWriteKorVishDataGroupParam(int scIndex, int portIndex, int rcvIndex, const SKorvishDataGroup* group)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.WriteKorVishDataGroupParam(scIndex, portIndex, rcvIndex, group);
    });
}

int HVNReceiverWriteKorVishParamFinish(int scIndex, int portIndex, int rcvIndex, const void* flag)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.WriteKorVishParamFinish(scIndex, portIndex, rcvIndex, static_cast<const uint8_t*>(flag));
    });
}

int HVNReceiverWriteKorVishAutoOrder(int scIndex, int portIndex, int index, const unsigned short* value)
{
    return CardOp(__func__, [&](IReceiverOP& op) {
        return op.WriteKorVishAutoOrder(scIndex, portIndex, static_cast<uint16_t>(index), value);
    });
}

int HVNReceiverSendKorvishModuleInfo(const SKorvishModuleInfo* entries, int count, SModuleLableOPParam* param)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return op.SendKorvishModuleInfo(entries, count, param); });
}

int HVNReceiverClearKorvishModuleInfo(const SKorvishModuleInfo* entries, int count, SModuleLableOPParam* param)
{
    return CardOp(__func__, [&](IReceiverOP& op) { return op.ClearKorvishModuleInfo(entries, count, param); });
}

// ---- the parameter keeper ----

int HVNReceiverRcvParamInitFromFile(const char* path)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.RcvParamInitFromFile(path); });
}

int HVNReceiverSaveBasicParamToFile(const char* path, int scIndex, int portIndex, int rcvIndex)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) {
        // Nothing is read for a file that cannot be named or a card that is
        // not one card.
        if (!path || scIndex == -1 || portIndex == -1 || rcvIndex == -1)
            return hvn::E_BAD_ARG;
        const int32_t read = keeper.RcvParamInitFromRcv(scIndex, portIndex, rcvIndex);
        // The arguments were good: a refused read is a card whose stored
        // record is no parameter set (an erased one has no usable length).
        if (read == hvn::E_BAD_ARG)
            return hvn::E_BAD_MAGIC;
        return read != 0 ? read : keeper.SaveToFile(path);
    });
}

int HVNReceiverInitParamFromShutterSyncFile(SShutterSyncInitParam param)
{
    // `param` is the function's own copy of the caller's record.
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.InitParamFromShutterSyncFile(&param); });
}

int HVNReceiverRcvParamSetResistance(int red, int green, int blue)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.RcvParamSetResistance(red, green, blue); });
}

int HVNReceiverRcvParamSaveToDevice(int scIndex, int portIndex, const int* cards, int count, int sendOnly)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) {
        // The default set of a keeper that never loaded one would overwrite
        // the cards' parameters (and reset their calibration switches).
        if (!HoldsSet(keeper))
            return hvn::E_BAD_ARG;
        return keeper.RcvParamSaveToDevice(scIndex, portIndex, cards, count, Byte(sendOnly));
    });
}

int HVNReceiverGetRcvBasicParam(SRcvBasicParamInfo* info)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetRcvBasicParam(info); });
}

int HVNReceiverSetCabinetSettingParam(const SCabinetSettingParam* param)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.SetCabinetSettingParam(param); });
}

int HVNReceiverEnableSmartSettingDataSwap(int scIndex, int portIndex, int rcvIndex, SSmartSwapSetting setting)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) {
        return keeper.EnableSmartSettingDataSwap(scIndex, portIndex, rcvIndex, setting);
    });
}

int HVNReceiverGetCommandFromFile(const char* paramPath, const char* commandPath)
{
    return Keeper(__func__,
                  [&](IRcvParamKeeper& keeper) { return keeper.GetCommandFromFile(paramPath, commandPath); });
}

int HVNReceiverGetShutterSyncData(SShutterSyncDataParam* param)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetShutterSyncData(param); });
}

int HVNReceiverGetSendCMDData(SRcvCommandPackList* list)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetSendCMDData(list); });
}

int HVNReceiverGetSaveCMDData(SRcvSaveCmdRequest* request)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetSaveCMDData(request); });
}

int HVNReceiverGetCaliSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetCaliSwitchCMDData(request); });
}

int HVNReceiverGetGammaCaliCMDData(SRcvSwitchCmdRequest* request)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetGammaCaliCMDData(request); });
}

int HVNReceiverGetGradixSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetGradixSwitchCMDData(request); });
}

int HVNReceiverGetSeamSwitchCMDData(SRcvSwitchCmdRequest* request)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetSeamSwitchCMDData(request); });
}

int HVNReceiverGetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.GetShutterSyncSwitchCMDData(request); });
}

int HVNReceiverSetGammaSeperateFlag(int flag)
{
    return Keeper(__func__, [&](IRcvParamKeeper& keeper) { return keeper.SetGammaSeperateFlag(Byte(flag) != 0); });
}

// ---- the layout manager ----

int HVNReceiverRcvLayoutInitFromRcv(int scIndex, int portIndex)
{
    return Layout(__func__, hvn::E_NO_DEVICE_OBJECT, E_FAIL,
                  [&](IRcvLayoutManager& layout) { return layout.InitFromRcv(scIndex, portIndex); });
}

int HVNReceiverRcvLayoutInitFromFile(const char* path)
{
    return LayoutFlag(__func__, [&](IRcvLayoutManager& layout) { return layout.InitFromFile(path); });
}

int HVNReceiverRcvLayoutGetRcvCount(void)
{
    return LayoutFlag(__func__, [](IRcvLayoutManager& layout) { return int32_t(layout.GetRcvCount()); });
}

int HVNReceiverRcvLayoutGetRcvInfo(SRcvLayoutInfo* cards, int* count)
{
    const int32_t written =
        LayoutFlag(__func__, [&](IRcvLayoutManager& layout) { return layout.GetRcvInfo(cards, count); });
    // A C caller reads *count entries: none when none were written.
    if (written == 0 && count)
        *count = 0;
    return written;
}

void HVNReceiverRcvLayoutInit(int portCount)
{
    hvnflat::RunVoid<IRcvLayoutManager>(
        __func__, &IDeviceManager::GetRcvLayoutManager, [&](IRcvLayoutManager& layout) { layout.Init(portCount); },
        [] {});
}

int HVNReceiverRcvLayoutSetSenderInfo(const SLayoutSenderEntry* entries, int count)
{
    return LayoutFlag(__func__, [&](IRcvLayoutManager& layout) { return layout.SetSenderInfo(entries, count); });
}

int HVNReceiverRcvLayoutSetRcvInfo(const SRcvLayoutInfo* cards, int count)
{
    return LayoutFlag(__func__, [&](IRcvLayoutManager& layout) { return layout.SetRcvInfo(cards, count); });
}

int HVNReceiverRcvLayoutSaveToDevice(int senderCount, int sendOnly, int sendPortAreas)
{
    return Layout(__func__, hvn::E_NULL_ARG, E_FAIL, [&](IRcvLayoutManager& layout) {
        return layout.SaveToDevice(senderCount, Byte(sendOnly), Byte(sendPortAreas));
    });
}

int HVNReceiverRcvLayoutSaveToFile(const char* path)
{
    return Layout(__func__, hvn::E_NULL_ARG, E_FAIL,
                  [&](IRcvLayoutManager& layout) { return layout.SaveToFile(path); });
}

// ---- the upgrade command manager ----

int HVNReceiverGetUpgradeCmdData(SRcvUpgradeCmdRequest* request)
{
    return Run<IRcvUpgradeCmdManager, int32_t>(__func__, &IDeviceManager::GetRcvUpgradeCmdManager, hvn::E_NULL_ARG,
                                               E_FAIL, [&](IRcvUpgradeCmdManager& manager) {
                                                   return manager.GetUpgradeCmdData(request);
                                               });
}

} // extern "C"
