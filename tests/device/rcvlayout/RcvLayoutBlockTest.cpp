// Tests of the layout block: body image, compressed container, the older
// uncompressed forms, refused inputs and the file round trip.
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/ResultCodes.h"
#include "support/TempHome.h"

#include "tqcommon/ByteWriter.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t kCompressedId[16] = {0x39, 0xA8, 0x84, 0x93, 0x10, 0xC1, 0x65, 0x45,
                                   0x89, 0x12, 0x62, 0xB3, 0xF8, 0x39, 0x2C, 0xD8};
const uint8_t kUncompressedId[16] = {0x97, 0xFB, 0x0A, 0xBA, 0xC7, 0xEE, 0x7C, 0x4C,
                                     0xBF, 0x48, 0xD2, 0x59, 0x0E, 0x3E, 0x80, 0x3E};

void AppendCrc(Bytes& b)
{
    const uint32_t crc = Crc32NoInvert(b.data(), b.size());
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(crc >> (8 * i)));
}

Bytes Record(const Bytes& body, uint32_t version, uint32_t kind = 0x80)
{
    tq::ByteWriter w;
    w.U32LE((kind << 24) | (version << 16) | uint32_t(body.size() + 4));
    w.Bytes(body);
    return w.Take();
}

Bytes Uncompressed(const Bytes& area)
{
    Bytes b(kUncompressedId, kUncompressedId + 16);
    tq::ByteWriter w;
    w.U32LE(4);
    w.Bytes(area);
    b.insert(b.end(), w.Data().begin(), w.Data().end());
    AppendCrc(b);
    return b;
}

// A compressed container; statedPlain overrides R when not negative.
Bytes Compressed(const Bytes& area, long statedPlain = -1)
{
    Bytes packed(compressBound(uLong(area.size())));
    uLongf len = uLongf(packed.size());
    EXPECT_EQ(compress(packed.data(), &len, area.data(), uLong(area.size())), Z_OK);
    packed.resize(len);
    tq::ByteWriter w;
    w.Bytes(kCompressedId, 16);
    w.U32LE(4);
    w.U32LE(uint32_t(packed.size()));
    w.U32LE(statedPlain >= 0 ? uint32_t(statedPlain) : uint32_t(area.size()));
    w.U32LE(0);
    w.Bytes(packed);
    Bytes b = w.Take();
    AppendCrc(b);
    return b;
}

// The body of a newly constructed layout, written out by hand.
Bytes NewLayoutBody()
{
    tq::ByteWriter w;
    w.U8(2);
    w.U8(1);
    w.Fill(0, 62);
    w.U8(0);       // simple
    w.U16LE(1);    // regions
    w.U16LE(1);    // rows
    w.U16LE(1);    // columns
    w.I16LE(0);
    w.I16LE(0);
    w.U16LE(1);    // senders
    w.U16LE(0);    // ports of sender 0
    w.Fill(0, 30);
    w.I16LE(0);    // region: index, flags, sender, port, x, y, width, height
    w.U8(0);
    w.U16LE(0);
    w.U16LE(0);
    w.U16LE(0);
    w.U16LE(0);
    w.U16LE(128);
    w.U16LE(128);
    return w.Take();
}

void PortEntry(tq::ByteWriter& w, int x, int y, int width, int height, uint8_t srcSender = 0xFF,
               uint8_t srcPort = 0xFF)
{
    w.I32LE(x);
    w.I32LE(y);
    w.I32LE(width);
    w.I32LE(height);
    w.U8(srcSender);
    w.U8(srcPort);
    w.U8(1);
    w.U8(0xFF);
    w.Fill(0, 8);
}

struct OldRegion { int16_t index; uint8_t flags; uint8_t sender, port; uint16_t x, y, w, h; };

// An older body: 15 senders of 144 bytes, then the grid and 13-byte regions.
Bytes OldBody(bool complex, const std::vector<OldRegion>& regions, uint16_t cols, uint16_t rows,
              const Bytes& offsets = {})
{
    tq::ByteWriter w;
    w.U8(2);
    w.U8(0);
    w.Fill(0, 62);
    for (int s = 0; s < 15; ++s) {
        for (int p = 0; p < 4; ++p)
            PortEntry(w, 100 * s + p, 0, 256, 128);
        w.Fill(0, 32);
    }
    EXPECT_EQ(w.Size(), 2224u);
    w.U8(complex ? 1 : 0);
    w.U16LE(uint16_t(regions.size()));
    w.U16LE(rows);
    w.U16LE(cols);
    w.I16LE(0);
    w.I16LE(0);
    for (const OldRegion& r : regions) {
        w.I16LE(r.index);
        w.U8(r.flags);
        w.U8(r.sender);
        w.U8(r.port);
        w.U16LE(r.x);
        w.U16LE(r.y);
        w.U16LE(r.w);
        w.U16LE(r.h);
    }
    w.Bytes(offsets);
    return w.Take();
}

