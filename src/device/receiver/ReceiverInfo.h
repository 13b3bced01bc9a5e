#pragma once
// The receiving-card store of one device (IReceiverInfo): the card records in
// key order, the module-state records and the six module-data lists in the
// order added. Every record is owned by the store from the moment it is
// added until it is removed, its list cleared or the store destroyed.
//
// One mutex guards the lists. It is held only inside each operation and no
// other lock is taken under it, so callers may hold the device manager's lock
// around any call. A record pointer handed out stays valid until its record is
// removed; callers do not keep one across a new detection of its port.
//
// A caller that works on the card and module-state records it found for a
// long time (a coefficient transfer) holds the store (CRecordsHold): until it
// lets go, every call that deletes or replaces such records waits, unless it
// comes from the holding thread itself (the holder's own re-detections, after
// which it takes its records anew). Holds nest; the hold is taken before the
// list mutex, never under it.
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/RcvDetectData.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// The content a module-data item takes from a module's data block.
enum class EModuleBlockItem {
    Cabinet,   // 14 bytes of the 32-byte record
    MaxBright, // 2 bytes of the 32-byte record
    Uid,       // 16 bytes of the 32-byte record
    Gamut,     // 48 bytes of the 48-byte record
};

class CReceiverInfo : public IReceiverInfo {
public:
    CReceiverInfo();
    CReceiverInfo(const CReceiverInfo&) = delete;
    CReceiverInfo& operator=(const CReceiverInfo&) = delete;
    ~CReceiverInfo() override;

    // Fills the stored record's fields from the card's own record. Every field
    // but the three keys (which the detection sets) is written; bytes the
    // stored layout does not name are left as they are, so pass a zeroed
    // record. Any 372 bytes convert; nothing is asserted on a value.
    static void ConvertDetectData(const SRcvDetectData& card, SRcvCardRecord& record);

    // Checks one module's data block as a module read reports it: `blockRecord`
    // is the block's first 32 bytes (48 for gamut), `crc` the CRC the module
    // keeps for its 256-byte block (the record, zeros to byte 251). Sets
    // item byte 0 to 1 when the CRC matches, else 0, and copies the item's
    // content bytes to item byte 3 on; bytes 1 and 2 are left to the caller.
    static void CheckModuleBlockCrc(EModuleBlockItem kind, const uint8_t* blockRecord, uint32_t crc, uint8_t* item);
    static size_t ModuleBlockRecordSize(EModuleBlockItem kind);
    static size_t ModuleBlockContentSize(EModuleBlockItem kind);

