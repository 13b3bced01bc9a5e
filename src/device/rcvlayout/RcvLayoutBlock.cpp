// CRcvLayout: the layout body, the compressed container that stores it (in
// a buffer or a file), and the older uncompressed container and body that
// are still read.
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ResultCodes.h"
#include "platform/WholeFileWriter.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace {

// Turns the senders, port entries and region table into bytes and back. On saving, SaveToBuffer
// writes the plain body, SaveToBufferEx puts a record head before it, compresses both and adds id,
// lengths and checksum, and SaveToFile stores the result. Loading runs the other way: LoadFromFile
// reads the file, LoadFromBufferEx checks id and checksum, finds the layout record and passes its
// body to the loader that belongs to the id. Both body loaders fill a copy of the object, which
// replaces the original only after a complete parse. Lengths and start positions come from the
// size constants, which must match the field-by-field reads and writes.
const uint8_t kCompressedId[16] = {0x39, 0xA8, 0x84, 0x93, 0x10, 0xC1, 0x65, 0x45,
                                   0x89, 0x12, 0x62, 0xB3, 0xF8, 0x39, 0x2C, 0xD8};
const uint8_t kUncompressedId[16] = {0x97, 0xFB, 0x0A, 0xBA, 0xC7, 0xEE, 0x7C, 0x4C,
                                     0xBF, 0x48, 0xD2, 0x59, 0x0E, 0x3E, 0x80, 0x3E};

// 0xE0830004: the caller's buffer is shorter than the image to be saved.
constexpr int32_t kBufferTooShort = hvn::E_UNKNOWN_SUBTYPE;
constexpr uint32_t kContainerVersion = 4;
constexpr int kContainerHead = 32;              // id, version, C, R, 0
constexpr int kContainerOverhead = 36;          // head and checksum
// Top byte of a record's 32-bit head. The next byte is the body version and the low 16 bits are
// the record length.
constexpr uint32_t kLayoutRecordKind = 0x80;
constexpr uint32_t kBodyVersion = 10;
// The record length includes its own four head bytes, so a body can have at most 65531 bytes.
constexpr uint32_t kMaxRecordLength = 0xFFFF;
// A record area holds a few records of at most 64 KiB; anything stated
// larger is not a layout container.
constexpr uint32_t kMaxRecordArea = 16u << 20;
// Layout files are small; a larger file is not read into memory.
constexpr long kMaxFileSize = 64L << 20;

// 64 header bytes, the style byte and six 16-bit fields: 64 + 1 + 12 = 77.
constexpr int kBodyFixed = 77;                  // header block to the sender count
constexpr int kSenderFixed = 32;                // port count and sender data
constexpr int kPortEntrySize = 28;
// Index 2, flags 1, sender 2, port 2 and four 16-bit sizes make 15. The old record is two bytes
// shorter because sender and port take one byte each.
constexpr int kRegionRecord = 15;
constexpr int kOldRegionRecord = 13;
constexpr int kOldSenders = 15;
constexpr int kOldSenderRecord = 144;
// Header, 15 sender records, then eleven bytes of style, counts and offsets: 64 + 15 * 144 + 11 =
// 2235.
constexpr int kOldRegionStart = 2235;
constexpr int kOffsetData = 64;

void writePortEntry(tq::ByteWriter& w, const SSenderPortInfo& e)
{
    w.I32LE(e.x);
    w.I32LE(e.y);
    w.I32LE(e.width);
    w.I32LE(e.height);
    w.U8(e.backupSrcSender);
    w.U8(e.backupSrcPort);
    w.U8(e.multiCntShow);
    w.U8(e.rcvBackupSrcPort);
    w.Bytes(e.reserved, sizeof(e.reserved));
}

bool readPortEntry(tq::ByteReader& r, SSenderPortInfo& e)
{
    // Read into a local first, so that a cut-off entry leaves the caller's entry unchanged.
    SSenderPortInfo v;
    int32_t x, y, w, h;
    if (!r.I32LE(x) || !r.I32LE(y) || !r.I32LE(w) || !r.I32LE(h) || !r.U8(v.backupSrcSender) ||
        !r.U8(v.backupSrcPort) || !r.U8(v.multiCntShow) || !r.U8(v.rcvBackupSrcPort) ||
        !r.Bytes(v.reserved, sizeof(v.reserved)))
        return false;
    v.x = x;
    v.y = y;
    v.width = w;
    v.height = h;
    e = v;
    return true;
}

