// The read-backs on a scripted command path: the requests they send (flash
// requests with their addresses, lengths, commands and progress windows;
// page and module requests at their addresses), the checks of every reply
// (lengths, module refusals, row CRCs and their repeats) and what the
// caller's cells hold after a failure. The card memory answering them is a
// map of the test's own; round trips against the card simulator are in
// CaliDataIOReadSimTest.cpp.
#include "CoefSendFixture.h"

#include "calibration/transfer/CoefPixelForms.h"

#include "link/DeviceChainIO.h"

#include "TQHVNDevice/ProgressRange.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using coefsendtest::Bytes;
using coefsendtest::SendFixture;

namespace {

// A chain that keeps the windows it was handed, in order.
class CRangeKeepingChain : public CDeviceChainIO {
public:
    uint32_t GetIp() override { return 0; }
    void SetProgressRange(SProgressRange* range) override
    {
        windows.push_back(range ? std::pair<int, int>{range->startPercent, range->endPercent}
                                : std::pair<int, int>{-1, -1});
    }
    std::vector<std::pair<int, int>> windows;
};

// One read request the cards were sent.
struct SReadRequest {
    uint32_t cmd = 0;
    uint8_t flags = 0;
    int32_t capacity = 0;
    Bytes pack;

    uint32_t Length() const { return tq::LoadU32BE(pack.data() + 10); }
    uint32_t Address() const { return tq::LoadU32BE(pack.data() + 14); }
    uint16_t PageAddress() const { return uint16_t((pack[7] << 8) | pack[8]); }
};

// The transfer object on the scripted path, its cards answering reads from
// `memory` (byte address to byte; unset bytes read 0).
struct ReadFixture {
    SendFixture s;
    CRangeKeepingChain chain;
    std::map<uint32_t, uint8_t> memory;
    // Module page data (command packs), by the block's page and offset.
    std::function<Bytes(uint8_t page, uint8_t offset)> modulePages;
    // Bytes cut from the n-th flash reply (1-based; 0 for none), and the
    // flash replies to corrupt (the first `corrupt` ones get a flipped byte).
    int shortReply = 0;
    int corrupt = 0;
    int32_t flashResult = 0;
    // Parameter-pack page queries under 0x8083: their result, and the n-th
    // one (1-based) answered a byte short.
    int32_t pageResult = 0;
    int shortPage = 0;
    int pageCount = 0;
    // Card-memory page reads (0xFF09 of parameter packs): whether the n-th
    // one (1-based) is damaged on the way, a byte of its data changed (a
    // byte of its own for each n).
    std::function<bool(int n)> damagePage;
    int memoryReads = 0;
    // Flash requests answered so far (what shortReply and corrupt count).
    int flashCount = 0;
    std::vector<SReadRequest> requests;

    explicit ReadFixture(int32_t cards = 1) : s(cards)
    {
        s.f.path.AddChain(&chain);
        s.f.path.SetResponder([this](const tqtest::SPathCommand& c) { return Answer(c); });
    }
    ~ReadFixture() { s.f.path.ClearChains(); }

    void Put(uint32_t address, const Bytes& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i)
            memory[address + uint32_t(i)] = bytes[i];
    }
    std::vector<SReadRequest> Flash() const
    {
        std::vector<SReadRequest> out;
        for (const SReadRequest& r : requests)
            if (r.cmd == 0x8083)
                out.push_back(r);
        return out;
    }
    std::vector<SReadRequest> Pages() const
    {
        std::vector<SReadRequest> out;
        for (const SReadRequest& r : requests)
            if (r.cmd == 0xFF09)
                out.push_back(r);
        return out;
    }

private:
    tqtest::SPathAnswer Answer(const tqtest::SPathCommand& c)
    {
        tqtest::SPathAnswer answer;
        if (c.op != "QueryCmd")
            return answer;
        if (c.cmd == 0x8083 || c.cmd == 0xFF09)
            requests.push_back({c.cmd, uint8_t(c.param2), c.capacity, c.data});
        if (c.cmd == 0x8083 && !c.data.empty() && c.data[0] != cardpack::kKindFlash) {
            // A parameter-pack page query: the block from byte 0 of the reply.
            if (pageResult != 0)
                return {pageResult, {}};
            const uint32_t address = uint32_t(c.data[7] << 8 | c.data[8]) * 256;
            answer.reply.assign(size_t(c.capacity), 0);
            for (uint32_t i = 0; i < answer.reply.size(); ++i) {
                const auto it = memory.find(address + i);
                answer.reply[i] = it != memory.end() ? it->second : 0;
            }
            if (++pageCount == shortPage)
                answer.reply.resize(answer.reply.size() - 1);
            return answer;
        }
        if (c.cmd == 0x8083) {
            ++flashCount;
            const uint32_t length = tq::LoadU32BE(c.data.data() + 10);
            const uint32_t address = tq::LoadU32BE(c.data.data() + 14);
            answer.reply.assign(size_t(c.capacity), 0);
            for (uint32_t i = 0; i < length && i < answer.reply.size(); ++i) {
                const auto it = memory.find(address + i);
                answer.reply[i] = it != memory.end() ? it->second : 0;
            }
            if (flashCount <= corrupt && !answer.reply.empty())
                answer.reply[1] ^= 0x40;
            if (flashCount == shortReply)
                answer.reply.resize(answer.reply.size() - 1);
            answer.result = flashResult;
            return answer;
        }
        if (c.cmd == 0xFF09) {
            answer.reply.assign(15 + 1024, 0);
            answer.reply[12] = 9;
            answer.reply[14] = 1;
            if (c.data[0] == 15 && modulePages) {
                const Bytes page = modulePages(c.data[9], c.data[10]);
                if (page.empty())
                    answer.reply[14] = 0;
                std::copy(page.begin(), page.end(), answer.reply.begin() + 15);
                return answer;
            }
            const uint32_t address = uint32_t(c.data[7] << 8 | c.data[8]) * 256;
            for (uint32_t i = 0; i < 1024; ++i) {
                const auto it = memory.find(address + i);
                answer.reply[15 + i] = it != memory.end() ? it->second : 0;
            }
            ++memoryReads;
            if (damagePage && damagePage(memoryReads))
                answer.reply[15 + size_t(memoryReads * 37) % 1024] ^= 0x5A;
            return answer;
        }
        // Card queries of the detections.
        const int32_t card = c.data.size() > 4 ? (c.data[3] << 8 | c.data[4]) : 0;
        if (card < int32_t(s.cards.size()))
            answer.reply = tqtest::CardQueryReply(s.cards[size_t(card)]);
        return answer;
    }
};

