/*
 * Stands in for four device-side interfaces in tests. An override does no work of its own: it
 * hands its slot name and its arguments, in declared order, to Call from the CSlotRecorder base
 * and gives back what Call returns. The classes declare no fields, so nothing here connects one
 * slot with another, and an Add call does not raise a later count. The name string ties a method
 * to its log entry and its script, and the compiler does not compare it with the method's name.
 * The type given to Call repeats the method's return type, so the answer passes through without a
 * conversion.
 */
#pragma once
// Recording fakes of the receiving-card information object and of the
// parameter keeper, layout manager and upgrade command manager the device
// manager holds: one line per slot, each logged and scripted per slot
// (support/SlotRecorder.h).
#include <vector>

#include "TQHVNDevice/IRcvLayoutManager.h"
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/IRcvUpgradeCmdManager.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "support/SlotRecorder.h"

namespace tqtest {

// The fake is both the interface and the recorder: code under test takes it as an IReceiverInfo,
// while the test keeps the concrete type to reach the public CSlotRecorder members. Because each
// method is marked override, a changed signature in IReceiverInfo stops the build here instead of
// leaving a slot unrecorded. The order of the lines has no effect on callers, since the virtual
// slots follow the interface's own declaration.
class CRecordingReceiverInfo final : public IReceiverInfo, public CSlotRecorder {
public:
    // The IsAll questions answer with int32_t, not bool, so an answer such as -1 reaches the
    // caller unchanged and is not folded into 1.
    int32_t IsAllUnknownType(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllUnknownType", scIndex, portIndex); }
    int32_t IsAllClassC(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllClassC", scIndex, portIndex); }
    int32_t IsAllFpgaVersionOk(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllFpgaVersionOk", scIndex, portIndex); }
    int32_t IsAllFeature6(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllFeature6", scIndex, portIndex); }
    int32_t IsAllExtFlag6(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllExtFlag6", scIndex, portIndex); }
    int32_t IsAllExtFlag4(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllExtFlag4", scIndex, portIndex); }
    int32_t IsAllFeature7(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllFeature7", scIndex, portIndex); }
    // Takes no indices, unlike the IsAllExtFlag5 question below, so its log entry has a name and
    // no arguments.
    int32_t GetFirstExtFlag5() override { return Call<int32_t>("GetFirstExtFlag5"); }
    int32_t IsAllExtFlag5(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllExtFlag5", scIndex, portIndex); }
    // This form and the Ex form below are separate slots: an answer meant for both has to be given
    // under both names.
    int32_t IsAllCapBit1() override { return Call<int32_t>("IsAllCapBit1"); }
    int32_t IsAllCapBit1Ex(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllCapBit1Ex", scIndex, portIndex); }
    // Asks with three indices, while IsAllCapBit2 asks with two; a check of the logged arguments
    // has to expect the right number for each.
    int32_t GetCapBit2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("GetCapBit2", scIndex, portIndex, rcvIndex); }
    int32_t IsAllCapBit2(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllCapBit2", scIndex, portIndex); }
    int32_t IsAllSupportVirtualCali(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("IsAllSupportVirtualCali", scIndex, portIndex); }
    // The flag is a uint8_t, so a wider value is cut on entry, before Call sees it: a caller
    // passing 256 is recorded with 0.
    int32_t GetMaxLoadCode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) override { return Call<int32_t>("GetMaxLoadCode", scIndex, portIndex, rcvIndex, flag); }
    // Empties nothing in this class. A test that expects a count of zero afterwards has to arrange
    // the GetCount answer itself.
    int32_t ClearRcvDetectData() override { return Call<int32_t>("ClearRcvDetectData"); }
    // The number is whatever Call returns for this name; records passed to AddReceiver are not
    // counted.
    int32_t GetCount() override { return Call<int32_t>("GetCount"); }
    // Shares its parameter list with GetCountEx2, which stands much further down, so only the name
    // string tells the two apart in the log. GetCountEx3 adds the card index.
    int32_t GetCountEx(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("GetCountEx", scIndex, portIndex); }
    int32_t GetCountEx3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("GetCountEx3", scIndex, portIndex, rcvIndex); }
    // The method itself writes nothing to the buffer and does not look at the length; both go to
    // Call as they came. Code that reads the text afterwards depends on what the buffer held or on
    // what the script put there.
    int32_t GetTypeNameAndVersion(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* buffer, int32_t length) override { return Call<int32_t>("GetTypeNameAndVersion", scIndex, portIndex, rcvIndex, buffer, length); }
    int32_t GetModuleCount() override { return Call<int32_t>("GetModuleCount"); }
    // The Ex and Ex2 forms take the same two indices, so swapping their name strings would still
    // compile and would file calls under the wrong slot.
    int32_t GetModuleCountEx(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("GetModuleCountEx", scIndex, portIndex); }
    int32_t GetModuleCountEx2(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("GetModuleCountEx2", scIndex, portIndex); }
    // Returns the whole rectangle by value, so the caller holds its own copy and there is no
    // record whose lifetime matters.
    SRcvBoundRect GetBoundRect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvBoundRect>("GetBoundRect", scIndex, portIndex, rcvIndex); }
    // Returns a raw pointer and this class owns no records, so a record handed out here has to be
    // kept alive elsewhere for as long as the code under test uses it. The same holds for the
    // other lookups that return a pointer.
    SRcvCardRecord* GetInfo(int32_t index) override { return Call<SRcvCardRecord*>("GetInfo", index); }
    // The three-index lookups GetInfoEx and FindReceiver have equal signatures but separate names;
    // code that tries one and then the other leaves two entries in the log.
    SRcvCardRecord* GetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvCardRecord*>("GetInfoEx", scIndex, portIndex, rcvIndex); }
    SRcvCardRecord* FindReceiver(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvCardRecord*>("FindReceiver", scIndex, portIndex, rcvIndex); }
    // Module state lookups return SRcvModuleStateRecord, while the monitor, cabinet, brightness,
    // UID and gamut lookups below share SRcvModuleDataRecord.
    SRcvModuleStateRecord* GetModuleStateInfo(int32_t index) override { return Call<SRcvModuleStateRecord*>("GetModuleStateInfo", index); }
    SRcvModuleStateRecord* GetModuleStateInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleStateRecord*>("GetModuleStateInfoEx", scIndex, portIndex, rcvIndex); }
    // From here the families share one record type and the same parameter lists, so a line copied
    // from one family to another compiles even with the old name string. Check the string against
    // the method whenever a line is added or moved.
    SRcvModuleDataRecord* GetModuleMonitorInfo(int32_t index) override { return Call<SRcvModuleDataRecord*>("GetModuleMonitorInfo", index); }
    SRcvModuleDataRecord* GetModuleMonitorInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("GetModuleMonitorInfoEx", scIndex, portIndex, rcvIndex); }
    // The monitor family's names differ from the later ones: its lookups are
    // GetModuleMonitorInfoEx and FindModuleMonitorByCard, where the cabinet family has a Find and
    // a Find...Ex.
    SRcvModuleDataRecord* FindModuleMonitorByCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleMonitorByCard", scIndex, portIndex, rcvIndex); }
    // Takes a plain index, whereas the two cabinet lookups after it take sender, port and card
    // indices.
    SRcvModuleDataRecord* GetModuleCabinetInfo(int32_t index) override { return Call<SRcvModuleDataRecord*>("GetModuleCabinetInfo", index); }
    SRcvModuleDataRecord* FindModuleCabinetInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleCabinetInfo", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* FindModuleCabinetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleCabinetInfoEx", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* GetModuleMaxBrightInfo(int32_t index) override { return Call<SRcvModuleDataRecord*>("GetModuleMaxBrightInfo", index); }
    SRcvModuleDataRecord* FindModuleMaxBrightInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleMaxBrightInfo", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* FindModuleMaxBrightInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleMaxBrightInfoEx", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* GetModuleUIDInfo(int32_t index) override { return Call<SRcvModuleDataRecord*>("GetModuleUIDInfo", index); }
    SRcvModuleDataRecord* FindModuleUIDInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleUIDInfo", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* FindModuleUIDInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleUIDInfoEx", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* GetModuleOriginGamutInfo(int32_t index) override { return Call<SRcvModuleDataRecord*>("GetModuleOriginGamutInfo", index); }
    SRcvModuleDataRecord* FindModuleOriginGamutInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleOriginGamutInfo", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* FindModuleOriginGamutInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleOriginGamutInfoEx", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* GetModuleAfterGamutInfo(int32_t index) override { return Call<SRcvModuleDataRecord*>("GetModuleAfterGamutInfo", index); }
    SRcvModuleDataRecord* FindModuleAfterGamutInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleAfterGamutInfo", scIndex, portIndex, rcvIndex); }
    SRcvModuleDataRecord* FindModuleAfterGamutInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleDataRecord*>("FindModuleAfterGamutInfoEx", scIndex, portIndex, rcvIndex); }
    // Belongs with the two state lookups further up, although it stands after the gamut lookups.
    SRcvModuleStateRecord* FindModuleStateInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<SRcvModuleStateRecord*>("FindModuleStateInfo", scIndex, portIndex, rcvIndex); }
    // Passes on the pointer and neither copies the record nor takes ownership of it. A later
    // FindReceiver does not find this record unless its own answer is arranged that way.
    int32_t AddReceiver(SRcvCardRecord* record) override { return Call<int32_t>("AddReceiver", record); }
    int32_t AddModuleState(SRcvModuleStateRecord* record) override { return Call<int32_t>("AddModuleState", record); }
    // This and the five Add methods after it take the same record type, so only the slot name
    // shows which kind of data was added.
    int32_t AddModuleMonitor(SRcvModuleDataRecord* record) override { return Call<int32_t>("AddModuleMonitor", record); }
    int32_t AddModuleCabinet(SRcvModuleDataRecord* record) override { return Call<int32_t>("AddModuleCabinet", record); }
    int32_t AddModuleMaxBright(SRcvModuleDataRecord* record) override { return Call<int32_t>("AddModuleMaxBright", record); }
    int32_t AddModuleUID(SRcvModuleDataRecord* record) override { return Call<int32_t>("AddModuleUID", record); }
    int32_t AddModuleOriginGamut(SRcvModuleDataRecord* record) override { return Call<int32_t>("AddModuleOriginGamut", record); }
    int32_t AddModuleAfterGamut(SRcvModuleDataRecord* record) override { return Call<int32_t>("AddModuleAfterGamut", record); }
    // Removes nothing here: the three indices are passed on, negative ones included, with no range
    // check and no special case.
    int32_t RemoveReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveReceivers", scIndex, portIndex, rcvIndex); }
    int32_t RemoveReceiversEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveReceiversEx", scIndex, portIndex, rcvIndex); }
    // The module clears take no arguments, so a log can show that a clear happened and in which
    // family, but not for which card.
    int32_t ClearModuleStateData() override { return Call<int32_t>("ClearModuleStateData"); }
    int32_t RemoveModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleStates", scIndex, portIndex, rcvIndex); }
    int32_t RemoveModuleStatesEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleStatesEx", scIndex, portIndex, rcvIndex); }
    int32_t ClearModuleMonitorData() override { return Call<int32_t>("ClearModuleMonitorData"); }
    int32_t RemoveModuleMonitors(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleMonitors", scIndex, portIndex, rcvIndex); }
    int32_t RemoveModuleMonitorsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleMonitorsEx", scIndex, portIndex, rcvIndex); }
    int32_t ClearModuleCabinetData() override { return Call<int32_t>("ClearModuleCabinetData"); }
    int32_t RemoveModuleCabinets(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleCabinets", scIndex, portIndex, rcvIndex); }
    int32_t RemoveModuleCabinetsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleCabinetsEx", scIndex, portIndex, rcvIndex); }
    int32_t ClearModuleMaxBrightData() override { return Call<int32_t>("ClearModuleMaxBrightData"); }
    int32_t RemoveModuleMaxBrights(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleMaxBrights", scIndex, portIndex, rcvIndex); }
    int32_t RemoveModuleMaxBrightsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleMaxBrightsEx", scIndex, portIndex, rcvIndex); }
    int32_t ClearModuleUIDData() override { return Call<int32_t>("ClearModuleUIDData"); }
    int32_t RemoveModuleUIDs(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleUIDs", scIndex, portIndex, rcvIndex); }
    // Stands between the UID removal and the gamut clear, where other families have an Ex removal,
    // yet it is filed as Reserved74; a test has to look for that name.
    int32_t Reserved74(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("Reserved74", scIndex, portIndex, rcvIndex); }
    int32_t ClearModuleOriginGamutData() override { return Call<int32_t>("ClearModuleOriginGamutData"); }
    int32_t RemoveModuleOriginGamuts(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleOriginGamuts", scIndex, portIndex, rcvIndex); }
    int32_t RemoveModuleOriginGamutsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleOriginGamutsEx", scIndex, portIndex, rcvIndex); }
    int32_t ClearModuleAfterGamutData() override { return Call<int32_t>("ClearModuleAfterGamutData"); }
    int32_t RemoveModuleAfterGamuts(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("RemoveModuleAfterGamuts", scIndex, portIndex, rcvIndex); }
    // Has the same three indices as the removal above it but is filed under its own name,
    // Reserved80.
    int32_t Reserved80(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("Reserved80", scIndex, portIndex, rcvIndex); }
    int32_t GetCountEx2(int32_t scIndex, int32_t portIndex) override { return Call<int32_t>("GetCountEx2", scIndex, portIndex); }
    int32_t Reserved82() override { return Call<int32_t>("Reserved82"); }
    // Returns void, so Call<void> stands as a plain statement. The method itself neither clears
    // nor fills the vector, so entries the caller left in it are not removed by this line.
    void FindReceivers2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, std::vector<SRcvCardRecord*>& out) override { Call<void>("FindReceivers2", scIndex, portIndex, rcvIndex, out); }
    void FindReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, std::vector<SRcvCardRecord*>& out) override { Call<void>("FindReceivers", scIndex, portIndex, rcvIndex, out); }
    // The type questions take three indices, unlike the IsAll questions at the top of the class,
    // which take two or none.
    int32_t IsAllType29(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("IsAllType29", scIndex, portIndex, rcvIndex); }
    int32_t IsAllType45(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("IsAllType45", scIndex, portIndex, rcvIndex); }
    int32_t IsAllTypeSetA(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("IsAllTypeSetA", scIndex, portIndex, rcvIndex); }
    int32_t IsAllTypeSetB(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("IsAllTypeSetB", scIndex, portIndex, rcvIndex); }
    int32_t IsAllTypeSetC(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override { return Call<int32_t>("IsAllTypeSetC", scIndex, portIndex, rcvIndex); }
    // Hands over a vector of state records, not card records, so its script has to work with a
    // different element type than the one for FindReceivers.
    void FindModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, std::vector<SRcvModuleStateRecord*>& out) override { Call<void>("FindModuleStates", scIndex, portIndex, rcvIndex, out); }
    int32_t Reserved91() override { return Call<int32_t>("Reserved91"); }
};

// Here the return types vary (int32_t, uint8_t, uint16_t, uint32_t, float and double), so the type
// given to Call matters more than in the class above: a wrong one would often convert silently.
class CRecordingRcvParamKeeper final : public IRcvParamKeeper, public CSlotRecorder {
public:
    // Only hands the path on; the file is not opened here, so the path need not name an existing
    // one.
    int32_t LoadFromFile(const char* path) override { return Call<int32_t>("LoadFromFile", path); }
    int32_t RcvParamInitFromRcv(int32_t sender, int32_t port, int32_t card) override { return Call<int32_t>("RcvParamInitFromRcv", sender, port, card); }
    // The layout manager fake has a slot with this same name, so the name alone does not say which
    // object was asked to save.
    int32_t SaveToFile(const char* path) override { return Call<int32_t>("SaveToFile", path); }
    int32_t GetShowChipTypeName(char* buffer, int32_t size) override { return Call<int32_t>("GetShowChipTypeName", buffer, size); }
    int32_t GetShowDecodingTypeName(char* buffer, int32_t size) override { return Call<int32_t>("GetShowDecodingTypeName", buffer, size); }
    uint8_t GetScanMode() override { return Call<uint8_t>("GetScanMode"); }
    // Call is given uint16_t like the method. With int32_t in its place an answer of 70000 would
    // compile and reach the caller as 4464.
    uint16_t GetMaxWidth() override { return Call<uint16_t>("GetMaxWidth"); }
    uint16_t GetMaxHeight() override { return Call<uint16_t>("GetMaxHeight"); }
    // The double has to stay in the call: Call<int32_t> would compile too, but could not carry a
    // fraction such as 12.5.
    double GetShowDclk() override { return Call<double>("GetShowDclk"); }
    uint32_t GetShowRefreshFreq() override { return Call<uint32_t>("GetShowRefreshFreq"); }
    int32_t GetShowGrayValue() override { return Call<int32_t>("GetShowGrayValue"); }
    float GetShowBrightEffic() override { return Call<float>("GetShowBrightEffic"); }
    int32_t GetRcvBasicParam(SRcvBasicParamInfo* info) override { return Call<int32_t>("GetRcvBasicParam", info); }
    int32_t SetCabinetSettingParam(const SCabinetSettingParam* param) override { return Call<int32_t>("SetCabinetSettingParam", param); }
    // The setting arrives by value, so a change the caller makes to its own struct after the call
    // cannot alter what was passed here.
    int32_t EnableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card, SSmartSwapSetting setting) override { return Call<int32_t>("EnableSmartSettingDataSwap", sender, port, card, setting); }
    int32_t DisableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card) override { return Call<int32_t>("DisableSmartSettingDataSwap", sender, port, card); }
    int32_t RcvParamInitFromFile(const char* path) override { return Call<int32_t>("RcvParamInitFromFile", path); }
    int32_t InitParamFromShutterSyncFile(const SShutterSyncInitParam* param) override { return Call<int32_t>("InitParamFromShutterSyncFile", param); }
    int32_t RcvParamSetResistance(int32_t red, int32_t green, int32_t blue) override { return Call<int32_t>("RcvParamSetResistance", red, green, blue); }
    // The card list travels as a pointer and a count, two separate arguments, and this line reads
    // no element. sendOnly stays a uint8_t, so a value of 2 remains 2.
    int32_t RcvParamSaveToDevice(int32_t sender, int32_t port, const int32_t* cards, int32_t count, uint8_t sendOnly) override { return Call<int32_t>("RcvParamSaveToDevice", sender, port, cards, count, sendOnly); }
    int32_t GetCommandFromFile(const char* paramPath, const char* commandPath) override { return Call<int32_t>("GetCommandFromFile", paramPath, commandPath); }
    int32_t GetShutterSyncData(SShutterSyncDataParam* param) override { return Call<int32_t>("GetShutterSyncData", param); }
    // The command data requests pass a single pointer. Any result the caller expects inside the
    // struct has to come from the script, as nothing is filled in here.
    int32_t GetSendCMDData(SRcvCommandPackList* list) override { return Call<int32_t>("GetSendCMDData", list); }
    int32_t GetSaveCMDData(SRcvSaveCmdRequest* request) override { return Call<int32_t>("GetSaveCMDData", request); }
    int32_t GetCaliSwitchCMDData(SRcvSwitchCmdRequest* request) override { return Call<int32_t>("GetCaliSwitchCMDData", request); }
    int32_t GetGammaCaliCMDData(SRcvSwitchCmdRequest* request) override { return Call<int32_t>("GetGammaCaliCMDData", request); }
    int32_t GetGradixSwitchCMDData(SRcvSwitchCmdRequest* request) override { return Call<int32_t>("GetGradixSwitchCMDData", request); }
    int32_t GetSeamSwitchCMDData(SRcvSwitchCmdRequest* request) override { return Call<int32_t>("GetSeamSwitchCMDData", request); }
    // The slot name follows the spelling of the method, not that of the parameter. The flag is a
    // bool, so an integer such as 2 arrives as true.
    int32_t SetGammaSeperateFlag(bool separate) override { return Call<int32_t>("SetGammaSeperateFlag", separate); }
    int32_t GetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request) override { return Call<int32_t>("GetShutterSyncSwitchCMDData", request); }
    int32_t CalMaxFrameRate() override { return Call<int32_t>("CalMaxFrameRate"); }
    // Reading and sending the gain share one parameter list with a non-const pointer, so only the
    // slot name gives the direction.
    int32_t ReadbackModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA, uint8_t moduleB, SModuleCurrentGain* gain) override { return Call<int32_t>("ReadbackModuleCurrentGain", sender, port, card, moduleA, moduleB, gain); }
    int32_t SendModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA, uint8_t moduleB, SModuleCurrentGain* gain) override { return Call<int32_t>("SendModuleCurrentGain", sender, port, card, moduleA, moduleB, gain); }
    int32_t GetColorBlockCMDData(SRcvColorBlockRequest* request) override { return Call<int32_t>("GetColorBlockCMDData", request); }
    int32_t GetModuleColorBlockCMDData(SRcvModuleColorBlockRequest* request) override { return Call<int32_t>("GetModuleColorBlockCMDData", request); }
    int32_t GetGammaAdjustFlags(uint8_t* flags) override { return Call<int32_t>("GetGammaAdjustFlags", flags); }
    int32_t ApplyVideoFrameRate(int32_t frameRate) override { return Call<int32_t>("ApplyVideoFrameRate", frameRate); }
};

