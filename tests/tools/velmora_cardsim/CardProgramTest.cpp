// The cards' own firmware in the card chain, in-process: the update
// information they report, program images in their two program areas (sent
// start first or data first), the readiness they lose and regain, the
// finish item list, upgrade mode, the parameter commands on whole blocks and
// the flash requests that read it all back.
#include "CardChain.h"
#include "CardProgram.h"
#include "CardSimOptions.h"
#include "CardSimTestSupport.h"

#include "TQHVNDevice/RcvDetectData.h"
#include "hvnnic/NicFrame.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace cardsimtest;

namespace {

constexpr uint32_t kArea4 = 0x040000;    // FlashAreaKey(4, 0, 0)
constexpr uint32_t kArea13 = 0x0D0000;   // FlashAreaKey(13, 0, 0)

std::vector<cardsim::Frame> HandleProgram(cardsim::CCardChain& chain, const Bytes& pack)
{
    Bytes f(12);
    hvnnic::WriteCardAddresses(f.data());
    f.insert(f.end(), pack.begin(), pack.end());
    return chain.HandleFrame(f.data(), f.size());
}

cardsim::SChainShape Cards(int n)
{
    cardsim::SChainShape s;
    s.cards = n;
    return s;
}

Bytes Image(size_t n, uint8_t seed)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = uint8_t(seed + i * 13 + i / 253);
    return b;
}

// An image in flash packs to every card: start (5), 1 KiB data packs, end
// (3); or the data packs before the start.
void SendImage(cardsim::CCardChain& chain, uint8_t area, const Bytes& image, bool startFirst)
{
    const auto data = [&] {
        for (size_t at = 0; at < image.size(); at += 1024)
            HandleProgram(chain, FlashDataPack(0xFFFF, uint32_t(at),
                                        Bytes(image.begin() + long(at),
                                              image.begin() + long(std::min(image.size(), at + 1024)))));
    };
    if (!startFirst)
        data();
    HandleProgram(chain, FlashAreaPack(0xFFFF, cardpack::kFlashOpen, area, 0, uint32_t(image.size())));
    if (startFirst)
        data();
    HandleProgram(chain, FlashAreaPack(0xFFFF, cardpack::kFlashClose, area, 0, uint32_t(image.size())));
}

uint8_t Status(const cardsim::CCardChain& chain, int card)
{
    return chain.Card(card).detect.bytes[rcvdetect::kStatusFlags];
}

Bytes Area(const cardsim::CCardChain& chain, int card, uint32_t key)
{
    const cardsim::FlashAreas areas = cardsim::LoadFlashAreas(chain.Card(card));
    const auto it = areas.find(key);
    return it == areas.end() ? Bytes() : it->second;
}

// The data of a flash request's answer frames.
Bytes ReadFlash(cardsim::CCardChain& chain, uint16_t card, uint32_t address, uint32_t length, size_t* frames = nullptr)
{
    const std::vector<cardsim::Frame> out =
        HandleProgram(chain, FlashRequestPack(card, 1, 6, (address & 0xFF0000) | ((address >> 8) & 0xFF), length));
    if (frames)
        *frames = out.size();
    Bytes data;
    for (const cardsim::Frame& f : out) {
        EXPECT_EQ(15u + 1024u, f.size());
        data.insert(data.end(), f.begin() + 15, f.end());
    }
    return data;
}

} // namespace