// A card of w x h pixels whose records say what it serves.
void ShapeCard(ReadFixture& r, int32_t w, int32_t h, uint8_t features, uint8_t ext = 0)
{
    r.s.SetCardArea(0, 0, uint16_t(w), uint16_t(h));
    r.s.SetCardByte(0, rcvdetect::kFeatureFlags, features);
    r.s.SetCardByte(0, rcvdetect::kExtFlags, ext);
    r.s.HandCards();
}

constexpr uint8_t kFlashReads = 0x04;
constexpr uint8_t kNewFormat = 0x40;
constexpr uint8_t kWordForm = 0x80;
constexpr uint8_t kLargeMemory = 0x02;

std::vector<float> ReadCellsOf(size_t n, float value = -5.0f)
{
    return std::vector<float>(n * 9, value);
}

} // namespace

// Protects: the byte-image requests of old-format cards: one per segment of
// 256 KiB at the card's addresses (ordinary, type 45 with command 8, large
// memory in one request, the upper half 64 KiB on), each asked twice (its
// blocks are taken once two readings agree), reply buffers of whole KiB,
// the caller's window cut per segment (chroma: halves of each segment's
// share) and split between its two askings; images with no place for a
// further segment are refused before any request.
TEST(CaliDataIOReads, ByteImageRequests)
{
    struct SRow {
        const char* name;
        bool chroma;
        int32_t w, h;
        uint8_t type;
        uint8_t ext;
        bool upper;
        std::vector<uint32_t> addresses;
        std::vector<uint32_t> lengths;
        std::vector<std::pair<int, int>> windows;
        uint8_t command;
    };
    const SRow rows[] = {
        {"bright 256 x 256", false, 256, 256, 33, 0, false, {0x130000}, {262144}, {{0, 100}}, 6},
        {"bright 400 x 300", false, 400, 300, 33, 0, false, {0x130000, 0x190000}, {262144, 400 * 300 * 4 - 262144},
         {{0, 50}, {50, 100}}, 6},
        {"bright 512 x 384", false, 512, 384, 33, 0, false, {0x130000, 0x190000, 0x310000},
         {262144, 262144, 262144}, {{0, 33}, {33, 66}, {66, 100}}, 6},
        {"bright type 45", false, 512, 384, 45, 0, false, {0x030000, 0x050000, 0x310000}, {262144, 262144, 262144},
         {{0, 33}, {33, 66}, {66, 100}}, 8},
        {"chroma 300 x 300", true, 300, 300, 33, 0, false, {0x130000, 0x190000, 0x310000, 0x350000},
         {262144, 262144, 97856, 97856}, {{0, 25}, {25, 50}, {50, 75}, {75, 100}}, 6},
        {"chroma large, upper half", true, 300, 300, 33, kLargeMemory, true, {0x410000, 0x700000},
         {360000, 360000}, {{0, 50}, {50, 100}}, 6},
        {"chroma large, type 45", true, 256, 256, 45, kLargeMemory, false, {0x400000, 0x6F0000},
         {262144, 262144}, {{0, 50}, {50, 100}}, 8},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ReadFixture r;
        r.s.cards[0] = tqtest::CardRecord(row.type, 0);
        ShapeCard(r, row.w, row.h, kFlashReads, row.ext);
        SProgressRange window;
        r.s.io->SetProgressRange(&window);
        const int64_t n = int64_t(row.w) * row.h;
        std::vector<float> cells = ReadCellsOf(size_t(n));
        const int32_t result = row.chroma ? r.s.io->ReadChromaByteCoefFromCard(0, 0, 0, n, cells.data(), row.upper)
                                          : r.s.io->ReadBrightByteCoefFromCard(0, 0, 0, n, cells.data(), row.upper);
        EXPECT_EQ(0, result);
        const std::vector<SReadRequest> sent = r.Flash();
        ASSERT_EQ(2 * row.addresses.size(), sent.size());
        std::vector<std::pair<int, int>> windows;
        for (size_t k = 0; k < sent.size(); ++k) {
            const size_t segment = k / 2;
            EXPECT_EQ(row.addresses[segment], sent[k].Address()) << k;
            EXPECT_EQ(row.lengths[segment], sent[k].Length()) << k;
            EXPECT_EQ(int32_t((row.lengths[segment] + 1023) / 1024 * 1024), sent[k].capacity) << k;
            EXPECT_EQ(row.command, sent[k].pack[5]);
            EXPECT_EQ(1, sent[k].pack[6]);
            EXPECT_EQ(6, sent[k].pack[7]);
            EXPECT_EQ(row.chroma ? 0 : 2, sent[k].flags);
            const auto [from, to] = row.windows[segment];
            const int half = from + (to - from) / 2;
            windows.push_back(k % 2 == 0 ? std::make_pair(from, half) : std::make_pair(half, to));
        }
        EXPECT_EQ(windows, r.chain.windows);
    }

    // No place for a fourth brightness segment, nor a third chroma one.
    for (bool chroma : {false, true}) {
        ReadFixture r;
        ShapeCard(r, 512, chroma ? 257 : 385, kFlashReads);
        std::vector<float> cells = ReadCellsOf(512 * 385);
        const int64_t n = 512 * (chroma ? 257 : 385);
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, chroma ? r.s.io->ReadChromaByteCoefFromCard(0, 0, 0, n, cells.data(), false)
                                                  : r.s.io->ReadBrightByteCoefFromCard(0, 0, 0, n, cells.data(), false));
        EXPECT_TRUE(r.requests.empty());
    }
}

