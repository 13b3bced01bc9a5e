/*
 * Turns a list of field ids into a request of byte addresses and later unpacks the cards' answers
 * into full-size records. The two halves are tied together by m_selection: BuildRequest stores the
 * chosen fields in the order their addresses were written, and Decode walks the same list to find
 * each field in the reply. A build must therefore come before the parse of its reply, and a
 * further successful build changes how replies are decoded. Validation comes before writing in
 * both directions, so a refused call leaves the caller's outputs alone.
 */
#include "rcvpacket/QuickDetectManBase.h"

#include "TQHVNDevice/CardPacks.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>

namespace {

constexpr int32_t kProcessorV = 4;
constexpr size_t kRequestAddresses = 8;
constexpr size_t kRequestAddressCount = 7;

// Head of a reply record of a V processor (EE 00 ?? 40 00) or of the S and Z
// families (EE ?? ?? ?? 38); both with bit 0 of byte 7 set.
bool HeadMatches(const uint8_t* record, bool vFamily)
{
    const bool marks = vFamily ? record[0] == 0xEE && record[1] == 0x00 && record[3] == 0x40 && record[4] == 0x00
                               : record[0] == 0xEE && record[4] == 0x38;
    return marks && (record[7] & 0x01) != 0;
}

// The head of a request up to its address count.
void FillRequestHead(uint8_t* detectPack, int32_t addresses)
{
    TQ_ASSERT_MSG(detectPack, "detectPack");
    if (!detectPack)
        return;
    detectPack[0] = cardpack::kKindQuery;
    detectPack[1] = 0;
    detectPack[2] = 0;
    tq::StoreU16BE(detectPack + cardpack::kCardIndexBE, cardpack::kAllCards);
    detectPack[5] = 0xFF;
    detectPack[6] = 1;
    // The cast loses nothing, because BuildRequest has already limited the number to 55.
    detectPack[kRequestAddressCount] = uint8_t(addresses);
}

// One 16-bit little-endian address per requested byte, from byte 8.
int32_t WriteAddresses(uint8_t* pBuf, const std::vector<SQuickDetectField>& selection)
{
    TQ_ASSERT_MSG(pBuf, "pBuf");
    if (!pBuf)
        return 0;
    int32_t n = 0;
    for (const SQuickDetectField& f : selection) {
        // `n` runs on across fields. A field at address 62 with length 2 writes 3E 00 3F 00 and
        // moves `n` by 2.
        for (int32_t i = 0; i < f.length; ++i, ++n)
            tq::StoreU16LE(pBuf + kRequestAddresses + 2 * size_t(n), uint16_t(f.address + i));
    }
    return n;
}

} // namespace

// The table is copied, the device information is only pointed to and must stay valid until parsing
// is over. A null pointer is accepted here and reported by CheckReply.
CQuickDetectManBase::CQuickDetectManBase(IDeviceInfo* deviceInfo, const SQuickDetectField* table, size_t tableSize)
    : m_deviceInfo(deviceInfo), m_table(table, table + tableSize)
{
}

bool CQuickDetectManBase::BuildRequest(uint8_t* pack, int32_t* length, bool all, const int32_t* ids, int32_t count,
                                       size_t tailBytes, int32_t& addresses)
{
    // `length` is only tested here; the callers set it once they know their tail. With `all`, the
    // id list and count are ignored.
    if (!pack || !length || (!all && (!ids || count < 0)))
        return false;
    std::vector<SQuickDetectField> selection;
    int32_t total = 0;
    if (all) {
        selection = m_table;
        for (const SQuickDetectField& f : selection)
            total += f.length;
    } else {
        // A count of 0 is accepted and gives a request with no addresses.
        for (int32_t i = 0; i < count; ++i) {
            if (ids[i] < 0 || size_t(ids[i]) >= m_table.size())
                return false;
            // A repeated id is kept, so its bytes are requested twice and count twice towards the
            // limit.
            selection.push_back(m_table[size_t(ids[i])]);
            total += selection.back().length;
            // Leaving as soon as the limit is passed keeps the sum small however long the list is.
            if (total > kMaxPayload)
                return false;
        }
        // Fields go out in id order; equal ids keep their order.
        std::stable_sort(selection.begin(), selection.end(),
                         [](const SQuickDetectField& a, const SQuickDetectField& b) { return a.id < b.id; });
    }
    // One reply record carries at most kMaxPayload requested bytes.
    if (total > kMaxPayload || kRequestAddresses + 2 * size_t(total) + tailBytes > kRequestBufferSize)
        return false;

    // Clears up to the full 520 bytes, so the caller's buffer needs that size even for a short
    // request. The head bytes 0-7 are all set by the next call.
    std::memset(pack + kRequestAddresses, 0, kRequestBufferSize - kRequestAddresses);
    FillRequestHead(pack, total);
    addresses = WriteAddresses(pack, selection);
    // Stored last, so a refused request keeps the selection that matches the previous one.
    m_selection = std::move(selection);
    return true;
}