// Every card answers the update query with a frame of its 27-byte reply at
// byte 13: present, page packs of kind 6, flash packs started first, the
// program area as the options give it; a silent card sends nothing.
TEST(CardProgram, UpdateInformation)
{
    struct SRow {
        std::vector<std::string> args;
        uint8_t start[2];
        uint8_t length[3];   // bits 23-16, 15-8, then the low byte at reply byte 26
    };
    const SRow rows[] = {
        {{}, {0x40, 0x00}, {0x02, 0x00, 0x00}},
        {{"--program=0x123400,0x31005"}, {0x12, 0x34}, {0x03, 0x10, 0x05}},
    };
    for (const SRow& row : rows) {
        cardsim::SCardSimOptions options;
        std::string error;
        ASSERT_TRUE(cardsim::ParseCardSimOptions(row.args, options, error)) << error;
        cardsim::CCardChain chain("upd", Cards(3));
        chain.SetProgramOptions(options.program);
        chain.SetSilentFrom(2);
        const std::vector<cardsim::Frame> out = HandleProgram(chain, UpdateQueryPack());
        ASSERT_EQ(2u, out.size());
        for (const cardsim::Frame& f : out) {
            ASSERT_GE(f.size(), 13u + 27u);
            EXPECT_EQ(0x08, f[12]);
            const uint8_t* r = f.data() + 13;
            EXPECT_EQ(0x02, r[0]);
            EXPECT_EQ(6, r[17]);
            EXPECT_EQ(0x03, r[18]);
            EXPECT_EQ(row.start[0], r[21]);
            EXPECT_EQ(row.start[1], r[22]);
            EXPECT_EQ(row.length[0], r[23]);
            EXPECT_EQ(row.length[1], r[24]);
            EXPECT_EQ(0, r[25]);
            EXPECT_EQ(row.length[2], r[26]);
        }
        EXPECT_EQ(0u, chain.Card(0).frameErrors);
    }
    // Program areas the update reply could not show are refused.
    for (const char* bad : {"--program=0x400001,16", "--program=0,0", "--program=0xFFFF00,0x200", "--program=5",
                            "--upgrade-queries=-1"}) {
        cardsim::SCardSimOptions options;
        std::string error;
        EXPECT_FALSE(cardsim::ParseCardSimOptions({bad}, options, error)) << bad;
    }
}

// A finish item list cut before the end of its checksum (bytes 11-14) is
// refused and changes nothing, even when the bytes behind the frame's end
// happen to hold the image's checksum; the whole pack still takes effect.
TEST(CardProgram, FinishListCutBeforeItsChecksum)
{
    for (const size_t packBytes : {size_t(10), size_t(11), size_t(13), size_t(14)}) {
        SCOPED_TRACE(packBytes);
        cardsim::CCardChain chain("cutlist", Cards(1));
        const Bytes image = Image(3000, 7);
        SendImage(chain, 4, image, true);
        const uint8_t status = Status(chain, 0);
        const uint8_t minor = chain.Card(0).detect.bytes[rcvdetect::kFpgaMinor];
        const uint32_t errors = chain.Card(0).frameErrors;
        Bytes f(12);
        hvnnic::WriteCardAddresses(f.data());
        const Bytes pack = ItemListPack(6, 0xFFFF, Crc32(image.data(), image.size()));
        f.insert(f.end(), pack.begin(), pack.end());
        // The frame ends inside the checksum; the buffer goes on behind it.
        EXPECT_TRUE(chain.HandleFrame(f.data(), 12 + packBytes).empty());
        EXPECT_EQ(status, Status(chain, 0));
        EXPECT_EQ(minor, chain.Card(0).detect.bytes[rcvdetect::kFpgaMinor]);
        EXPECT_EQ(errors + 1, chain.Card(0).frameErrors);
        EXPECT_TRUE(chain.HandleFrame(f.data(), 12 + 15).empty());
        EXPECT_EQ(0x01, Status(chain, 0) & 0x01);
        EXPECT_EQ(minor + 1, chain.Card(0).detect.bytes[rcvdetect::kFpgaMinor]);
    }
}