struct CurrentRegion { int16_t index; uint8_t flags; uint16_t sender, port, x, y, w, h; };

// A current body of a complex layout with one sender of the given port count.
Bytes CurrentBody(const std::vector<CurrentRegion>& regions, uint16_t ports, const Bytes& offsets = {},
                  uint16_t senders = 1)
{
    tq::ByteWriter w;
    w.U8(2);
    w.U8(1);
    w.Fill(0, 62);
    w.U8(1);
    w.U16LE(uint16_t(regions.size()));
    w.U16LE(0);
    w.U16LE(0);
    w.I16LE(0);
    w.I16LE(0);
    w.U16LE(senders);
    for (uint16_t s = 0; s < senders; ++s) {
        w.U16LE(ports);
        w.Fill(uint8_t(0xA0 + s), 30);
        for (int p = 0; p < ports; ++p)
            PortEntry(w, p, s, 64, 32);
    }
    for (const CurrentRegion& r : regions) {
        w.I16LE(r.index);
        w.U8(r.flags);
        w.U16LE(r.sender);
        w.U16LE(r.port);
        w.U16LE(r.x);
        w.U16LE(r.y);
        w.U16LE(r.w);
        w.U16LE(r.h);
    }
    w.Bytes(offsets);
    return w.Take();
}

// A layout with two senders, ports, backups, cards and output-offset data.
void BuildSample(CRcvLayout& layout)
{
    layout.SetSimpleStyle(false);
    layout.SetAutoCalPortArea(false);
    layout.ChangeSenderInfoV2(2);
    layout.ChangeSenderPort(3);
    layout.GetSenderInfo(1, 2)->x = 640;
    layout.GetSenderInfo(1, 2)->reserved[3] = 7;
    layout.GetSenderInfoV2(1)->senderData[29] = 0x5A;
    ASSERT_TRUE(layout.SetBackupPort(1, 0, 1));
    ASSERT_TRUE(layout.ChangeTotalCount(3));
    for (uint16_t i = 0; i < 3; ++i) {
        SRcvRegionData* r = layout.GetRcvRegion(i);
        r->index = int16_t(i);
        r->flags = RCV_REGION_INITED;
        r->senderIndex = 1;
        r->portIndex = 2;
        r->x = uint16_t(100 * i);
        r->width = 100;
        r->height = 60;
        r->reserved[0] = 0xEE;
    }
    SRcvRegionData* marked = layout.GetRcvRegion(uint16_t(1));
    marked->flags |= RCV_REGION_OUTOFFSET;
    for (int k = 0; k < 64; ++k)
        marked->outputOffset[k] = uint8_t(k + 1);
}

Bytes ReadLayoutFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The names in a folder, sorted.
std::vector<std::string> LayoutFolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Saves with the process's file-size limit lowered to `limit` bytes for the call.
int SaveLayoutUnderSizeLimit(const CRcvLayout& layout, const std::string& path, rlim_t limit)
{
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = layout.SaveToFile(path.c_str());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return result;
}

} // namespace

// The body of a new layout is the fixed 124-byte image and the lengths follow from it.
TEST(RcvLayoutBlock, NewLayoutBodyImageAndLengths)
{
    CRcvLayout layout;
    EXPECT_EQ(layout.GetSaveNeedBufLen(), 124);
    EXPECT_EQ(layout.GetFileLength(true), 164);
    EXPECT_EQ(layout.GetFileLength(false), 128);
    Bytes body(124, 0xCC);
    EXPECT_EQ(layout.SaveToBuffer(body.data(), int(body.size())), 124);
    EXPECT_EQ(body, NewLayoutBody());
    EXPECT_EQ(layout.SaveToBuffer(nullptr, 124), 0);
    // A short buffer gets a partial image and nothing past it.
    Bytes shortBuf(10, 0xCC);
    EXPECT_EQ(layout.SaveToBuffer(shortBuf.data(), 8), 8);
    EXPECT_EQ(shortBuf[8], 0xCC);
}