// Protects: the word-image addresses of each bank and half ((16 b + 64 + u)
// and (16 b + 111 + u) x 65536, held to the byte), the images read back as
// the senders built them, a reply a byte short refused with the caller's
// cells untouched, and a device set without a connection refused.
TEST(CaliDataIOReads, WordImageReads)
{
    EXPECT_EQ(0x400000u, CaliDataIO::WordImageAddress(0, false));
    EXPECT_EQ(0x6F0000u, CaliDataIO::SecondWordImageAddress(0, false));
    EXPECT_EQ(0x510000u, CaliDataIO::WordImageAddress(1, true));
    EXPECT_EQ(0x800000u, CaliDataIO::SecondWordImageAddress(1, true));
    EXPECT_EQ(0x000000u, CaliDataIO::WordImageAddress(12, false));

    ReadFixture r;
    r.s.cards[0] = tqtest::CardRecord(33, 0);
    ShapeCard(r, 16, 16, kFlashReads | kNewFormat);
    // Chroma word images of 256 patterned records at bank 1, upper half.
    std::vector<S9WordCoef> sent(256);
    Bytes a(256 * 8), b(256 * 8);
    for (size_t i = 0; i < sent.size(); ++i) {
        for (int k = 0; k < 9; ++k)
            sent[i].w[k] = uint16_t(i * 251 + size_t(k) * 7001);
        coefimage::EncodeChromaWord(sent[i], a.data() + 8 * i, b.data() + 8 * i);
    }
    r.Put(0x510000, a);
    r.Put(0x800000, b);
    SProgressRange window;
    window.startPercent = 10;
    window.endPercent = 91;
    std::vector<float> cells = ReadCellsOf(256);
    ASSERT_EQ(0, r.s.io->ReadbackCaliCoef(&window, true, 0, 0, cells.data(), false, 1, true));
    // Each image asked twice, the window of each split between the two.
    ASSERT_EQ(4u, r.Flash().size());
    EXPECT_EQ(8, r.Flash()[0].pack[5]);
    EXPECT_EQ(0x510000u, r.Flash()[0].Address());
    EXPECT_EQ(0x510000u, r.Flash()[1].Address());
    EXPECT_EQ(0x800000u, r.Flash()[2].Address());
    EXPECT_EQ(0x800000u, r.Flash()[3].Address());
    EXPECT_EQ(2048u, r.Flash()[3].Length());
    EXPECT_EQ((std::vector<std::pair<int, int>>{{10, 30}, {30, 50}, {50, 70}, {70, 91}}), r.chain.windows);
    EXPECT_EQ(uint32_t(0 * 65536 + 0), window.id1);
    for (size_t i = 0; i < 256; i += 17)
        for (int k = 0; k < 9; ++k)
            EXPECT_NEAR(float(sent[i].w[k]) / 65535.0f, cells[i * 9 + size_t(k)], 1.0f / 16384) << i << " " << k;

    // A reply one byte short: refused, nothing written.
    for (bool chroma : {false, true}) {
        r.flashCount = 0;
        r.shortReply = chroma ? 2 : 1;
        std::vector<float> untouched = ReadCellsOf(256, 0.25f);
        EXPECT_EQ(hvn::E_READBACK_LENGTH, r.s.io->ReadbackCaliCoef(nullptr, chroma, 0, 0, untouched.data(), false, 0, false));
        EXPECT_EQ(ReadCellsOf(256, 0.25f), untouched);
    }

    // Without a connection there is nothing to read through.
    r.shortReply = 0;
    r.s.f.path.ClearChains();
    EXPECT_EQ(hvn::E_NULL_ARG, r.s.io->ReadbackCaliCoef(nullptr, false, 0, 0, cells.data(), false, 0, false));
}

// Protects: the read-back's refusals before any request: card 0xFFFF and a
// port past 254 (0xE0830003), a port outside the unit (0xE0830000), no
// card record (0xE0830041), a virtual object on a port without
// virtual-pixel support and a new-format card that cannot be read by
// flash request (0xE0830003); an old-format card without flash requests
// goes to the page reads (its one block read twice).
TEST(CaliDataIOReads, ReadbackRefusals)
{
    ReadFixture r;
    ShapeCard(r, 16, 16, kNewFormat | kFlashReads);
    std::vector<float> cells = ReadCellsOf(256);
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadbackCaliCoef(nullptr, false, 0, 0xFFFF, cells.data(), false, 0, false));
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadbackCaliCoef(nullptr, false, 300, 0, cells.data(), false, 0, false));
    EXPECT_EQ(255, r.s.io->CurrentPort());
    EXPECT_EQ(hvn::E_BAD_ARG, r.s.io->ReadbackCaliCoef(nullptr, false, 1, 0, cells.data(), false, 0, false));
    EXPECT_EQ(hvn::E_NO_RECEIVER, r.s.io->ReadbackCaliCoef(nullptr, false, 0, 5, cells.data(), false, 0, false));
    ASSERT_EQ(0, r.s.io->CaliInit(16, 16, 0, false, true));
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadbackCaliCoef(nullptr, false, 0, 0, cells.data(), false, 0, false));
    EXPECT_TRUE(r.requests.empty());
    EXPECT_TRUE(r.s.io->CardRecords().empty());

    ReadFixture noFlash;
    ShapeCard(noFlash, 16, 16, kNewFormat);
    EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED,
              noFlash.s.io->ReadbackCaliCoef(nullptr, false, 0, 0, cells.data(), false, 0, false));
    EXPECT_TRUE(noFlash.requests.empty());

    ReadFixture old;
    ShapeCard(old, 16, 16, 0);
    EXPECT_EQ(0, old.s.io->ReadbackCaliCoef(nullptr, false, 0, 0, cells.data(), false, 0, false));
    EXPECT_EQ(2u, old.Pages().size());
    EXPECT_TRUE(old.Flash().empty());
}