// An image sent start first or data first lands whole in its program area;
// the start clears the card's running and ready bits, the ready bit comes
// back once the given number of card queries passed (a processor's quick
// detection of the port is a query to every card), and the finish item
// list with the image's CRC sets the running bit and raises the FPGA minor
// version (a list with another value changes nothing).
TEST(CardProgram, ProgramImagesAndReadiness)
{
    struct SRow {
        bool startFirst;
        uint8_t area;
        uint32_t key;
        int queries;
        bool quick;   // the queries are a processor's quick detections
    };
    const SRow rows[] = {
        {true, 4, kArea4, 1, false},
        {false, 4, kArea4, 3, false},
        {true, 13, kArea13, 0, false},
        {false, 13, kArea13, 2, false},
        {true, 4, kArea4, 2, true},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::to_string(row.area) + (row.startFirst ? " start first" : " data first") +
                     (row.quick ? " quick" : ""));
        cardsim::CCardChain chain("prog", Cards(2));
        cardsim::SProgramOptions options;
        options.upgradeQueries = row.queries;
        chain.SetProgramOptions(options);
        const uint8_t minor = chain.Card(0).detect.bytes[rcvdetect::kFpgaMinor];
        const Bytes image = Image(5000, row.area);

        SendImage(chain, row.area, image, row.startFirst);
        EXPECT_EQ(0, Status(chain, 0) & 0x01);
        EXPECT_EQ(image, Area(chain, 0, row.key));
        EXPECT_EQ(image, Area(chain, 1, row.key));
        EXPECT_EQ(0u, chain.Card(0).frameErrors);

        for (int q = 0; q < row.queries; ++q) {
            EXPECT_EQ(0, Status(chain, 0) & 0x02) << "before query " << q;
            if (row.quick) {
                std::vector<std::vector<uint8_t>> answers;
                const Bytes pack = QuickPack({rcvdetect::kStatusFlags});
                ASSERT_TRUE(chain.QuickDetect(pack.data(), pack.size(), answers));
                ASSERT_EQ(answers.size(), 2u);
            } else {
                HandleProgram(chain, CardQueryPack(0));
            }
        }
        EXPECT_EQ(0x02, Status(chain, 0));
        // A card query asks card 0 alone: card 1 is ready only where no
        // query was awaited. The quick detection asked it as well.
        EXPECT_EQ(row.queries == 0 || row.quick ? 0x02 : 0, Status(chain, 1) & 0x02);

        HandleProgram(chain, ItemListPack(6, 0xFFFF, Crc32(image.data(), image.size()) ^ 1));
        EXPECT_EQ(minor, chain.Card(0).detect.bytes[rcvdetect::kFpgaMinor]);
        HandleProgram(chain, ItemListPack(6, 0xFFFF, Crc32(image.data(), image.size())));
        EXPECT_EQ(0x01, Status(chain, 0) & 0x01);
        EXPECT_EQ(minor + 1, chain.Card(0).detect.bytes[rcvdetect::kFpgaMinor]);
        EXPECT_EQ(minor + 1, chain.Card(1).detect.bytes[rcvdetect::kFpgaMinor]);

        // What the card keeps survives its state file.
        cardsim::SSimCard loaded;
        ASSERT_TRUE(cardsim::LoadCard(cardsim::SaveCard(chain.Card(0)), loaded));
        EXPECT_EQ(minor + 1, loaded.detect.bytes[rcvdetect::kFpgaMinor]);
        EXPECT_EQ(std::vector<uint32_t>{row.key}, cardsim::AreaSaveOrder(loaded));
    }

    // Data sent without an open belongs to no image once another area opens.
    cardsim::CCardChain chain("loose", Cards(1));
    HandleProgram(chain, FlashDataPack(0, 0, Bytes(1024, 0x00)));
    HandleProgram(chain, FlashAreaPack(0, cardpack::kFlashOpen, 15, 0, 1024));
    HandleProgram(chain, FlashAreaPack(0, cardpack::kFlashClose, 15, 0, 1024));
    HandleProgram(chain, FlashAreaPack(0, cardpack::kFlashOpen, 4, 0, 1024));
    HandleProgram(chain, FlashAreaPack(0, cardpack::kFlashClose, 4, 0, 1024));
    EXPECT_EQ(Bytes(1024, 0xFF), Area(chain, 0, kArea4));
}

// Kind-38 sector erases (100) and pages (98) act only while the card is in
// upgrade mode (kind 35 on); kind-38 bank commands 48, 64 and 80 erase the
// block of their sub-index, 50, 66 and 82 write a page of it, and 51, 67
// and 83 are taken.
TEST(CardProgram, UpgradeModeAndBlockCommands)
{
    const auto kind38 = [](uint8_t command, uint8_t block, uint8_t page, const Bytes& body = {}) {
        Bytes p = ParamPack(0, command, block, page, body);
        p[0] = 38;
        return p;
    };
    const Bytes page = Image(256, 3);
    const uint16_t key = 0x4102;

    cardsim::CCardChain chain("mode", Cards(1));
    HandleProgram(chain, kind38(98, 0x41, 0x02, page));
    HandleProgram(chain, kind38(100, 0x41, 0));
    EXPECT_EQ(2u, chain.Card(0).frameErrors);
    EXPECT_EQ(0u, chain.Card(0).flash.count(key));
    HandleProgram(chain, UpgradeModePack(0, true));
    EXPECT_TRUE(chain.InUpgradeMode(0));
    HandleProgram(chain, kind38(98, 0x41, 0x02, page));
    ASSERT_EQ(1u, chain.Card(0).flash.count(key));
    EXPECT_EQ(page, Bytes(chain.Card(0).flash.at(key).begin(), chain.Card(0).flash.at(key).end()));
    HandleProgram(chain, kind38(100, 0x41, 0));
    EXPECT_EQ(0u, chain.Card(0).flash.count(key));
    HandleProgram(chain, UpgradeModePack(0, false));
    HandleProgram(chain, kind38(98, 0x41, 0x02, page));
    EXPECT_EQ(0u, chain.Card(0).flash.count(key));
    EXPECT_EQ(3u, chain.Card(0).frameErrors);

    struct SRow {
        uint8_t erase, write, finish;
    };
    for (const SRow& row : {SRow{48, 50, 51}, SRow{64, 66, 67}, SRow{80, 82, 83}}) {
        cardsim::CCardChain c("bank", Cards(1));
        HandleProgram(c, kind38(row.write, 9, 7, page));
        HandleProgram(c, kind38(row.write, 10, 0, page));
        ASSERT_EQ(1u, c.Card(0).flash.count(0x0907)) << int(row.erase);
        HandleProgram(c, kind38(row.erase, 9, 0));
        EXPECT_EQ(0u, c.Card(0).flash.count(0x0907));
        EXPECT_EQ(1u, c.Card(0).flash.count(0x0A00));
        HandleProgram(c, ParamPack(0, row.finish, 0, 0));
        EXPECT_EQ(0u, c.Card(0).frameErrors);
    }
}

