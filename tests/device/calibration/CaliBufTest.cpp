// The tiled coefficient store: geometry, memory budget and the LZ4 tile stream.
#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include "support/AssertCapture.h"

#include <gtest/gtest.h>
#include <lz4.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr uint16_t kRecordSizes[] = {6, 8, 18, 24};

// The 168-byte file header a tile stream follows: stored left and top at 20
// and 24, block count at 36.
std::string Header(int32_t left, int32_t top, uint32_t blocks)
{
    std::string h(CCaliBuf::kStreamHeaderSize, '\0');
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = char(uint8_t(v >> (8 * i)));
    };
    put(20, uint32_t(left));
    put(24, uint32_t(top));
    put(36, blocks);
    return h;
}

// Pointer to the record of pixel (x, y); null when its tile is absent.
uint8_t* Pixel(const CCaliBuf& buf, int64_t x, int64_t y)
{
    uint8_t* tile = buf.GetTile(uint32_t((y / 128) * 512 + x / 256));
    if (!tile)
        return nullptr;
    return tile + (size_t(y % 128) * 256 + size_t(x % 256)) * buf.GetRecordSize();
}

// Fills every allocated record with words that differ per pixel and word.
void Scribble(CCaliBuf& buf, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (uint32_t index : buf.GetTileList()) {
        uint8_t* p = buf.GetTile(index);
        for (size_t i = 0; i < size_t(buf.GetRecordSize()) * CCaliBuf::kTileRecords; ++i)
            p[i] = uint8_t(rng() & 0x0F); // a few codes of noise: compressible, not trivial
    }
}

std::string SaveWhole(const CCaliBuf& buf, int32_t left = 0, int32_t top = 0)
{
    std::stringstream s;
    s << Header(left, top, buf.GetTileCount());
    EXPECT_EQ(0, buf.SaveToStream(s));
    return s.str();
}

std::string SaveRect(const CCaliBuf& buf, const SRect& r)
{
    std::stringstream s;
    s << Header(r.left, r.top, buf.GetRectTileCount(r));
    EXPECT_EQ(0, buf.SaveRectToStream(s, r));
    return s.str();
}

int32_t Load(CCaliBuf& buf, const std::string& bytes, int32_t x, int32_t y)
{
    std::istringstream in(bytes);
    return buf.LoadFromStream(in, x, y);
}

// Every allocated record of two stores of the same geometry, compared byte for byte.
bool SameRecords(const CCaliBuf& a, const CCaliBuf& b)
{
    if (a.GetTileList() != b.GetTileList() || a.GetRecordSize() != b.GetRecordSize())
        return false;
    for (uint32_t index : a.GetTileList())
        if (std::memcmp(a.GetTile(index), b.GetTile(index), size_t(a.GetRecordSize()) * CCaliBuf::kTileRecords) != 0)
            return false;
    return true;
}

// A stream that cannot tell its length: a cut shows only when a read comes short.
class UnseekableBuf : public std::stringbuf {
public:
    explicit UnseekableBuf(const std::string& bytes) : std::stringbuf(bytes, std::ios::in) {}

protected:
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override
    {
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }
};

std::vector<uint8_t> Snapshot(const CCaliBuf& buf)
{
    std::vector<uint8_t> out;
    for (uint32_t index : buf.GetTileList()) {
        const uint8_t* p = buf.GetTile(index);
        out.insert(out.end(), p, p + size_t(buf.GetRecordSize()) * CCaliBuf::kTileRecords);
    }
    return out;
}

} // namespace