// The compressed container: format id, version, lengths, zlib data of one layout record, checksum.
TEST(RcvLayoutBlock, ContainerImage)
{
    CRcvLayout layout;
    int len = layout.GetFileLength(true);
    Bytes buf(size_t(len), 0);
    ASSERT_EQ(layout.SaveToBufferEx(buf.data(), len, true), 0);
    buf.resize(size_t(len));
    ASSERT_GE(len, 36);
    EXPECT_EQ(0, std::memcmp(buf.data(), kCompressedId, 16));
    auto u32 = [&](size_t at) { return uint32_t(buf[at] | buf[at + 1] << 8 | buf[at + 2] << 16 | uint32_t(buf[at + 3]) << 24); };
    EXPECT_EQ(u32(16), 4u);
    const uint32_t c = u32(20);
    EXPECT_EQ(u32(24), 128u);
    EXPECT_EQ(u32(28), 0u);
    EXPECT_EQ(size_t(len), c + 36);
    EXPECT_EQ(u32(32 + c), Crc32NoInvert(buf.data(), 32 + c));

    Bytes plain(128);
    uLongf plainLen = 128;
    ASSERT_EQ(uncompress(plain.data(), &plainLen, buf.data() + 32, c), Z_OK);
    ASSERT_EQ(plainLen, 128u);
    EXPECT_EQ(Bytes(plain.begin(), plain.begin() + 4), (Bytes{0x80, 0x00, 0x0A, 0x80}));
    EXPECT_EQ(Bytes(plain.begin() + 4, plain.end()), NewLayoutBody());

    // Without header only the zlib data is written.
    int rawLen = layout.GetFileLength(false);
    Bytes raw(static_cast<size_t>(rawLen));
    ASSERT_EQ(layout.SaveToBufferEx(raw.data(), rawLen, false), 0);
    EXPECT_EQ(uint32_t(rawLen), c);
    EXPECT_EQ(0, std::memcmp(raw.data(), buf.data() + 32, c));
}

// Saving into a buffer one byte shorter than the container is refused, with or without header.
TEST(RcvLayoutBlock, ShortDestinationIsRefused)
{
    CRcvLayout layout;
    int len = layout.GetFileLength(true);
    Bytes buf(static_cast<size_t>(len));
    ASSERT_EQ(layout.SaveToBufferEx(buf.data(), len, true), 0);
    const int needed = len;
    for (bool header : {true, false}) {
        int room = needed - 1;
        EXPECT_EQ(layout.SaveToBufferEx(buf.data(), room, header), int32_t(0xE0830004)) << header;
        EXPECT_EQ(room, needed - 1);
    }
    int room = 100;
    EXPECT_EQ(layout.SaveToBufferEx(nullptr, room, true), int32_t(0xE0830014));
}

// Save and load carry header, style, grid, senders, ports, regions and output offsets; not the in-memory extras.
TEST(RcvLayoutBlock, RoundTrip)
{
    CRcvLayout src;
    BuildSample(src);
    int len = src.GetFileLength(true);
    Bytes buf(static_cast<size_t>(len));
    ASSERT_EQ(src.SaveToBufferEx(buf.data(), len, true), 0);

    CRcvLayout dst;
    std::vector<unsigned long> ids{5};
    dst.SetSenderIndexIPList(ids);
    ASSERT_EQ(dst.LoadFromBufferEx(buf.data(), (unsigned long)len), 0);
    EXPECT_FALSE(dst.IsSimpleStyle());
    EXPECT_FALSE(dst.GetAutoCalPortArea());
    EXPECT_EQ(0, std::memcmp(dst.GetHeaderBlock(), src.GetHeaderBlock(), 64));
    ASSERT_EQ(dst.GetSenderInfoCount(), 2);
    EXPECT_EQ(dst.GetPortCount(1), 3);
    EXPECT_EQ(+dst.GetSenderInfo(1, 2)->x, 640);
    EXPECT_EQ(+dst.GetSenderInfo(1, 2)->reserved[3], 7);
    EXPECT_EQ(+dst.GetSenderInfoV2(1)->senderData[29], 0x5A);
    EXPECT_EQ(dst.GetBackupSrcPort(1, 1), 0);
    ASSERT_EQ(dst.GetTotalCount(), 3);
    for (uint16_t i = 0; i < 3; ++i) {
        const SRcvRegionData* a = src.GetRcvRegion(i);
        const SRcvRegionData* b = dst.GetRcvRegion(i);
        EXPECT_EQ(0, std::memcmp(a, b, 15)) << i;
        EXPECT_EQ(0, std::memcmp(a->outputOffset, b->outputOffset, 64)) << i;
        EXPECT_EQ(+b->reserved[0], 0) << i;  // not carried
    }
    EXPECT_EQ(dst.GetSenderIDByIndex(0), 5u);  // kept: not part of the block

    // Clone by block, as the packet builders do, and save again: the same bytes.
    int len2 = dst.GetFileLength(true);
    Bytes again(static_cast<size_t>(len2));
    ASSERT_EQ(dst.SaveToBufferEx(again.data(), len2, true), 0);
    EXPECT_EQ(Bytes(buf.begin(), buf.begin() + len), Bytes(again.begin(), again.begin() + len2));
}

