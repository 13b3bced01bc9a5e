// The card operations' interfaces cross the library boundary: their slot
// order is a contract. Every slot is built (a slot not offered would answer
// 0xE0830002 and send nothing); the upgrade interface is the same object's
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

// T is the parameter type exactly as declared, reference included, and it picks the branch at
// compile time. A reference needs an object that outlives this function, so those branches return
// static storage; a value comes back as T{}, which is 0 or null for numbers and pointers.
template <class T>
T Zero()
{
    if constexpr (std::is_reference_v<T>) {
        using U = std::remove_reference_t<T>;
        // Zeroed bytes do not make a constructed vector, so this parameter type gets a real, empty
        // one. Calls that take the same type share it, so a callee that filled it would hand its
        // contents to the next call.
        if constexpr (std::is_same_v<std::remove_cv_t<U>, std::vector<CSendControl*>>) {
            static std::vector<CSendControl*> frames;
            return frames;
        } else {
            // The block serves as a record of any type, so it must be at least as large and as
            // strictly aligned as each record a called slot takes; a bigger record means a bigger
            // block. The references share the same bytes, so a slot that wrote to them would leave
            // the next call something other than zeros.
            return *reinterpret_cast<U*>(g_zeroBlock);
        }
    } else {
        return T{};
    }
}

// The argument types are deduced from the slot, so a table row needs only the method's name. C is
// deduced from both parameters, so the object has to be passed as the very interface that declares
// the method. Const methods do not match this form.
template <class R, class C, class... A>
R CallWithZeros(C& object, R (C::*slot)(A...))
{
    // A call through a pointer to a virtual method still dispatches on the object, so it lands in
    // the override of the object's own class. The pack yields one argument for each parameter, in
    // order.
    return (object.*slot)(Zero<A>()...);
}

// A row keeps the name for failure messages, the slot number for the coverage marks and a call
// that can be run on any object offering the interface.
struct SPendingSlot {
    const char* name;
    long slot;
    std::function<int32_t(IReceiverOP&)> call;
};

// The text, the slot number and the call all come from the one name, so a row cannot mix up two
// methods. The lambda captures nothing and gets its object when called. The name must denote a
// single method: with overloads, the address would be ambiguous.
#define P(name)                                                                                                        \
    SPendingSlot                                                                                                       \
    {                                                                                                                  \
        #name, Slot(&IReceiverOP::name), [](IReceiverOP& op) { return CallWithZeros(op, &IReceiverOP::name); }         \
    }

// Slots not offered (0xE0830002): none today; a slot added before its work gets a row.
const std::vector<SPendingSlot>& PendingSlots()
{
    // The table is built once, on the first call, and shared afterwards. While it is empty, the
    // coverage test demands that each slot from 0 to 279 appear in its lists of built ones.
    static const std::vector<SPendingSlot> slots = {
    };
    return slots;
}

#undef P

} // namespace

// Fixed points of the order.
TEST(ReceiverOPSlots, Positions)
{
    // A slot added, removed or moved shifts those behind it, so these points narrow down where the
    // order changed: if 40 holds and 216 fails, the change lies between them. A caller compiled
    // with another order would reach the wrong method without any error from the compiler or
    // linker.
    EXPECT_EQ(0, Slot(&IReceiverOP::CaliAttachCoef));
    EXPECT_EQ(1, Slot(&IReceiverOP::CaliRelease));
    EXPECT_EQ(38, Slot(&IReceiverOP::DetectOne));
    EXPECT_EQ(40, Slot(&IReceiverOP::DetectAll));
    EXPECT_EQ(216, Slot(&IReceiverOP::SendKind99Pack));
    // The destructor pair takes slots 217 and 218, which is why the upgrade methods start at 219
    // and not right behind SendKind99Pack.
    EXPECT_EQ(219, Slot(&IReceiverOP::DetectUpdateInfo));
    EXPECT_EQ(242, Slot(&IReceiverOP::GetQuickDetectFieldIds));
    EXPECT_EQ(279, Slot(&IReceiverOP::SendCommandPack38));
    // The coverage test ends at slot 279, so from here on these fixed points are what holds the
    // order. A method appended behind them needs a point of its own to be covered.
    EXPECT_EQ(280, Slot(&IReceiverOP::CaliSetUseCoefOrigin));
    EXPECT_EQ(282, Slot(&IReceiverOP::TakeSentParamPages));
    EXPECT_EQ(283, Slot(&IReceiverOP::DetectOneAgain));
}

