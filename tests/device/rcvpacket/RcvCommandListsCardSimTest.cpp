// Timed command lists end to end: the card simulator program's chain of four
// cards behind its virtual adapter takes the entries of a calibration switch
// and a save list, then of a firmware upgrade list, one by one in order
// with each entry's wait on the virtual clock, as a caller of the lists
// sends them. What the cards kept is read from their state files once the
// simulator stopped.
#include "rcvpacket/RcvCommandManager.h"
#include "rcvpacket/RcvUpgradeCmdManager.h"

#include "SimCard.h"
#include "support/CardSimChild.h"
#include "support/CardSimCommand.h"
#include "support/CardSimState.h"
#include "support/FakeDeviceManager.h"
#include "support/TempHome.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/RcvParamImages.h"
#include "hvnnic/HvnNic.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
constexpr int kCards = 4;

class ListsOnCards : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Start(chain, {"--cards=4"}));
        ASSERT_EQ(0, Nic_SenderStart(("\\Device\\NPF_velmora-cards-" + chain).c_str()));
        clock = std::make_unique<Clock>();
    }
    void TearDown() override
    {
        clock.reset();
        Nic_SenderStop();
    }

    // Sends every entry in order and waits after each as it says; the sum
    // of the waits.
    int64_t Send(const std::vector<SRcvTimedCommand>& entries, int32_t count)
    {
        int64_t waits = 0;
        for (int32_t i = 0; i < count; ++i) {
            const SRcvTimedCommand& e = entries[size_t(i)];
            const Bytes pack(e.payload, e.payload + e.length);
            EXPECT_EQ(0, tqtest::RunCommand(cardpack::kCmdNoReply, pack).result) << i;
            tq::SleepMs(e.wait);
            waits += e.wait;
        }
        return waits;
    }
    // Stops the simulator; the cards as their state files hold them.
    void Finish(cardsim::SSimCard (&cards)[kCards])
    {
        Nic_SenderStop();
        ASSERT_EQ(0, sim.Stop());
        for (int k = 0; k < kCards; ++k)
            ASSERT_TRUE(tqtest::LoadCardState(chain, k, cards[k])) << k;
    }
    int64_t SleptMs() const { return clock->virt.TotalSleptUs() / 1000; }

    struct Clock {
        Clock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };

    std::string chain = "lists";
    tqtest::TempHome home;
    tqtest::CardSimChild sim;
    std::unique_ptr<Clock> clock;
};

Bytes PageOf(const cardsim::SSimCard& card, int block, int page)
{
    const cardsim::Page p = card.ReadPage(uint16_t((block << 8) | page));
    return Bytes(p.begin(), p.end());
}

Bytes Registers(const cardsim::SSimCard& card, size_t from, size_t n)
{
    return Bytes(card.registers.begin() + long(from), card.registers.begin() + long(from + n));
}

} // namespace

// Protects the calibration switch and the save list on the cards: the
// switch shows in registers 64 and 75, each flash image's pages sit in its
// block, the main image's segments in block 7, the EEPROM items in the
// registers; nothing is refused and the waits run on the virtual clock.
TEST_F(ListsOnCards, SaveListLeavesTheImagesOnEveryCard)
{
    auto param = std::make_unique<CHWParamRcvGeneral>();
    tqtest::CFakeDeviceManager devices;
    CRcvCommandManager manager(&devices, param.get());
    std::vector<SRcvTimedCommand> entries(3000);

    SRcvSwitchCmdRequest cali{-1, 1, 1, 1, 1, entries.data(), 100};
    ASSERT_EQ(0, manager.GetCaliSwitchCMDData(&cali));
    int64_t waits = Send(entries, cali.count);
    SRcvSaveCmdRequest save{-1, -1, -1, 0, entries.data(), 3000};
    ASSERT_EQ(0, manager.GetSaveCMDData(&save));
    waits += Send(entries, save.count);
    EXPECT_EQ(waits, SleptMs());

    // What the lists were made from.
    auto gamma = std::make_unique<SRcvGammaTableBufForSPIFlash>();
    std::memset(gamma.get(), 0, sizeof *gamma);
    ASSERT_EQ(0, param->GetRcvGammaTableBufForSPIFlash(gamma.get(), true));
    auto main = std::make_unique<SRcvParamBufForSPIFlash>();
    std::memset(main.get(), 0, sizeof *main);
    ASSERT_EQ(0, param->GetRcvParamBufForSPIFlash(main.get()));
    auto backup = std::make_unique<SRcvParamBackupExBufForSPIFlash>();
    std::memset(backup.get(), 0, sizeof *backup);
    ASSERT_EQ(0, param->GetRcvParamBackupExOneBufForSPIFlash(backup.get()));
    SRcvParamBufForEeprom eeprom;
    std::memset(&eeprom, 0, sizeof eeprom);
    ASSERT_EQ(0, param->GetRcvParamBufForEeprom(&eeprom));
    const uint8_t* e = eeprom.bytes;

    cardsim::SSimCard cards[kCards];
    Finish(cards);
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        const cardsim::SSimCard& card = cards[k];
        EXPECT_EQ(0x99, card.registers[64]);
        EXPECT_EQ(1, card.registers[75]);
        for (int page = 0; page < gamma->PageCount(); ++page)
            EXPECT_EQ(Bytes(gamma->data + 256 * page, gamma->data + 256 * page + 256), PageOf(card, 9, page)) << page;
        EXPECT_EQ(Bytes(256, 0xFF), PageOf(card, 9, gamma->PageCount()));
        for (int page = 0; page < backup->PageCount(); ++page)
            EXPECT_EQ(Bytes(backup->data + 256 * page, backup->data + 256 * page + 256), PageOf(card, 214, page)) << page;
        for (int entry : {0, 1, 9, 14}) {
            const int offset = main->EntryOffset(entry);
            const int pages = main->EntryLength(entry) / 256;
            for (int i = 0; i < pages; ++i)
                EXPECT_EQ(Bytes(main->data + offset + 256 * i, main->data + offset + 256 * i + 256),
                          PageOf(card, 7, offset / 256 + i))
                    << entry << " " << i;
        }
        const uint32_t l = tq::LoadU16LE(e + 126);
        EXPECT_EQ(Bytes(e + 19, e + 19 + l), Registers(card, 64, l));
        EXPECT_EQ(Bytes({e[27], e[28], e[29], e[30], e[33], e[32], e[35], e[34], e[36], e[37], e[38], e[39], e[40]}),
                  Registers(card, 77, 13));
        EXPECT_EQ(e[42], card.registers[111]);
        EXPECT_EQ(uint32_t(k), card.frameErrors);   // as the card started: nothing refused
    }
}