// Protects: the module read by flash request: the whole module in one
// request (word form: 32 x 16 pixels, 4160 bytes at 0xB50000 in a reply of
// 5120; byte form 2112 bytes at 0x220000 in 3072), the module id and the
// byte-form flag in the request; a bad row asks again, the window only on
// the first request; a row bad three times is 0xE0830037; a first request
// that fails leaves the cells untouched.
TEST(CaliDataIOReads, ModuleByFlashRequest)
{
    struct SRow {
        bool word;
        uint32_t address;
        uint32_t length;
        int32_t capacity;
    };
    for (const SRow& row : {SRow{true, 0xB50000, 4160, 5120}, SRow{false, 0x220000, 2112, 3072}}) {
        SCOPED_TRACE(row.word);
        ReadFixture r;
        ShapeCard(r, 64, 64, kFlashReads | kNewFormat | (row.word ? kWordForm : 0));
        // Rows of 32 pixels with their CRCs.
        const size_t bpp = row.word ? 8 : 4;
        Bytes module;
        for (int y = 0; y < 16; ++y) {
            Bytes pixels(32 * bpp);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint8_t(y * 13 + int(i));
            const uint32_t crc = Crc32(pixels.data(), pixels.size());
            module.insert(module.end(), pixels.begin(), pixels.end());
            for (int k = 0; k < 4; ++k)
                module.push_back(uint8_t(crc >> (8 * k)));
        }
        r.Put(row.address, module);
        SProgressRange window;
        r.s.io->SetProgressRange(&window);
        std::vector<float> cells = ReadCellsOf(512);
        ASSERT_EQ(0, r.s.io->ReadModuleCoefByFlashRequest(0, 0, 0x0102, 32, 16, cells.data(), false, false, false));
        ASSERT_EQ(1u, r.Flash().size());
        const SReadRequest q = r.Flash()[0];
        EXPECT_EQ(row.address, q.Address());
        EXPECT_EQ(row.length, q.Length());
        EXPECT_EQ(row.capacity, q.capacity);
        EXPECT_EQ((Bytes{6, 4, 7, 1, 2}), Bytes(q.pack.begin() + 5, q.pack.begin() + 10));
        EXPECT_EQ(0, q.pack[18]);
        const float first = row.word ? float(tq::LoadU16BE(module.data() + 4)) / 65535 : float(module[2] & 63) / 63;
        EXPECT_FLOAT_EQ(first, cells[0]);

        // Two corrupt replies: three requests, the window on the first only.
        r.requests.clear();
        r.chain.windows.clear();
        r.flashCount = 0;
        r.corrupt = 2;
        std::vector<float> guarded = ReadCellsOf(513);
        ASSERT_EQ(0, r.s.io->ReadModuleCoefByFlashRequest(0, 0, 0x0102, 32, 16, guarded.data(), false, true, false));
        EXPECT_EQ(3u, r.Flash().size());
        // The byte form of word-form rows gives two pixels a word pixel: never more cells than the module has.
        EXPECT_EQ(-5.0f, guarded[512 * 9]);
        EXPECT_NE(-5.0f, guarded[511 * 9]);
        EXPECT_EQ(0x80, r.Flash()[0].pack[18]);
        EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 100}, {-1, -1}, {-1, -1}}), r.chain.windows);
        r.requests.clear();
        r.flashCount = 0;
        r.corrupt = 3;
        EXPECT_EQ(hvn::E_CHECK_FAILED,
                  r.s.io->ReadModuleCoefByFlashRequest(0, 0, 0x0102, 32, 16, cells.data(), false, false, false));
        EXPECT_EQ(3u, r.Flash().size());
        // A module never written: its flash's blank pattern, told at the
        // first request as no data.
        r.requests.clear();
        r.flashCount = 0;
        r.corrupt = 0;
        r.Put(row.address, Bytes(module.size(), 0xFF));
        std::vector<float> blank = ReadCellsOf(512, 0.5f);
        EXPECT_EQ(hvn::E_REPLY_REJECTED,
                  r.s.io->ReadModuleCoefByFlashRequest(0, 0, 0x0102, 32, 16, blank.data(), false, false, false));
        EXPECT_EQ(1u, r.Flash().size());
        EXPECT_EQ(ReadCellsOf(512, 0.5f), blank);
        r.Put(row.address, module);

        r.corrupt = 0;
        r.flashResult = hvn::E_REPLY_TIMEOUT;
        std::vector<float> untouched = ReadCellsOf(512, 0.5f);
        EXPECT_EQ(hvn::E_REPLY_TIMEOUT,
                  r.s.io->ReadModuleCoefByFlashRequest(0, 0, 0x0102, 32, 16, untouched.data(), false, false, false));
        EXPECT_EQ(ReadCellsOf(512, 0.5f), untouched);
    }
}

