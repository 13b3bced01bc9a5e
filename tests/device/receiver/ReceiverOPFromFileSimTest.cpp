// Parameter and layout files sent to the card simulator's cards, a card's
// basic parameters read back from the set it keeps, and the cabinet summary
// over the layout the first card keeps (read by a layout manager on the
// same card operations). Virtual clock, state files and journal.
#include "receiver/ReceiverOP.h"

#include "chip/ChipTypeTable.h"
#include "rcvpacket/RcvLayoutManager.h"
#include "support/CardSimOpsRun.h"
#include "support/FakeDeviceManager.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint8_t kGammaPackKind = 0x76;
constexpr uint8_t kGammaTailKind = 0x73;

// The bytes of every gamma pack that went out, behind each other.
Bytes GammaBytes(const std::vector<Bytes>& frames)
{
    Bytes all;
    for (uint8_t kind : {kGammaPackKind, kGammaTailKind})
        for (const Bytes& p : tqtest::JournalPacks(frames, kind))
            all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Every pack that went out, behind each other.
Bytes SentBytes(const std::vector<Bytes>& frames)
{
    Bytes all;
    for (const Bytes& f : frames)
        all.insert(all.end(), f.begin(), f.end());
    return all;
}

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// The 8-bit table a card gets from `set`, bytes [from, from + n).
Bytes CardTable(CHWParamRcvGeneral& set, size_t from, size_t n)
{
    Bytes table(CHWParamRcvGeneral::kGammaTable8Bytes, 0);
    set.Get8bitGammaTalbe(table.data());
    return Bytes(table.begin() + long(from), table.begin() + long(from + n));
}

class FilesOnSim : public ::testing::Test {
protected:
    bool Begin(const std::string& name, std::vector<std::string> extra = {})
    {
        if (!run.Start(name, 2, std::move(extra)) || !run.Detect(2))
            return false;
        manager.SetCurrentSet(&fakeSet);
        manager.SetReceiver(run.op.get(), nullptr, run.set.ReceiverInfo());
        layouts = std::make_unique<CRcvLayoutManager>(&manager);
        return true;
    }
    std::string Path(const std::string& file) const { return run.home.Path() + "/" + file; }
    // A layout file of the two cards side by side (card 1 of height 0 when
    // asked), and card 5 that the chain lacks.
    std::string LayoutFile(bool flatSecond)
    {
        CRcvLayoutManager maker(&manager);
        maker.Init(4);
        const std::vector<SRcvLayoutInfo> cards = {
            {0, 0, 0, 0, 0, 128, 64}, {0, 0, 1, 128, 64, 128, flatSecond ? 0 : 64}, {0, 0, 5, 256, 0, 128, 64}};
        EXPECT_EQ(1, maker.SetRcvInfo(cards.data(), int32_t(cards.size())));
        const std::string path = Path("cabinet.layout");
        EXPECT_EQ(0, maker.SaveToFile(path.c_str()));
        return path;
    }

    tqtest::CCardSimOpsRun run;
    tqtest::CFakeDeviceManager manager;
    tqtest::CFakeDeviceSet fakeSet;
    std::unique_ptr<CRcvLayoutManager> layouts;
};

} // namespace