// Flash requests answer in 1024-byte frames (data from byte 15) from the
// program areas, where two cover an address from the one saved last, and
// from card memory elsewhere; the save order is kept. Requests of another
// source, to several cards, of no bytes or past the 24-bit flash are refused.
TEST(CardProgram, FlashRequests)
{
    cardsim::CCardChain chain("read", Cards(2));
    cardsim::SProgramOptions options;
    options.start = 0x800000;   // area 4 where area 13 lies
    chain.SetProgramOptions(options);
    const Bytes first = Image(3000, 1);
    const Bytes second = Image(2048, 2);
    SendImage(chain, 13, first, true);
    SendImage(chain, 4, second, true);
    const Bytes memory = Image(256, 9);
    HandleProgram(chain, ParamPack(0, cardpack::kParamWrite, 0x20, 0x01, memory));

    size_t frames = 0;
    Bytes read = ReadFlash(chain, 0, 0x800000, 4096, &frames);
    EXPECT_EQ(4u, frames);
    EXPECT_EQ(second, Bytes(read.begin(), read.begin() + 2048));
    EXPECT_EQ(Bytes(first.begin() + 2048, first.end()), Bytes(read.begin() + 2048, read.begin() + 3000));
    EXPECT_EQ(Bytes(1096, 0xFF), Bytes(read.begin() + 3000, read.end()));
    read = ReadFlash(chain, 0, 0x200100, 1024);
    EXPECT_EQ(memory, Bytes(read.begin(), read.begin() + 256));

    // Saved again, the first area answers where both lie.
    SendImage(chain, 13, first, false);
    read = ReadFlash(chain, 0, 0x800000, 3072);
    EXPECT_EQ(first, Bytes(read.begin(), read.begin() + 3000));
    cardsim::SSimCard loaded;
    ASSERT_TRUE(cardsim::LoadCard(cardsim::SaveCard(chain.Card(0)), loaded));
    EXPECT_EQ((std::vector<uint32_t>{kArea4, kArea13}), cardsim::AreaSaveOrder(loaded));

    const uint32_t errors = chain.Card(0).frameErrors;
    EXPECT_TRUE(HandleProgram(chain, FlashRequestPack(0, 1, 7, 0x800000, 1024)).empty());
    EXPECT_TRUE(HandleProgram(chain, FlashRequestPack(0xFFFF, 1, 6, 0x800000, 1024)).empty());
    EXPECT_TRUE(HandleProgram(chain, FlashRequestPack(0, 1, 6, 0x800000, 0)).empty());
    EXPECT_TRUE(HandleProgram(chain, FlashRequestPack(0, 1, 6, 0xFF00FF, 1024)).empty());
    EXPECT_EQ(errors + 4, chain.Card(0).frameErrors);
}

namespace {

// An area (b6, b7) of `image` in flash packs to every card.
void SendCoefArea(cardsim::CCardChain& chain, uint8_t b6, uint8_t b7, const Bytes& image, uint32_t length)
{
    HandleProgram(chain, FlashAreaPack(0xFFFF, cardpack::kFlashOpen, b6, b7, length));
    for (size_t at = 0; at < image.size(); at += 1024)
        HandleProgram(chain, FlashDataPack(0xFFFF, uint32_t(at),
                                           Bytes(image.begin() + long(at),
                                                 image.begin() + long(std::min(image.size(), at + 1024)))));
    HandleProgram(chain, FlashAreaPack(0xFFFF, cardpack::kFlashClose, b6, b7, length));
}

} // namespace

