// The parameter keeper's card work: the set read from one card, sent and
// saved to cards, the smart-setting data swap, and module current gains.
// Everything goes through the current device's card operations.
#include "rcvpacket/RcvParamKeeper.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "rcvlayout/RcvCurrentInfo.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kModeSendAndSave = 3;
constexpr uint32_t kModeSendOnly = 5;

// Byte positions of the smart-setting record.
constexpr size_t kSwapKind = 0;
constexpr size_t kSwapOption2 = 1;
constexpr size_t kSwapNoModules = 2;
constexpr size_t kSwapDecoding = 3;
constexpr size_t kSwapEnable = 4;
constexpr size_t kSwapValueLow = 5;
constexpr size_t kSwapOption1 = 6;
constexpr size_t kSwapScan = 42;
constexpr size_t kSwapSizes = 44;
constexpr size_t kSwapChipType = 49;
constexpr size_t kSwapSerialType = 53;
constexpr size_t kSwapChipControl = 54;
constexpr size_t kSwapChipCustom = 74;
constexpr size_t kSwapOff = 90;
constexpr size_t kSwapOutputModel = 91;
constexpr size_t kSwapValueHigh = 92;
constexpr size_t kSwapChipCustomEx = 93;
constexpr size_t kSwapGlobalConfig = 97;
constexpr uint8_t kSwapKindOn = 6;
constexpr uint16_t kSwapSize = 1024;
constexpr uint8_t kSwapOffScan = 32;
constexpr uint8_t kSwapOffMark = 255;
constexpr uint8_t k8nsOeSwapBit = 0x04;

uint8_t SwapValue(int32_t value) { return uint8_t(std::max(value, 0)); }

} // namespace

// --- the set from one card --------------------------------------------------------

bool CRcvParamKeeper::HasParamBackupEx(int32_t sender, int32_t port, int32_t card, bool second) const
{
    IReceiverInfo* info = m_pDeviceManager ? m_pDeviceManager->GetReceiverInfo() : nullptr;
    const SRcvCardRecord* record = info ? info->GetInfoEx(sender, port, card) : nullptr;
    if (!record || rcvcard::GetU8(*record, rcvcard::kParamBackupEx) == 0)
        return false;
    return !second || rcvcard::GetU8(*record, rcvcard::kParamBackupExTwo) != 0;
}

int32_t CRcvParamKeeper::RcvParamInitFromRcv(int32_t sender, int32_t port, int32_t card)
{
    if (sender == -1 || port == -1 || card == -1)
        return hvn::E_BAD_ARG;
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NULL_ARG;
    SRcvCardRecord* detected = nullptr;
    if (op->DetectOne(sender, port, card, &detected) != 0 || !detected)
        return hvn::E_NO_SENDER_INFO;

    // The record, then each backup right behind what came before it. The
    // reads bound every length by the room they are given.
    std::vector<uint8_t> buffer(size_t(kCardReadBytes), 0);
    int32_t total = 0;
    const auto read = [&](auto member, int32_t room) {
        int32_t length = room;
        SStoredRecordBuffer part{buffer.data() + total, &length};
        const int32_t result = (op->*member)(sender, port, card, &part);
        if (result == 0)
            total += std::clamp(length, 0, room);
        return result;
    };
    int32_t result = read(&IReceiverOP::ReadStoredParam, kParamRecordBytes);
    if (result != 0)
        return result;
    // A backup that does not read ends the load: its bytes are not there.
    if (HasParamBackupEx(sender, port, card, false)) {
        if ((result = read(&IReceiverOP::ReadStoredParamPart2, kBackupBytes)) != 0)
            return result;
        if (HasParamBackupEx(sender, port, card, true) &&
            (result = read(&IReceiverOP::ReadStoredParamPart3, kBackupBytes)) != 0)
            return result;
    }
    const int32_t loaded = m_pParam->LoadFromBuffer(buffer.data(), (unsigned long)total, false);
    if (loaded == 0)
        m_holdsLoadedSet = true;
    return loaded;
}

// --- send and save --------------------------------------------------------------------

int32_t CRcvParamKeeper::RcvParamSaveToDevice(int32_t sender, int32_t port, const int32_t* cards, int32_t count,
                                              uint8_t sendOnly)
{
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NO_RECEIVER;
    SProgressRange range;
    range.id1 = sendOnly != 0 ? kModeSendOnly : kModeSendAndSave;
    range.id2 = 0;
    range.startPercent = 0;
    range.endPercent = 100;
    range.pSink = nullptr;
    SSendSaveBasicParam record;
    record.param = m_pParam.get();
    record.async = 0;
    record.extra = 0;
    record.watcher = &range;
    return op->SendSaveBasicParam(sender, port, cards, count, record);
}

// --- smart-setting data swap --------------------------------------------------------------