// A simple grid round-trips with its sizes and recomputed positions, even when wider than the present cells allow.
TEST(RcvLayoutBlock, SimpleGridRoundTrip)
{
    CRcvLayout src;
    src.SetRcvRegionWidth(uint16_t(0), 60, true);
    ASSERT_EQ(src.ChangeColRowCount(1000, 2), 0);  // 60000 px wide
    src.SetRcvRegionHeight(uint16_t(0), 40, true);
    src.GetRcvRegion(uint16_t(999), uint16_t(1))->flags = RCV_REGION_INITED | RCV_REGION_SELECTED;
    src.GetRcvRegion(uint16_t(999), uint16_t(1))->portIndex = 3;
    src.ReCalSimpleTopLeft();
    int len = src.GetFileLength(true);
    Bytes buf(static_cast<size_t>(len));
    ASSERT_EQ(src.SaveToBufferEx(buf.data(), len, true), 0);

    CRcvLayout dst;  // a 1 x 1 grid of 128 px: cannot be stretched to 1000 columns
    ASSERT_EQ(dst.LoadFromBufferEx(buf.data(), (unsigned long)len), 0);
    EXPECT_TRUE(dst.IsSimpleStyle());
    EXPECT_EQ(dst.GetColCount(), 1000);
    EXPECT_EQ(dst.GetRowCount(), 2);
    EXPECT_EQ(+dst.GetRcvRegion(uint16_t(999), uint16_t(1))->x, 59940);
    EXPECT_EQ(+dst.GetRcvRegion(uint16_t(999), uint16_t(1))->y, 40);
    EXPECT_EQ(+dst.GetRcvRegion(uint16_t(0), uint16_t(0))->height, 40);
    EXPECT_EQ(dst.GetCurPort(), 3);  // from the selected region
}