// Tiles are allocated row by row over the size, hold the neutral record, and out-of-grid indexes have none.
TEST(CaliBuf, GeometryAndNeutralTiles)
{
    CCaliBuf buf(18);
    ASSERT_EQ(0, buf.SetSize(300, 130));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 512, 513}), buf.GetTileList());
    EXPECT_EQ(300u, buf.GetWidth());
    EXPECT_EQ(130u, buf.GetHeight());
    EXPECT_EQ(4u, buf.GetRectTileCount(SRect{0, 0, 300, 130}));
    EXPECT_EQ(1u, buf.GetRectTileCount(SRect{256, 0, 257, 1}));
    EXPECT_EQ(0u, buf.GetRectTileCount(SRect{10, 10, 5, 20}));
    EXPECT_EQ(nullptr, buf.GetTile(0x40000));
    EXPECT_EQ(nullptr, buf.GetTile(2));

    struct Case { uint16_t width; size_t columns; };
    for (const Case& c : {Case{256, 1}, Case{257, 2}, Case{0, 0}}) {
        ASSERT_EQ(0, buf.SetSize(c.width, 1));
        EXPECT_EQ(c.columns, buf.GetTileCount()) << c.width;
    }

    const struct { uint16_t size; const void* neutral; } neutral[] = {
        {6, &kNeutral3WordCoef}, {8, &kNeutral4WordCoef}, {18, &kNeutral9WordCoef}, {24, &kNeutral12WordCoef}};
    for (const auto& n : neutral) {
        CCaliBuf b(n.size);
        ASSERT_EQ(0, b.SetSize(1, 1));
        const uint8_t* tile = b.GetTile(0);
        for (int r = 0; r < CCaliBuf::kTileRecords; r += 4097)
            ASSERT_EQ(0, std::memcmp(tile + size_t(r) * n.size, n.neutral, n.size)) << n.size;
    }
}

// The budget stops allocation at the tile that would exceed it; the tiles before it stay.
TEST(CaliBuf, MemoryBudget)
{
    EXPECT_EQ(755000320u, CCaliBuf::kDefaultBudget);
    EXPECT_EQ(1258342400u, CCaliBuf::kLargeBudget);
    EXPECT_EQ(1279u, CCaliBuf::TilesWithinBudget(18, CCaliBuf::kDefaultBudget));
    EXPECT_EQ(2133u, CCaliBuf::TilesWithinBudget(18, CCaliBuf::kLargeBudget));

    CCaliBuf buf(18);
    buf.SetLargeMemory(true);
    EXPECT_EQ(CCaliBuf::kLargeBudget, buf.GetMemoryBudget());
    buf.SetLargeMemory(false);
    EXPECT_EQ(CCaliBuf::kDefaultBudget, buf.GetMemoryBudget());

    // A budget of five tiles and a few bytes: 3 x 2 tiles stop at the sixth.
    const uint32_t charge = 18u * CCaliBuf::kTileRecords + 24u;
    buf.SetMemoryBudget(5 * charge + 100);
    EXPECT_EQ(int32_t(0xE0830004), buf.SetSize(3 * 256, 2 * 128));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 512, 513}), buf.GetTileList());
    EXPECT_EQ(5 * charge, buf.GetUsedBytes());
    buf.SetMemoryBudget(6 * charge);
    EXPECT_EQ(0, buf.SetSize(3 * 256, 2 * 128));
    EXPECT_EQ(6u, buf.GetTileCount());
    buf.Clear();
    EXPECT_EQ(0u, buf.GetUsedBytes());
    EXPECT_EQ(0u, buf.GetTileCount());
}

