#pragma once
// The receiving-card store of one device: one record per detected card, kept
// in (scIndex, portIndex, rcvIndex) order with at most one record per key,
// and seven lists of module records in the order they were added (module
// states, module monitor values, cabinet records, maximum brightness, UIDs,
// origin and after colour gamuts).
//
// Each operation compares its key arguments with a record's keys; a wildcard
// value matches every record. Which values are wildcards differs between
// operations and is noted on each: -1 always, and for some also 255 (scIndex
// and portIndex only) and 0xFFFF. Predicates return 1 or 0; on an empty
// selection they return 1 unless noted otherwise.
//
// Record pointers handed out are borrowed: they stay valid until their
// record is removed or its list cleared. The store keeps its lists under a
// lock of its own, held only inside each operation (taken after the device
// manager's lock where a caller holds that).
//
// The operations stand in the interface's slot order; callers in other
// libraries rely on it.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/ReceiverRecords.h"

class IReceiverInfo {
public:
    // 1 when no selected card has a type other than 68 (-1 wildcards).
    virtual int32_t IsAllUnknownType(int32_t scIndex, int32_t portIndex) = 0;
    // Every selected card has type-class flag C (-1).
    virtual int32_t IsAllClassC(int32_t scIndex, int32_t portIndex) = 0;
    // Cards with feature bit 3 or type-class flag A are skipped; 0 when another
    // selected card has neither flag B nor an FPGA major version of 2 or >= 10 (-1).
    virtual int32_t IsAllFpgaVersionOk(int32_t scIndex, int32_t portIndex) = 0;
    // Every selected card has type > 27 and feature bit 6 (-1).
    virtual int32_t IsAllFeature6(int32_t scIndex, int32_t portIndex) = 0;
    // Extended-flags bit 6 (-1).
    virtual int32_t IsAllExtFlag6(int32_t scIndex, int32_t portIndex) = 0;
    // Extended-flags bit 4 (-1); 0 when the store has no card record.
    virtual int32_t IsAllExtFlag4(int32_t scIndex, int32_t portIndex) = 0;
    // Feature bit 7 (-1).
    virtual int32_t IsAllFeature7(int32_t scIndex, int32_t portIndex) = 0;
    // Extended-flags bit 5 of the first card record; 0 when there is none.
    virtual int32_t GetFirstExtFlag5() = 0;
    // Extended-flags bit 5 (-1); 0 when the store has no card record.
    virtual int32_t IsAllExtFlag5(int32_t scIndex, int32_t portIndex) = 0;
    // Every card record has capability bit 1; 0 when there is none.
    virtual int32_t IsAllCapBit1() = 0;
    // Capability bit 1 (-1); 0 when the store has no card record.
    virtual int32_t IsAllCapBit1Ex(int32_t scIndex, int32_t portIndex) = 0;
    // rcvIndex -1: 1 when every selected card has capability bit 2 (0 for no
    // selection); otherwise bit 2 of the first selected card with that
    // rcvIndex, 0 when none (-1 for scIndex and portIndex).
    virtual int32_t GetCapBit2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Capability bit 2 (-1); 0 when the store has no card record.
    virtual int32_t IsAllCapBit2(int32_t scIndex, int32_t portIndex) = 0;
    // Capability bit 4, virtual-pixel calibration (-1); 0 when the store has no card record.
    virtual int32_t IsAllSupportVirtualCali(int32_t scIndex, int32_t portIndex) = 0;
    // The load code of the wall (see the store's implementation).
    virtual int32_t GetMaxLoadCode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) = 0;
    // Deletes every card record; 1.
    virtual int32_t ClearRcvDetectData() = 0;
    virtual int32_t GetCount() = 0;
    // Number of selected card records (-1, 255, 0xFFFF).
    virtual int32_t GetCountEx(int32_t scIndex, int32_t portIndex) = 0;
    // Number of selected card records (-1, 255 for scIndex and portIndex, 0xFFFF).
    virtual int32_t GetCountEx3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // 0 with the first selected card's model name and version (-1) copied into
    // `buffer`: min(length, text length) characters, no terminator added;
    // E_FAIL when no card is selected or the buffer is null.
    virtual int32_t GetTypeNameAndVersion(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* buffer,
                                          int32_t length) = 0;
    virtual int32_t GetModuleCount() = 0;
    // Number of selected module-state records (-1).
    virtual int32_t GetModuleCountEx(int32_t scIndex, int32_t portIndex) = 0;
    virtual int32_t GetModuleCountEx2(int32_t scIndex, int32_t portIndex) = 0;
    // Bounds of the selected cards (-1, 255 for scIndex and portIndex, 0xFFFF);
    // a card is left out only when its width and height both exceed 2048; all
    // zero when no card counts.
    virtual SRcvBoundRect GetBoundRect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // The card record at that place of the ordered list; null out of range.
    virtual SRcvCardRecord* GetInfo(int32_t index) = 0;
    // First selected card record (-1) or null.
    virtual SRcvCardRecord* GetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // First selected card record (-1, 0xFFFF) or null.
    virtual SRcvCardRecord* FindReceiver(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleStateRecord* GetModuleStateInfo(int32_t index) = 0;
    // First selected module-state record (-1, 0xFFFF) or null.
    virtual SRcvModuleStateRecord* GetModuleStateInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* GetModuleMonitorInfo(int32_t index) = 0;
    // First selected module-monitor record (-1) or null; FindModuleMonitorByCard is the same search.
    virtual SRcvModuleDataRecord* GetModuleMonitorInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* FindModuleMonitorByCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // The five module-data lists, each with: the record at an index (null out
    // of range), the first selected record with -1 and 0xFFFF as wildcards,
    // and (the Ex form) with -1 only.
    virtual SRcvModuleDataRecord* GetModuleCabinetInfo(int32_t index) = 0;
    virtual SRcvModuleDataRecord* FindModuleCabinetInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* FindModuleCabinetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* GetModuleMaxBrightInfo(int32_t index) = 0;
    virtual SRcvModuleDataRecord* FindModuleMaxBrightInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* FindModuleMaxBrightInfoEx(int32_t scIndex, int32_t portIndex,
                                                            int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* GetModuleUIDInfo(int32_t index) = 0;
    virtual SRcvModuleDataRecord* FindModuleUIDInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* FindModuleUIDInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* GetModuleOriginGamutInfo(int32_t index) = 0;
    virtual SRcvModuleDataRecord* FindModuleOriginGamutInfo(int32_t scIndex, int32_t portIndex,
                                                            int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* FindModuleOriginGamutInfoEx(int32_t scIndex, int32_t portIndex,
                                                              int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* GetModuleAfterGamutInfo(int32_t index) = 0;
    virtual SRcvModuleDataRecord* FindModuleAfterGamutInfo(int32_t scIndex, int32_t portIndex,
                                                           int32_t rcvIndex) = 0;
    virtual SRcvModuleDataRecord* FindModuleAfterGamutInfoEx(int32_t scIndex, int32_t portIndex,
                                                             int32_t rcvIndex) = 0;

    virtual ~IReceiverInfo() = default;

    // First selected module-state record (-1) or null.
    virtual SRcvModuleStateRecord* FindModuleStateInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Takes ownership: the card record with the same keys (if any) is freed
    // and the new one takes its place in key order. 0 for null and for a
    // record with -1 in one of its keys (not taken: it stays the caller's);
    // else 1.
    virtual int32_t AddReceiver(SRcvCardRecord* record) = 0;
    // Take ownership: the records with the same keys are removed (as the
    // list's first remove operation does) and the new one is appended.
    // 0 for null, else 1.
    virtual int32_t AddModuleState(SRcvModuleStateRecord* record) = 0;
    virtual int32_t AddModuleMonitor(SRcvModuleDataRecord* record) = 0;
    virtual int32_t AddModuleCabinet(SRcvModuleDataRecord* record) = 0;
    virtual int32_t AddModuleMaxBright(SRcvModuleDataRecord* record) = 0;
    virtual int32_t AddModuleUID(SRcvModuleDataRecord* record) = 0;
    virtual int32_t AddModuleOriginGamut(SRcvModuleDataRecord* record) = 0;
    virtual int32_t AddModuleAfterGamut(SRcvModuleDataRecord* record) = 0;
    // scIndex -1 deletes every card record; otherwise the records of that
    // scIndex whose port and card match (-1 matches any). 1.
    virtual int32_t RemoveReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t RemoveReceiversEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Deletes every module-state record; 1.
    virtual int32_t ClearModuleStateData() = 0;
    // Delete the selected module-state records (-1); 1 when one or more were deleted, else 0.
    virtual int32_t RemoveModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t RemoveModuleStatesEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Deletes every module-monitor record; 1.
    virtual int32_t ClearModuleMonitorData() = 0;
    // Delete the selected module-monitor records (-1); 1.
    virtual int32_t RemoveModuleMonitors(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t RemoveModuleMonitorsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // The module-data lists: clear (1), remove the selected records (-1;
    // 1 when one or more were deleted, else 0). The UID and after-gamut lists
    // have one remove operation; the slot after it has no effect and returns 0.
    virtual int32_t ClearModuleCabinetData() = 0;
    virtual int32_t RemoveModuleCabinets(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t RemoveModuleCabinetsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ClearModuleMaxBrightData() = 0;
    virtual int32_t RemoveModuleMaxBrights(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t RemoveModuleMaxBrightsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ClearModuleUIDData() = 0;
    virtual int32_t RemoveModuleUIDs(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t Reserved74(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ClearModuleOriginGamutData() = 0;
    virtual int32_t RemoveModuleOriginGamuts(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t RemoveModuleOriginGamutsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t ClearModuleAfterGamutData() = 0;
    virtual int32_t RemoveModuleAfterGamuts(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t Reserved80(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Number of selected card records (-1).
    virtual int32_t GetCountEx2(int32_t scIndex, int32_t portIndex) = 0;
    // No effect; 0.
    virtual int32_t Reserved82() = 0;
    // Append every selected card record in list order (-1).
    virtual void FindReceivers2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                std::vector<SRcvCardRecord*>& out) = 0;
    // The same with scIndex -1 or 0xFFFF, portIndex -1, 255 or 0xFFFF, rcvIndex -1 or 0xFFFF as wildcards.
    virtual void FindReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                               std::vector<SRcvCardRecord*>& out) = 0;
    // Every selected card (-1) has type 29; 45; one of 47, 48, 51, 52, 53
    // (set A); one of 53, 55, 64 (set B); one of 56, 59 (set C).
    virtual int32_t IsAllType29(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t IsAllType45(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t IsAllTypeSetA(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t IsAllTypeSetB(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    virtual int32_t IsAllTypeSetC(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) = 0;
    // Append every selected module-state record (-1, 0xFFFF).
    virtual void FindModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  std::vector<SRcvModuleStateRecord*>& out) = 0;
    // No effect; 0.
    virtual int32_t Reserved91() = 0;
};