// A parameter file whose 8-bit gamma table is all zero goes out with the
// calculated table; one with a table of its own goes out as stored. Sender
// -1 with no cards listed reaches every card (both keep the set); sender 0
// with none is refused.
TEST_F(FilesOnSim, ParameterFileGammaAndTargets)
{
    ASSERT_TRUE(Begin("paramfile"));
    CHWParamRcvGeneral empty;
    std::fill(empty.gammaTable8.begin(), empty.gammaTable8.end(), 0);
    empty.useEditedGamma8 = 0;
    empty.moduleWidth = 32;
    const std::string emptyPath = Path("empty.param");
    ASSERT_EQ(0, empty.SaveToFile(emptyPath.c_str()));
    CHWParamRcvGeneral own;
    for (size_t i = 0; i < own.gammaTable8Edited.size(); ++i)
        own.gammaTable8Edited[i] = uint8_t(i * 7 + 3);
    own.useEditedGamma8 = 1;
    const std::string ownPath = Path("own.param");
    ASSERT_EQ(0, own.SaveToFile(ownPath.c_str()));

    const int32_t cards[1] = {0};
    EXPECT_EQ(0, run.op->SaveBasicParamFromFile(emptyPath.c_str(), -1, 0, cards, 0));
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->SaveBasicParamFromFile(ownPath.c_str(), 0, 0, cards, 0));
    EXPECT_EQ(hvn::E_NULL_ARG, run.op->SaveBasicParamFromFile(nullptr, -1, 0, cards, 1));
    EXPECT_EQ(hvn::E_NULL_ARG, run.op->SaveBasicParamFromFile(ownPath.c_str(), -1, 0, nullptr, 1));
    SRcvBasicParamInfoEx back[2]{};
    for (int32_t k = 0; k < 2; ++k) {
        ASSERT_EQ(0, run.op->ReadbackRcvBasicParam(0, 0, k, &back[k])) << k;
        EXPECT_EQ(32, back[k].basic.moduleWidth) << k;
    }
    ASSERT_TRUE(run.Finish());
    const Bytes sentEmpty = GammaBytes(run.Journal());

    CHWParamRcvGeneral calculated;
    ASSERT_EQ(0, calculated.LoadFromFile(emptyPath.c_str()));
    calculated.CalGamaTable();
    const Bytes middle = CardTable(calculated, 1024, 64);
    ASSERT_NE(Bytes(64, 0), middle);
    EXPECT_TRUE(Contains(sentEmpty, middle));

    ASSERT_TRUE(Begin("paramfile2"));
    EXPECT_EQ(0, run.op->SaveBasicParamFromFile(ownPath.c_str(), 0, 0, cards, 1));
    ASSERT_TRUE(run.Finish());
    CHWParamRcvGeneral ownLoaded;
    ASSERT_EQ(0, ownLoaded.LoadFromFile(ownPath.c_str()));
    const Bytes ownMiddle = CardTable(ownLoaded, 1024, 64);
    // To one listed card the set goes into the card's memory, not as packs.
    EXPECT_TRUE(Contains(SentBytes(run.Journal()), ownMiddle));
}

// A layout file: saved (1) the cards keep it (block 29 reads back), sent
// only (0) they keep none; a missing file is the load's failure with
// nothing sent.
TEST_F(FilesOnSim, LayoutFileSentAndKept)
{
    ASSERT_TRUE(Begin("layoutfile"));
    const std::string path = LayoutFile(false);
    Bytes stored(65536, 0);
    auto storedLength = [&](int32_t card) {
        int32_t length = int32_t(stored.size());
        SStoredRecordBuffer buffer{stored.data(), &length};
        return run.op->ReadStoredLayout(0, 0, card, &buffer) == 0 ? length : -1;
    };
    ASSERT_EQ(0, run.op->SaveRcvLayoutFromFile(path.c_str(), 0, 0));
    EXPECT_EQ(0, storedLength(0));
    ASSERT_EQ(0, run.op->SaveRcvLayoutFromFile(path.c_str(), 1, 0));
    EXPECT_GT(storedLength(0), 0);
    ASSERT_EQ(0, layouts->InitFromRcv(0, 0));
    EXPECT_EQ(3, layouts->GetRcvCount());
    ASSERT_TRUE(run.Finish());
    const size_t before = run.Journal().size();

    ASSERT_TRUE(Begin("layoutmissing"));
    EXPECT_NE(0, run.op->SaveRcvLayoutFromFile(Path("none.layout").c_str(), 1, 0));
    EXPECT_EQ(hvn::E_NULL_ARG, run.op->SaveRcvLayoutFromFile(nullptr, 1, 0));
    ASSERT_TRUE(run.Finish());
    // Only the detection's queries went out.
    for (const Bytes& f : run.Journal())
        EXPECT_EQ(0x07, f[12]);
    EXPECT_GT(before, 0u);
}