bool CQuickDetectManBase::BuildSubCodedRequest(uint8_t* pack, int32_t* length, bool all, const int32_t* ids,
                                               int32_t count, const uint8_t* extra, uint16_t extraLength,
                                               uint8_t subCode)
{
    constexpr size_t kTailHead = cardpack::kQuerySignatureBytes + 1;   // signature and sub-code
    if (extraLength > 0 && !extra)
        return false;
    int32_t n = 0;
    // The tail size is handed in beforehand so that a request too long for the buffer is refused
    // before a byte is written. The last 1 is the closing zero byte.
    if (!BuildRequest(pack, length, all, ids, count, kTailHead + extraLength + 1, n))
        return false;
    uint8_t* tail = pack + kRequestAddresses + 2 * size_t(n);
    std::memcpy(tail, cardpack::kQuerySignature, cardpack::kQuerySignatureBytes);
    tail[cardpack::kQuerySignatureBytes] = subCode;
    // With length 0 the pointer may be null, and memcpy must not be given a null pointer even for
    // no bytes.
    if (extraLength > 0)
        std::memcpy(tail + kTailHead, extra, extraLength);
    tail[kTailHead + extraLength] = 0;
    *length = int32_t(kRequestAddresses + 2 * size_t(n) + kTailHead + extraLength + 1);
    return true;
}

int32_t CQuickDetectManBase::CheckReply(const uint8_t* reply, int32_t replyLength, const void* records,
                                        const int32_t* count, const SReplyCodes& codes) const
{
    if (!m_deviceInfo)
        return hvn::E_NULL_ARG;
    // This length test protects the reads of bytes 0-8 below. It is a signed comparison, so a
    // negative length is refused before ParseRecords converts it to unsigned.
    if (!reply || !records || !count || replyLength <= int32_t(kReplyPayload))
        return codes.badArguments;
    if (!HeadMatches(reply, m_deviceInfo->GetProcessorType() == kProcessorV))
        return codes.badHead;
    if (reply[8] > kMaxPayload)
        return codes.badPayload;
    return 0;
}

int32_t CQuickDetectManBase::ParseRecords(const uint8_t* reply, int32_t replyLength, uint8_t* records,
                                          size_t recordSize, int32_t* count, const SReplyCodes& codes,
                                          void (*adjust)(uint8_t* record)) const
{
    const int32_t rc = CheckReply(reply, replyLength, records, count, codes);
    if (rc != 0)
        return rc;
    *count = 0;
    // An incomplete record at the end is ignored: 130 bytes hold two records. A reply of 10 to 63
    // bytes with a good head gives success with a count of 0.
    const size_t whole = size_t(replyLength) / kReplyRecordSize;
    for (size_t r = 0; r < whole; ++r) {
        const uint8_t* record = reply + r * kReplyRecordSize;
        if (!HeadValid(record))
            continue;
        // Records are packed without gaps: if reply records 0 and 2 are valid and 1 is not, they
        // land in places 0 and 1, so a place does not tell the position in the reply.
        uint8_t* result = records + size_t(*count) * recordSize;
        // Clearing first makes unrequested fields read as 0, also when the caller reuses its
        // buffer.
        std::memset(result, 0, recordSize);
        Decode(record, result, recordSize);
        if (adjust)
            adjust(result);
        ++*count;
    }
    return 0;
}

bool CQuickDetectManBase::HeadValid(const uint8_t* record) const
{
    // Uses the device information without a test, so it may run only after CheckReply has passed.
    return HeadMatches(record, m_deviceInfo->GetProcessorType() == kProcessorV) && record[8] <= kMaxPayload;
}

void CQuickDetectManBase::Decode(const uint8_t* replyRecord, uint8_t* result, size_t recordSize) const
{
    size_t position = kReplyPayload;
    for (const SQuickDetectField& f : m_selection) {
        // A selection never carries more than one record holds; the bounds
        // keep a record from being read or written past its end regardless.
        if (position + size_t(f.length) > kReplyRecordSize)
            break;
        if (size_t(f.storedAt) + size_t(f.storedLength) <= recordSize)
            std::memcpy(result + f.storedAt, replyRecord + position, size_t(f.storedLength));
        // Advances by the requested length, not the stored one. A field that is read as 2 bytes
        // but kept as 1 still takes up 2 in the reply, and the next field would be misread
        // otherwise.
        position += size_t(f.length);
    }
}