// Layout calls that set cards or senders leave no trace in the later getters: after SetRcvInfo
// with four cards, GetRcvCount still gives what Call returns for its own name.
class CRecordingRcvLayoutManager final : public IRcvLayoutManager, public CSlotRecorder {
public:
    int32_t InitFromRcv(int32_t sender, int32_t port) override { return Call<int32_t>("InitFromRcv", sender, port); }
    int32_t InitFromFile(const char* path) override { return Call<int32_t>("InitFromFile", path); }
    uint16_t GetRcvCount() override { return Call<uint16_t>("GetRcvCount"); }
    // The count is a pointer here, so the callee can change it; SetRcvInfo takes it by value.
    int32_t GetRcvInfo(SRcvLayoutInfo* cards, int32_t* count) override { return Call<int32_t>("GetRcvInfo", cards, count); }
    void Init(int32_t portCount) override { Call<void>("Init", portCount); }
    int32_t SetSenderInfo(const SLayoutSenderEntry* entries, int32_t count) override { return Call<int32_t>("SetSenderInfo", entries, count); }
    int32_t SetRcvInfo(const SRcvLayoutInfo* cards, int32_t count) override { return Call<int32_t>("SetRcvInfo", cards, count); }
    // Both flags are uint8_t and stand side by side, so a test should give them different values
    // to notice a swapped order.
    int32_t SaveToDevice(int32_t senderCount, uint8_t sendOnly, uint8_t sendPortAreas) override { return Call<int32_t>("SaveToDevice", senderCount, sendOnly, sendPortAreas); }
    int32_t SaveToFile(const char* path) override { return Call<int32_t>("SaveToFile", path); }
    bool IsSimpleStyle() override { return Call<bool>("IsSimpleStyle"); }
    int32_t GetRowCount() override { return Call<int32_t>("GetRowCount"); }
    int32_t GetColCount() override { return Call<int32_t>("GetColCount"); }
    // The card number is 16 bits wide: 65537 from a caller is recorded as 1. The bool result and
    // the rectangle are separate, and this line does not write the rectangle.
    bool GetRcvShowRect(uint16_t card, SRect* rect) override { return Call<bool>("GetRcvShowRect", card, rect); }
};

// Both slots take one request pointer and answer with int32_t; a request changes only if Call
// changes it.
class CRecordingRcvUpgradeCmdManager final : public IRcvUpgradeCmdManager, public CSlotRecorder {
public:
    int32_t GetUpgradeCmdData(SRcvUpgradeCmdRequest* request) override { return Call<int32_t>("GetUpgradeCmdData", request); }
    int32_t GetRestartCmdData(SRcvRestartCmdRequest* request) override { return Call<int32_t>("GetRestartCmdData", request); }
};

} // namespace tqtest