// Protects: the page reads' addresses, each block read twice in a row
// (its two readings agree): 65,536 brightness pixels in 256 blocks from
// 0x0300 to 0x06FC; 150,000 pixels in segments of 0x40000, 0x40000 and
// 75,712 bytes from 0x0300, 0x1800 and 0x3100, the third landing at byte
// 0x80000 of the image; 32,768 chroma pixels in 128 blocks an image from
// 0x0300 and 0x0500; more than three segments refused before any request;
// the caller's stop between two chroma segments is a stop (0xE0831021).
TEST(CaliDataIOReads, PageReadAddresses)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    {
        ReadFixture r;
        ShapeCard(r, 256, 256, 0);
        std::vector<float> cells = ReadCellsOf(65536);
        ASSERT_EQ(0, r.s.io->ReadCardBrightByParamPacks(0, 0, 0, 65536, cells.data()));
        const std::vector<SReadRequest> pages = r.Pages();
        ASSERT_EQ(512u, pages.size());
        EXPECT_EQ(0x0300, pages[0].PageAddress());
        EXPECT_EQ(0x0300, pages[1].PageAddress());
        EXPECT_EQ(0x0304, pages[2].PageAddress());
        EXPECT_EQ(0x06FC, pages.back().PageAddress());
        EXPECT_EQ(68, pages[0].pack[5]);
        EXPECT_EQ(1, pages[0].pack[6]);
        EXPECT_EQ(std::vector<int32_t>(512, 20), r.s.pacer.delays);
    }
    {
        ReadFixture r;
        ShapeCard(r, 500, 300, 0);
        // A marker byte at the start of the third segment's card memory.
        r.Put(0x310000, {0, 0, 0xFF, 0});
        std::vector<float> cells = ReadCellsOf(150000);
        ASSERT_EQ(0, r.s.io->ReadCardBrightByParamPacks(0, 0, 0, 150000, cells.data()));
        const std::vector<SReadRequest> pages = r.Pages();
        ASSERT_EQ(2 * (256u + 256u + 74u), pages.size());
        EXPECT_EQ(0x0300, pages[0].PageAddress());
        EXPECT_EQ(0x1800, pages[512].PageAddress());
        EXPECT_EQ(0x3100, pages[1024].PageAddress());
        EXPECT_FLOAT_EQ(1.0f, cells[size_t(0x80000 / 4) * 9]);
        EXPECT_FLOAT_EQ(0.0f, cells[size_t(0x80000 / 4 - 1) * 9]);
    }
    {
        ReadFixture r;
        ShapeCard(r, 256, 128, 0);
        std::vector<float> cells = ReadCellsOf(32768);
        ASSERT_EQ(0, r.s.io->ReadCardChromaByParamPacks(0, 0, 0, 32768, cells.data()));
        const std::vector<SReadRequest> pages = r.Pages();
        ASSERT_EQ(512u, pages.size());
        EXPECT_EQ(0x0300, pages[0].PageAddress());
        EXPECT_EQ(0x0500, pages[256].PageAddress());
        EXPECT_EQ(0x06FC, pages.back().PageAddress());
    }
    {
        ReadFixture r;
        ShapeCard(r, 256, 256, 0);
        std::vector<float> cells = ReadCellsOf(0xC0000 / 4 + 1);
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadCardBrightByParamPacks(0, 0, 0, 0xC0000 / 4 + 1, cells.data()));
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadCardChromaByParamPacks(0, 0, 0, 0x60000 / 4 + 1, cells.data()));
        EXPECT_TRUE(r.requests.empty());
    }
    {
        // The stop is asked for while the last block of the first segment is read.
        ReadFixture r;
        ShapeCard(r, 256, 256, 0);
        SProgressRange window;
        uint8_t stop = 0;
        CaliDataIO::SetRangeCancelFlag(window, &stop);
        r.s.io->SetProgressRange(&window);
        size_t seen = 0;
        r.s.f.path.SetResponder([&](const tqtest::SPathCommand& c) {
            tqtest::SPathAnswer answer;
            answer.reply.assign(15 + 1024, 0);
            if (c.cmd == 0xFF09 && ++seen == 512)
                stop = 1;
            return answer;
        });
        std::vector<float> cells = ReadCellsOf(0x30000 / 4);
        EXPECT_EQ(hvn::E_CANCELLED, r.s.io->ReadCardChromaByParamPacks(0, 0, 0, 0x30000 / 4, cells.data()));
        EXPECT_EQ(512u, seen);
    }
}

// Protects: a block of card memory by page reads is taken once two of its
// readings agree, the answers carrying no check: with the first reading of
// each block damaged on the way a 64 x 32 card's eight blocks are read
// three times each and give the card's every byte; with every reading
// damaged the read ends at the first block's sixth reading,
// E_CHECK_FAILED, the caller's cells untouched. The same stands for the
// reads of the other image addresses (the 14-bit words from 0x4000).
TEST(CaliDataIOReads, PageReadsTakeABlockOnceTwoReadingsAgree)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    constexpr size_t kPixels = 64 * 32;
    // Every pixel's bytes its own: blue, green and red of its index.
    const auto fill = [](ReadFixture& r, uint32_t at) {
        for (size_t i = 0; i < kPixels; ++i)
            r.Put(at + uint32_t(4 * i), {uint8_t(i), uint8_t(i >> 8), uint8_t(i * 7 + 1), 0});
    };
    const auto held = [](const std::vector<float>& cells) {
        size_t off = 0;
        for (size_t i = 0; i < kPixels; ++i) {
            const float* m = cells.data() + 9 * i;
            off += m[8] != float(uint8_t(i)) / 255.0f || m[4] != float(uint8_t(i >> 8)) / 255.0f ||
                   m[0] != float(uint8_t(i * 7 + 1)) / 255.0f;
        }
        return off;
    };
    {
        ReadFixture r;
        ShapeCard(r, 64, 32, 0);
        fill(r, 0x030000);
        r.damagePage = [](int n) { return n % 3 == 1; };
        std::vector<float> cells = ReadCellsOf(kPixels);
        ASSERT_EQ(0, r.s.io->ReadCardBrightByParamPacks(0, 0, 0, kPixels, cells.data()));
        EXPECT_EQ(24, r.memoryReads);
        EXPECT_EQ(0u, held(cells)) << "pixels read not as the card holds them";
    }
    {
        ReadFixture r;
        ShapeCard(r, 64, 32, 0);
        fill(r, 0x030000);
        r.damagePage = [](int) { return true; };
        std::vector<float> cells = ReadCellsOf(kPixels);
        EXPECT_EQ(hvn::E_CHECK_FAILED, r.s.io->ReadCardBrightByParamPacks(0, 0, 0, kPixels, cells.data()));
        EXPECT_EQ(6, r.memoryReads);
        EXPECT_EQ(ReadCellsOf(kPixels), cells);
    }
    {
        ReadFixture r;
        ShapeCard(r, 64, 32, 0);
        fill(r, 0x400000);
        r.damagePage = [](int n) { return n % 3 == 1; };
        std::vector<float> cells = ReadCellsOf(kPixels / 2);
        ASSERT_EQ(0, r.s.io->ReadCardBrightByParamPacksEx(0, 0, 0, kPixels / 2, cells.data(), false));
        EXPECT_EQ(24, r.memoryReads);
    }
}

