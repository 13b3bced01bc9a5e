// The card operations' interfaces cross the library boundary: their slot
// order is a contract. Slots whose operations are built by later work answer
// 0xE0830002 and send nothing; the upgrade interface is the same object's
// slots 219 to 227.
#include "receiver/ReceiverOP.h"

#include "support/InterfaceSlot.h"
#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

using tqtest::Slot;

namespace {

// A value of each argument type: 0, null, or (for records taken by
// reference) a zeroed block the slot must not touch.
alignas(64) unsigned char g_zeroBlock[16384];

template <class T>
T Zero()
{
    if constexpr (std::is_reference_v<T>) {
        using U = std::remove_reference_t<T>;
        if constexpr (std::is_same_v<std::remove_cv_t<U>, std::vector<CSendControl*>>) {
            static std::vector<CSendControl*> frames;
            return frames;
        } else {
            return *reinterpret_cast<U*>(g_zeroBlock);
        }
    } else {
        return T{};
    }
}

template <class R, class C, class... A>
R CallWithZeros(C& object, R (C::*slot)(A...))
{
    return (object.*slot)(Zero<A>()...);
}

struct SPendingSlot {
    const char* name;
    long slot;
    std::function<int32_t(IReceiverOP&)> call;
};

#define P(name)                                                                                                        \
    SPendingSlot                                                                                                       \
    {                                                                                                                  \
        #name, Slot(&IReceiverOP::name), [](IReceiverOP& op) { return CallWithZeros(op, &IReceiverOP::name); }         \
    }

// The slots not built yet: each later change that builds one removes its row.
const std::vector<SPendingSlot>& PendingSlots()
{
    static const std::vector<SPendingSlot> slots = {
    P(CaliAttachCoef), P(CaliSetCoefOrigin), P(CaliSetTransferOption), P(CaliSelectDevice),
    P(RunCaliCoefTransfer), P(RunCaliCoefTransferByRcv), P(RunCaliCoefTransferByList),
    P(RunCaliCoefTransferByListEx), P(ReadbackCaliCoef), P(ReadbackCaliCoefOfCard), P(ReadbackCaliCoefByList),
    P(ReadbackCaliCoefByListEx), P(CaliInit), P(SendOrSaveCaliCoef), P(CaliGetSizeFromCoefFile),
    P(CaliLoadCoefFromFile), P(CaliSaveCoefToFile), P(SendOrSaveModuleCaliCoef), P(ReadbackModuleCaliCoef),
    P(SendOrSaveVirtualCaliCoef), P(CaliGetSizeFromVirtualCoefFile), P(CaliLoadVirtualChromaCoefFromFile),
    P(CaliLoadVirtualBrightCoefFromFile), P(CaliSaveVirtualChromaCoefToFile), P(CaliSaveVirtualBrightCoefToFile),
    P(SendBasicParamPacks), P(ReadParamArea32), P(ReadRecord213), P(ReadLargeArea), P(ReadParamArea16),
    P(WriteParamArea), P(WriteBroadcastRecord), P(WriteTableBlocks), P(SendCommand102), P(SaveToFlash),
    P(SendItemListPack129), P(SendItemListPack), P(DetectPortReceivers), P(DetectModuleMonitorInfo),
    P(DetectModuleStateInfos), P(KorvishDetectModuleStateInfos), P(DetectColorGamut), P(DetectModuleMaxBright), P(DetectModuleCabinet), P(DetectModuleUID), P(QueryPortWord), P(ClearCableError),
    P(DetectPixels), P(ReadbackModuleCurrentGain), P(ReadModuleParamRecord), P(SendItemListPackEx129),
    P(SendItemListPackEx), P(SendModuleCabinet), P(Delay20), P(ModuleSwitchOn), P(Delay50), P(Wait200), P(SendModuleCabinetNoErase), P(ModuleSwitchOff), P(SendModuleMaxBright), P(SendModuleUID),
    P(SendOriginColorGamut), P(SendAfterColorGamut), P(SendModuleCurrentGain), P(WriteModuleParamRecord),
    P(GetRegister0), P(SetRegister0), P(WritePortAreaRecord), P(SetColorGamutCoef2), P(GetColorGamutCoef),
    P(SetColorGamutCoef), P(GetRegister62), P(SetRegister62), P(GetEnableCorrect), P(SetEnableCorrect),
    P(GetRegister65), P(GetRegister66), P(GetRegister67), P(SetRegister67), P(GetCaliCoefFrom), P(SetCaliCoefFrom),
    P(GetEnableSeamCorrect), P(SetEnableSeamCorrect), P(GetRegister86), P(SetRegister89), P(GetName), P(SetName),
    P(GetRegister110), P(SetRegister110), P(SetGammaCaliEnable), P(VirtualCaliSetShowMode),
    P(VirtualCaliGetShowMode), P(GetRegister119), P(SetRegister119), P(GetRegister124), P(SetRegister124),
    P(GetLowBrightCompensationCaliEnable), P(SetLowBrightCompensationCaliEnable), P(GetDoubleCaliEnable),
    P(SetDoubleCaliEnable), P(GetRegister127Record), P(SetRegister127Record), P(SetRegister146), P(GetRegister178),
    P(SetRegister178), P(GetChipLowBrightCaliEnable), P(SetChipLowBrightCaliEnable), P(GetRegister180),
    P(SetRegister180), P(GetRegister193), P(SetRegister193), P(GetRegister200), P(SetRegister200),
    P(GetRegister225), P(SetRegister225), P(GetRegister244), P(SetRegister244), P(GetRegister246),
    P(SetRegister246), P(GetRegister247), P(SetRegister247), P(SetRegister250), P(SetGradixSwitch),
    P(GetGradixSwitch), P(GetRegister280Record), P(SetRegister280Record), P(ReadFlashChunk), P(ReloadRcvFpga),
    P(WriteColorBlock), P(EraseColorBlock), P(WaitAfterErase), P(WriteColorBlockNoErase), P(SendCabinetSN),
    P(WriteBlock241Value), P(EraseColorBlock2), P(WaitAfterErase2), P(WriteBlock241ValueNoErase),
    P(WriteCabinetColorGamut), P(SendLinkCommand), P(SetModuleBrightRatio), P(SendKind47Pack),
    P(WriteKorVishAutoOrder), P(MarkNumberEnable), P(MarkPositionEnable), P(SetRcvTestMode), P(SetMarkArea),
    P(SendRcvSettingPack), P(EraseSeamCoef), P(ReadbackSeamCoef), P(ReadbackRegionSeamCoef), P(SetSeamCoef),
    P(SetRegionSeamCoef), P(SaveSeamCoef), P(SetSeamValues), P(SendKind97Pack), P(SendCardMask), P(SendKind117Pack), P(SendGammaTables), P(SendKind124Pack),
    P(SendKind128Pack), P(WriteKorVishParamToModule), P(WriteKorVishReadModuleParam), P(WriteKorVishDataGroupParam),
    P(WriteKorVishParamFinish), P(SendKind234Packs), P(EraseRcvBlock), P(ReadRegisters), P(WriteRegisters),
    P(WriteRegisters134), P(SendCommand135), P(SendBlockCommand35), P(WriteRcvBlock), P(ReadRcvBlock),
    P(SendParamCommand), P(SendParamBlock), P(ReadRcvBlockWithCommand), P(ReadModuleMemory), P(WriteModulePage), P(SendRcvParamFrames), P(SavePortArea), P(SendModuleLabel),
    P(ClearModuleLabel), P(ReadStoredLayout), P(SaveRcvLayoutToDevice), P(ReadStoredParam),
    P(ReadbackRcvBasicParam), P(ReadStoredParamPart2), P(ReadStoredParamPart3), P(SendBasicParamImmediate),
    P(SendSaveBasicParam), P(WriteFcclData), P(WriteParamArea16), P(WriteParamHeader), P(ReadParamHeader),
    P(SavePictureEx), P(PreviewPicture), P(RestoreFactoryParam), P(RestoreFactoryCaliCoef),
    P(SaveBasicParamFromFile), P(SaveRcvLayoutFromFile), P(SavePicture), P(SendKorvishModuleInfo),
    P(ClearKorvishModuleInfo), P(GetCabinetSummary), P(ReadStoredLayoutEx), P(SendKind133Pack),
    P(WriteBlock30Page96), P(ReadRecord30), P(SendKind99Pack), P(DetectUpdateInfo), P(QuickUpgradeRcv),
    P(SlowUpgradeRcv), P(QuickReadRcvUpgradeProgram), P(ReadRcvUpgradeProgram), P(UpgradeModuleProgram),
    P(WriteFontToRcv), P(WriteFontOrLogoToRcvLcd), P(OtherRcvFirmwareUpgrade), P(WriteRegisters137), P(SendCommand138), P(NoOperation236), P(NoOperation237), P(WriteParamAreaEx),
    P(BuildRcvParamFrames), P(BuildRcvLayoutFrames), P(SeamCoefToBytes),
    P(BytesToSeamCoef), P(SplitSeamBlocks), P(ReadPortModuleMonitor), P(ReadPortModuleState),
    P(ReadPortModuleStateEx), P(KorvishReadPortModuleState), P(ReadPortModuleCabinet), P(ReadCardModuleCabinet), P(ReadPortModuleCabinetEx),
    P(ReadCardModuleCabinetEx), P(ReadPortModuleMaxBright), P(ReadCardModuleMaxBright),
    P(ReadPortModuleMaxBrightEx), P(ReadCardModuleMaxBrightEx),
    P(ReadPortModuleUID), P(ReadCardModuleUID), P(ReadPortModuleUIDEx), P(ReadCardModuleUIDEx), P(ReadPortModuleGamut),
    P(ReadCardModuleGamut), P(ReadModuleGamutImage), P(ReadPortModuleGamutEx), P(ReadCardModuleGamutEx),
    P(ReadModuleGamutImageEx), P(ExchangeCommand), P(SendKind6ItemList), P(SendCommandPack38),
    };
    return slots;
}

#undef P

} // namespace