// A simple grid reshaped by ChangeColRowCount (grown and shrunk, cells of
// different sizes, assigned and offset cards) saves and loads back to the
// same layout, card by card, and saves again to the same bytes.
TEST(RcvLayoutBlock, ReshapedGridRoundTrip)
{
    const struct {
        uint16_t cols, rows;
    } shapes[] = {{3, 2}, {5, 4}, {2, 3}, {1, 1}, {4, 1}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.cols << " x " << shape.rows);
        CRcvLayout src;
        ASSERT_EQ(src.ChangeColRowCount(3, 3), 0);
        src.SetRcvRegionWidth(uint16_t(0), uint16_t(0), 64, true);
        src.SetRcvRegionWidth(uint16_t(1), uint16_t(0), 96, true);
        src.SetRcvRegionWidth(uint16_t(2), uint16_t(0), 80, true);
        src.SetRcvRegionHeight(uint16_t(0), uint16_t(1), 48, true);
        src.SetRcvRegionHeight(uint16_t(0), uint16_t(2), 72, true);
        src.ReCalSimpleTopLeft();
        ASSERT_EQ(src.ChangeColRowCount(shape.cols, shape.rows), 0);
        SRcvRegionData* last = src.GetRcvRegion(uint16_t(shape.cols - 1), uint16_t(shape.rows - 1));
        ASSERT_NE(last, nullptr);
        last->flags = RCV_REGION_INITED | RCV_REGION_OUTOFFSET;
        last->senderIndex = 0;
        last->portIndex = 2;
        last->index = 1;
        for (int i = 0; i < 64; ++i)
            last->outputOffset[i] = uint8_t(i + 1);

        int len = src.GetFileLength(true);
        Bytes buf(static_cast<size_t>(len));
        ASSERT_EQ(src.SaveToBufferEx(buf.data(), len, true), 0);
        CRcvLayout dst;
        ASSERT_EQ(dst.LoadFromBufferEx(buf.data(), (unsigned long)len), 0);
        EXPECT_TRUE(dst.IsSimpleStyle());
        ASSERT_EQ(dst.GetColCount(), src.GetColCount());
        ASSERT_EQ(dst.GetRowCount(), src.GetRowCount());
        ASSERT_EQ(dst.GetTotalCount(), src.GetTotalCount());
        for (uint16_t i = 0; i < src.GetTotalCount(); ++i) {
            const SRcvRegionData* a = src.GetRcvRegion(i);
            const SRcvRegionData* b = dst.GetRcvRegion(i);
            // The record is packed: fields are compared by value.
            EXPECT_EQ(int(a->index), int(b->index)) << i;
            EXPECT_EQ(int(a->flags), int(b->flags)) << i;
            EXPECT_EQ(int(a->senderIndex), int(b->senderIndex)) << i;
            EXPECT_EQ(int(a->portIndex), int(b->portIndex)) << i;
            EXPECT_EQ(int(a->x), int(b->x)) << i;
            EXPECT_EQ(int(a->y), int(b->y)) << i;
            EXPECT_EQ(int(a->width), int(b->width)) << i;
            EXPECT_EQ(int(a->height), int(b->height)) << i;
            EXPECT_EQ(0, std::memcmp(a->outputOffset, b->outputOffset, 64)) << i;
        }
        int len2 = dst.GetFileLength(true);
        Bytes again(static_cast<size_t>(len2));
        ASSERT_EQ(dst.SaveToBufferEx(again.data(), len2, true), 0);
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + len), Bytes(again.begin(), again.begin() + len2));
    }
}

// Damaged containers are refused with their codes and leave the layout as it was.
TEST(RcvLayoutBlock, DamagedContainersAreRefused)
{
    CRcvLayout src;
    BuildSample(src);
    int len = src.GetFileLength(true);
    Bytes good(static_cast<size_t>(len));
    ASSERT_EQ(src.SaveToBufferEx(good.data(), len, true), 0);
    good.resize(size_t(len));

    auto withCrc = [](Bytes b) {
        b.resize(b.size() - 4);
        AppendCrc(b);
        return b;
    };
    Bytes badCrc = good;
    badCrc.back() ^= 0x01;
    Bytes badId = withCrc([&] { Bytes b = good; b[3] ^= 0xFF; return b; }());
    Bytes hugeC = withCrc([&] { Bytes b = good; b[20] = 0xFF; b[21] = 0xFF; return b; }());
    Bytes smallR = withCrc([&] { Bytes b = good; b[24] = 10; b[25] = 0; return b; }());  // inflates past R
    Bytes hugeR = withCrc([&] { Bytes b = good; b[27] = 0x7F; return b; }());
    Bytes truncated = withCrc(Bytes(good.begin(), good.end() - 10));

    const Bytes area = Record(NewLayoutBody(), 10);
    Bytes shortRecord = area;
    shortRecord[0] = 3;  // record length below 4
    Bytes longRecord = area;
    longRecord[1] = 0x10;  // record length beyond the area
    Bytes otherKind = Record(NewLayoutBody(), 10, 0x81);
    Bytes shortBody = NewLayoutBody();
    shortBody.pop_back();
    Bytes truncatedBody = Record(shortBody, 10);
    Bytes hugeGrid = NewLayoutBody();
    hugeGrid[67] = 0xB8;
    hugeGrid[68] = 0x0B;  // 3000 rows: beyond the grid limit
    Bytes tooManyCells = NewLayoutBody();
    tooManyCells[67] = 100;
    tooManyCells[69] = 100;  // 100 x 100 cells
    Bytes manySenders = NewLayoutBody();
    manySenders[75] = 0x00;
    manySenders[76] = 0x01;  // 256 senders announced

    struct Case { const char* name; Bytes bytes; int32_t code; };
    const Case cases[] = {
        {"35 bytes", Bytes(good.begin(), good.begin() + 35), int32_t(0xE0830010)},
        {"checksum", badCrc, int32_t(0xE0830015)},
        {"format id", badId, int32_t(0xE0830010)},
        {"compressed length past end", hugeC, int32_t(0xE0830010)},
        {"inflates past stated size", smallR, int32_t(0xE0830010)},
        {"stated size absurd", hugeR, int32_t(0xE0830010)},
        {"truncated zlib data", truncated, int32_t(0xE0830010)},
        {"record length below 4", Compressed(shortRecord), int32_t(0xE0830013)},
        {"record length past area", Compressed(longRecord), int32_t(0xE0830013)},
        {"no layout record", Compressed(otherKind), int32_t(0xE0830013)},
        {"truncated body", Compressed(truncatedBody), int32_t(0xE0830013)},
        {"too many senders", Compressed(Record(manySenders, 10)), int32_t(0xE0830013)},
        {"grid beyond limit", Compressed(Record(hugeGrid, 10)), int32_t(0xE0830013)},
        {"too many cells", Compressed(Record(tooManyCells, 10)), int32_t(0xE0830013)},
        {"old body too short", Uncompressed(Record(Bytes(2000, 0), 9)), int32_t(0xE0830013)},
    };
    for (const Case& c : cases) {
        CRcvLayout layout;
        BuildSample(layout);
        EXPECT_EQ(layout.LoadFromBufferEx(c.bytes.data(), (unsigned long)c.bytes.size()), c.code) << c.name;
        // Unchanged: the same block comes out again.
        int l2 = layout.GetFileLength(true);
        Bytes out(static_cast<size_t>(l2));
        ASSERT_EQ(layout.SaveToBufferEx(out.data(), l2, true), 0);
        out.resize(size_t(l2));
        EXPECT_EQ(out, good) << c.name;
    }
    CRcvLayout layout;
    EXPECT_EQ(layout.LoadFromBufferEx(nullptr, 100), int32_t(0xE0830013));
}

