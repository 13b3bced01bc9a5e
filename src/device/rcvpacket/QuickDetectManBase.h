#pragma once
// What the four quick detections share. A quick detection reads chosen
// fields of every card behind one output port with one request: the request
// lists the byte address of every requested byte, every card answers with a
// 64-byte reply record carrying those bytes in request order, and the parser
// places them into a full-size record per card.
//
// Request (the caller's buffer holds at least kRequestBufferSize bytes):
// byte 0 = 7, 1-2 = 0, 3-4 = FF FF (every card), 5 = 0xFF (the caller writes
// the output port there), 6 = 1, 7 = the number N of addresses, from 8 the
// addresses as 16-bit little-endian numbers, field after field in id order.
//
// Reply record: a head (checked by processor family), byte 8 the payload
// length (at most 55), the requested bytes from byte 9.
#include "TQHVNDevice/IDeviceInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One field of a card's record: where the card reads it (address, length)
// and where the parser stores it (storedAt, storedLength; usually the same).
struct SQuickDetectField {
    int32_t id;
    int32_t address;
    int32_t length;
    int32_t storedAt;
    int32_t storedLength;
};

class CQuickDetectManBase {
public:
    static constexpr size_t kRequestBufferSize = 520;
    static constexpr size_t kReplyRecordSize = 64;
    static constexpr size_t kReplyPayload = 9;
    // Requested bytes one reply record can carry.
    static constexpr int32_t kMaxPayload = 55;

    virtual ~CQuickDetectManBase() = default;
    CQuickDetectManBase(const CQuickDetectManBase&) = delete;
    CQuickDetectManBase& operator=(const CQuickDetectManBase&) = delete;

    // The field table (every field in id order) and the current selection
    // (the fields of the last request built, in id order).
    const std::vector<SQuickDetectField>& FieldTable() const { return m_table; }
    const std::vector<SQuickDetectField>& Selection() const { return m_selection; }

protected:
    // Result codes of the reply checks, which differ by class.
    struct SReplyCodes {
        int32_t badArguments;   // null pointers or a reply of at most 9 bytes
        int32_t badHead;        // the first record's head
        int32_t badPayload;     // the first record's byte 8 above 55
    };

    CQuickDetectManBase(IDeviceInfo* deviceInfo, const SQuickDetectField* table, size_t tableSize);

    // Selects the listed fields (every field with `all`) and fills the
    // request through its address list. False, with nothing built and the
    // selection kept, for a null buffer or length output, a null list
    // without `all`, a negative count, an id outside the table, more than
    // kMaxPayload requested bytes, or a request that with `tailBytes` more
    // would not fit kRequestBufferSize bytes. `addresses` gets N.
    bool BuildRequest(uint8_t* pack, int32_t* length, bool all, const int32_t* ids, int32_t count,
                      size_t tailBytes, int32_t& addresses);

    // The request of the module-information, module-state and update
    // detections: after the addresses the query signature, the sub-code,
    // the extra bytes and one zero byte.
    bool BuildSubCodedRequest(uint8_t* pack, int32_t* length, bool all, const int32_t* ids, int32_t count,
                              const uint8_t* extra, uint16_t extraLength, uint8_t subCode);

    // Checks the device information, the arguments and the first record
    // (the first failing check's code; records and count untouched), then
    // decodes every complete 64-byte record whose head is valid into a
    // cleared record of `recordSize` bytes at the next place of `records`,
    // adjusted by `adjust` when given; `count` gets the number stored.
    int32_t ParseRecords(const uint8_t* reply, int32_t replyLength, uint8_t* records, size_t recordSize,
                         int32_t* count, const SReplyCodes& codes, void (*adjust)(uint8_t* record)) const;

private:
    // Checks the arguments and the first record; 0 when parsing may go on.
    int32_t CheckReply(const uint8_t* reply, int32_t replyLength, const void* records, const int32_t* count,
                       const SReplyCodes& codes) const;
    bool HeadValid(const uint8_t* record) const;
    void Decode(const uint8_t* replyRecord, uint8_t* result, size_t recordSize) const;

    IDeviceInfo* m_deviceInfo;
    std::vector<SQuickDetectField> m_table;
    std::vector<SQuickDetectField> m_selection;
};