// Fixed points of the order.
TEST(ReceiverOPSlots, Positions)
{
    EXPECT_EQ(0, Slot(&IReceiverOP::CaliAttachCoef));
    EXPECT_EQ(1, Slot(&IReceiverOP::CaliRelease));
    EXPECT_EQ(38, Slot(&IReceiverOP::DetectOne));
    EXPECT_EQ(40, Slot(&IReceiverOP::DetectAll));
    EXPECT_EQ(216, Slot(&IReceiverOP::SendKind99Pack));
    EXPECT_EQ(219, Slot(&IReceiverOP::DetectUpdateInfo));
    EXPECT_EQ(242, Slot(&IReceiverOP::GetQuickDetectFieldIds));
    EXPECT_EQ(279, Slot(&IReceiverOP::SendCommandPack38));
}

// Slot k of the upgrade interface is slot 219 + k of the operations, and a
// call through either lands in the same operation of the object.
TEST(ReceiverOPSlots, UpgradeInterfaceIsSlots219To227)
{
    class CRecordingOP : public CReceiverOP {
    public:
        using CReceiverOP::CReceiverOP;
        std::vector<std::string> calls;
        int32_t DetectUpdateInfo(int32_t, int32_t, SRcvUpdateQuery&) override { return Note("DetectUpdateInfo"); }
        int32_t QuickUpgradeRcv(int32_t, int32_t, int32_t, SQuickUpgradeRcvParam&) override { return Note("Quick"); }
        int32_t SlowUpgradeRcv(int32_t, int32_t, int32_t, SSlowUpgradeRcvParam&) override { return Note("Slow"); }
        int32_t QuickReadRcvUpgradeProgram(int32_t, int32_t, int32_t, SQuickReadRcvUpgradeProgramParam&) override
        {
            return Note("QuickRead");
        }
        int32_t ReadRcvUpgradeProgram(int32_t, int32_t, int32_t, SReadRcvUpgradeProgramParam&) override
        {
            return Note("Read");
        }
        int32_t UpgradeModuleProgram(int32_t, int32_t, int32_t, uint8_t, uint8_t, SUpgradeModuleProgramParam&) override
        {
            return Note("Module");
        }
        int32_t WriteFontToRcv(int32_t, int32_t, int32_t, SWriteFontToRcvParam&) override { return Note("Font"); }
        int32_t WriteFontOrLogoToRcvLcd(int32_t, int32_t, int32_t, SWriteFontOrLogoToRcvLcdParam&) override
        {
            return Note("Lcd");
        }
        int32_t OtherRcvFirmwareUpgrade(int32_t, int32_t, int32_t, SOtherRcvFirmwareUpgradeParam&) override
        {
            return Note("Other");
        }

    private:
        int32_t Note(const char* name)
        {
            calls.push_back(name);
            return static_cast<int32_t>(calls.size());
        }
    };

    struct SRow {
        long upgradeSlot;
        long opSlot;
        std::function<int32_t(IReceiverUpgrade&)> viaUpgrade;
        std::function<int32_t(IReceiverOP&)> viaOp;
        const char* name;
    };
#define ROW(name, label)                                                                                               \
    SRow { Slot(&IReceiverUpgrade::name), Slot(&IReceiverOP::name),                                                    \
           [](IReceiverUpgrade& u) { return CallWithZeros(u, &IReceiverUpgrade::name); },                              \
           [](IReceiverOP& o) { return CallWithZeros(o, &IReceiverOP::name); }, label }
    const std::vector<SRow> rows = {
        ROW(DetectUpdateInfo, "DetectUpdateInfo"), ROW(QuickUpgradeRcv, "Quick"),
        ROW(SlowUpgradeRcv, "Slow"),               ROW(QuickReadRcvUpgradeProgram, "QuickRead"),
        ROW(ReadRcvUpgradeProgram, "Read"),        ROW(UpgradeModuleProgram, "Module"),
        ROW(WriteFontToRcv, "Font"),               ROW(WriteFontOrLogoToRcvLcd, "Lcd"),
        ROW(OtherRcvFirmwareUpgrade, "Other"),
    };
#undef ROW

    tqtest::CReceiverOPFixture f;
    CRecordingOP op(nullptr, &f.deviceInfo, &f.path, &f.table);
    IReceiverUpgrade& upgrade = op;
    IReceiverOP& operations = op;
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].name);
        EXPECT_EQ(long(k), rows[k].upgradeSlot);
        EXPECT_EQ(219 + long(k), rows[k].opSlot);
        op.calls.clear();
        rows[k].viaUpgrade(upgrade);
        rows[k].viaOp(operations);
        EXPECT_EQ((std::vector<std::string>{rows[k].name, rows[k].name}), op.calls);
    }
}