// Body loaders refuse bodies that end before the data they announce and then leave the layout alone.
TEST(RcvLayoutBlock, BodyLoadersRefuseShortBodies)
{
    const Bytes offsets(64, 0x11);
    const Bytes body = CurrentBody({{0, RCV_REGION_INITED | RCV_REGION_OUTOFFSET, 0, 0, 0, 0, 10, 10}}, 2, offsets);
    for (size_t cut : {size_t(63), size_t(76), size_t(100), body.size() - 64, body.size() - 1}) {
        CRcvLayout layout;
        EXPECT_EQ(layout.LoadFromBufferV2(body.data(), int(cut), 10), -1) << cut;
        EXPECT_TRUE(layout.IsSimpleStyle()) << cut;
        EXPECT_EQ(layout.GetSenderInfoCount(), 1) << cut;
        EXPECT_EQ(layout.GetPortCount(0), 0) << cut;
    }
    CRcvLayout layout;
    EXPECT_EQ(layout.LoadFromBufferV2(body.data(), int(body.size()), 10), int(body.size()));
    EXPECT_EQ(layout.LoadFromBufferV2(nullptr, 100, 10), -1);
    EXPECT_EQ(layout.LoadFromBuffer(nullptr, 3000, 10), -1);
}

// The uncompressed container with an older body loads into the expected model.
TEST(RcvLayoutBlock, OlderUncompressedFixtureLoads)
{
    const Bytes offsets(32, 0x42);
    const Bytes body = OldBody(true,
                               {{1, RCV_REGION_INITED, 2, 5, 0, 0, 128, 64},
                                {2, RCV_REGION_INITED | RCV_REGION_OUTOFFSET, 2, 5, 128, 0, 128, 64},
                                {3, RCV_REGION_INITED, 0, 1, 0, 64, 100, 64}},
                               0, 0, offsets);
    // Another record kind before the layout record is skipped.
    Bytes area = Record(Bytes{1, 2, 3, 4}, 1, 0x05);
    const Bytes layoutRecord = Record(body, 2);
    area.insert(area.end(), layoutRecord.begin(), layoutRecord.end());
    const Bytes file = Uncompressed(area);

    CRcvLayout layout;
    ASSERT_EQ(layout.LoadFromBufferEx(file.data(), (unsigned long)file.size()), 0);
    EXPECT_FALSE(layout.IsSimpleStyle());
    ASSERT_EQ(layout.GetTotalCount(), 3);
    const SRcvRegionData* r1 = layout.GetRcvRegion(uint16_t(1));
    EXPECT_EQ(+r1->index, 1);  // version 2 counted from 1
    EXPECT_EQ(+r1->senderIndex, 2);
    EXPECT_EQ(+r1->portIndex, 5);
    EXPECT_EQ(+r1->x, 128);
    EXPECT_EQ(+r1->outputOffset[31], 0x42);
    EXPECT_EQ(+r1->outputOffset[32], 0);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->index, 0);
    // Senders: up to the highest used (2), each with ports up to the highest used (5).
    ASSERT_EQ(layout.GetSenderInfoCount(), 3);
    EXPECT_EQ(layout.GetPortCount(0), 6);
    EXPECT_EQ(+layout.GetSenderInfo(2, 3)->x, 203);
    EXPECT_EQ(+layout.GetSenderInfo(2, 3)->width, 256);
    EXPECT_EQ(+layout.GetSenderInfo(2, 4)->width, 512);  // beyond the four stored entries
}