// Protects an upgrade list on the page path with card masks: masks selecting
// cards 1 and 3 leave the file in their pages (the rest of the sector
// erased) and cards 0 and 2 as they were; the releasing mask lets every card
// take frames again.
TEST_F(ListsOnCards, UpgradeListReachesTheMaskedCardsOnly)
{
    constexpr uint8_t kSector = 0x12;
    // Every card's sector holds a pattern before the upgrade.
    for (int page = 0; page < 3; ++page) {
        Bytes pack(266, 0);
        pack[0] = cardpack::kKindParam;
        pack[3] = 0xFF;
        pack[4] = 0xFF;
        pack[5] = cardpack::kParamWrite;
        pack[7] = kSector;
        pack[8] = uint8_t(page);
        std::fill(pack.begin() + 10, pack.end(), uint8_t(0x5A + page));
        ASSERT_EQ(0, tqtest::RunCommand(cardpack::kCmdNoReply, pack).result);
    }

    Bytes file(512);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i * 7 + 3);
    file[507] = 0;   // no trailer
    const std::string path = home.Path() + "/firmware.bin";
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        ASSERT_EQ(file.size(), std::fwrite(file.data(), 1, file.size(), f));
        std::fclose(f);
    }
    SRcvUpdateInfo records[2] = {};
    for (int i = 0; i < 2; ++i) {
        uint8_t* r = records[i].bytes;
        tq::StoreU32LE(r + rcvupdate::kCardPosition, uint32_t(1 + 2 * i));
        r[rcvupdate::kPackKind] = cardpack::kKindParam;
        r[rcvupdate::kListAddressing] = 1;
        r[rcvupdate::kStartAddress] = kSector;
        r[rcvupdate::kImageLength + 1] = 2;   // 512 bytes
    }
    std::vector<SRcvTimedCommand> entries(100);
    SRcvUpgradeCmdRequest request{path.c_str(), 0, 0, 1, -1, 0, 2, records, entries.data(), 100};
    CRcvUpgradeCmdManager builder(nullptr);
    ASSERT_EQ(0, builder.GetUpgradeCmdData(&request));
    ASSERT_EQ(13, request.entryCount);
    EXPECT_EQ(cardpack::kKindCardMask, entries[0].payload[0]);
    EXPECT_EQ(cardpack::kKindCardMask, entries[12].payload[0]);
    const int64_t waits = Send(entries, request.entryCount);
    EXPECT_EQ(waits, SleptMs());

    cardsim::SSimCard cards[kCards];
    Finish(cards);
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE(k);
        const bool upgraded = k == 1 || k == 3;
        for (int page = 0; page < 3; ++page) {
            Bytes expected(256, uint8_t(0x5A + page));
            if (upgraded)
                expected = page < 2 ? Bytes(file.begin() + 256 * page, file.begin() + 256 * page + 256) : Bytes(256, 0xFF);
            EXPECT_EQ(expected, PageOf(cards[k], kSector, page)) << page;
        }
        EXPECT_EQ(uint32_t(k), cards[k].frameErrors);
    }
}