// Sizing a store anew, over tiles that hold data: the tiles of the new size
// all hold the neutral record again, tiles outside it are gone, and a budget
// that runs out keeps exactly the tiles before the one that would exceed it.
TEST(CaliBuf, SizingAnewRefillsEveryTileAndDropsTheRest)
{
    // The 9-word neutral record as the file format stores it: 1.0 on the diagonal.
    const uint8_t neutral[18] = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    std::vector<uint8_t> neutralTile;
    for (int r = 0; r < CCaliBuf::kTileRecords; ++r)
        neutralTile.insert(neutralTile.end(), std::begin(neutral), std::end(neutral));
    auto allNeutral = [&](const CCaliBuf& buf) {
        for (uint32_t index : buf.GetTileList())
            if (std::memcmp(buf.GetTile(index), neutralTile.data(), neutralTile.size()) != 0)
                return false;
        return true;
    };
    const uint32_t charge = 18u * CCaliBuf::kTileRecords + 24u;
    const std::vector<uint32_t> grid3x2 = {0, 1, 2, 512, 513, 514};
    struct Case {
        const char* what;
        uint16_t width, height;
        std::vector<uint32_t> tiles;
    };
    const Case cases[] = {
        {"the same size", 768, 256, grid3x2},
        {"smaller", 300, 130, {0, 1, 512, 513}},
        {"wider and taller", 1000, 300, {0, 1, 2, 3, 512, 513, 514, 515, 1024, 1025, 1026, 1027}},
        {"one column, three rows", 200, 300, {0, 512, 1024}},
        {"empty", 0, 0, {}},
    };
    for (const Case& c : cases) {
        CCaliBuf buf(18);
        ASSERT_EQ(0, buf.SetSize(768, 256));
        Scribble(buf, 11);
        ASSERT_EQ(0, buf.SetSize(c.width, c.height)) << c.what;
        EXPECT_EQ(c.tiles, buf.GetTileList()) << c.what;
        EXPECT_EQ(c.tiles.size() * charge, buf.GetUsedBytes()) << c.what;
        EXPECT_TRUE(allNeutral(buf)) << c.what;
        for (uint32_t index : grid3x2) {
            const bool listed = std::find(c.tiles.begin(), c.tiles.end(), index) != c.tiles.end();
            EXPECT_EQ(listed, buf.GetTile(index) != nullptr) << c.what << ", tile " << index;
        }
        for (uint32_t index : buf.GetTileList()) {
            const SCaliTile* tile = buf.GetTileInfo(index);
            ASSERT_NE(nullptr, tile);
            EXPECT_EQ(int32_t(index % 512) * 256, tile->left) << c.what << ", tile " << index;
            EXPECT_EQ(int32_t(index / 512) * 128, tile->top) << c.what << ", tile " << index;
        }
    }

    // Four tiles' budget over six held tiles: the first four stay, refilled; the other two are gone.
    CCaliBuf buf(18);
    ASSERT_EQ(0, buf.SetSize(768, 256));
    Scribble(buf, 12);
    buf.SetMemoryBudget(4 * charge + 100);
    EXPECT_EQ(int32_t(0xE0830004), buf.SetSize(768, 256));
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 512}), buf.GetTileList());
    EXPECT_EQ(4 * charge, buf.GetUsedBytes());
    EXPECT_EQ(nullptr, buf.GetTile(513));
    EXPECT_EQ(nullptr, buf.GetTile(514));
    EXPECT_TRUE(allNeutral(buf));
    buf.SetMemoryBudget(CCaliBuf::kDefaultBudget);
    ASSERT_EQ(0, buf.SetSize(768, 256));
    EXPECT_EQ(grid3x2, buf.GetTileList());
    EXPECT_TRUE(allNeutral(buf));

    // A tile added out of order (its place not the one its index names) is refilled at its index's place.
    CCaliBuf odd(18);
    ASSERT_EQ(0, odd.AddTile(1, 0, 0));
    Scribble(odd, 13);
    ASSERT_EQ(0, odd.SetSize(512, 128));
    EXPECT_EQ((std::vector<uint32_t>{0, 1}), odd.GetTileList());
    EXPECT_EQ(256, odd.GetTileInfo(1)->left);
    EXPECT_TRUE(allNeutral(odd));
}

// Tiles at the far end of the grid: the last index can be added and found,
// its neighbours stay absent, and a load whose blocks land there on a store
// without them drops them.
TEST(CaliBuf, TilesAtTheGridsFarEnd)
{
    CCaliBuf far(6);
    ASSERT_EQ(0, far.AddTile(CCaliBuf::kMaxTileIndex, 511 * 256, 511 * 128));
    EXPECT_NE(nullptr, far.GetTile(CCaliBuf::kMaxTileIndex));
    EXPECT_EQ(nullptr, far.GetTile(CCaliBuf::kMaxTileIndex - 1));
    EXPECT_EQ(nullptr, far.GetTile(0));
    EXPECT_EQ(hvn::E_BAD_ARG, far.AddTile(CCaliBuf::kMaxTileIndex, 511 * 256, 511 * 128));
    EXPECT_EQ(hvn::E_BAD_ARG, far.AddTile(CCaliBuf::kMaxTileIndex + 1, 0, 0));
    Scribble(far, 21);
    const std::string bytes = SaveWhole(far, 511 * 256, 511 * 128);

    // Into a store of tile 0 only, at the stored place: nothing lands.
    CCaliBuf near(6);
    ASSERT_EQ(0, near.SetSize(256, 128));
    const std::vector<uint8_t> before = Snapshot(near);
    ASSERT_EQ(0, Load(near, bytes, 511 * 256, 511 * 128));
    EXPECT_EQ(before, Snapshot(near));
    EXPECT_EQ(nullptr, near.GetTile(CCaliBuf::kMaxTileIndex));
    // At (0, 0) it lands on tile 0.
    ASSERT_EQ(0, Load(near, bytes, 0, 0));
    EXPECT_EQ(0, std::memcmp(far.GetTile(CCaliBuf::kMaxTileIndex), near.GetTile(0), 6 * CCaliBuf::kTileRecords));

    // Sized anew, the far tile is gone.
    ASSERT_EQ(0, far.SetSize(256, 128));
    EXPECT_EQ(nullptr, far.GetTile(CCaliBuf::kMaxTileIndex));
    EXPECT_EQ((std::vector<uint32_t>{0}), far.GetTileList());
}