// An older simple-style body builds the grid and places its cells.
TEST(RcvLayoutBlock, OlderSimpleBodyLoads)
{
    const Bytes body = OldBody(false,
                               {{0, RCV_REGION_INITED, 0, 0, 0, 0, 64, 32},
                                {1, RCV_REGION_INITED, 0, 0, 0, 0, 96, 32}},
                               2, 1);
    CRcvLayout layout;
    EXPECT_EQ(layout.LoadFromBuffer(body.data(), int(body.size()), 9), int(body.size()));
    EXPECT_TRUE(layout.IsSimpleStyle());
    EXPECT_EQ(layout.GetColCount(), 2);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->x, 64);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(1))->index, 1);
    EXPECT_EQ(layout.GetSenderInfoCount(), 1);
    EXPECT_EQ(layout.GetPortCount(0), 1);
}

// Current bodies of older versions: indexes from 1 in version 2, 32 offset bytes up to version 7.
TEST(RcvLayoutBlock, CurrentBodyVersions)
{
    const Bytes offsets(32, 0x77);
    const Bytes body = CurrentBody({{1, RCV_REGION_INITED, 0, 0, 0, 0, 10, 10},
                                    {2, RCV_REGION_INITED | RCV_REGION_OUTOFFSET, 0, 0, 10, 0, 10, 10},
                                    {3, RCV_REGION_INITED, 0, 0, 20, 0, 10, 10}},
                                   1, offsets);
    CRcvLayout v2;
    const Bytes file2 = Compressed(Record(body, 2));
    ASSERT_EQ(v2.LoadFromBufferEx(file2.data(), (unsigned long)file2.size()), 0);
    EXPECT_EQ(+v2.GetRcvRegion(uint16_t(0))->index, 0);
    EXPECT_EQ(+v2.GetRcvRegion(uint16_t(1))->index, 1);
    EXPECT_EQ(+v2.GetRcvRegion(uint16_t(2))->index, 2);

    CRcvLayout v7;
    const Bytes file7 = Compressed(Record(body, 7));
    ASSERT_EQ(v7.LoadFromBufferEx(file7.data(), (unsigned long)file7.size()), 0);
    const SRcvRegionData* r = v7.GetRcvRegion(uint16_t(1));
    EXPECT_EQ(+r->index, 2);
    EXPECT_EQ(+r->outputOffset[0], 0x77);
    EXPECT_EQ(+r->outputOffset[31], 0x77);
    EXPECT_EQ(+r->outputOffset[32], 0);
    EXPECT_EQ(+r->outputOffset[63], 0);

    // Version 8 needs 64 bytes per marked region: the same body is too short.
    const Bytes file8 = Compressed(Record(body, 8));
    CRcvLayout v8;
    EXPECT_EQ(v8.LoadFromBufferEx(file8.data(), (unsigned long)file8.size()), int32_t(0xE0830013));
}

// A sender with 100 ports loads as 80 and the records after it are still found.
TEST(RcvLayoutBlock, SenderWithTooManyPorts)
{
    const Bytes body = CurrentBody({{0, RCV_REGION_INITED, 1, 79, 5, 6, 7, 8}}, 100, {}, 2);
    CRcvLayout layout;
    ASSERT_EQ(layout.LoadFromBufferV2(body.data(), int(body.size()), 10), int(body.size()));
    ASSERT_EQ(layout.GetSenderInfoCount(), 2);
    EXPECT_EQ(layout.GetPortCount(0), 80);
    EXPECT_EQ(layout.GetPortCount(1), 80);
    EXPECT_EQ(+layout.GetSenderInfoV2(1)->senderData[0], 0xA1);
    EXPECT_EQ(+layout.GetSenderInfo(1, 79)->x, 79);
    EXPECT_EQ(+layout.GetSenderInfo(1, 79)->y, 1);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->portIndex, 79);
    EXPECT_EQ(+layout.GetRcvRegion(uint16_t(0))->height, 8);
}