// The basic parameters of a card keeping a set come back with its values;
// a chip name longer than the field gives exactly its first 64 bytes, and
// is cut before a character that would not fit whole; a card that does not
// answer leaves the record untouched.
TEST_F(FilesOnSim, BasicParametersReadBack)
{
    ASSERT_TRUE(Begin("readback"));
    const SChipTypeItem* chip = chiptable::ItemAt(10);
    ASSERT_NE(nullptr, chip);
    CHWParamRcvGeneral set;
    set.moduleWidth = 40;
    set.moduleHeight = 20;
    set.SetMaxWidth(320);
    set.chipType = chip->id;
    const std::string path = Path("set.param");
    ASSERT_EQ(0, set.SaveToFile(path.c_str()));
    const int32_t cards[1] = {1};
    ASSERT_EQ(0, run.op->SaveBasicParamFromFile(path.c_str(), 0, 0, cards, 1));

    const std::u16string kept = chiptable::NameOfItem(*chip);
    const std::u16string e40(40, u'\u00E9');   // 80 bytes of UTF-8
    struct SRow {
        std::u16string name;
        size_t bytes;   // of the name in the field
    } rows[] = {{e40, 64}, {u"A" + e40, 63}};
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.bytes);
        chiptable::SetName(chiptable::FindById(chip->id), row.name);
        SRcvBasicParamInfoEx info;
        std::memset(&info, 0x5A, sizeof info);
        const int32_t result = run.op->ReadbackRcvBasicParam(0, 0, 1, &info);
        chiptable::SetName(chiptable::FindById(chip->id), kept);
        ASSERT_EQ(0, result);
        EXPECT_EQ(40, info.basic.moduleWidth);
        EXPECT_EQ(20, info.basic.moduleHeight);
        EXPECT_EQ(320, info.basic.maxWidth);
        const std::string utf8 = tq::Utf16ToUtf8(row.name);
        EXPECT_EQ(utf8.substr(0, row.bytes), std::string(info.chipName, row.bytes));
        if (row.bytes < 64) {
            EXPECT_EQ(0x5A, uint8_t(info.chipName[row.bytes]));
        }
    }

    SRcvBasicParamInfoEx untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    EXPECT_LT(run.op->ReadbackRcvBasicParam(0, 0, 7, &untouched), 0);
    const Bytes same(sizeof untouched, 0x5A);
    EXPECT_EQ(0, std::memcmp(&untouched, same.data(), sizeof untouched));
    EXPECT_EQ(hvn::E_NULL_ARG, run.op->ReadbackRcvBasicParam(0, 0, 1, nullptr));
}

// The summary of a layout of three cards (the second of height 0, the third
// not on the chain) into five entries: three filled, the row of the flat
// card 0 and its column computed, the missing card with its layout values
// only; card 0's controller flags (bits 0 and 2) give the M3 text; every
// entry has the module size and chip of card 0's set. Without a layout
// manager: 0xE0830040; bad counts and arrays are refused.
TEST_F(FilesOnSim, CabinetSummary)
{
    ASSERT_TRUE(Begin("summary", {"--record=0xA2:0x05@0", "--record=0xA3:2@0", "--record=0xA4:7@0"}));
    CHWParamRcvGeneral set;
    set.moduleWidth = 16;
    set.moduleHeight = 8;
    const std::string paramPath = Path("set.param");
    ASSERT_EQ(0, set.SaveToFile(paramPath.c_str()));
    const int32_t cards[1] = {0};
    ASSERT_EQ(0, run.op->SaveBasicParamFromFile(paramPath.c_str(), -1, 0, cards, 0));
    ASSERT_EQ(0, run.op->SaveRcvLayoutFromFile(LayoutFile(true).c_str(), 1, 0));
    run.op->SetLayoutManagerSource([this] { return layouts.get(); });

    SRcvCabinetSummary entries[5];
    int32_t count = 5;
    ASSERT_EQ(0, run.op->GetCabinetSummary(&count, entries));
    ASSERT_EQ(3, count);
    const std::string chip = CHWParamRcvGeneral::GetChiNameByType(set.GetChipType());
    for (int32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(1, entries[i].filled);
        EXPECT_EQ(16, entries[i].moduleWidth);
        EXPECT_EQ(8, entries[i].moduleHeight);
        EXPECT_EQ(chip.substr(0, 64), std::string(entries[i].chipName, strnlen(entries[i].chipName, 64)));
    }
    EXPECT_EQ(0, entries[3].filled);
    EXPECT_EQ(1, entries[0].inStore);
    EXPECT_STREQ("M3 2.07", entries[0].controllerVersion);
    EXPECT_NE('\0', entries[0].model[0]);
    EXPECT_EQ(1, entries[1].inStore);
    EXPECT_STREQ("No ARM", entries[1].controllerVersion);
    EXPECT_EQ(0, entries[1].row);
    EXPECT_EQ(1, entries[1].column);
    EXPECT_EQ(0, entries[2].inStore);
    EXPECT_EQ(5, entries[2].card);
    EXPECT_EQ(2, entries[2].column);
    EXPECT_EQ('\0', entries[2].model[0]);
    EXPECT_EQ('\0', entries[2].controllerVersion[0]);
    EXPECT_EQ(0, entries[2].temperature);

    int32_t zero = 0;
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->GetCabinetSummary(&zero, entries));
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->GetCabinetSummary(nullptr, entries));
    EXPECT_EQ(hvn::E_BAD_ARG, run.op->GetCabinetSummary(&count, nullptr));
    run.op->SetLayoutManagerSource([] { return static_cast<IRcvLayoutManager*>(nullptr); });
    count = 5;
    EXPECT_EQ(hvn::E_NO_DEVICE_OBJECT, run.op->GetCabinetSummary(&count, entries));
    EXPECT_EQ(0, count);
    EXPECT_EQ(0, entries[0].filled);
}