// Protects: the module read by command packs: the framed rows (16 x 16: 16
// rows of 68 bytes, two requests at page 1 offsets 0 and 4, a progress
// total of 40); a card without the module's data, said three times (0xE0830035),
// while one "no data" and then the data is a read of the data; a bad first
// row read again and every later row too; a row bad five times (E_FAIL,
// nothing decoded); rows past 64 KiB read again from page 2; of a module
// past 128 KiB only the whole rows read are decoded.
TEST(CaliDataIOReads, ModuleByCommandPacks)
{
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    // A framed module image of w x h pixels, `bad` (row -> reads) rows failing their CRC.
    const auto framed = [](int32_t w, int32_t h) {
        Bytes out;
        for (int32_t y = 0; y < h; ++y) {
            Bytes pixels(size_t(w) * 4);
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = uint8_t(y * 7 + int(i) * 3);
            const uint32_t crc = Crc32(pixels.data(), pixels.size());
            out.insert(out.end(), pixels.begin(), pixels.end());
            for (int k = 0; k < 4; ++k)
                out.push_back(uint8_t(crc >> (8 * k)));
        }
        return out;
    };
    struct SModuleRow {
        const char* name;
        int32_t w, h;
        int badFirstReads;     // reads of block 0 that come back corrupt
        size_t requests;
        int32_t result;
    };
    const SModuleRow rows[] = {
        {"16 x 16", 16, 16, 0, 2, 0},
        // Row 0 read again, then every later row: rows 1-14 lie in block 0, row 15 in both.
        {"first row repaired", 16, 16, 1, 2 + 1 + 14 + 2, 0},
        {"first row bad five times", 16, 16, 1 + 5, 2 + 5, E_FAIL},
    };
    for (const SModuleRow& row : rows) {
        SCOPED_TRACE(row.name);
        ReadFixture r;
        ShapeCard(r, 64, 64, 0);
        const Bytes image = framed(row.w, row.h);
        int reads = 0;
        r.modulePages = [&](uint8_t page, uint8_t offset) {
            const size_t block = size_t(page - 1) * 64 + offset / 4;
            Bytes out(1024, 0);
            for (size_t i = 0; i < 1024 && block * 1024 + i < image.size(); ++i)
                out[i] = image[block * 1024 + i];
            if (block == 0 && reads++ < row.badFirstReads)
                out[0] ^= 1;
            return out;
        };
        std::vector<float> cells = ReadCellsOf(size_t(row.w * row.h));
        EXPECT_EQ(row.result, r.s.io->ReadModuleBrightByCommandPacks(0, 0, 0x0305, row.w, row.h, cells.data()));
        const std::vector<SReadRequest> pages = r.Pages();
        EXPECT_EQ(row.requests, pages.size());
        EXPECT_EQ(15, pages[0].pack[0]);
        EXPECT_EQ((Bytes{68, 1, 3, 5, 1, 0}), Bytes(pages[0].pack.begin() + 5, pages[0].pack.begin() + 11));
        EXPECT_EQ(4, pages[1].pack[10]);
        EXPECT_FLOAT_EQ(40.0f, r.s.io->ProgressTotal());
        if (row.result == 0) {
            EXPECT_FLOAT_EQ(float(image[2]) / 255, cells[0]);
            EXPECT_FLOAT_EQ(float(image[68 + 2]) / 255, cells[16 * 9]);
        } else {
            EXPECT_EQ(ReadCellsOf(256), cells);
        }
    }

    // No data for the module, said three times: refused.
    {
        ReadFixture r;
        ShapeCard(r, 64, 64, 0);
        r.modulePages = [](uint8_t, uint8_t) { return Bytes{}; };
        std::vector<float> cells = ReadCellsOf(256);
        EXPECT_EQ(hvn::E_REPLY_REJECTED, r.s.io->ReadModuleBrightByCommandPacks(0, 0, 0x0305, 16, 16, cells.data()));
        EXPECT_EQ(3u, r.Pages().size());
    }
    // A "no data" once (a late answer of another read looks so), then the
    // module's data: the read takes the data.
    {
        ReadFixture r;
        ShapeCard(r, 64, 64, 0);
        const Bytes image = framed(16, 16);
        int asks = 0;
        r.modulePages = [&](uint8_t page, uint8_t offset) {
            if (asks++ == 0)
                return Bytes{};
            const size_t block = size_t(page - 1) * 64 + offset / 4;
            Bytes out(1024, 0);
            for (size_t i = 0; i < 1024 && block * 1024 + i < image.size(); ++i)
                out[i] = image[block * 1024 + i];
            return out;
        };
        std::vector<float> cells = ReadCellsOf(256);
        ASSERT_EQ(0, r.s.io->ReadModuleBrightByCommandPacks(0, 0, 0x0305, 16, 16, cells.data()));
        EXPECT_EQ(3u, r.Pages().size());   // block 0 twice, block 1
        EXPECT_FLOAT_EQ(float(image[2]) / 255, cells[0]);
        EXPECT_FLOAT_EQ(float(image[68 + 2]) / 255, cells[16 * 9]);
    }
    // A module never written gives its flash's blank pattern: no data either,
    // once its image is read, with no row read again; nothing decoded.
    {
        ReadFixture r;
        ShapeCard(r, 64, 64, 0);
        r.modulePages = [](uint8_t, uint8_t) { return Bytes(1024, 0xFF); };
        std::vector<float> cells = ReadCellsOf(256);
        EXPECT_EQ(hvn::E_REPLY_REJECTED, r.s.io->ReadModuleBrightByCommandPacks(0, 0, 0x0305, 16, 16, cells.data()));
        EXPECT_EQ(2u, r.Pages().size());
        EXPECT_EQ(ReadCellsOf(256), cells);
    }
    // 256 x 256: 128 KiB read (page 1 and 2), rows past 64 KiB read again
    // from page 2 after a bad row there; only the 126 whole rows decoded.
    {
        ReadFixture r;
        ShapeCard(r, 256, 256, 0);
        const Bytes image = framed(256, 256);
        int reads = 0;
        r.modulePages = [&](uint8_t page, uint8_t offset) {
            const size_t block = size_t(page - 1) * 64 + offset / 4;
            Bytes out(1024, 0);
            for (size_t i = 0; i < 1024 && block * 1024 + i < image.size(); ++i)
                out[i] = image[block * 1024 + i];
            if (block == 65 && reads++ == 0)
                out[0] ^= 1;
            return out;
        };
        std::vector<float> cells = ReadCellsOf(65536);
        ASSERT_EQ(0, r.s.io->ReadModuleBrightByCommandPacks(0, 0, 0x0305, 256, 256, cells.data()));
        const std::vector<SReadRequest> pages = r.Pages();
        ASSERT_GT(pages.size(), 128u);
        EXPECT_EQ(2, pages[128].pack[9]);   // the first block read again lies on page 2
        EXPECT_FLOAT_EQ(2560.0f, r.s.io->ProgressTotal());
        const size_t rows = 0x20000 / (256 * 4 + 4);
        EXPECT_NE(-5.0f, cells[(rows * 256 - 1) * 9]);
        EXPECT_EQ(-5.0f, cells[rows * 256 * 9]);
    }
}

