// Pins the slot order of the control interfaces the GUI libraries call
// through the exported pointers: the numbers other parts of the system call
// the run-time control by, counted after QObject's own slots, and the ends
// of the plain configuration and preference interfaces.
#include <iterator>

#include <gtest/gtest.h>

#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IConfigControl.h"
#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "support/InterfaceSlot.h"

namespace {

using tqtest::Slot;

// Callers built against these interfaces reach a virtual method by its place in the table, so
// moving a declaration sends an already built caller to a different method, with no error at link
// time. The first operation of the interface sits at 12 because QObject comes before it with three
// meta-object entries, two destructor entries (as the Itanium C++ layout has them) and seven event
// and connection handlers: 3 + 2 + 7.
TEST(InterfaceSlots, RuntimeControlOperationsSitWhereCallersReachThem)
{
    struct Case {
        const char* name;
        // The place computed from the member pointer in this build, set against the fixed number
        // in expected; the number is the contract, so a mismatch is cured in the interface's
        // declaration order and not in this table.
        long slot;
        long expected;
    };
    // The rows are samples, not the whole table: 16 lies between InvokePrcWorker and
    // InvokePrcSecondWorker without a row. The unlisted operations are still pinned in number,
    // since one virtual method inserted between GetSelectedNodes (22) and GetCurPrcId (27) moves
    // the latter to 28 and shifts every row after it, while the rows before it still pass. The
    // first failing row therefore shows where the order changed. A new operation belongs after the
    // existing ones.
    const Case cases[] = {
        {"Attach", Slot(&IRuntimeControl::Attach), 12},
        {"Detach", Slot(&IRuntimeControl::Detach), 13},
        {"ReservedOperation1", Slot(&IRuntimeControl::ReservedOperation1), 14},
        {"InvokePrcWorker", Slot(&IRuntimeControl::InvokePrcWorker), 15},
        {"InvokePrcSecondWorker", Slot(&IRuntimeControl::InvokePrcSecondWorker), 17},
        {"GetSelectedNodes", Slot(&IRuntimeControl::GetSelectedNodes), 22},
        {"GetCurPrcId", Slot(&IRuntimeControl::GetCurPrcId), 27},
        {"SetPrcStatusTextOf", Slot(&IRuntimeControl::SetPrcStatusTextOf), 28},
        {"SetCurrentTier", Slot(&IRuntimeControl::SetCurrentTier), 32},
        {"SetCurOutputPortIndexOf", Slot(&IRuntimeControl::SetCurOutputPortIndexOf), 35},
        {"GetCurOutputPortIndexOf", Slot(&IRuntimeControl::GetCurOutputPortIndexOf), 36},
        {"SetPrcIntValueA", Slot(&IRuntimeControl::SetPrcIntValueA), 44},
        {"SetDetecting", Slot(&IRuntimeControl::SetDetecting), 58},
        {"PushHistory", Slot(&IRuntimeControl::PushHistory), 71},
        {"ClearHistory", Slot(&IRuntimeControl::ClearHistory), 78},
        {"InitPrcHistory", Slot(&IRuntimeControl::InitPrcHistory), 79},
        {"OnPrcRefreshed", Slot(&IRuntimeControl::OnPrcRefreshed), 105},
        {"SetPrcProgressInfo", Slot(&IRuntimeControl::SetPrcProgressInfo), 132},
        {"GetProgressInfo", Slot(&IRuntimeControl::GetProgressInfo), 133},
        {"SetPrcOperationRunning", Slot(&IRuntimeControl::SetPrcOperationRunning), 137},
        {"SetAppFlagG", Slot(&IRuntimeControl::SetAppFlagG), 146},
    };
    // EXPECT rather than ASSERT, so the loop goes on after a mismatch and the whole run of shifted
    // names is printed.
    for (const Case& c : cases)
        EXPECT_EQ(c.slot, c.expected) << c.name;
}

// These two interfaces have no QObject part in front, so counting starts at 0. Only chosen places
// are checked, with the numbers between them held by the count alone.
TEST(InterfaceSlots, PlainControlInterfacesKeepTheirOrder)
{
    // Slot 0 leaves no room for a virtual method ahead of this one. Even a virtual destructor
    // declared first would push everything down, by two places where the table holds two
    // destructor entries.
    EXPECT_EQ(Slot(&IConfigControl::RefreshLocalIPList), 0);
    EXPECT_EQ(Slot(&IConfigControl::GetLocalIPList), 5);
    EXPECT_EQ(Slot(&IConfigControl::GetPrcListFilePath), 9);
    EXPECT_EQ(Slot(&IPreferenceControl::Attach), 0);
    // Between this operation at 17 and SetDefaultNetworkMode at 19 there is room for exactly one
    // other, so adding or removing one there fails the later checks but not this one.
    EXPECT_EQ(Slot(&IPreferenceControl::SetLanguage), 17);
    EXPECT_EQ(Slot(&IPreferenceControl::SetDefaultNetworkMode), 19);
    EXPECT_EQ(Slot(&IPreferenceControl::GetMoveMode), 24);
    EXPECT_EQ(Slot(&IPreferenceControl::OverrideNetworkModeForRun), 25);
}

// The input-signal control's table behind QObject's twelve slots, as the
// GUI libraries and the run-time control's undo reach it.
TEST(InterfaceSlots, InputSignalControlOperationsKeepTheirTableOrder)
{
    using I = IInputSignalControl;
    // Unlike the run-time table, this list leaves no gaps: the position in the array is the
    // operation number, and the slot is that number plus 12. With two entries to a row, operation
    // i stands in row i / 2, counted from 0. GetInputSourceName, for example, opens row 14, so it
    // is operation 28 and must sit in slot 40.
    const long order[] = {
        Slot(&I::Attach),                   Slot(&I::Detach),
        Slot(&I::GetSignalMaskList),        Slot(&I::GetSignalMaskCount),
        Slot(&I::GetSignalMaskAt),          Slot(&I::GetInputSignalState),
        Slot(&I::IsSignalConnected),        Slot(&I::GetSignalTiming),
        Slot(&I::SetSignalEDID),            Slot(&I::GetSignalEDID),
        Slot(&I::GetSignalEDIDRange),       Slot(&I::GetEDIDPresetName),
        Slot(&I::GetEDIDPresetSize),        Slot(&I::GetEDIDPresetFrameRate),
        Slot(&I::SetSignalFormat),          Slot(&I::GetSignalFormat),
        Slot(&I::SetSignalColorAdjust),     Slot(&I::GetSignalColorAdjust),
        Slot(&I::SetSignalHightlight),      Slot(&I::GetSignalHightlight),
        Slot(&I::SetSignalShadow),          Slot(&I::GetSignalShadow),
        Slot(&I::SetSignalBalance),         Slot(&I::GetSignalBalance),
        Slot(&I::SetSignalLowLatency),      Slot(&I::GetSignalLowLatency),
        Slot(&I::SetSignalColorspace),      Slot(&I::GetSignalColorspace),
        Slot(&I::GetInputSourceName),       Slot(&I::GetInputSourceTitle),
        Slot(&I::GetInputBoardName),        Slot(&I::GetInputSourceIcon),
        Slot(&I::SetGlobalHDRInfo),         Slot(&I::GetGlobalHDRInfo),
        Slot(&I::GetProcessorGlobalHDRInfo), Slot(&I::SetViewportRect),
        Slot(&I::GetViewportRect),          Slot(&I::SetViewportType),
        Slot(&I::GetViewportType),          Slot(&I::SetSignalCropSwitch),
        Slot(&I::GetSignalCropSwitch),      Slot(&I::GetReferenceIn),
        Slot(&I::SetLayerLayout),           Slot(&I::GetLayerLayout),
        Slot(&I::SetSignalLayerScaler),     Slot(&I::SetSignalLayerScalers),
        Slot(&I::GetSignalLayerScaler),     Slot(&I::SetSignalLayerAspectRatio),
        Slot(&I::GetSignalLayerAspectRatio), Slot(&I::AddSignalLayer),
        Slot(&I::GetSignalLayer),           Slot(&I::DeleteSignalLayer),
        Slot(&I::ClearSignalLayers),        Slot(&I::GetSignalLayerList),
        Slot(&I::ReorderSignalLayer),       Slot(&I::GetSignalLayerZOrder),
        Slot(&I::LockSignalLayer),          Slot(&I::IsSignalLayerLocked),
        Slot(&I::SetLayerInputSource),
    };
    // Guards the list itself. Losing an entry in the middle would shift the rest and fail below,
    // but losing the last one would leave a shorter list that still matches. ASSERT ends the test
    // here, before a loop over a list of the wrong length.
    ASSERT_EQ(std::size(order), 59u);
    // The expected slots run without a break from 12 to 12 + 58 = 70. A failure prints the
    // operation number, so add 12 to get the slot.
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(order[i], long(12 + i)) << "operation " << i;
}

// The processor-other control's table behind QObject's twelve slots: the
// output-port, canvas, processor-basic and run-time controls reach its
// operations by their places.
TEST(InterfaceSlots, ProcessorOtherControlOperationsKeepTheirTableOrder)
{
    using P = IProcessorOtherControl;
    // Most setters stand directly before their getters, so swapping two neighbours keeps the count
    // right and only the order check notices: SetBlackout is operation 16 in slot 28, GetBlackout
    // operation 17 in slot 29. SetShutterSyncMode has no getter after it; leave the sequence as it
    // is rather than evening out the pairs.
    const long order[] = {
        Slot(&P::Attach),                  Slot(&P::Detach),
        Slot(&P::GetCabinetsRect),         Slot(&P::SetTestPatternMode),
        Slot(&P::GetTestPatternMode),      Slot(&P::SetTestpatternFormat),
        Slot(&P::GetTestpatternFormat),    Slot(&P::SetAdjustment),
        Slot(&P::GetAdjustment),           Slot(&P::SetCustomColor),
        Slot(&P::GetCustomColor),          Slot(&P::SetTestPatternIndex),
        Slot(&P::GetTestPatternIndex),     Slot(&P::GetTestPatternPicture),
        Slot(&P::GetTestPatternPictureBytes), Slot(&P::ImportPicture),
        Slot(&P::SetBlackout),             Slot(&P::GetBlackout),
        Slot(&P::SetBlackoutFadeTime),     Slot(&P::GetBlackoutFadeTime),
        Slot(&P::SetFreeze),               Slot(&P::GetFreeze),
        Slot(&P::SetVideoNetworkBitDepth), Slot(&P::GetVideoNetworkBitDepth),
        Slot(&P::SetAdditionalVideoDelay), Slot(&P::GetAdditionalVideoDelay),
        Slot(&P::SetGenlockSource),        Slot(&P::GetGenlockSource),
        Slot(&P::SetGenLockFrameMulti),    Slot(&P::GetGenLockFrameMulti),
        Slot(&P::SetPhaseOffset),          Slot(&P::GetPhaseOffset),
        Slot(&P::SetFramerateMulti),       Slot(&P::GetFramerateMulti),
        Slot(&P::SetFrameMultiplexing),    Slot(&P::GetFrameMultiplexing),
        Slot(&P::SetFrameImage),           Slot(&P::GetFrameImage),
        Slot(&P::GetFrameImageBytes),      Slot(&P::Set3DInfo),
        Slot(&P::Get3DInfo),               Slot(&P::SetShutterSync),
        Slot(&P::GetShutterSync),          Slot(&P::SetShutterSyncMode),
        Slot(&P::SetLowLatency),           Slot(&P::GetLowLatency),
        Slot(&P::SetVirtualPixels),        Slot(&P::GetVirtualPixels),
        Slot(&P::SetForbiddenVSyncSwitch), Slot(&P::GetForbiddenVSyncSwitch),
        Slot(&P::RestoreFactory),          Slot(&P::GetHistoryLog),
        Slot(&P::ExportHistoryLog),
    };
    ASSERT_EQ(std::size(order), 53u);
    // Covers slots 12 to 64, the last being ExportHistoryLog at 12 + 52.
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(order[i], long(12 + i)) << "operation " << i;
}

// The output-port and receiver controls' tables, as the views and the other
// controls reach them.
TEST(InterfaceSlots, OutputPortAndReceiverControlsKeepTheirTableOrder)
{
    using O = IOutputPortControl;
    // No QObject part here, so the slot equals the position in the array; with three entries to a
    // row, operation i is in row i / 3. Getter and setter need not be neighbours:
    // GetNetworkPortOrder is 5 while SetNetworkPortOrder is 24. Grouping them by topic would move
    // every operation between the two.
    const long ports[] = {
        Slot(&O::Attach),              Slot(&O::Detach),              Slot(&O::GetPortCount),
        Slot(&O::GetPortCountOf),      Slot(&O::GetFiberCount),       Slot(&O::GetNetworkPortOrder),
        Slot(&O::GetPortLoad),         Slot(&O::GetPortLoadOf),       Slot(&O::GetBoardLoad),
        Slot(&O::GetBoardLoadOf),      Slot(&O::GetAveragePortLoad),  Slot(&O::GetPortCabinetRect),
        Slot(&O::GetPortMaskAt),       Slot(&O::GetPortMaskAtOf),     Slot(&O::GetPortMask),
        Slot(&O::GetPortMaskOf),       Slot(&O::GetOutputPortInfo),   Slot(&O::GetOutputPortInfoOf),
        Slot(&O::GetFixedBackupPrimary), Slot(&O::HasFixedBackupPort), Slot(&O::GetNetworkPortColor),
        Slot(&O::SetNetworkPortColor), Slot(&O::IsBackupPort),        Slot(&O::SetPortBackups),
        Slot(&O::SetNetworkPortOrder), Slot(&O::GetFiberPortInfo),    Slot(&O::GetFiberPortList),
        Slot(&O::SetFiberBackups),
    };
    // A wrong count here leaves the whole test, so the receiver table further down is then not
    // checked either.
    ASSERT_EQ(std::size(ports), 28u);
    // The index is a long because the slots are, which lets the two be compared without a cast or
    // a signed and unsigned mix.
    for (long i = 0; i < long(std::size(ports)); ++i)
        EXPECT_EQ(ports[i], i) << "output-port operation " << i;

    using R = IReceiverControl;
    // The same rule as for the ports, counted afresh from 0: ReadModuleUIDs opens row 5, so it
    // must be in slot 15. The two tables are independent, and a change in one interface leaves the
    // other's numbers alone.
    const long receivers[] = {
        Slot(&R::Attach),               Slot(&R::Detach),             Slot(&R::GetRcvTypeName),
        Slot(&R::GetChipTypeName),      Slot(&R::IsFCCLChip),         Slot(&R::IsFCCLChipSpecial),
        Slot(&R::IsXMChip),             Slot(&R::GetRcvCount),        Slot(&R::GetFiberRcvCount),
        Slot(&R::GetRcvList),           Slot(&R::GetPrcRcvList),      Slot(&R::GetPortRcvMap),
        Slot(&R::GetPrcPortRcvMap),     Slot(&R::GetRcvInfo),         Slot(&R::GetParamIdList),
        Slot(&R::ReadModuleUIDs),       Slot(&R::ReadModuleCurrentGains), Slot(&R::ReadModuleInfo),
        Slot(&R::ClearCableError),      Slot(&R::SetBeaconEnable),    Slot(&R::ResetCabinetRcv),
        Slot(&R::ReloadCabinet),        Slot(&R::SetRcvTestPattern),  Slot(&R::SetRcvCalibration),
        Slot(&R::SaveCabinetParam),     Slot(&R::SetOSDEnable),       Slot(&R::SetOSDShowType),
        Slot(&R::SetOSDBigFontEnable),  Slot(&R::SetOSDShowFrontPage),
    };
    ASSERT_EQ(std::size(receivers), 29u);
    // Runs even when port operations above were out of place, since those are only expectations;
    // one run can report both tables.
    for (long i = 0; i < long(std::size(receivers)); ++i)
        EXPECT_EQ(receivers[i], i) << "receiver operation " << i;
}

// The cabinet-library control's operations in the order the GUI libraries call them.
TEST(InterfaceSlots, CabinetLibraryControlKeepsItsOrder)
{
    using I = ICabinetLibraryControl;
    // This interface begins with GetPackList at 0, with no Attach or Detach in front as the other
    // controls have. Three entries to a row put ImportPackFile, the first of row 4, at 12.
    const long order[] = {
        Slot(&I::GetPackList),        Slot(&I::GetPackMap),          Slot(&I::GetPack),
        Slot(&I::GetCabinetTypeMap),  Slot(&I::GetCabinetParamList), Slot(&I::GetCabinetTypeList),
        Slot(&I::GetPackCabinetTypes), Slot(&I::GetCabinetType),     Slot(&I::GetTypePack),
        Slot(&I::GetPackListOfType),  Slot(&I::SetFirstPack),        Slot(&I::DeletePack),
        Slot(&I::ImportPackFile),     Slot(&I::ImportPack),          Slot(&I::ExportPack),
        Slot(&I::MovePack),           Slot(&I::RestoreDefaultPack),  Slot(&I::ReadPackManifest),
        Slot(&I::SupportsCardType),   Slot(&I::GetImportFault),
    };
    // The loop length comes from the list itself, so an operation added to the interface is pinned
    // only once it has its own entry at the end of the list, after GetImportFault at 19.
    for (long i = 0; i < long(std::size(order)); ++i)
        EXPECT_EQ(order[i], i) << "operation " << i;
}

// The cabinet control's table: its callers (canvas, output-port and
// processor-other controls) reach every operation by its place.
TEST(InterfaceSlots, CabinetControlOperationsKeepTheirTableOrder)
{
    using C = ICabinetControl;
    // Slots start at 0 and follow the list one by one. Single and plural forms are separate
    // operations side by side, such as SetCabinetPosition at 29 and SetCabinetPositions at 30, so
    // a caller that is off by one place would pass one form's arguments to the other.
    const long order[] = {
        Slot(&C::Attach),
        Slot(&C::Detach),
        Slot(&C::AddCabinet),
        Slot(&C::AddCabinets),
        Slot(&C::GetNextGroupNumber),
        Slot(&C::AddGroup),
        Slot(&C::DeleteCabinet),
        Slot(&C::DeleteCabinets),
        Slot(&C::DeleteAndSetLayout),
        Slot(&C::DeleteGroup),
        Slot(&C::ClearLayout),
        Slot(&C::DeletePortCabinets),
        Slot(&C::GetCabinet),
        Slot(&C::GetGroup),
        Slot(&C::GetAllCabinetIDs),
        Slot(&C::GetAllCabinetIDsOfDevice),
        Slot(&C::GetAllGroups),
        Slot(&C::GetCabinetCountOfPort),
        Slot(&C::GetCabinetIDsOfPort),
        Slot(&C::GetCabinetIDsOfPortEx),
        Slot(&C::GetCabinetAtStringIndex),
        Slot(&C::GetCabinetsOfGroup),
        Slot(&C::GetSelectedCabinets),
        Slot(&C::GetSelectedCabinetCount),
        Slot(&C::GetSelectedGroups),
        Slot(&C::GetGroupName),
        Slot(&C::SetCabinetSelected),
        Slot(&C::SetCabinetsSelected),
        Slot(&C::ResetSelection),
        Slot(&C::SetCabinetPosition),
        Slot(&C::SetCabinetPositions),
        Slot(&C::SetCabinetParamType),
        Slot(&C::SetCabinetBelongGroup),
        Slot(&C::SetCabinetBelongLayer),
        Slot(&C::SetCabinetStringIndex),
        Slot(&C::SetCabinetStringIndexes),
        Slot(&C::ClearCabinetStringIndexes),
        Slot(&C::SetCabinetZOrder),
        Slot(&C::SetCabinetLocked),
        Slot(&C::SetCabinetOverrideGain),
        Slot(&C::SetCabinetsOverrideGain),
        Slot(&C::SetGroupSelected),
        Slot(&C::SetGroupPosition),
        Slot(&C::SetGroupName),
        Slot(&C::SetGroupColor),
        Slot(&C::SetGroupLock),
        Slot(&C::SetGroupOverrideColor),
        Slot(&C::SetGroupOverrideGain),
        Slot(&C::SetUsedParamColorSpace),
        Slot(&C::GetUsedParamColorSpace),
        Slot(&C::GetSelectedCabinetParamList),
        Slot(&C::GetCabinetParamList),
        Slot(&C::GetCabinetParam),
        Slot(&C::GetCabinetCountOfParam),
        Slot(&C::GetSelectedMaxLuminance),
        Slot(&C::GetSelectedGammaSupport),
    };
    // Raise this number together with a new last entry; an entry put in anywhere else moves the
    // places of those after it.
    ASSERT_EQ(std::size(order), 56u);
    // Checks slots 0 to 55, GetSelectedGammaSupport being the last; the cast only brings the
    // unsigned index to the slot's type.
    for (size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(order[i], long(i)) << "operation " << i;
}

} // namespace