// One region record: 15 bytes, or 13 in the older body with one-byte
// sender and port. The caller has checked that the bytes are there.
void readRecord(tq::ByteReader& r, SRcvRegionData& rec, bool wide)
{
    // The read results are not tested here; a caller that skipped the length check would get zeros
    // in place of a failure.
    int16_t index = 0;
    uint8_t flags = 0, narrow = 0;
    uint16_t sender = 0, port = 0, x = 0, y = 0, w = 0, h = 0;
    r.I16LE(index);
    r.U8(flags);
    if (wide) {
        r.U16LE(sender);
        r.U16LE(port);
    } else {
        r.U8(narrow);
        sender = narrow;
        r.U8(narrow);
        port = narrow;
    }
    r.U16LE(x);
    r.U16LE(y);
    r.U16LE(w);
    r.U16LE(h);
    rec.index = index;
    rec.flags = flags;
    rec.senderIndex = sender;
    rec.portIndex = port;
    rec.x = x;
    rec.y = y;
    rec.width = w;
    rec.height = h;
}

// The stored fields of a region record (its first 15 bytes).
void storeRecord(SRcvRegionData& dst, const SRcvRegionData& rec)
{
    dst.index = rec.index;
    dst.flags = rec.flags;
    dst.senderIndex = rec.senderIndex;
    dst.portIndex = rec.portIndex;
    dst.x = rec.x;
    dst.y = rec.y;
    dst.width = rec.width;
    dst.height = rec.height;
}

// Port entries stored for a sender: its port count, never more than it has.
int storedPorts(const SSenderInfo& s)
{
    // GetSaveNeedBufLen and SaveToBuffer both count through this function, which keeps the
    // computed length equal to the bytes written.
    return std::min<int>(s.portCount, RCV_MAX_PORTS);
}

// Output-offset bytes per marked region in a body of this version.
size_t offsetBytes(unsigned long version)
{
    return version >= 8 ? 64 : 32;
}