    int32_t IsAllUnknownType(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllClassC(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllFpgaVersionOk(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllFeature6(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllExtFlag6(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllExtFlag4(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllFeature7(int32_t scIndex, int32_t portIndex) override;
    int32_t GetFirstExtFlag5() override;
    int32_t IsAllExtFlag5(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllCapBit1() override;
    int32_t IsAllCapBit1Ex(int32_t scIndex, int32_t portIndex) override;
    int32_t GetCapBit2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t IsAllCapBit2(int32_t scIndex, int32_t portIndex) override;
    int32_t IsAllSupportVirtualCali(int32_t scIndex, int32_t portIndex) override;
    int32_t GetMaxLoadCode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) override;
    int32_t ClearRcvDetectData() override;
    int32_t GetCount() override;
    int32_t GetCountEx(int32_t scIndex, int32_t portIndex) override;
    int32_t GetCountEx3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t GetTypeNameAndVersion(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* buffer,
                                  int32_t length) override;
    int32_t GetModuleCount() override;
    int32_t GetModuleCountEx(int32_t scIndex, int32_t portIndex) override;
    int32_t GetModuleCountEx2(int32_t scIndex, int32_t portIndex) override;
    SRcvBoundRect GetBoundRect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvCardRecord* GetInfo(int32_t index) override;
    SRcvCardRecord* GetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvCardRecord* FindReceiver(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleStateRecord* GetModuleStateInfo(int32_t index) override;
    SRcvModuleStateRecord* GetModuleStateInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* GetModuleMonitorInfo(int32_t index) override;
    SRcvModuleDataRecord* GetModuleMonitorInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* FindModuleMonitorByCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* GetModuleCabinetInfo(int32_t index) override;
    SRcvModuleDataRecord* FindModuleCabinetInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* FindModuleCabinetInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* GetModuleMaxBrightInfo(int32_t index) override;
    SRcvModuleDataRecord* FindModuleMaxBrightInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* FindModuleMaxBrightInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* GetModuleUIDInfo(int32_t index) override;
    SRcvModuleDataRecord* FindModuleUIDInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* FindModuleUIDInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* GetModuleOriginGamutInfo(int32_t index) override;
    SRcvModuleDataRecord* FindModuleOriginGamutInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* FindModuleOriginGamutInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* GetModuleAfterGamutInfo(int32_t index) override;
    SRcvModuleDataRecord* FindModuleAfterGamutInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleDataRecord* FindModuleAfterGamutInfoEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    SRcvModuleStateRecord* FindModuleStateInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t AddReceiver(SRcvCardRecord* record) override;
    int32_t AddModuleState(SRcvModuleStateRecord* record) override;
    int32_t AddModuleMonitor(SRcvModuleDataRecord* record) override;
    int32_t AddModuleCabinet(SRcvModuleDataRecord* record) override;
    int32_t AddModuleMaxBright(SRcvModuleDataRecord* record) override;
    int32_t AddModuleUID(SRcvModuleDataRecord* record) override;
    int32_t AddModuleOriginGamut(SRcvModuleDataRecord* record) override;
    int32_t AddModuleAfterGamut(SRcvModuleDataRecord* record) override;
    int32_t RemoveReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t RemoveReceiversEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleStateData() override;
    int32_t RemoveModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t RemoveModuleStatesEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleMonitorData() override;
    int32_t RemoveModuleMonitors(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t RemoveModuleMonitorsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleCabinetData() override;
    int32_t RemoveModuleCabinets(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t RemoveModuleCabinetsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleMaxBrightData() override;
    int32_t RemoveModuleMaxBrights(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t RemoveModuleMaxBrightsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleUIDData() override;
    int32_t RemoveModuleUIDs(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t Reserved74(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleOriginGamutData() override;
    int32_t RemoveModuleOriginGamuts(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t RemoveModuleOriginGamutsEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ClearModuleAfterGamutData() override;
    int32_t RemoveModuleAfterGamuts(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t Reserved80(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t GetCountEx2(int32_t scIndex, int32_t portIndex) override;
    int32_t Reserved82() override;
    void FindReceivers2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                        std::vector<SRcvCardRecord*>& out) override;
    void FindReceivers(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                       std::vector<SRcvCardRecord*>& out) override;
    int32_t IsAllType29(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t IsAllType45(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t IsAllTypeSetA(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t IsAllTypeSetB(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t IsAllTypeSetC(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    void FindModuleStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                          std::vector<SRcvModuleStateRecord*>& out) override;
    int32_t Reserved91() override;

    // Keeps the card and module-state records valid for its life (see above).
    class CRecordsHold {
    public:
        explicit CRecordsHold(CReceiverInfo* store);
        ~CRecordsHold();
        CRecordsHold(const CRecordsHold&) = delete;
        CRecordsHold& operator=(const CRecordsHold&) = delete;

    private:
        CReceiverInfo* m_store;
    };

    // One key argument and the values that make it match every record.
    struct SKey {
        int32_t value;
        uint8_t wildcards; // EWildcard bits; -1 is always one
        bool Any() const;
        bool Matches(int32_t key) const { return Any() || key == value; }
    };
    enum EWildcard : uint8_t { kAnyMinus1 = 1, kAny255 = 2, kAnyFFFF = 4 };

private:
    // The module-data lists (the module states have a list of their own).
    enum EDataList { kMonitorList, kCabinetList, kMaxBrightList, kUidList, kOriginGamutList, kAfterGamutList,
                     kDataListCount };
    using CardList = std::vector<std::unique_ptr<SRcvCardRecord>>;
    using CardIter = CardList::const_iterator;
    using DataList = std::vector<std::unique_ptr<SRcvModuleDataRecord>>;

    // Everything below expects m_mutex to be held.
    // Index range of m_cards that can hold selected records (narrowed by
    // binary search on the leading keys that are not wildcards).
    std::pair<size_t, size_t> CardRange(SKey sc, SKey port, SKey rcv) const;
    // Calls f(record) for the selected card records in list order until f returns false.
    template <class F>
    void ForEachCard(SKey sc, SKey port, SKey rcv, F f) const;
    // 1 when every selected card passes the test (also for no selection).
    template <class Test>
    int32_t AllCards(SKey sc, SKey port, SKey rcv, Test test) const;
    int32_t CountCards(SKey sc, SKey port, SKey rcv) const;
    SRcvCardRecord* FirstCard(SKey sc, SKey port, SKey rcv) const;
    int32_t AllTypesIn(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                       std::initializer_list<int32_t> types) const;
    // RemoveReceivers without the lock; `keep` is never deleted.
    void RemoveCards(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRcvCardRecord* keep);
    // True when one or more records were deleted; `keep` is never deleted.
    bool RemoveStates(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRcvModuleStateRecord* keep);
    bool RemoveData(EDataList list, int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                    const SRcvModuleDataRecord* keep);

    // The module-data list operations (they take the lock).
    SRcvModuleDataRecord* DataAt(EDataList list, int32_t index);
    SRcvModuleDataRecord* FindData(EDataList list, SKey sc, SKey port, SKey rcv);
    int32_t AddData(EDataList list, SRcvModuleDataRecord* record);
    int32_t RemoveDataOp(EDataList list, int32_t scIndex, int32_t portIndex, int32_t rcvIndex);
    int32_t ClearData(EDataList list);

    // Held by a CRecordsHold for its life, and by every call that deletes
    // card or module-state records for the call.
    std::recursive_mutex m_holdMutex;
    mutable std::mutex m_mutex;
    CardList m_cards;
    std::vector<std::unique_ptr<SRcvModuleStateRecord>> m_moduleStates;
    DataList m_moduleData[kDataListCount];
};