// Loads into several stores on several threads at once, each with decoders
// of its own: every store gets its source's records.
TEST(CaliBuf, LoadsOnSeveralThreadsAtOnce)
{
    struct Source {
        uint16_t recordSize;
        std::unique_ptr<CCaliBuf> buf;
        std::string bytes;
    };
    std::vector<Source> sources;
    for (uint16_t size : kRecordSizes) {
        Source s{size, std::make_unique<CCaliBuf>(size), {}};
        EXPECT_EQ(0, s.buf->SetSize(512, 256));
        Scribble(*s.buf, 30 + size);
        s.bytes = SaveWhole(*s.buf);
        sources.push_back(std::move(s));
    }
    std::vector<int> matched(sources.size(), 0);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < sources.size(); ++t) {
        threads.emplace_back([&, t] {
            const Source& s = sources[t];
            for (int round = 0; round < 3; ++round) {
                CCaliBuf b(s.recordSize);
                if (b.SetSize(512, 256) != 0)
                    return;
                b.SetDecodeThreads(2);
                if (Load(b, s.bytes, 0, 0) == 0 && SameRecords(*s.buf, b))
                    ++matched[t];
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    for (size_t t = 0; t < sources.size(); ++t)
        EXPECT_EQ(3, matched[t]) << "record size " << sources[t].recordSize;
}

// Whole stores of every record size come back unchanged through the stream; the table has K plane lengths.
TEST(CaliBuf, WholeStreamRoundTripAndTable)
{
    for (uint16_t size : kRecordSizes) {
        CCaliBuf a(size);
        ASSERT_EQ(0, a.SetSize(300, 130));
        Scribble(a, size);
        const std::string bytes = SaveWhole(a);
        const int32_t k = (size == 8 || size == 24) ? 12 : 9;
        EXPECT_EQ(k, a.GetPlaneTableLength());
        ASSERT_EQ(size == 8 || size == 24 ? 68u : 56u, a.BlockEntrySize());

        // Table entries: index, left, top, 256 x 128, compressed size = sum of the word planes, zero tail.
        tq::ByteReader r(bytes.data(), bytes.size());
        r.Seek(CCaliBuf::kStreamHeaderSize);
        uint64_t dataBytes = 0;
        const uint32_t indexes[] = {0, 1, 512, 513};
        for (uint32_t expectIndex : indexes) {
            uint32_t index = 0, compressed = 0;
            int32_t left = 0, top = 0;
            uint16_t w = 0, h = 0;
            r.U32LE(index);
            r.I32LE(left);
            r.I32LE(top);
            r.U16LE(w);
            r.U16LE(h);
            r.U32LE(compressed);
            EXPECT_EQ(expectIndex, index);
            EXPECT_EQ(int32_t(expectIndex % 512) * 256, left);
            EXPECT_EQ(int32_t(expectIndex / 512) * 128, top);
            EXPECT_EQ(256, w);
            EXPECT_EQ(128, h);
            uint64_t sum = 0;
            for (int32_t i = 0; i < k; ++i) {
                uint32_t len = 0;
                r.U32LE(len);
                if (i < size / 2)
                    EXPECT_GT(len, 0u);
                else
                    EXPECT_EQ(0u, len) << "plane " << i << " of " << size;
                sum += len;
            }
            EXPECT_EQ(sum, compressed);
            dataBytes += compressed;
        }
        EXPECT_EQ(bytes.size(), CCaliBuf::kStreamHeaderSize + 4 * a.BlockEntrySize() + dataBytes);

        CCaliBuf b(size);
        ASSERT_EQ(0, b.SetSize(300, 130));
        ASSERT_EQ(0, Load(b, bytes, 0, 0));
        EXPECT_TRUE(SameRecords(a, b)) << size;
    }
}

// A block's data is one LZ4 block per word plane, in word order: plane w
// inflates to word w of every record, row by row, low byte first. Checked
// for a whole tile and for a rectangle narrower than a tile, of every
// record size.
TEST(CaliBuf, BlockDataIsOneLz4BlockPerWordPlane)
{
    for (uint16_t size : kRecordSizes) {
        CCaliBuf a(size);
        ASSERT_EQ(0, a.SetSize(300, 130));
        Scribble(a, 100u + size);
        for (const SRect& r : {SRect{0, 0, 256, 128}, SRect{3, 5, 104, 45}}) {
            SCOPED_TRACE(testing::Message() << size << " bytes, rectangle " << r.left << "," << r.top);
            const std::string bytes = SaveRect(a, r);
            const int32_t width = r.right - r.left, height = r.bottom - r.top;
            tq::ByteReader rd(bytes.data(), bytes.size());
            rd.Seek(CCaliBuf::kStreamHeaderSize + 20);
            std::vector<uint32_t> lengths(size_t(a.GetPlaneTableLength()));
            for (uint32_t& len : lengths)
                rd.U32LE(len);
            size_t at = CCaliBuf::kStreamHeaderSize + a.BlockEntrySize();
            for (int32_t w = 0; w < size / 2; ++w) {
                std::vector<uint8_t> plane(size_t(width) * height * 2);
                ASSERT_LE(at + lengths[size_t(w)], bytes.size());
                ASSERT_EQ(int(plane.size()), LZ4_decompress_safe(bytes.data() + at, reinterpret_cast<char*>(plane.data()),
                                                                 int(lengths[size_t(w)]), int(plane.size())));
                at += lengths[size_t(w)];
                for (int32_t k = 0; k < width * height; ++k) {
                    const uint8_t* rec = Pixel(a, r.left + k % width, r.top + k / width);
                    ASSERT_EQ(rec[2 * w], plane[2 * size_t(k)]) << "word " << w << ", record " << k;
                    ASSERT_EQ(rec[2 * w + 1], plane[2 * size_t(k) + 1]) << "word " << w << ", record " << k;
                }
            }
            EXPECT_EQ(at, bytes.size());
        }
    }
}

// A rectangle inside one tile is one block with its own position; it loads back there and nowhere else.
TEST(CaliBuf, RectInsideOneTile)
{
    CCaliBuf a(18);
    ASSERT_EQ(0, a.SetSize(600, 300));
    Scribble(a, 7);
    const SRect r{270, 140, 300, 150};
    const std::string bytes = SaveRect(a, r);
    tq::ByteReader rd(bytes.data(), bytes.size());
    rd.Seek(CCaliBuf::kStreamHeaderSize);
    uint32_t index = 0;
    int32_t left = 0, top = 0;
    uint16_t w = 0, h = 0;
    rd.U32LE(index);
    rd.I32LE(left);
    rd.I32LE(top);
    rd.U16LE(w);
    rd.U16LE(h);
    EXPECT_EQ(513u, index);
    EXPECT_EQ(270, left);
    EXPECT_EQ(140, top);
    EXPECT_EQ(30, w);
    EXPECT_EQ(10, h);

    CCaliBuf b(18);
    ASSERT_EQ(0, b.SetSize(600, 300));
    ASSERT_EQ(0, Load(b, bytes, r.left, r.top));
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const void* expect = inside ? Pixel(a, x, y) : static_cast<const void*>(&kNeutral9WordCoef);
            ASSERT_EQ(0, std::memcmp(Pixel(b, x, y), expect, 18)) << x << "," << y;
        }
}

// Loading at shifts off the tile grid equals copying the stored pixels one by one.
TEST(CaliBuf, ShiftedLoadMatchesPixelCopy)
{
    std::mt19937 rng(2024);
    for (int round = 0; round < 6; ++round) {
        const uint16_t size = kRecordSizes[round % 4];
        CCaliBuf src(size);
        ASSERT_EQ(0, src.SetSize(700, 400));
        Scribble(src, uint32_t(round));
        SRect r;
        r.left = int32_t(rng() % 300);
        r.top = int32_t(rng() % 200);
        r.right = r.left + 1 + int32_t(rng() % 380);
        r.bottom = r.top + 1 + int32_t(rng() % 190);
        const std::string bytes = SaveRect(src, r);

        CCaliBuf dst(size);
        ASSERT_EQ(0, dst.SetSize(800, 500));
        Scribble(dst, 99);
        CCaliBuf expect(size);
        ASSERT_EQ(0, expect.SetSize(800, 500));
        Scribble(expect, 99);
        const int32_t x = int32_t(rng() % 500), y = int32_t(rng() % 300);
        dst.SetDecodeThreads(unsigned(round % 3)); // automatic, one, two
        for (int32_t py = r.top; py < r.bottom; ++py)
            for (int32_t px = r.left; px < r.right; ++px) {
                uint8_t* to = Pixel(expect, x + (px - r.left), y + (py - r.top));
                if (to)
                    std::memcpy(to, Pixel(src, px, py), size);
            }
        ASSERT_EQ(0, Load(dst, bytes, x, y));
        EXPECT_TRUE(SameRecords(expect, dst)) << "round " << round << " at " << x << "," << y;
    }
}

// Blocks that land on absent tiles (or past the grid's last tile column) are dropped, the rest placed.
TEST(CaliBuf, BlocksOnAbsentTilesAreDropped)
{
    CCaliBuf a(6);
    ASSERT_EQ(0, a.SetSize(512, 128));
    Scribble(a, 3);
    const std::string bytes = SaveWhole(a);

    // Only tile 0 exists: block 1 moves to tile 1, which is absent.
    CCaliBuf b(6);
    ASSERT_EQ(0, b.SetSize(256, 128));
    ASSERT_EQ(0, Load(b, bytes, 0, 0));
    EXPECT_EQ(0, std::memcmp(a.GetTile(0), b.GetTile(0), 6 * CCaliBuf::kTileRecords));

    // Shifted to x = 131072 - 256: tile column 511 takes block 0, block 1 falls in column 512,
    // whose index would alias tile 0 of the next row.
    CCaliBuf c(6);
    ASSERT_EQ(0, c.SetSize(256, 256));
    const std::vector<uint8_t> before = Snapshot(c);
    ASSERT_EQ(0, Load(c, bytes, 131072 - 256, 0));
    EXPECT_EQ(before, Snapshot(c));

    // A rectangle over an absent tile keeps a zeroed table entry; the block count stays true.
    CCaliBuf holes(6);
    ASSERT_EQ(0, holes.AddTile(1, 256, 0));
    Scribble(holes, 5);
    tqtest::AssertCapture capture;
    const std::string rectBytes = SaveRect(holes, SRect{0, 0, 512, 128});
    EXPECT_EQ(1u, capture.Count());
    CCaliBuf d(6);
    ASSERT_EQ(0, d.SetSize(512, 128));
    ASSERT_EQ(0, Load(d, rectBytes, 0, 0));
    EXPECT_EQ(0, std::memcmp(holes.GetTile(1), d.GetTile(1), 6 * CCaliBuf::kTileRecords));
    EXPECT_EQ(0, std::memcmp(d.GetTile(0), &kNeutral3WordCoef, 6));
}

// Rectangles that are empty, inverted, negative or off the grid are refused before anything is written.
TEST(CaliBuf, SaveRectRefusesBadRectangles)
{
    CCaliBuf a(18);
    ASSERT_EQ(0, a.SetSize(300, 130));
    const SRect bad[] = {{5, 5, 5, 10}, {5, 5, 10, 5}, {10, 0, 5, 10}, {0, 10, 10, 5},
                         {-1, 0, 10, 10}, {0, -1, 10, 10}, {0, 0, 131073, 10}, {0, 0, 10, 65537}};
    for (const SRect& r : bad) {
        std::stringstream s;
        EXPECT_EQ(E_FAIL, a.SaveRectToStream(s, r)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        EXPECT_TRUE(s.str().empty());
    }
}

// A stream that fails anywhere (cut, corrupt plane, broken table) fails the load and leaves every tile as it was.
TEST(CaliBuf, BadStreamsLeaveStoreUnchanged)
{
    CCaliBuf a(18);
    ASSERT_EQ(0, a.SetSize(512, 128));
    Scribble(a, 11);
    const std::string good = SaveWhole(a);
    const size_t entry = a.BlockEntrySize();
    const size_t table = CCaliBuf::kStreamHeaderSize;
    const size_t data = table + 2 * entry;

    auto patch32 = [](std::string s, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + i] = char(uint8_t(v >> (8 * i)));
        return s;
    };
    uint32_t plane0 = 0;
    std::memcpy(&plane0, good.data() + table + entry + 20, 4); // second block, plane 0 (little-endian host)
    struct Case { const char* what; std::string bytes; };
    // A plane whose first token claims more literals than the plane holds.
    auto corruptAt = [&](size_t at) {
        std::string s = good;
        s[at] = char(0xF0);
        for (size_t i = 1; i < 9; ++i)
            s[at + i] = char(0xFF);
        return s;
    };
    uint32_t block0 = 0;
    std::memcpy(&block0, good.data() + table + 16, 4);
    const std::string corruptFirst = corruptAt(data);
    const std::string corruptLast = corruptAt(data + block0);
    const Case cases[] = {
        {"header cut", good.substr(0, 100)},
        {"table cut", good.substr(0, table + entry + 10)},
        {"data cut", good.substr(0, good.size() - 1)},
        {"block count beyond the bytes", patch32(good, 36, 1000000)},
        {"block count in the billions", patch32(good, 36, 0xFFFFFFFFu)},
        {"corrupt first block", corruptFirst},
        {"corrupt last block", corruptLast},
        {"width over a tile", patch32(good, table + 12, (128u << 16) | 257u)},
        {"plane sum differs", patch32(good, table + entry + 20, plane0 + 1)},
        {"compressed size over the limit", patch32(good, table + 16, 18u * 65536u + 1u)},
        {"plane length past a short block", patch32(patch32(good, table + 12, (1u << 16) | 1u), table + entry + 20, plane0)},
    };
    for (unsigned threads : {1u, 2u, 4u}) {
        for (const Case& c : cases) {
            CCaliBuf b(18);
            ASSERT_EQ(0, b.SetSize(512, 128));
            Scribble(b, 42);
            b.SetDecodeThreads(threads);
            const std::vector<uint8_t> before = Snapshot(b);
            EXPECT_NE(0, Load(b, c.bytes, 0, 0)) << c.what << " on " << threads << " threads";
            EXPECT_EQ(before, Snapshot(b)) << c.what << " on " << threads << " threads";
        }
    }
}

// Many blocks decoded side by side give the same store as one thread does,
// and a failing stream fails as its first bad block in table order says:
// a plane of the wrong size is reported once, also when a later block is
// corrupt or the stream (one that cannot tell its length) is cut after it,
// and not at all when an earlier block is corrupt or cut.
TEST(CaliBuf, ParallelLoadMatchesOneThreadAndFailsInTableOrder)
{
    CCaliBuf a(6);
    ASSERT_EQ(0, a.SetSize(512, 640)); // 2 x 5 tiles
    Scribble(a, 77);
    const std::string good = SaveWhole(a);
    CCaliBuf one(6);
    ASSERT_EQ(0, one.SetSize(512, 640));
    one.SetDecodeThreads(1);
    ASSERT_EQ(0, Load(one, good, 0, 0));
    ASSERT_TRUE(SameRecords(a, one));
    CCaliBuf oneShifted(6);
    ASSERT_EQ(0, oneShifted.SetSize(512, 640));
    oneShifted.SetDecodeThreads(1);
    ASSERT_EQ(0, Load(oneShifted, good, 300, 70));
    for (unsigned threads : {0u, 3u}) {
        CCaliBuf b(6);
        ASSERT_EQ(0, b.SetSize(512, 640));
        b.SetDecodeThreads(threads);
        ASSERT_EQ(0, Load(b, good, 0, 0));
        EXPECT_TRUE(SameRecords(one, b)) << threads << " threads";
        CCaliBuf shifted(6);
        ASSERT_EQ(0, shifted.SetSize(512, 640));
        shifted.SetDecodeThreads(threads);
        ASSERT_EQ(0, Load(shifted, good, 300, 70));
        EXPECT_TRUE(SameRecords(oneShifted, shifted)) << threads << " threads, shifted";
    }

    // A rectangle 64 rows short of the top: blocks go column by column, and
    // every fifth one (row 0 of its column) is 64 rows high.
    const std::string rect = SaveRect(a, SRect{0, 64, 512, 640});
    const size_t entry = a.BlockEntrySize();
    const size_t blocks = 10;
    std::vector<size_t> at(blocks + 1, CCaliBuf::kStreamHeaderSize + blocks * entry);
    for (size_t b = 0; b < blocks; ++b) {
        uint32_t size = 0;
        tq::ByteReader r(rect.data(), rect.size());
        r.Seek(CCaliBuf::kStreamHeaderSize + b * entry + 16);
        r.U32LE(size);
        at[b + 1] = at[b] + size;
    }
    ASSERT_EQ(rect.size(), at[blocks]);
    // A 64-row block whose table entry claims 128 rows: its planes are sound but inflate to half the words.
    auto tallBlock = [&](std::string s, size_t b) {
        s[CCaliBuf::kStreamHeaderSize + b * entry + 14] = char(uint8_t(128));
        return s;
    };
    // A first plane opening with one literal and a match that runs far past
    // the plane's 32768 bytes: no decoder may accept it, whatever follows.
    auto corruptBlock = [&](std::string s, size_t b) {
        const char start[] = {char(0x1F), 'x', char(1), char(0)};
        s.replace(at[b], sizeof(start), start, sizeof(start));
        for (size_t i = 0; i < 200; ++i)
            s[at[b] + sizeof(start) + i] = char(0xFF);
        s[at[b] + sizeof(start) + 200] = char(0);
        return s;
    };
    struct Case { const char* what; std::string bytes; size_t reports; };
    const Case cases[] = {
        {"short planes", tallBlock(rect, 5), 1},
        {"short planes, a later block corrupt", corruptBlock(tallBlock(rect, 5), 8), 1},
        {"short planes, the stream cut after them", tallBlock(rect, 5).substr(0, at[8] + 5), 1},
        {"an earlier block corrupt, short planes after it", corruptBlock(tallBlock(rect, 5), 2), 0},
        {"the stream cut before the short planes", tallBlock(rect, 5).substr(0, at[3] + 5), 0},
    };
    for (unsigned threads : {1u, 3u}) {
        for (const Case& c : cases) {
            CCaliBuf b(6);
            ASSERT_EQ(0, b.SetSize(512, 640));
            b.SetDecodeThreads(threads);
            const std::vector<uint8_t> before = Snapshot(b);
            tqtest::AssertCapture capture;
            UnseekableBuf unseekable(c.bytes);
            std::istream in(&unseekable);
            EXPECT_EQ(E_FAIL, b.LoadFromStream(in, 0, 0)) << c.what << " on " << threads << " threads";
            EXPECT_EQ(c.reports, capture.Count()) << c.what << " on " << threads << " threads";
            EXPECT_EQ(before, Snapshot(b)) << c.what << " on " << threads << " threads";
        }
    }
}

// Compression helpers refuse null arguments and a plane that does not inflate to its exact size.
TEST(CaliBuf, CompressAndDecompressChecks)
{
    CCaliBuf a(6);
    uint8_t out[64];
    uint32_t lengths[12];
    uint32_t total = 0;
    EXPECT_EQ(int32_t(0xE0830001), a.CompressTile(nullptr, 1, 1, out, sizeof(out), lengths, &total));
    const SBlockHeader empty;
    EXPECT_EQ(int32_t(0xE0830001), a.DecompressTile(empty, nullptr, 0, out));

    // Two records compressed, then read back as one: each plane inflates to the wrong size.
    const S3WordCoef recs[2] = {{{1, 2, 3}}, {{4, 5, 6}}};
    uint8_t packed[256];
    ASSERT_EQ(0, a.CompressTile(reinterpret_cast<const uint8_t*>(recs), 2, 1, packed, sizeof(packed), lengths, &total));
    SBlockHeader h;
    h.width = 2;
    h.height = 1;
    std::memcpy(h.planeLengths, lengths, sizeof(lengths));
    S3WordCoef back[2] = {};
    ASSERT_EQ(0, a.DecompressTile(h, packed, total, reinterpret_cast<uint8_t*>(back)));
    EXPECT_EQ(0, std::memcmp(recs, back, sizeof(recs)));
    h.width = 1;
    EXPECT_EQ(E_FAIL, a.DecompressTile(h, packed, total, reinterpret_cast<uint8_t*>(back)));
    h.width = 2;
    EXPECT_EQ(E_FAIL, a.DecompressTile(h, packed, total - 1, reinterpret_cast<uint8_t*>(back)));
}