// Reads `count` region records (15-byte ones when `wide`, 13-byte ones in the
// older body) into the loaded table, each with its output offset from
// `offsets` when it is marked. Records beyond the table are read and dropped.
// When `selection` is given, a region marked selected names the current
// sender and port. False when an output offset is cut short.
bool readRegions(tq::ByteReader& r, tq::ByteReader& offsets, int count, unsigned long version,
                 bool wide, std::vector<SRcvRegionData>& regions, std::pair<int*, int*> selection)
{
    // Two readers advance side by side: r over the fixed-size records, offsets over the data
    // behind them, which holds one block per marked record and nothing for the others.
    const size_t offsetLen = offsetBytes(version);
    for (int k = 0; k < count; ++k) {
        SRcvRegionData rec;
        readRecord(r, rec, wide);
        // Version 2 indices above zero are lowered by one: 5 becomes 4, while 0 stays 0.
        if (version == 2 && rec.index > 0)
            --rec.index;
        // With several selected records the last one wins. Records beyond the table count here
        // too, as the size test comes later.
        if (selection.first && (rec.flags & RCV_REGION_SELECTED)) {
            *selection.first = rec.senderIndex;
            *selection.second = rec.portIndex;
        }
        uint8_t offset[kOffsetData] = {};
        const bool hasOffset = (rec.flags & RCV_REGION_OUTOFFSET) != 0;
        if (hasOffset && !offsets.Bytes(offset, offsetLen))
            return false;
        // Tested only after the offset has been taken from its reader; skipping earlier would
        // shift the offsets of all later records.
        if (size_t(k) >= regions.size())
            continue;
        SRcvRegionData& dst = regions[size_t(k)];
        // storeRecord does not touch outputOffset, so it is filled or cleared separately below.
        storeRecord(dst, rec);
        if (hasOffset)
            std::memcpy(dst.outputOffset, offset, offsetLen);
        else
            std::memset(dst.outputOffset, 0, sizeof(dst.outputOffset));
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Body

int CRcvLayout::GetSaveNeedBufLen() const
{
    // One sender with one port and one region without output offset needs 77 + 32 + 28 + 15 = 152
    // bytes; marking that region adds 64.
    int len = kBodyFixed;
    for (const auto& s : m_senders)
        len += kSenderFixed + kPortEntrySize * storedPorts(s);
    len += kRegionRecord * int(m_regions.size());
    len += kOffsetData * GetOutOffsetCount();
    return len;
}

int CRcvLayout::SaveToBuffer(uint8_t* body, int len) const
{
    if (!body || len <= 0)
        return 0;
    // The whole body is built first and then cut to `len`, so a short buffer receives the
    // beginning of the body and the return value tells how much was copied.
    tq::ByteWriter w{size_t(GetSaveNeedBufLen())};
    w.Bytes(m_header, sizeof(m_header));
    w.U8(m_bSimpleStyle ? 0 : 1);
    w.U16LE(uint16_t(m_regions.size()));
    w.U16LE(m_rowCount);
    w.U16LE(m_colCount);
    // Both offsets are written as zero whatever the members hold. The order is y before x, as the
    // loader reads them.
    w.I16LE(0);  // y offset
    w.I16LE(0);  // x offset
    w.U16LE(uint16_t(m_senders.size()));
    for (const auto& s : m_senders) {
        const int ports = storedPorts(s);
        w.U16LE(uint16_t(ports));
        w.Bytes(s.senderData, sizeof(s.senderData));
        for (int p = 0; p < ports; ++p)
            writePortEntry(w, s.ports[p]);
    }
    for (const auto& r : m_regions) {
        w.I16LE(r.index);
        w.U8(r.flags);
        w.U16LE(r.senderIndex);
        w.U16LE(r.portIndex);
        w.U16LE(r.x);
        w.U16LE(r.y);
        w.U16LE(r.width);
        w.U16LE(r.height);
    }
    // The offsets follow all records in table order; readRegions pairs them with the marked
    // records by that order alone.
    for (const auto& r : m_regions)
        if (r.flags & RCV_REGION_OUTOFFSET)
            w.Bytes(r.outputOffset, sizeof(r.outputOffset));
    const size_t n = std::min(w.Size(), size_t(len));
    std::memcpy(body, w.Data().data(), n);
    return int(n);
}

// Sets up the region table a loaded body describes. In simple style a grid
// whose sizes the present cells cannot be stretched to is built from fresh
// cells instead (the loaded records carry the real sizes).
bool CRcvLayout::setUpLoadedTable(bool simple, uint16_t count, uint16_t cols, uint16_t rows)
{
    // The style has to be set before the table is sized, because it decides whether the plain
    // count or the grid sides apply.
    SetSimpleStyle(simple);
    if (!simple)
        return ChangeTotalCount(count);
    if (cols > RCV_MAX_GRID_SIDE || rows > RCV_MAX_GRID_SIDE)
        return false;
    int code = ChangeColRowCount(cols, rows);
    // Codes 2 and 3 are the refusals answered by emptying the grid and trying again; other codes
    // fall through to the final test.
    if (code == 2 || code == 3) {
        ChangeColRowCount(0, 0);
        code = ChangeColRowCount(cols, rows);
    }
    // The sides are compared as well as the code, since the caller will fill the table on the
    // assumption that it has exactly this shape.
    return code == 0 && m_colCount == cols && m_rowCount == rows;
}

int CRcvLayout::loadBodyV2(const uint8_t* body, int len, unsigned long version)
{
    if (!body || len < kHeaderSize)
        return -1;
    tq::ByteReader r(body, size_t(len));
    uint8_t style = 0;
    uint16_t count = 0, rows = 0, cols = 0, senderCount = 0;
    int16_t yOffset = 0, xOffset = 0;
    if (!r.Bytes(m_header, sizeof(m_header)) || !r.U8(style) || !r.U16LE(count) || !r.U16LE(rows) ||
        !r.U16LE(cols) || !r.I16LE(yOffset) || !r.I16LE(xOffset) || !r.U16LE(senderCount))
        return -1;
    // Tested before the vector is allocated, so a count from the data cannot ask for more senders
    // than the limit.
    if (senderCount > RCV_MAX_SENDERS)
        return -1;

    std::vector<SSenderInfo> senders(senderCount);
    for (auto& s : senders) {
        uint16_t ports = 0;
        if (!r.U16LE(ports) || !r.Bytes(s.senderData, sizeof(s.senderData)))
            return -1;
        s.portCount = std::min<uint16_t>(ports, RCV_MAX_PORTS);
        // Loops over the stored count, not the clamped one: entries beyond RCV_MAX_PORTS are
        // skipped to bring the reader to the next sender.
        for (int p = 0; p < ports; ++p) {
            if (p < RCV_MAX_PORTS) {
                if (!readPortEntry(r, s.ports[p]))
                    return -1;
            } else if (!r.Skip(kPortEntrySize)) {
                return -1;
            }
        }
    }
    m_senders.swap(senders);

    const bool simple = style == 0;
    if (!setUpLoadedTable(simple, count, cols, rows))
        return -1;
    if (simple) {
        m_xOffset = xOffset;
        m_yOffset = yOffset;
    }
    // This check is what readRecord relies on. It uses the stored count, which in simple style may
    // differ from cols * rows; records beyond the table are then dropped.
    if (r.Remaining() < size_t(kRegionRecord) * count)
        return -1;

    // The offsets start right behind the records: with 3 regions, 45 bytes after the present
    // position.
    tq::ByteReader offsets(body + r.Pos() + size_t(kRegionRecord) * count,
                           r.Remaining() - size_t(kRegionRecord) * count);
    if (!readRegions(r, offsets, count, version, true, m_regions, {&m_curSender, &m_curPort}))
        return -1;
    // Has to follow readRegions, because the positions depend on the sizes the records have just
    // brought in.
    if (simple)
        ReCalSimpleTopLeft();
    // The selected record may name a sender the body does not list; fall back to the first one.
    if (m_curSender < 0 || size_t(m_curSender) >= m_senders.size())
        m_curSender = 0;
    // r now stands at the end of the records, and offsets counts from there, so the sum is the
    // number of body bytes used.
    return int(r.Pos() + offsets.Pos());
}

int CRcvLayout::loadBodyOld(const uint8_t* body, int len, unsigned long version)
{
    if (!body || len < kHeaderSize)
        return -1;
    std::memcpy(m_header, body, sizeof(m_header));
    if (len < kOldRegionStart)
        return -1;

    m_senders.assign(kOldSenders, SSenderInfo());
    for (int s = 0; s < kOldSenders; ++s) {
        m_senders[size_t(s)].portCount = 16;
        // The first 4 * 28 = 112 bytes of each 144-byte record are port entries, so these reads
        // cannot run short; the remaining 32 bytes are not used.
        tq::ByteReader r(body + kHeaderSize + kOldSenderRecord * s, kOldSenderRecord);
        for (int p = 0; p < 4; ++p)
            readPortEntry(r, m_senders[size_t(s)].ports[p]);
    }

    // 2224 is 64 + 15 * 144, directly behind the sender records. The older body has no sender
    // count, as its number of senders is fixed.
    const uint8_t style = body[2224];
    const uint16_t count = tq::LoadU16LE(body + 2225);
    const uint16_t rows = tq::LoadU16LE(body + 2227);
    const uint16_t cols = tq::LoadU16LE(body + 2229);
    const bool simple = style == 0;
    if (!setUpLoadedTable(simple, count, cols, rows))
        return -1;
    if (simple) {
        m_yOffset = int16_t(tq::LoadU16LE(body + 2231));
        m_xOffset = int16_t(tq::LoadU16LE(body + 2233));
    }
    const size_t left = size_t(len) - kOldRegionStart;
    if (left < size_t(kOldRegionRecord) * count)
        return -1;

    tq::ByteReader r(body + kOldRegionStart, size_t(kOldRegionRecord) * count);
    tq::ByteReader offsets(body + kOldRegionStart + size_t(kOldRegionRecord) * count,
                           left - size_t(kOldRegionRecord) * count);
    // The null pair leaves the current sender and port as they were; only the newer body takes
    // them from a selected record.
    if (!readRegions(r, offsets, count, version, false, m_regions, {nullptr, nullptr}))
        return -1;
    if (simple)
        ReCalSimpleTopLeft();

    // The port and sender counts are not stored in this body, so they are derived from the highest
    // ones in use. This needs the loaded regions and must stay behind readRegions.
    const int ports = std::min(GetMaxPortIndex() + 1, RCV_MAX_PORTS);
    for (auto& s : m_senders)
        s.portCount = uint16_t(ports);
    const int senders = std::min(GetMaxShowScIndex() + 1, kOldSenders);
    ChangeSenderInfoV2(uint16_t(std::max(senders, 0)));
    return int(kOldRegionStart + r.Pos() + offsets.Pos());
}

int CRcvLayout::LoadFromBufferV2(const uint8_t* body, int len, unsigned long version)
{
    // The loader changes members as it goes and can fail halfway; working on a copy keeps this
    // object whole when it returns -1.
    CRcvLayout scratch(*this);
    const int consumed = scratch.loadBodyV2(body, len, version);
    if (consumed >= 0)
        *this = scratch;
    return consumed;
}

int CRcvLayout::LoadFromBuffer(const uint8_t* body, int len, unsigned long version)
{
    CRcvLayout scratch(*this);
    const int consumed = scratch.loadBodyOld(body, len, version);
    if (consumed >= 0)
        *this = scratch;
    return consumed;
}

// ---------------------------------------------------------------------------
// Containers

int CRcvLayout::GetFileLength(bool withHeader) const
{
    // 40 is the container overhead of 36 plus the four-byte record head. The sum uses the
    // uncompressed body, so it is an upper bound for a successful save.
    return GetSaveNeedBufLen() + (withHeader ? 40 : 4);
}

int CRcvLayout::SaveToBufferEx(uint8_t* dst, int& len, bool withHeader) const
{
    if (!dst)
        return hvn::E_LIST_MISSING;
    const int bodyLen = GetSaveNeedBufLen();
    // The record length has 16 bits; a longer record cannot be described.
    if (uint32_t(bodyLen) + 4 > kMaxRecordLength)
        return E_FAIL;
    std::vector<uint8_t> area(size_t(bodyLen) + 4, 0);
    // For a body of 152 bytes the length is 156 and the head becomes 0x800A009C.
    tq::StoreU32LE(area.data(), (kLayoutRecordKind << 24) | (kBodyVersion << 16) | uint32_t(bodyLen + 4));
    SaveToBuffer(area.data() + 4, bodyLen);

    // The packed data gets no more room than the area itself, so a successful result always fits
    // the size given by GetFileLength(true).
    std::vector<uint8_t> packed(area.size());
    uLongf packedLen = uLongf(packed.size());
    if (compress(packed.data(), &packedLen, area.data(), uLong(area.size())) != Z_OK)
        return E_FAIL;
    // `len` is the capacity on entry and the used size on success. Nothing has been written to dst
    // yet when this fails.
    if (len < 0 || size_t(len) < size_t(packedLen) + kContainerOverhead)
        return kBufferTooShort;
    if (!withHeader) {
        std::memcpy(dst, packed.data(), packedLen);
        len = int(packedLen);
        return 0;
    }
    std::memcpy(dst, kCompressedId, sizeof(kCompressedId));
    tq::StoreU32LE(dst + 16, kContainerVersion);
    tq::StoreU32LE(dst + 20, uint32_t(packedLen));
    tq::StoreU32LE(dst + 24, uint32_t(area.size()));
    tq::StoreU32LE(dst + 28, 0);
    std::memcpy(dst + kContainerHead, packed.data(), packedLen);
    const size_t crcAt = kContainerHead + packedLen;
    // The checksum covers the head and the packed data, everything before its own four bytes.
    tq::StoreU32LE(dst + crcAt, Crc32NoInvert(dst, crcAt));
    len = int(crcAt + 4);
    return 0;
}

int CRcvLayout::SaveToFile(const char* path) const
{
    // Encoding is finished before the file is opened, so a layout that cannot be encoded never
    // touches the disk. The call lowers `len` to the real size, and only that much is written.
    int len = GetSaveNeedBufLen() + 40;
    std::vector<uint8_t> buf(static_cast<size_t>(len));
    const int code = SaveToBufferEx(buf.data(), len, true);
    if (code != 0)
        return code;
    // Written beside the target and renamed over it when complete: a short
    // write (a full disk) is a failed save that leaves the old file as it was.
    CWholeFileWriter file;
    if (!path || !file.Open(path))
        return hvn::E_FILE_CANNOT_OPEN;
    file.Stream().write(reinterpret_cast<const char*>(buf.data()), std::streamsize(len));
    return file.Commit() ? 0 : E_FAIL;
}

int CRcvLayout::LoadFromBufferEx(const uint8_t* data, unsigned long len)
{
    if (!data)
        return hvn::E_MALFORMED;
    if (len < unsigned(kContainerOverhead))
        return hvn::E_BAD_MAGIC;

    const bool compressed = std::memcmp(data, kCompressedId, 16) == 0;
    const bool uncompressed = std::memcmp(data, kUncompressedId, 16) == 0;
    if (!compressed && !uncompressed)
        return hvn::E_BAD_MAGIC;
    // The checksum is taken from the last four bytes, so `len` must be the exact container length;
    // trailing bytes would make it fail.
    if (Crc32NoInvert(data, len - 4) != tq::LoadU32LE(data + len - 4))
        return hvn::E_CHECKSUM;

    std::vector<uint8_t> inflated;
    const uint8_t* area = nullptr;
    size_t areaLen = 0;
    if (compressed) {
        const uint32_t packedLen = tq::LoadU32LE(data + 20);
        const uint32_t plainLen = tq::LoadU32LE(data + 24);
        // len is at least 36 here, so the subtraction cannot wrap. Both lengths are tested before
        // memory is allocated or data is read by them.
        if (packedLen > len - kContainerOverhead || plainLen > kMaxRecordArea)
            return hvn::E_BAD_MAGIC;
        inflated.resize(plainLen);
        uLongf outLen = uLongf(plainLen);
        if (uncompress(inflated.data(), &outLen, data + kContainerHead, uLong(packedLen)) != Z_OK)
            return hvn::E_BAD_MAGIC;
        area = inflated.data();
        // The size actually inflated counts, which may be less than the size stated in the head.
        areaLen = outLen;
    } else {
        area = data + 20;
        // The area still includes the checksum; the loop below stops when four bytes or fewer are
        // left and so does not take it for a record.
        areaLen = len - 20;
    }

    // The record list: the last layout record counts.
    size_t pos = 0;
    size_t recordAt = 0, recordLen = 0;
    uint32_t recordVersion = 0;
    bool found = false;
    while (areaLen - pos > 4) {
        const uint32_t head = tq::LoadU32LE(area + pos);
        const uint32_t length = head & 0xFFFF;
        // A length below 4 would not even cover the head, and zero would keep the loop on the same
        // spot forever. The upper test keeps pos within the area.
        if (length < 4 || length > areaLen - pos)
            return hvn::E_MALFORMED;
        if ((head >> 24) == kLayoutRecordKind) {
            recordAt = pos;
            recordLen = length;
            recordVersion = (head >> 16) & 0xFF;
            found = true;
        }
        pos += length;
    }
    if (!found)
        return hvn::E_MALFORMED;

    const uint8_t* body = area + recordAt + 4;
    const int bodyLen = int(recordLen - 4);
    // The container id chooses the body format; the version from the record head only selects
    // details within it.
    const int consumed = compressed ? LoadFromBufferV2(body, bodyLen, recordVersion)
                                    : LoadFromBuffer(body, bodyLen, recordVersion);
    return consumed < 0 ? hvn::E_MALFORMED : 0;
}

int CRcvLayout::LoadFromFile(const char* path)
{
    if (!path)
        return hvn::E_FILE_CANNOT_OPEN;
    // The deleter closes the file on every return path below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path, "rb"), std::fclose);
    if (!f)
        return hvn::E_FILE_CANNOT_OPEN;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return hvn::E_FILE_CANNOT_OPEN;
    const long size = std::ftell(f.get());
    // A failed ftell gives -1 and is turned away by the lower bound too.
    if (size < 37 || size > kMaxFileSize)
        return hvn::E_BAD_MAGIC;
    std::rewind(f.get());
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    if (std::fread(buf.data(), 1, buf.size(), f.get()) != buf.size())
        return hvn::E_BAD_MAGIC;
    return LoadFromBufferEx(buf.data(), (unsigned long)buf.size());
}