// The coefficient images read back from where the reads look for them: a
// bank's word images (the second at the card's second-image offset), the
// old-format byte images by 256 KiB segments (the second chroma image where
// the byte-image send put it), the fixed-point image at 0xB50000; a
// module's flash by byte address; the last frame of the n-th request cut
// short.
TEST(CardProgram, CoefficientImageRows)
{
    cardsim::CCardChain chain("coefread", Cards(1));
    uint8_t& features = chain.Card(0).detect.bytes[rcvdetect::kFeatureFlags];
    chain.Card(0).detect.bytes[rcvdetect::kCaliFlashRegion] = 4;   // second word image 0x80000 on
    const Bytes words = Image(0x90000, 3);
    SendCoefArea(chain, 1, 2 * 1 + 32 + 1, words, 0x100000);       // chroma words, bank 1, upper half
    features = 0x40;                                               // a card of the new format reads words
    EXPECT_EQ(Bytes(words.begin(), words.begin() + 4096), ReadFlash(chain, 0, 0x510000, 4096));
    EXPECT_EQ(Bytes(words.begin() + 0x80000, words.begin() + 0x81000), ReadFlash(chain, 0, 0x800000, 4096));
    features = 0;
    EXPECT_NE(Bytes(words.begin(), words.begin() + 4096), ReadFlash(chain, 0, 0x510000, 4096));

    const Bytes bright = Image(0x60000, 5);
    SendCoefArea(chain, 1, 0, bright, 0x60000);
    EXPECT_EQ(Bytes(bright.begin() + 0x40000, bright.begin() + 0x41000), ReadFlash(chain, 0, 0x190000, 4096));
    const Bytes chroma = Image(0x80000, 7);
    SendCoefArea(chain, 1, 1, chroma, 0x80000);                    // both byte images, the second 256 KiB on
    EXPECT_EQ(Bytes(chroma.begin(), chroma.begin() + 1024), ReadFlash(chain, 0, 0x130000, 1024));
    EXPECT_EQ(Bytes(chroma.begin() + 0x40000, chroma.begin() + 0x40400), ReadFlash(chain, 0, 0x190000, 1024));
    const Bytes fixed = Image(4096, 11);
    SendCoefArea(chain, 11, 0, fixed, 4096);
    EXPECT_EQ(fixed, ReadFlash(chain, 0, 0xB50000, 4096));

    // The module's flash by byte address (module 0 of the table), the first
    // answer with module data carrying a flipped byte.
    std::map<uint16_t, cardsim::SSimModule> modules = cardsim::LoadModules(chain.Card(0));
    ASSERT_FALSE(modules.empty());
    const uint16_t key = modules.begin()->first;
    cardsim::Page page{};
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = uint8_t(i);
    modules.begin()->second.pages[0x2201] = page;
    cardsim::StoreModules(chain.Card(0), modules);
    chain.SetCorruptRows(1);
    Bytes request = FlashRequestPack(0, 4, 7, 0x220100, 300);
    request[8] = uint8_t(key >> 8);
    request[9] = uint8_t(key);
    for (int round = 0; round < 2; ++round) {
        const std::vector<cardsim::Frame> out = HandleProgram(chain, request);
        ASSERT_EQ(1u, out.size());
        EXPECT_EQ(round == 0 ? 1 : 0, out[0][15]);
        EXPECT_EQ(255, out[0][15 + 255]);
        EXPECT_EQ(0xFF, out[0][15 + 256]);   // the next page is erased
    }
    request[8] = 0x3F;   // no such module
    EXPECT_TRUE(HandleProgram(chain, request).empty());

    // The second request of a chain is cut short: its last frame only.
    cardsim::CCardChain cutting("coefcut", Cards(1));
    cutting.SetShortReply(2);
    EXPECT_EQ(15u + 1024u, HandleProgram(cutting, FlashRequestPack(0, 1, 6, 0xB50000, 3000)).back().size());
    const std::vector<cardsim::Frame> cut = HandleProgram(cutting, FlashRequestPack(0, 1, 6, 0xB50000, 3000));
    ASSERT_EQ(3u, cut.size());
    EXPECT_EQ(15u + 1024u, cut[1].size());
    EXPECT_EQ(15u + 512u, cut[2].size());
}