void CRcvParamKeeper::FillSmartSwapRecord(CHWParamRcvGeneral& p, const SSmartSwapSetting& setting,
                                          SRcvSettingParam& record)
{
    uint8_t* r = record.bytes;
    std::memset(r, 0, sizeof record.bytes);
    const uint8_t value = SwapValue(setting.value);
    r[kSwapKind] = kSwapKindOn;
    r[kSwapOption2] = uint8_t(p.basicSwitch19 ^ 1);
    r[kSwapNoModules] = p.moduleCountCode == 0 ? 1 : 0;
    r[kSwapDecoding] = (p.decodingICNum & 0x01) ? uint8_t(p.IsNotHasOtherDecodingChip()) : 0;
    const bool plainDecoding = !p.IsHasGM5018() && !p.IsHasRT5990();
    r[kSwapEnable] = plainDecoding && (p.Get8nsOeEnableInfo() & k8nsOeSwapBit) ? setting.enable
                                                                                 : uint8_t(p.IsHasRT5990());
    r[kSwapValueLow] = uint8_t((value & 0x0F) << 4);
    r[kSwapOption1] = p.basicSwitch14;
    r[kSwapScan] = p.GetScanMode();
    tq::StoreU16LE(r + kSwapSizes, kSwapSize);
    tq::StoreU16LE(r + kSwapSizes + 2, kSwapSize);
    r[kSwapChipType] = uint8_t(p.GetChipType());
    r[kSwapSerialType] = p.serialType;
    const SChipControl control = p.GetChipControl();
    std::memcpy(r + kSwapChipControl, control.bytes, sizeof control.bytes);
    const SChipCustom custom = p.GetChipCustom();
    std::memcpy(r + kSwapChipCustom, custom.bytes, sizeof custom.bytes);
    r[kSwapOutputModel] = uint8_t(p.outputExtendStyle >> 1);
    r[kSwapValueHigh] = uint8_t(value >> 4);
    if (p.IsMBI5253Series()) {
        tq::StoreU32LE(r + kSwapChipCustomEx, p.GetChipCustomEX().value);
        const SChipGrobalConfig global = p.GetChipGrobalConfig();
        tq::StoreU32LE(r + kSwapGlobalConfig, global.word);
        tq::StoreU16LE(r + kSwapGlobalConfig + 4, global.half);
    }
}

void CRcvParamKeeper::FillSmartSwapOffRecord(const CHWParamRcvGeneral& p, SRcvSettingParam& record)
{
    uint8_t* r = record.bytes;
    std::memset(r, 0, sizeof record.bytes);
    r[kSwapScan] = kSwapOffScan;
    tq::StoreU16LE(r + kSwapSizes, kSwapSize);
    tq::StoreU16LE(r + kSwapSizes + 2, kSwapSize);
    r[kSwapOff] = kSwapOffMark;
    r[kSwapOutputModel] = uint8_t(p.outputExtendStyle >> 1);
}

int32_t CRcvParamKeeper::SendSmartSwapRecord(int32_t sender, int32_t port, int32_t card,
                                             const SSmartSwapSetting* setting)
{
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NO_RECEIVER;
    SRcvSettingParam record;
    if (setting)
        FillSmartSwapRecord(*m_pParam, *setting, record);
    else
        FillSmartSwapOffRecord(*m_pParam, record);
    // What the cards answer is theirs to tell; the record went out.
    (void)op->SendRcvSettingPack(sender, port, card, &record);
    return 0;
}

int32_t CRcvParamKeeper::EnableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card,
                                                    SSmartSwapSetting setting)
{
    if (setting.enable == 0)
        return DisableSmartSettingDataSwap(sender, port, card);
    return SendSmartSwapRecord(sender, port, card, &setting);
}

int32_t CRcvParamKeeper::DisableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card)
{
    return SendSmartSwapRecord(sender, port, card, nullptr);
}

// --- module current gains -------------------------------------------------------------------

int32_t CRcvParamKeeper::ReadbackModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA,
                                                   uint8_t moduleB, SModuleCurrentGain* gain)
{
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NULL_ARG;
    if (!gain)
        return hvn::E_NULL_ARG;
    if (op->ReadbackModuleCurrentGain(sender, port, card, moduleA, moduleB, gain) != 0)
        return E_FAIL;
    uint16_t v[4] = {gain->red.gain, gain->green.gain, gain->blue.gain, gain->global.gain};
    CRcvCurrentInfo(m_pParam.get()).DecodeCurrentRegisters(&v[0], &v[1], &v[2], &v[3]);
    gain->red.gain = v[0];
    gain->green.gain = v[1];
    gain->blue.gain = v[2];
    gain->global.gain = v[3];
    return 0;
}

int32_t CRcvParamKeeper::SendModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA,
                                               uint8_t moduleB, SModuleCurrentGain* gain)
{
    IReceiverOP* op = CardOperations();
    if (!op)
        return hvn::E_NULL_ARG;
    if (!gain)
        return hvn::E_NULL_ARG;
    uint16_t v[4] = {gain->red.gain, gain->green.gain, gain->blue.gain, gain->global.gain};
    CRcvCurrentInfo(m_pParam.get()).EncodeCurrentRegisters(&v[0], &v[1], &v[2], &v[3]);
    gain->red.gain = v[0];
    gain->green.gain = v[1];
    gain->blue.gain = v[2];
    gain->global.gain = v[3];
    return op->SendModuleCurrentGain(sender, port, card, moduleA, moduleB, gain) < 0 ? E_FAIL : 0;
}