// Slot k of the upgrade interface is slot 219 + k of the operations, and a
// call through either lands in the same operation of the object.
TEST(ReceiverOPSlots, UpgradeInterfaceIsSlots219To227)
{
    // One override replaces the virtual method of that signature in both interfaces, which is what
    // lets a call through either end in the same place. The overrides only record a label, so the
    // zeroed records are never read and nothing goes to the command path.
    class CRecordingOP : public CReceiverOP {
    public:
        using CReceiverOP::CReceiverOP;
        std::vector<std::string> calls;
        // `override` makes the compiler refuse a signature that no base class declares, so a
        // changed parameter list shows up when building. The label must be the same string as in
        // the matching row of the table below.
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
        // The result is the number of labels so far, 1 and then 2 within a row. The test compares
        // the labels and ignores the results.
        int32_t Note(const char* name)
        {
            calls.push_back(name);
            return static_cast<int32_t>(calls.size());
        }
    };

    // A row describes one method from both sides: its slot in each interface, a call through each,
    // and the label that both calls must leave behind.
    struct SRow {
        long upgradeSlot;
        long opSlot;
        std::function<int32_t(IReceiverUpgrade&)> viaUpgrade;
        std::function<int32_t(IReceiverOP&)> viaOp;
        const char* name;
    };
// Both slots and both calls come from the one name, so a row cannot pair two different methods.
// The label is given separately because it has to equal the string recorded by the override, such
// as "Quick" for QuickUpgradeRcv.
#define ROW(name, label)                                                                                               \
    SRow { Slot(&IReceiverUpgrade::name), Slot(&IReceiverOP::name),                                                    \
           [](IReceiverUpgrade& u) { return CallWithZeros(u, &IReceiverUpgrade::name); },                              \
           [](IReceiverOP& o) { return CallWithZeros(o, &IReceiverOP::name); }, label }
    // The order of the rows is the expected slot order, since the loop takes the index as the
    // slot. Row 4, ReadRcvUpgradeProgram, must be slot 4 of the upgrade interface and slot 223 of
    // the operations, so the rows must not be sorted in another way.
    const std::vector<SRow> rows = {
        ROW(DetectUpdateInfo, "DetectUpdateInfo"), ROW(QuickUpgradeRcv, "Quick"),
        ROW(SlowUpgradeRcv, "Slow"),               ROW(QuickReadRcvUpgradeProgram, "QuickRead"),
        ROW(ReadRcvUpgradeProgram, "Read"),        ROW(UpgradeModuleProgram, "Module"),
        ROW(WriteFontToRcv, "Font"),               ROW(WriteFontOrLogoToRcvLcd, "Lcd"),
        ROW(OtherRcvFirmwareUpgrade, "Other"),
    };
#undef ROW

    tqtest::CReceiverOPFixture f;
    // The processor operations are null here. That works because the calls made below all end in
    // the nine overrides, which use nothing but `calls`.
    CRecordingOP op(nullptr, &f.deviceInfo, &f.path, &f.table);
    // These are two views of one object. The two base parts may lie at different addresses, but a
    // virtual call finds its way back to the whole object, so both views fill the same `calls`.
    IReceiverUpgrade& upgrade = op;
    IReceiverOP& operations = op;
    for (size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(rows[k].name);
        EXPECT_EQ(long(k), rows[k].upgradeSlot);
        EXPECT_EQ(219 + long(k), rows[k].opSlot);
        // Labels of the row before must go, because the check below compares the whole list. Two
        // equal labels show that both ways in were taken: a wrong slot would leave another label,
        // and a method without an override here would leave none.
        op.calls.clear();
        rows[k].viaUpgrade(upgrade);
        rows[k].viaOp(operations);
        EXPECT_EQ((std::vector<std::string>{rows[k].name, rows[k].name}), op.calls);
    }
}