// Every slot not built yet answers 0xE0830002, sends nothing and leaves the
// operation table alone; the table lists each such slot once.
TEST(ReceiverOPSlots, PendingSlotsAnswerNotOffered)
{
    tqtest::CReceiverOPFixture f;
    std::vector<bool> seen(280, false);
    for (const SPendingSlot& p : PendingSlots()) {
        SCOPED_TRACE(p.name);
        ASSERT_GE(p.slot, 0);
        ASSERT_LT(p.slot, 280);
        EXPECT_FALSE(seen[size_t(p.slot)]) << "listed twice";
        seen[size_t(p.slot)] = true;
        EXPECT_EQ(hvn::E_NOT_OFFERED, p.call(*f.op));
    }
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_TRUE(f.table.IsAllIdle());
    // Every other slot is built (or the destructor pair at 217-218).
    const std::vector<long> built = {
        Slot(&IReceiverOP::CaliRelease),
        Slot(&IReceiverOP::DetectOne),
        Slot(&IReceiverOP::DetectAll),
        Slot(&IReceiverOP::GetQuickDetectFieldIds),
        // module access through the card
        Slot(&IReceiverOP::ReadModuleListPages),
        Slot(&IReceiverOP::EraseModuleSector243),
        Slot(&IReceiverOP::QueryKind103List),
        Slot(&IReceiverOP::QueryKind103ListEx),
        Slot(&IReceiverOP::SendModuleSectorCommand35),
        Slot(&IReceiverOP::EraseModuleSector),
        Slot(&IReceiverOP::WriteModuleSector),
        Slot(&IReceiverOP::ReadModuleParam),
        Slot(&IReceiverOP::WriteModuleParam137),
        Slot(&IReceiverOP::WriteModuleParam138),
        Slot(&IReceiverOP::WriteModuleParam),
        Slot(&IReceiverOP::ReadPixelDetectPoints),
        Slot(&IReceiverOP::ReadModuleMonitor),
        Slot(&IReceiverOP::QuickDetectPortModuleInfo),
        Slot(&IReceiverOP::ReadModuleCabinetBlock),
        Slot(&IReceiverOP::ReadModuleCabinetBlockEx),
        Slot(&IReceiverOP::ReadModuleMaxBrightBlock),
        Slot(&IReceiverOP::ReadModuleMaxBrightBlockEx),
        Slot(&IReceiverOP::ReadModuleUIDBlock),
        Slot(&IReceiverOP::ReadModuleUIDBlockEx),
        Slot(&IReceiverOP::SendSwitchCommand),
        217,
        218,
    };
    for (long slot : built) {
        EXPECT_FALSE(seen[size_t(slot)]) << "slot " << slot << " is built and listed";
        seen[size_t(slot)] = true;
    }
    for (size_t slot = 0; slot < seen.size(); ++slot)
        EXPECT_TRUE(seen[slot]) << "slot " << slot << " is neither built nor listed";
}