namespace {

// The page queries of the extended read-back (parameter packs under 0x8083).
std::vector<SReadRequest> PlainPageQueries(const ReadFixture& r)
{
    std::vector<SReadRequest> out;
    for (const SReadRequest& q : r.Flash())
        if (q.pack[0] != cardpack::kKindFlash)
            out.push_back(q);
    return out;
}

} // namespace

// Protects: the plain forms of the extended read-back, by either path: the
// word pixel 12 34 56 78 9A BC as three 16-bit words, as their top six bits,
// and 3-byte pixels as six-bit values (also on a word card with byteForm,
// stepped 3 bytes, never more matrices than the card's pixels); only the
// diagonal is written.
TEST(CaliDataIOReads, ExtendedReadForms)
{
    struct SRow {
        const char* name;
        bool word, byteForm, sixBit;
        Bytes pixel;
        float e0, e4, e8;
    };
    const SRow rows[] = {
        {"words", true, false, false, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, 0x9ABC / 65535.0f,
         0x5678 / 65535.0f, 0x1234 / 65535.0f},
        {"six-bit words", true, false, true, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, (0x9A >> 2) / 63.0f,
         (0x56 >> 2) / 63.0f, (0x12 >> 2) / 63.0f},
        {"bytes", false, false, false, {0xC5, 0x7F, 0x81}, 1 / 63.0f, 63 / 63.0f, 5 / 63.0f},
        {"bytes, six-bit flag", false, false, true, {0xC5, 0x7F, 0x81}, 1 / 63.0f, 63 / 63.0f, 5 / 63.0f},
        {"word card as bytes", true, true, false, {0xC5, 0x7F, 0x81}, 1 / 63.0f, 63 / 63.0f, 5 / 63.0f},
    };
    for (bool flash : {false, true}) {
        for (const SRow& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (flash ? ", flash request" : ", page queries"));
            ReadFixture r;
            ShapeCard(r, 4, 1, uint8_t((flash ? kFlashReads : 0) | (row.word ? kWordForm : 0)));
            // The same pixel in every place of the image, at both the page and the flash address.
            const size_t step = row.pixel.size();
            Bytes image;
            for (int k = 0; k < 4 * 8 / int(step) + 1; ++k)
                image.insert(image.end(), row.pixel.begin(), row.pixel.end());
            r.Put(row.word ? 0xB50000 : 0x100000, image);
            r.Put(0x3D0000, image);
            // One guard matrix after the card's four.
            std::vector<float> cells = ReadCellsOf(5);
            ASSERT_EQ(0, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 0, cells.data(), row.byteForm, row.sixBit));
            EXPECT_EQ(flash ? 0u : 2u, PlainPageQueries(r).size());
            EXPECT_EQ(flash ? 2u : 0u, r.Flash().size() - PlainPageQueries(r).size());
            for (size_t p = 0; p < 4; ++p) {
                const float* m = cells.data() + p * 9;
                EXPECT_FLOAT_EQ(row.e0, m[0]) << p;
                EXPECT_FLOAT_EQ(row.e4, m[4]) << p;
                EXPECT_FLOAT_EQ(row.e8, m[8]) << p;
                for (int k : {1, 2, 3, 5, 6, 7})
                    EXPECT_EQ(-5.0f, m[k]) << p << " element " << k;
            }
            EXPECT_EQ(ReadCellsOf(1), std::vector<float>(cells.begin() + 36, cells.end()));
        }
    }
}