// Every slot not offered answers 0xE0830002, sends nothing and leaves the
// operation table alone; the table lists each such slot once.
TEST(ReceiverOPSlots, PendingSlotsAnswerNotOffered)
{
    tqtest::CReceiverOPFixture f;
    // There is one mark for each slot from 0 to 279, set by the pending table and by the built
    // lists alike. At the end each slot must have been marked exactly once.
    std::vector<bool> seen(280, false);
    for (const SPendingSlot& p : PendingSlots()) {
        SCOPED_TRACE(p.name);
        // Both limits are checked before the number serves as an index, because operator[] on the
        // vector does not check it. A failure leaves the test at once instead of going on to the
        // access.
        ASSERT_GE(p.slot, 0);
        ASSERT_LT(p.slot, 280);
        EXPECT_FALSE(seen[size_t(p.slot)]) << "listed twice";
        seen[size_t(p.slot)] = true;
        EXPECT_EQ(hvn::E_NOT_OFFERED, p.call(*f.op));
    }
    // The log and the operation table collect over the whole loop, so one check after it covers
    // all the pending calls. The built lists below call nothing: a slot in them is claimed by
    // name, and its work is tested elsewhere or not by this test.
    EXPECT_TRUE(f.path.Commands().empty());
    EXPECT_TRUE(f.table.IsAllIdle());
    // Every other slot is built (or the destructor pair at 217-218).
    std::vector<long> built = {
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
        // module data blocks, module state and module data detection
        Slot(&IReceiverOP::DetectPortReceivers),
        Slot(&IReceiverOP::DetectModuleMonitorInfo),
        Slot(&IReceiverOP::DetectModuleStateInfos),
        Slot(&IReceiverOP::KorvishDetectModuleStateInfos),
        Slot(&IReceiverOP::DetectColorGamut),
        Slot(&IReceiverOP::DetectModuleMaxBright),
        Slot(&IReceiverOP::DetectModuleCabinet),
        Slot(&IReceiverOP::DetectModuleUID),
        Slot(&IReceiverOP::ReadbackModuleCurrentGain),
        Slot(&IReceiverOP::SendModuleCabinet),
        Slot(&IReceiverOP::Wait200),
        Slot(&IReceiverOP::SendModuleCabinetNoErase),
        Slot(&IReceiverOP::SendModuleMaxBright),
        Slot(&IReceiverOP::SendModuleUID),
        Slot(&IReceiverOP::SendOriginColorGamut),
        Slot(&IReceiverOP::SendAfterColorGamut),
        Slot(&IReceiverOP::SendModuleCurrentGain),
        Slot(&IReceiverOP::GetColorGamutCoef),
        Slot(&IReceiverOP::ReadPortModuleMonitor),
        Slot(&IReceiverOP::ReadPortModuleState),
        Slot(&IReceiverOP::ReadPortModuleStateEx),
        Slot(&IReceiverOP::KorvishReadPortModuleState),
        Slot(&IReceiverOP::ReadPortModuleCabinet),
        Slot(&IReceiverOP::ReadCardModuleCabinet),
        Slot(&IReceiverOP::ReadPortModuleCabinetEx),
        Slot(&IReceiverOP::ReadCardModuleCabinetEx),
        Slot(&IReceiverOP::ReadPortModuleMaxBright),
        Slot(&IReceiverOP::ReadCardModuleMaxBright),
        Slot(&IReceiverOP::ReadPortModuleMaxBrightEx),
        Slot(&IReceiverOP::ReadCardModuleMaxBrightEx),
        Slot(&IReceiverOP::ReadPortModuleUID),
        Slot(&IReceiverOP::ReadCardModuleUID),
        Slot(&IReceiverOP::ReadPortModuleUIDEx),
        Slot(&IReceiverOP::ReadCardModuleUIDEx),
        Slot(&IReceiverOP::ReadPortModuleGamut),
        Slot(&IReceiverOP::ReadCardModuleGamut),
        Slot(&IReceiverOP::ReadModuleGamutImage),
        Slot(&IReceiverOP::ReadPortModuleGamutEx),
        Slot(&IReceiverOP::ReadCardModuleGamutEx),
        Slot(&IReceiverOP::ReadModuleGamutImageEx),
        217,
        218,
    };
    // Registers, control packs, card memory, flash blocks and seams.
    const std::vector<long> cardTools = {
        Slot(&IReceiverOP::ReadParamArea32), Slot(&IReceiverOP::ReadRecord213), Slot(&IReceiverOP::ReadLargeArea),
        Slot(&IReceiverOP::ReadParamArea16), Slot(&IReceiverOP::WriteParamArea),
        Slot(&IReceiverOP::WriteBroadcastRecord), Slot(&IReceiverOP::SendCommand102),
        Slot(&IReceiverOP::SaveToFlash), Slot(&IReceiverOP::SendItemListPack129),
        Slot(&IReceiverOP::SendItemListPack), Slot(&IReceiverOP::QueryPortWord),
        Slot(&IReceiverOP::ClearCableError), Slot(&IReceiverOP::SendItemListPackEx129),
        Slot(&IReceiverOP::SendItemListPackEx), Slot(&IReceiverOP::GetRegister0), Slot(&IReceiverOP::SetRegister0),
        Slot(&IReceiverOP::SetColorGamutCoef), Slot(&IReceiverOP::GetRegister62), Slot(&IReceiverOP::SetRegister62),
        Slot(&IReceiverOP::GetEnableCorrect), Slot(&IReceiverOP::SetEnableCorrect),
        Slot(&IReceiverOP::GetRegister65), Slot(&IReceiverOP::GetRegister66), Slot(&IReceiverOP::GetRegister67),
        Slot(&IReceiverOP::SetRegister67), Slot(&IReceiverOP::GetCaliCoefFrom), Slot(&IReceiverOP::SetCaliCoefFrom),
        Slot(&IReceiverOP::GetEnableSeamCorrect), Slot(&IReceiverOP::SetEnableSeamCorrect),
        Slot(&IReceiverOP::GetRegister86), Slot(&IReceiverOP::SetRegister89), Slot(&IReceiverOP::GetName),
        Slot(&IReceiverOP::SetName), Slot(&IReceiverOP::GetRegister110), Slot(&IReceiverOP::SetRegister110),
        Slot(&IReceiverOP::SetGammaCaliEnable), Slot(&IReceiverOP::VirtualCaliSetShowMode),
        Slot(&IReceiverOP::VirtualCaliGetShowMode), Slot(&IReceiverOP::GetRegister119),
        Slot(&IReceiverOP::SetRegister119), Slot(&IReceiverOP::GetRegister124), Slot(&IReceiverOP::SetRegister124),
        Slot(&IReceiverOP::GetLowBrightCompensationCaliEnable),
        Slot(&IReceiverOP::SetLowBrightCompensationCaliEnable), Slot(&IReceiverOP::GetDoubleCaliEnable),
        Slot(&IReceiverOP::SetDoubleCaliEnable), Slot(&IReceiverOP::GetRegister127Record),
        Slot(&IReceiverOP::SetRegister127Record), Slot(&IReceiverOP::SetRegister146),
        Slot(&IReceiverOP::GetRegister178), Slot(&IReceiverOP::SetRegister178),
        Slot(&IReceiverOP::GetChipLowBrightCaliEnable), Slot(&IReceiverOP::SetChipLowBrightCaliEnable),
        Slot(&IReceiverOP::GetRegister180), Slot(&IReceiverOP::SetRegister180), Slot(&IReceiverOP::GetRegister193),
        Slot(&IReceiverOP::SetRegister193), Slot(&IReceiverOP::GetRegister200), Slot(&IReceiverOP::SetRegister200),
        Slot(&IReceiverOP::GetRegister225), Slot(&IReceiverOP::SetRegister225), Slot(&IReceiverOP::GetRegister244),
        Slot(&IReceiverOP::SetRegister244), Slot(&IReceiverOP::GetRegister246), Slot(&IReceiverOP::SetRegister246),
        Slot(&IReceiverOP::GetRegister247), Slot(&IReceiverOP::SetRegister247), Slot(&IReceiverOP::SetRegister250),
        Slot(&IReceiverOP::SetGradixSwitch), Slot(&IReceiverOP::GetGradixSwitch),
        Slot(&IReceiverOP::GetRegister280Record), Slot(&IReceiverOP::SetRegister280Record),
        Slot(&IReceiverOP::WriteColorBlock), Slot(&IReceiverOP::EraseColorBlock),
        Slot(&IReceiverOP::WaitAfterErase), Slot(&IReceiverOP::WriteColorBlockNoErase),
        Slot(&IReceiverOP::SendCabinetSN), Slot(&IReceiverOP::WriteBlock241Value),
        Slot(&IReceiverOP::EraseColorBlock2), Slot(&IReceiverOP::WaitAfterErase2),
        Slot(&IReceiverOP::WriteBlock241ValueNoErase), Slot(&IReceiverOP::WriteCabinetColorGamut),
        Slot(&IReceiverOP::SendLinkCommand), Slot(&IReceiverOP::EraseSeamCoef),
        Slot(&IReceiverOP::ReadbackSeamCoef), Slot(&IReceiverOP::ReadbackRegionSeamCoef),
        Slot(&IReceiverOP::SetSeamCoef), Slot(&IReceiverOP::SetRegionSeamCoef), Slot(&IReceiverOP::SaveSeamCoef),
        Slot(&IReceiverOP::SetSeamValues), Slot(&IReceiverOP::SendCardMask), Slot(&IReceiverOP::SendKind117Pack),
        Slot(&IReceiverOP::EraseRcvBlock), Slot(&IReceiverOP::ReadRegisters), Slot(&IReceiverOP::WriteRegisters),
        Slot(&IReceiverOP::WriteRegisters134), Slot(&IReceiverOP::SendCommand135),
        Slot(&IReceiverOP::SendBlockCommand35), Slot(&IReceiverOP::WriteRcvBlock), Slot(&IReceiverOP::ReadRcvBlock),
        Slot(&IReceiverOP::SendParamCommand), Slot(&IReceiverOP::SendParamBlock),
        Slot(&IReceiverOP::ReadRcvBlockWithCommand), Slot(&IReceiverOP::ReadStoredLayout),
        Slot(&IReceiverOP::ReadStoredParam), Slot(&IReceiverOP::ReadStoredParamPart2),
        Slot(&IReceiverOP::ReadStoredParamPart3), Slot(&IReceiverOP::WriteFcclData),
        Slot(&IReceiverOP::WriteParamArea16), Slot(&IReceiverOP::WriteParamHeader),
        Slot(&IReceiverOP::ReadParamHeader), Slot(&IReceiverOP::ReadStoredLayoutEx),
        Slot(&IReceiverOP::WriteBlock30Page96), Slot(&IReceiverOP::ReadRecord30),
        Slot(&IReceiverOP::WriteRegisters137), Slot(&IReceiverOP::SendCommand138),
        Slot(&IReceiverOP::WriteParamAreaEx), Slot(&IReceiverOP::SeamCoefToBytes),
        Slot(&IReceiverOP::BytesToSeamCoef), Slot(&IReceiverOP::SplitSeamBlocks),
        Slot(&IReceiverOP::ExchangeCommand), Slot(&IReceiverOP::SendKind6ItemList),
        Slot(&IReceiverOP::SendCommandPack38),
    };
    // The groups are separate only for reading. All of them end up in `built`, where the order
    // does not matter, but a slot named in two groups fails in the loop that marks them.
    built.insert(built.end(), cardTools.begin(), cardTools.end());
    // Card settings, parameter and layout sends, pictures, gamma tables and
    // coefficient operations.
    const std::vector<long> settings = {
        Slot(&IReceiverOP::CaliAttachCoef), Slot(&IReceiverOP::CaliSetCoefOrigin),
        Slot(&IReceiverOP::CaliSetTransferOption), Slot(&IReceiverOP::CaliSelectDevice),
        Slot(&IReceiverOP::RunCaliCoefTransfer), Slot(&IReceiverOP::RunCaliCoefTransferByRcv),
        Slot(&IReceiverOP::RunCaliCoefTransferByList), Slot(&IReceiverOP::RunCaliCoefTransferByListEx),
        Slot(&IReceiverOP::ReadbackCaliCoef), Slot(&IReceiverOP::ReadbackCaliCoefOfCard),
        Slot(&IReceiverOP::ReadbackCaliCoefByList), Slot(&IReceiverOP::ReadbackCaliCoefByListEx),
        Slot(&IReceiverOP::CaliInit), Slot(&IReceiverOP::SendOrSaveCaliCoef),
        Slot(&IReceiverOP::CaliGetSizeFromCoefFile), Slot(&IReceiverOP::CaliLoadCoefFromFile),
        Slot(&IReceiverOP::CaliSaveCoefToFile), Slot(&IReceiverOP::SendOrSaveModuleCaliCoef),
        Slot(&IReceiverOP::ReadbackModuleCaliCoef), Slot(&IReceiverOP::SendOrSaveVirtualCaliCoef),
        Slot(&IReceiverOP::CaliGetSizeFromVirtualCoefFile), Slot(&IReceiverOP::CaliLoadVirtualChromaCoefFromFile),
        Slot(&IReceiverOP::CaliLoadVirtualBrightCoefFromFile), Slot(&IReceiverOP::CaliSaveVirtualChromaCoefToFile),
        Slot(&IReceiverOP::CaliSaveVirtualBrightCoefToFile), Slot(&IReceiverOP::SendBasicParamPacks),
        Slot(&IReceiverOP::WriteTableBlocks), Slot(&IReceiverOP::ReadModuleParamRecord), Slot(&IReceiverOP::Delay20),
        Slot(&IReceiverOP::ModuleSwitchOn), Slot(&IReceiverOP::Delay50), Slot(&IReceiverOP::ModuleSwitchOff),
        Slot(&IReceiverOP::WriteModuleParamRecord), Slot(&IReceiverOP::WritePortAreaRecord),
        Slot(&IReceiverOP::SetColorGamutCoef2), Slot(&IReceiverOP::ReadFlashChunk), Slot(&IReceiverOP::ReloadRcvFpga),
        Slot(&IReceiverOP::SetModuleBrightRatio), Slot(&IReceiverOP::SendKind47Pack),
        Slot(&IReceiverOP::WriteKorVishAutoOrder), Slot(&IReceiverOP::MarkNumberEnable),
        Slot(&IReceiverOP::MarkPositionEnable), Slot(&IReceiverOP::SetRcvTestMode), Slot(&IReceiverOP::SetMarkArea),
        Slot(&IReceiverOP::SendRcvSettingPack), Slot(&IReceiverOP::SendKind97Pack),
        Slot(&IReceiverOP::SendGammaTables), Slot(&IReceiverOP::SendKind124Pack), Slot(&IReceiverOP::SendKind128Pack),
        Slot(&IReceiverOP::WriteKorVishParamToModule), Slot(&IReceiverOP::SendKind234Packs),
        Slot(&IReceiverOP::ReadModuleMemory), Slot(&IReceiverOP::WriteModulePage),
        Slot(&IReceiverOP::SendRcvParamFrames), Slot(&IReceiverOP::SavePortArea),
        Slot(&IReceiverOP::SaveRcvLayoutToDevice), Slot(&IReceiverOP::SendBasicParamImmediate),
        Slot(&IReceiverOP::SendSaveBasicParam), Slot(&IReceiverOP::SavePictureEx), Slot(&IReceiverOP::PreviewPicture),
        Slot(&IReceiverOP::SavePicture), Slot(&IReceiverOP::SendKind133Pack), Slot(&IReceiverOP::SendKind99Pack),
        Slot(&IReceiverOP::NoOperation236), Slot(&IReceiverOP::NoOperation237),
        Slot(&IReceiverOP::BuildRcvParamFrames), Slot(&IReceiverOP::BuildRcvLayoutFrames),
    };
    built.insert(built.end(), settings.begin(), settings.end());
    // Module labels, Korvish modules, factory restores, pixel detection, the
    // cabinet summary and the sends from files.
    const std::vector<long> rest = {
        Slot(&IReceiverOP::WriteKorVishReadModuleParam), Slot(&IReceiverOP::WriteKorVishDataGroupParam),
        Slot(&IReceiverOP::WriteKorVishParamFinish), Slot(&IReceiverOP::SendModuleLabel),
        Slot(&IReceiverOP::ClearModuleLabel), Slot(&IReceiverOP::SendKorvishModuleInfo),
        Slot(&IReceiverOP::ClearKorvishModuleInfo), Slot(&IReceiverOP::RestoreFactoryCaliCoef),
        Slot(&IReceiverOP::DetectPixels), Slot(&IReceiverOP::RestoreFactoryParam),
        Slot(&IReceiverOP::ReadbackRcvBasicParam), Slot(&IReceiverOP::SaveBasicParamFromFile),
        Slot(&IReceiverOP::SaveRcvLayoutFromFile), Slot(&IReceiverOP::GetCabinetSummary),
    };
    built.insert(built.end(), rest.begin(), rest.end());
    // The firmware upgrade and the loaders.
    for (long slot = Slot(&IReceiverOP::DetectUpdateInfo); slot <= Slot(&IReceiverOP::OtherRcvFirmwareUpgrade); ++slot)
        built.push_back(slot);
    // Each entry is marked as it is met, so a second mention, or a slot that the pending table
    // also lists, fails with its number. The entries index `seen` directly and must stay below
    // 280; to list a later slot here, `seen` has to be made longer first.
    for (long slot : built) {
        EXPECT_FALSE(seen[size_t(slot)]) << "slot " << slot << " is built and listed";
        seen[size_t(slot)] = true;
    }
    // This finds the gaps, the slots that no list names, and since EXPECT carries on after a
    // failure, one run reports them all. When a pending slot gets built, its row must leave the
    // table and its name must join a list: doing only the first fails here, doing only the second
    // fails in the loop above.
    for (size_t slot = 0; slot < seen.size(); ++slot)
        EXPECT_TRUE(seen[slot]) << "slot " << slot << " is neither built nor listed";
}