// The file forms: a round trip through a file, a missing file and a short file.
TEST(RcvLayoutBlock, FileRoundTripAndErrors)
{
    tqtest::TempDir home;
    const std::string path = home.Path() + "/layout.rcvl";
    CRcvLayout src;
    BuildSample(src);
    ASSERT_EQ(src.SaveToFile(path.c_str()), 0);
    CRcvLayout dst;
    ASSERT_EQ(dst.LoadFromFile(path.c_str()), 0);
    EXPECT_EQ(dst.GetTotalCount(), 3);
    EXPECT_EQ(+dst.GetRcvRegion(uint16_t(1))->outputOffset[63], 64);

    EXPECT_EQ(dst.LoadFromFile((home.Path() + "/missing").c_str()), int32_t(0xE0830012));
    EXPECT_EQ(src.SaveToFile((home.Path() + "/no/such/folder/x").c_str()), int32_t(0xE0830012));
    const std::string shortPath = home.Path() + "/short";
    std::FILE* f = std::fopen(shortPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(kCompressedId, 1, 16, f);
    std::fwrite(kCompressedId, 1, 16, f);
    std::fwrite(kCompressedId, 1, 4, f);
    std::fclose(f);
    EXPECT_EQ(dst.LoadFromFile(shortPath.c_str()), int32_t(0xE0830010));
    EXPECT_EQ(dst.GetTotalCount(), 3);
}

// A port count set above 80 by hand is stored as 80, so the body stays readable.
TEST(RcvLayoutBlock, PortCountAbove80IsStoredAs80)
{
    CRcvLayout src;
    src.GetSenderInfoV2(0)->portCount = 100;
    EXPECT_EQ(src.GetSaveNeedBufLen(), 124 + 80 * 28);
    int len = src.GetFileLength(true);
    Bytes buf(static_cast<size_t>(len));
    ASSERT_EQ(src.SaveToBufferEx(buf.data(), len, true), 0);
    CRcvLayout dst;
    ASSERT_EQ(dst.LoadFromBufferEx(buf.data(), (unsigned long)len), 0);
    EXPECT_EQ(dst.GetPortCount(0), 80);
    EXPECT_EQ(dst.GetTotalCount(), 1);
}

// A save cut short by a file-size limit (it binds root too, unlike folder
// permissions) is reported, not answered with success, and leaves nothing
// behind: neither a part of the file nor a temporary one.
TEST(RcvLayoutBlock, FailedFileWriteIsReported)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/layout.rcvl";
    CRcvLayout layout;
    BuildSample(layout);
    EXPECT_EQ(SaveLayoutUnderSizeLimit(layout, path, 16), int32_t(0x80004005));
    EXPECT_EQ(LayoutFolderNames(dir.Path()), std::vector<std::string>{});
}

// A failed save over an existing file keeps that file byte for byte and leaves
// no temporary beside it; the same save without the limit then replaces it.
TEST(RcvLayoutBlock, FailedSaveKeepsTheOldFile)
{
    tqtest::TempDir dir;
    const std::string path = dir.Path() + "/layout.rcvl";
    const CRcvLayout plain;
    ASSERT_EQ(plain.SaveToFile(path.c_str()), 0);
    const Bytes old = ReadLayoutFile(path);
    ASSERT_FALSE(old.empty());

    CRcvLayout sample;
    BuildSample(sample);
    int len = sample.GetFileLength(true);
    Bytes image(static_cast<size_t>(len));
    ASSERT_EQ(sample.SaveToBufferEx(image.data(), len, true), 0);
    image.resize(static_cast<size_t>(len));
    ASSERT_NE(image, old);

    EXPECT_EQ(SaveLayoutUnderSizeLimit(sample, path, rlim_t(len / 2)), int32_t(0x80004005));
    EXPECT_EQ(ReadLayoutFile(path), old);
    EXPECT_EQ(LayoutFolderNames(dir.Path()), std::vector<std::string>{"layout.rcvl"});

    ASSERT_EQ(sample.SaveToFile(path.c_str()), 0);
    EXPECT_EQ(ReadLayoutFile(path), image);
    EXPECT_EQ(LayoutFolderNames(dir.Path()), std::vector<std::string>{"layout.rcvl"});
}