// Protects: where the extended read-back reads: every card or a port past
// 254 refused (0xE0830003) with the progress at the window's end; a port
// outside the unit, no record and a null buffer (0xE0830000); a byte card of
// 512 x 512 by 768 blocks of page queries from page 4096 in steps of 4,
// each block asked twice (until two readings agree), each query after a
// 20 ms delay, into 1 KiB reply buffers; a word card of 640 x 512 by a
// request of 0x200000 bytes at 0xB50000 (asked twice, as every image), the
// pixels past them 0; byte cards by command 6 at 0x3D0000, type 45 by
// command 8 at 0x100000.
TEST(CaliDataIOReads, ExtendedReadAddresses)
{
    {
        ReadFixture r;
        ShapeCard(r, 16, 16, kFlashReads);
        std::vector<float> cells = ReadCellsOf(256);
        SProgressRange window;
        window.startPercent = 20;
        window.endPercent = 60;
        r.s.f.table.SetProgress(CaliDataIO::kOpReadCoef, 0.0f);
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadbackCaliCoefEx(&window, 0, 0xFFFF, cells.data(), false, false));
        EXPECT_FLOAT_EQ(0.6f, r.s.f.table.GetProgress(CaliDataIO::kOpReadCoef));
        EXPECT_EQ(uint32_t(0xFFFF), window.id1);
        EXPECT_EQ(hvn::E_CHIP_UNSUPPORTED, r.s.io->ReadbackCaliCoefEx(nullptr, 300, 0, cells.data(), false, false));
        EXPECT_EQ(255, r.s.io->CurrentPort());
        EXPECT_EQ(hvn::E_BAD_ARG, r.s.io->ReadbackCaliCoefEx(nullptr, 1, 0, cells.data(), false, false));
        EXPECT_EQ(hvn::E_BAD_ARG, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 5, cells.data(), false, false));
        EXPECT_EQ(hvn::E_BAD_ARG, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 0, nullptr, false, false));
        EXPECT_TRUE(r.requests.empty());
        EXPECT_TRUE(r.s.io->CardRecords().empty());
    }
    {
        tq::VirtualClock clock;
        tq::ScopedClock scoped(&clock);
        ReadFixture r;
        ShapeCard(r, 512, 512, 0);
        std::vector<float> cells = ReadCellsOf(512 * 512);
        ASSERT_EQ(0, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 0, cells.data(), false, false));
        // Each block is read until two readings agree: twice on a card
        // whose answers come whole.
        const std::vector<SReadRequest> pages = PlainPageQueries(r);
        ASSERT_EQ(2 * 768u, pages.size());
        for (size_t i = 0; i < pages.size(); ++i) {
            ASSERT_EQ(uint16_t(4096 + 4 * (i / 2)), pages[i].PageAddress()) << i;
            ASSERT_EQ(0x44, pages[i].pack[5]);
            ASSERT_EQ(1024, pages[i].capacity);
            ASSERT_EQ(0, pages[i].flags);
        }
        EXPECT_EQ(7164, pages.back().PageAddress());
        EXPECT_EQ(std::vector<int32_t>(2 * 768, 20), r.s.pacer.delays);
        EXPECT_FLOAT_EQ(768 * 20.0f, r.s.io->ProgressTotal());
    }
    {
        ReadFixture r;
        ShapeCard(r, 640, 512, kFlashReads | kWordForm);
        r.Put(0xB50000 + 0x1FFFF8, Bytes(8, 0xFF));
        std::vector<float> cells = ReadCellsOf(640 * 512);
        ASSERT_EQ(0, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 0, cells.data(), false, false));
        ASSERT_EQ(2u, r.Flash().size());
        EXPECT_EQ(0xB50000u, r.Flash()[0].Address());
        EXPECT_EQ(0x200000u, r.Flash()[0].Length());
        EXPECT_EQ(0x200000, r.Flash()[0].capacity);
        EXPECT_EQ(6, r.Flash()[0].pack[5]);
        EXPECT_EQ(0, r.Flash()[0].flags);
        EXPECT_FLOAT_EQ(1.0f, cells[262143 * 9]);
        for (size_t p : {size_t(262144), size_t(300000), size_t(640 * 512 - 1)}) {
            EXPECT_EQ(0.0f, cells[p * 9]) << p;
            EXPECT_EQ(0.0f, cells[p * 9 + 8]) << p;
        }
    }
    for (uint8_t type : {uint8_t(33), uint8_t(45)}) {
        SCOPED_TRACE(int(type));
        ReadFixture r;
        r.s.cards[0] = tqtest::CardRecord(type, 0);
        ShapeCard(r, 64, 32, kFlashReads);
        std::vector<float> cells = ReadCellsOf(64 * 32);
        ASSERT_EQ(0, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 0, cells.data(), false, false));
        ASSERT_EQ(2u, r.Flash().size());
        EXPECT_EQ(type == 45 ? 0x100000u : 0x3D0000u, r.Flash()[0].Address());
        EXPECT_EQ(type == 45 ? 8 : 6, r.Flash()[0].pack[5]);
        EXPECT_EQ(uint32_t(64 * 32 * 3), r.Flash()[0].Length());
    }
}

// Protects: a failing or short reply on either path, a cancel, and a device
// set without a connection leave the caller's cells as they were.
TEST(CaliDataIOReads, ExtendedReadFailures)
{
    const std::vector<float> before = ReadCellsOf(32 * 32, 0.25f);
    struct SRow {
        const char* name;
        uint8_t features;
        std::function<void(ReadFixture&)> arrange;
        int32_t expected;
    };
    const SRow rows[] = {
        {"flash request fails", kFlashReads, [](ReadFixture& r) { r.flashResult = hvn::E_REPLY_TIMEOUT; }, hvn::E_REPLY_TIMEOUT},
        {"flash reply short", kFlashReads, [](ReadFixture& r) { r.shortReply = 1; }, hvn::E_READBACK_LENGTH},
        {"a page query fails", 0, [](ReadFixture& r) { r.pageResult = hvn::E_REPLY_TIMEOUT; }, hvn::E_REPLY_TIMEOUT},
        {"last page short", 0, [](ReadFixture& r) { r.shortPage = 3; }, hvn::E_READBACK_LENGTH},
        {"no connection, pages", 0, [](ReadFixture& r) { r.s.f.path.ClearChains(); }, hvn::E_NULL_ARG},
        {"no connection, flash", kFlashReads, [](ReadFixture& r) { r.s.f.path.ClearChains(); }, hvn::E_NULL_ARG},
        {"cancelled", kFlashReads,
         [](ReadFixture& r) {
             r.s.f.table.Begin(CaliDataIO::kOpReadCoef);
             r.s.f.table.Cancel(CaliDataIO::kOpReadCoef);
         },
         hvn::E_CANCELLED},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        ReadFixture r;
        ShapeCard(r, 32, 32, row.features);
        r.Put(0x100000, Bytes(32 * 32 * 3, 0x3F));
        r.Put(0x3D0000, Bytes(32 * 32 * 3, 0x3F));
        row.arrange(r);
        std::vector<float> cells = before;
        EXPECT_EQ(row.expected, r.s.io->ReadbackCaliCoefEx(nullptr, 0, 0, cells.data(), false, false));
        EXPECT_EQ(before, cells);
    }
}
