#pragma once
// Z-family processor information: the records of the processors detected
// behind one link, sorted by processor number, and every query of the base
// and Z interfaces answered from them (ports, port load, picture values,
// flags, type and version texts). Also the two reply parsers that fill a
// record: the basic information reply and the detail reply of a Z
// processor, both a chain of typed blocks (see ZBlockChain.h), and the
// carry-over of the detail fields from an older record.
//
// The records are owned here; the detection code hands them over through
// SetInfo or AddRecord. No lock of its own: callers hold the device
// manager's lock while a detection may refill the list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TQHVNDevice/IProcessorZInfo.h"
#include "processor/base/ProcessorInfo.h"

struct SZProcessorRecord;

// The version sections of the full version text, each one entry's text;
// a later entry of the same section replaces an earlier one.
struct SZVersionSlots {
    std::string main[2];
    std::string network;
    std::string back;
    std::string hdmiFpga[4];
    std::string hdmiChip[4];
    std::string dvi[4];
    std::string sdi[8];
    std::string dviHdmi[2];
    std::string dualDvi[2];
    std::string fourInOne[2];
    std::string threeInOne[4];
    std::string output[4];
    std::string fiber[2];
    std::string mainChip;
};

class CProcessorZInfo : public CProcessorInfo, public IProcessorZInfo {
public:
    CProcessorZInfo(const SDeviceLink& link, const uint8_t* detectData);
    ~CProcessorZInfo() override;

    // --- IProcessorInfo ---
    IProcessorZInfo* GetProcessorZInfo() override { return this; }
    void ClearDetectData() override { ClearRecords(); }
    bool IsValidIndex(int32_t index) override { return GetInfo(index) != nullptr; }
    // Whether the cascade holds a processor of that number.
    bool IsDeviceExist(int32_t number) override { return GetInfoById(number) != nullptr; }
    uint8_t GetDeviceFlag(int32_t number) override;
    int32_t GetDeviceCount() override { return int32_t(m_records.size()); }
    int32_t GetFamilyCapacity() override { return int32_t(kZPortCapacity); }
    int32_t GetPortCount(int32_t index, int32_t flag) override;
    int32_t GetPortCountById(int32_t number) override;
    bool IsPortOnline(int32_t index, int32_t port) override;
    double GetPortUsePercent(int32_t number, int32_t width, int32_t height) override;
    void GetTypeName(int32_t number, char* text, int32_t* length) override;
    void GetTypeNameAndVersion(int32_t number, char* text, int32_t* length) override;
    SPortArea GetPortArea(int32_t number, int32_t port) override;
    int32_t GetIndexById(int32_t number) override;
    int32_t GetIdByIndex(int32_t index) override;
    bool IsPortOnlineById(int32_t number, int32_t port) override;
    // left, top, right, bottom of the port; untouched when there is none.
    void GetPortRect(int32_t number, int32_t port, int32_t* left, int32_t* top, int32_t* right,
                     int32_t* bottom) override;

    // --- own operations, after the base's ---
    // Takes ownership: a record with the same number is replaced in place,
    // otherwise the record is appended and the list sorted. Null: ignored.
    virtual void SetInfo(SZProcessorRecord* record);
    virtual void ClearRecords();
    SZProcessorRecord* GetInfo(int32_t index) override;
    SZProcessorRecord* GetInfoById(int32_t number) override;
    bool GetIdBit20(uint32_t value) override { return ((value >> 20) & 1u) != 0; }
    float GetBrightnessPercent(int32_t number) override;
    bool IsColorTemperatureSet(int32_t number) override;
    uint16_t GetColorTemperature(int32_t number) override;
    uint8_t GetFixedRateFlag(int32_t number) override;
    void GetProcessorName(int32_t number, char* text, int32_t* length) override;
    void GetTypeNameByCode(int32_t number, int32_t typeCode, char* text, int32_t* length) override;
    void GetVersionText(int32_t number, char* text, int32_t* length) override;
    uint8_t GetFeatureFlagA1(int32_t number) override;
    uint8_t GetFeatureFlagA7(int32_t number) override;
    virtual uint8_t GetFeatureFlagA40(int32_t number);

    // Takes ownership: any record with the same number goes first, then the
    // record is appended and the list sorted. Null: ignored.
    void AddRecord(SZProcessorRecord* record);
    void RemoveRecordById(int32_t number);
    // Largest frame rate of the inputs that carry a signal, at most 240 Hz;
    // 0 when none does or the number has no record.
    double GetMaxInputRate(int32_t number);
    // 30, 50 or 60 Hz by the processor's frame-rate index (60 for any other
    // index); 0 when the number has no record.
    int32_t GetTableRate(int32_t number);

    // Version text: the firmware version, optionally after the type name,
    // and unless `brief` the bracketed board and chip sections.
    void BuildVersionText(std::string& out, int32_t number, bool withTypeName, bool brief);
    void BuildBoardVersions(int32_t number, SZVersionSlots& slots);

    // --- reply parsers ---
    // Parses a basic information reply (the reply frame from its byte 4)
    // into a zero-filled record; the processor number is left to the caller.
    // Returns 0, E_MALFORMED for a malformed chain or a chain without any
    // block this reply is known to carry (the record is then untouched), or
    // E_NULL_ARG without a record. The device discovery uses it to learn a
    // processor's type code.
    static int32_t ParseDetectReply(const uint8_t* reply, size_t length, SZProcessorRecord* record);

    // Parses a detail reply into an existing record, filling only the
    // detail groups. Same results as ParseDetectReply.
    int32_t ParseDetailReply(const uint8_t* reply, size_t length, SZProcessorRecord* record);

    // Copies the detail groups that outlive a new basic reply (blocks 19,
    // 20, 21, 24, 35, 37, part of 38, 39, 43, 46) from the old record into
    // the new one. E_FAIL when either record is missing, else 0.
    int32_t MergeDetailFields(SZProcessorRecord* newRecord, const SZProcessorRecord* oldRecord);

private:
    void TypeName(int32_t number, int32_t typeCode, char* text, int32_t* length);
    void SortRecords();

    std::vector<std::unique_ptr<SZProcessorRecord>> m_records;
};
