// Protects the coefficient-file transfers end to end in network-interface
// mode, against the card simulator program and the real device library:
// chroma ("9wCoef") and brightness ("3wCoef") files written into a card
// come back through the cabinet read within the card's step; on a card
// whose module table holds modules (1, 0) and (0, 1), a file written to
// module (1, 0) comes back from (1, 0) and leaves (0, 1) as it was; on a
// chain of three cards side by side, files written to the third card and to
// a module of the second come back from there while the other cards keep
// theirs; the driver-chip type comes from the parameter image the card keeps.
// A transfer that goes unanswered is told by what went silent: the card, or
// the chain's adapter.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include "EndToEndScene.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "support/control/CoefFileStore.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

namespace rcvop_e2e_coef {

using rcvop_e2e::EndToEnd;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
const SRcvCardKey kCard{SOutputMask{0, 0, 0, 0}, 0};

uint64_t SizeOf(int32_t w, int32_t h) { return uint64_t(uint32_t(w)) | uint64_t(uint32_t(h)) << 32; }

// Coefficients a card's byte images hold within their step: diagonal gains
// from 0.5 to 1.0, off-diagonal terms up to 0.2.
float Coef(int32_t x, int32_t y, int e, int seed)
{
    const int k = (x * 5 + y * 11 + e * 3 + seed * 17) % 32;
    return e % 4 == 0 ? 0.5f + float(k) / 64.0f : float(k) / 160.0f;
}

// A class coefficient file of the pattern `seed` over (x0, y0, w, h).
bool WriteFile(const QString& path, bool chroma, int32_t x0, int32_t y0, int32_t w, int32_t h, int seed)
{
    std::vector<float> cells(size_t(w) * size_t(h) * 9, 0.0f);
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            for (int e = 0; e < 9; ++e)
                cells[(size_t(j) * size_t(w) + size_t(i)) * 9 + size_t(e)] =
                    chroma || e % 4 == 0 ? Coef(x0 + i, y0 + j, e, seed) : 0.0f;
    return tqtest::SCoefFileStore(chroma).Save(path, SRect{x0, y0, x0 + w, y0 + h}, cells);
}

// The coefficients of a file, loaded at (x0, y0) of a card-sized store:
// element e of pixel (x, y) at ((y - y0) * w + x - x0) * 9 + e.
std::vector<float> ReadFile(const QString& path, bool chroma, int32_t x0, int32_t y0, int32_t w, int32_t h,
                            int32_t cardWidth = kWidth, int32_t cardHeight = kHeight)
{
    tqtest::SCoefFileStore s(chroma);
    if (!s.Load(path, SRect{x0, y0, x0 + w, y0 + h}, cardWidth, cardHeight))
        return {};
    std::vector<float> values;
    for (int32_t y = y0; y < y0 + h; ++y)
        for (int32_t x = x0; x < x0 + w; ++x)
            for (int e = 0; e < 9; ++e)
                values.push_back(s.coef->GetCoefValue(e, x, y));
    return values;
}

// How many values of the file differ from the pattern by more than `step`.
int Off(const std::vector<float>& values, bool chroma, int32_t x0, int32_t y0, int32_t w, int32_t h, int seed,
        float step)
{
    if (values.size() != size_t(w) * size_t(h) * 9)
        return -1;
    int off = 0;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i)
            for (int e = 0; e < 9; ++e) {
                if (!chroma && e % 4 != 0)
                    continue;
                const float got = values[(size_t(j) * size_t(w) + size_t(i)) * 9 + size_t(e)];
                if (std::fabs(got - Coef(x0 + i, y0 + j, e, seed)) > step)
                    ++off;
            }
    return off;
}

class CoefEndToEnd : public EndToEnd {
protected:
    // `cards` cards of `kWidth` x `kHeight` on its adapter, side by side
    // (card k at x = k x kWidth of the port), detected.
    bool StartCard(const std::string& chain, int cards = 1)
    {
        if (!sim.StartFresh(chain, {"--cards=" + std::to_string(cards), "--modules=2",
                                    "--width=" + std::to_string(kWidth), "--height=" + std::to_string(kHeight)}))
            return false;
        SNetAdapterInfo adapter;
        if (!FindAdapter(chain, adapter))
            return false;
        control->SetCurNetAdapter(adapter);
        return Detected().size() == size_t(cards);
    }
    // Card memory of card `card` from (block, page) on, page by page.
    bool WritePages(uint8_t block, uint8_t page, std::vector<uint8_t> bytes, int32_t card = 0)
    {
        IReceiverOP* op = Writer();
        if (!op)
            return false;
        bytes.resize((bytes.size() + cardflash::kPageSize - 1) / cardflash::kPageSize * cardflash::kPageSize, 0);
        for (size_t p = 0; p < bytes.size() / cardflash::kPageSize; ++p)
            if (op->WriteRcvBlock(0, 0, card, block, uint8_t(page + p), bytes.data() + p * cardflash::kPageSize)
                != 0)
                return false;
        return true;
    }
    // The module table of card `card`: module (1, 0) on the left half, (0, 1)
    // on the right; then the cards detected again.
    bool SplitModules(int32_t card)
    {
        std::vector<uint8_t> table(cardflash::kPageSize, 0);
        table[modulestate::kTableCount] = 2;
        const int places[2][6] = {{1, 0, 0, 0, 32, 32}, {0, 1, 32, 0, 32, 32}};
        for (int m = 0; m < 2; ++m) {
            uint8_t* e = table.data() + modulestate::kTableEntries + modulestate::kTableEntrySize * size_t(m);
            e[0] = uint8_t(places[m][0]);
            e[1] = uint8_t(places[m][1]);
            for (int k = 0; k < 4; ++k)
                tq::StoreU16BE(e + 2 + 2 * k, uint16_t(places[m][2 + k]));
        }
        if (!WritePages(cardflash::kModuleTableBlock, cardflash::kModuleTablePage, table, card))
            return false;
        const RcvStatusPortMap cards = Detected();
        for (const auto& entry : cards)
            if (entry.first == card)
                return entry.second.moduleInfos.size() == 2;
        return false;
    }
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(CoefEndToEnd, CabinetFilesWrittenIntoTheCardComeBack)
{
    ASSERT_TRUE(StartCard("e2e-coef"));
    struct Row {
        const char* source;
        const char* back;
        bool chroma;
    } rows[] = {{"cabinet.9wCoef", "back.9wCoef", true}, {"cabinet.3wCoef", "back.3wCoef", false}};
    int seed = 1;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        ASSERT_TRUE(WriteFile(Path(row.source), row.chroma, 0, 0, kWidth, kHeight, seed));
        const SCaliCoefFileOption option{row.chroma, false, false, false, false, true, ""};
        ASSERT_EQ(control->WriteCabinetCaliCoef(kCard, SizeOf(kWidth, kHeight), Path(row.source), option, 50.0), 0);
        const SCaliCoefFileOption read{row.chroma, false, false, false, false, true, "CAB-E2E"};
        ASSERT_EQ(control->ReadCabinetCaliCoef(kCard, SizeOf(kWidth, kHeight), Path(row.back), read, 50.0), 0);
        EXPECT_EQ(control->GetCoefFileType(Path(row.back)), 0);
        EXPECT_EQ(control->GetCoefFileSN(Path(row.back)), QStringLiteral("CAB-E2E"));
        EXPECT_EQ(Off(ReadFile(Path(row.back), row.chroma, 0, 0, kWidth, kHeight), row.chroma, 0, 0, kWidth, kHeight,
                      seed, 1.0f / 255 + 1.0f / 4096),
                  0);
        ++seed;
    }
    EXPECT_LE(g_pRuntimeData->GetProgressInfo().value, 99);
}

TEST_F(CoefEndToEnd, AModuleWriteReachesOnlyItsModule)
{
    ASSERT_TRUE(StartCard("e2e-coef-modules"));
    // The card's module table: module (1, 0) on the left half, (0, 1) on the right.
    std::vector<uint8_t> table(cardflash::kPageSize, 0);
    table[modulestate::kTableCount] = 2;
    const int places[2][6] = {{1, 0, 0, 0, 32, 32}, {0, 1, 32, 0, 32, 32}};
    for (int m = 0; m < 2; ++m) {
        uint8_t* e = table.data() + modulestate::kTableEntries + modulestate::kTableEntrySize * size_t(m);
        e[0] = uint8_t(places[m][0]);
        e[1] = uint8_t(places[m][1]);
        for (int k = 0; k < 4; ++k)
            tq::StoreU16BE(e + 2 + 2 * k, uint16_t(places[m][2 + k]));
    }
    ASSERT_TRUE(WritePages(cardflash::kModuleTableBlock, cardflash::kModuleTablePage, table));
    const RcvStatusPortMap cards = Detected();
    ASSERT_EQ(cards.size(), 1u);
    std::vector<std::pair<int, int>> modules;
    for (const auto& entry : cards.begin()->second.moduleInfos)
        modules.emplace_back(entry.second.jxIndex, entry.second.inIndex);
    ASSERT_EQ(modules.size(), 2u);

    const SCaliCoefFileOption option{false, false, false, false, false, true, ""};
    const SModuleCoefRegion left{0, 0, 32, 32, 1, 0, {}};
    const SModuleCoefRegion right{32, 0, 32, 32, 0, 1, {}};
    // Both modules take a pattern of their own, then (1, 0) another.
    ASSERT_TRUE(WriteFile(Path("left.3wCoef"), false, 0, 0, 32, 32, 3));
    ASSERT_TRUE(WriteFile(Path("right.3wCoef"), false, 32, 0, 32, 32, 4));
    const QList<SModuleCoefFile> both = {
        SModuleCoefFile{0, 0, 32, 32, 1, 0, Path("left.3wCoef").toStdString()},
        SModuleCoefFile{32, 0, 32, 32, 0, 1, Path("right.3wCoef").toStdString()},
    };
    ASSERT_EQ(control->WriteModuleCaliCoef(kCard, SizeOf(kWidth, kHeight), both, option, 20.0), 0);
    ASSERT_EQ(control->ReadModuleCaliCoef(kCard, SizeOf(kWidth, kHeight), Path("right-before.3wCoef"), right, option,
                                          20.0),
              0);
    const std::vector<float> rightBefore = ReadFile(Path("right-before.3wCoef"), false, 32, 0, 32, 32);
    EXPECT_EQ(Off(rightBefore, false, 32, 0, 32, 32, 4, 1.0f / 255 + 1.0f / 4096), 0);

    ASSERT_TRUE(WriteFile(Path("left2.3wCoef"), false, 0, 0, 32, 32, 5));
    const QList<SModuleCoefFile> one = {SModuleCoefFile{0, 0, 32, 32, 1, 0, Path("left2.3wCoef").toStdString()}};
    ASSERT_EQ(control->WriteModuleCaliCoef(kCard, SizeOf(kWidth, kHeight), one, option, 20.0), 0);
    const SCaliCoefFileOption read{false, false, false, false, false, true, "MOD-10"};
    ASSERT_EQ(control->ReadModuleCaliCoef(kCard, SizeOf(kWidth, kHeight), Path("left-back.3wCoef"), left, read, 20.0),
              0);
    EXPECT_EQ(control->GetCoefFileType(Path("left-back.3wCoef")), 1);
    EXPECT_EQ(control->GetCoefFileSN(Path("left-back.3wCoef")), QStringLiteral("MOD-10"));
    EXPECT_EQ(Off(ReadFile(Path("left-back.3wCoef"), false, 0, 0, 32, 32), false, 0, 0, 32, 32, 5,
                  1.0f / 255 + 1.0f / 4096),
              0);
    ASSERT_EQ(control->ReadModuleCaliCoef(kCard, SizeOf(kWidth, kHeight), Path("right-after.3wCoef"), right, option,
                                          20.0),
              0);
    EXPECT_EQ(ReadFile(Path("right-after.3wCoef"), false, 32, 0, 32, 32), rightBefore);
}

// The stores hold one card, the cards of a chain sit side by side on the
// screen: every card's file must be taken from and put to (0, 0) of the
// store, not the card's place on the screen.
TEST_F(CoefEndToEnd, FilesOfCardsFurtherAlongTheChainStayWithTheirCard)
{
    ASSERT_TRUE(StartCard("e2e-coef-chain", 3));
    ASSERT_TRUE(SplitModules(1));
    const float step = 1.0f / 255 + 1.0f / 4096;
    const SCaliCoefFileOption bright{false, false, false, false, false, true, ""};
    const SCaliCoefFileOption chroma{true, false, false, false, false, true, ""};
    auto key = [](int32_t index) { return SRcvCardKey{SOutputMask{0, 0, 0, 0}, index}; };
    auto readBack = [&](int32_t index, const SCaliCoefFileOption& option, const QString& path) {
        if (control->ReadCabinetCaliCoef(key(index), SizeOf(kWidth, kHeight), path, option, 10.0) != 0)
            return std::vector<float>{};
        return ReadFile(path, option.bChroma, 0, 0, kWidth, kHeight);
    };

    // Each card its own brightness pattern; then the third card a chroma
    // file (which takes the card's one coefficient area) and another
    // brightness pattern.
    for (int32_t index = 0; index < 3; ++index) {
        const QString path = Path(("card" + std::to_string(index) + ".3wCoef").c_str());
        ASSERT_TRUE(WriteFile(path, false, 0, 0, kWidth, kHeight, 10 + index));
        ASSERT_EQ(control->WriteCabinetCaliCoef(key(index), SizeOf(kWidth, kHeight), path, bright, 10.0), 0) << index;
    }
    ASSERT_TRUE(WriteFile(Path("third.9wCoef"), true, 0, 0, kWidth, kHeight, 21));
    ASSERT_EQ(control->WriteCabinetCaliCoef(key(2), SizeOf(kWidth, kHeight), Path("third.9wCoef"), chroma, 10.0), 0);
    EXPECT_EQ(Off(readBack(2, chroma, Path("third-back.9wCoef")), true, 0, 0, kWidth, kHeight, 21, step), 0);
    ASSERT_TRUE(WriteFile(Path("third.3wCoef"), false, 0, 0, kWidth, kHeight, 20));
    ASSERT_EQ(control->WriteCabinetCaliCoef(key(2), SizeOf(kWidth, kHeight), Path("third.3wCoef"), bright, 10.0), 0);
    EXPECT_EQ(Off(readBack(2, bright, Path("third-back.3wCoef")), false, 0, 0, kWidth, kHeight, 20, step), 0);
    const std::vector<float> first = readBack(0, bright, Path("first-back.3wCoef"));
    EXPECT_EQ(Off(first, false, 0, 0, kWidth, kHeight, 10, step), 0);
    EXPECT_EQ(Off(readBack(1, bright, Path("second-back.3wCoef")), false, 0, 0, kWidth, kHeight, 11, step), 0);

    // Module (1, 0) of the second card: both modules written, then (1, 0)
    // again; (0, 1) and the other cards keep theirs.
    const SModuleCoefRegion left{0, 0, 32, 32, 1, 0, {}};
    const SModuleCoefRegion right{32, 0, 32, 32, 0, 1, {}};
    ASSERT_TRUE(WriteFile(Path("m-left.3wCoef"), false, 0, 0, 32, 32, 30));
    ASSERT_TRUE(WriteFile(Path("m-right.3wCoef"), false, 32, 0, 32, 32, 31));
    const QList<SModuleCoefFile> both = {
        SModuleCoefFile{0, 0, 32, 32, 1, 0, Path("m-left.3wCoef").toStdString()},
        SModuleCoefFile{32, 0, 32, 32, 0, 1, Path("m-right.3wCoef").toStdString()},
    };
    ASSERT_EQ(control->WriteModuleCaliCoef(key(1), SizeOf(kWidth, kHeight), both, bright, 10.0), 0);
    ASSERT_TRUE(WriteFile(Path("m-left2.3wCoef"), false, 0, 0, 32, 32, 32));
    const QList<SModuleCoefFile> one = {SModuleCoefFile{0, 0, 32, 32, 1, 0, Path("m-left2.3wCoef").toStdString()}};
    ASSERT_EQ(control->WriteModuleCaliCoef(key(1), SizeOf(kWidth, kHeight), one, bright, 10.0), 0);
    ASSERT_EQ(control->ReadModuleCaliCoef(key(1), SizeOf(kWidth, kHeight), Path("m-left-back.3wCoef"), left, bright,
                                          10.0),
              0);
    EXPECT_EQ(Off(ReadFile(Path("m-left-back.3wCoef"), false, 0, 0, 32, 32), false, 0, 0, 32, 32, 32, step), 0);
    ASSERT_EQ(control->ReadModuleCaliCoef(key(1), SizeOf(kWidth, kHeight), Path("m-right-back.3wCoef"), right, bright,
                                          10.0),
              0);
    EXPECT_EQ(Off(ReadFile(Path("m-right-back.3wCoef"), false, 32, 0, 32, 32), false, 32, 0, 32, 32, 31, step), 0);
    EXPECT_EQ(readBack(0, bright, Path("first-again.3wCoef")), first);
    EXPECT_EQ(Off(readBack(2, bright, Path("third-again.3wCoef")), false, 0, 0, kWidth, kHeight, 20, step), 0);
}

// A transfer that goes unanswered is told by what went silent, for writes
// and reads alike: a card that stays silent while the chain answers (reply
// time-out), and every card once the chain and with it its adapter have
// gone (the adapter cannot send); a card that answers is written as before.
// Once the adapter is no longer listed a transfer is refused at once: the
// card operations start none (the last write's and read's results stay in
// the operation table), so no exchange waits out its time-outs.
TEST_F(CoefEndToEnd, AnUnansweredTransferIsToldByWhatWentSilent)
{
    const std::string chain = "e2e-coef-silent";
    ASSERT_TRUE(StartCard(chain, 2));
    ASSERT_TRUE(WriteFile(Path("card.3wCoef"), false, 0, 0, kWidth, kHeight, 40));
    const SCaliCoefFileOption option{false, false, false, false, false, true, ""};
    auto key = [](int32_t index) { return SRcvCardKey{SOutputMask{0, 0, 0, 0}, index}; };
    auto write = [&](int32_t index) {
        return control->WriteCabinetCaliCoef(key(index), SizeOf(kWidth, kHeight), Path("card.3wCoef"), option, 10.0);
    };
    auto read = [&](int32_t index) {
        return control->ReadCabinetCaliCoef(key(index), SizeOf(kWidth, kHeight), Path("back.3wCoef"), option, 10.0);
    };

    // The second card falls silent; the chain's state stays.
    ASSERT_TRUE(sim.Stop());
    ASSERT_TRUE(sim.Start(chain, {"--cards=2", "--silent-from=1"}));
    // Back on its adapter (the sender finds it again by itself).
    const std::string path = "\\Device\\NPF_velmora-cards-" + chain;
    bool back = false;
    for (int poll = 0; poll < 250 && !back; ++poll) {
        std::vector<SNetAdapter> adapters;
        GetHwDeviceManager()->GetNetAdapters(adapters);
        for (const SNetAdapter& a : adapters)
            back = back || a.path == path;
        if (!back)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(back);
    EXPECT_EQ(write(1), hvn::E_REPLY_TIMEOUT);
    EXPECT_EQ(read(1), hvn::E_REPLY_TIMEOUT);
    EXPECT_EQ(write(0), 0);
    EXPECT_EQ(read(0), 0);

    // The chain goes, its adapter with it.
    ASSERT_TRUE(sim.Stop());
    IDeviceManager* manager = GetHwDeviceManager();
    for (int again = 0; again < 3; ++again) {
        SCOPED_TRACE(again);
        EXPECT_EQ(write(0), hvn::E_SENDER_NOT_RUNNING);
        EXPECT_EQ(read(0), hvn::E_SENDER_NOT_RUNNING);
        EXPECT_EQ(manager->GetOperationResult(11), 0) << "a write was started";
        EXPECT_EQ(manager->GetOperationResult(13), 0) << "a read was started";
    }
}

// A file of another area than its cabinet's or module's is refused before
// anything is sent (0xE0831246), smaller or larger alike, and the card keeps
// what it held: on a 128 x 128 card with four 32 x 128 modules in a row, a
// 64 x 64 and a 128 x 256 cabinet file after a right-sized one, four 64 x 64
// module files (and a list with one 64 x 64 file among three right-sized
// ones) after right-sized ones; read back, every pixel still holds the
// pattern written first. A header whose width says 70000 is told apart
// (0xE0831234) from a file that is damaged.
TEST_F(CoefEndToEnd, AFileOfAnotherAreaIsRefusedAndTheCardKeepsWhatItHeld)
{
    constexpr int32_t side = 128;
    ASSERT_TRUE(sim.StartFresh("e2e-coef-area", {"--cards=1", "--modules=4", "--width=128", "--height=128"}));
    SNetAdapterInfo adapter;
    ASSERT_TRUE(FindAdapter("e2e-coef-area", adapter));
    control->SetCurNetAdapter(adapter);
    const RcvStatusPortMap cards = Detected();
    ASSERT_EQ(cards.size(), 1u);
    struct SModule {
        int32_t x, jx, in;
    };
    std::vector<SModule> modules;
    for (const auto& entry : cards.begin()->second.moduleInfos) {
        const SPModuleInfo& m = entry.second;
        ASSERT_EQ(m.width, 32);
        ASSERT_EQ(m.height, side);
        modules.push_back({m.offsetX, m.jxIndex, m.inIndex});
    }
    ASSERT_EQ(modules.size(), 4u);
    const float step = 1.0f / 255 + 1.0f / 4096;
    const SCaliCoefFileOption bright{false, false, false, false, false, true, ""};
    const uint64_t cardSize = SizeOf(side, side);

    // The cabinet: the right-sized file, then the two of other areas.
    ASSERT_TRUE(WriteFile(Path("card.3wCoef"), false, 0, 0, side, side, 50));
    ASSERT_EQ(control->WriteCabinetCaliCoef(kCard, cardSize, Path("card.3wCoef"), bright, 10.0), 0);
    ASSERT_TRUE(WriteFile(Path("small.3wCoef"), false, 0, 0, 64, 64, 51));
    ASSERT_TRUE(WriteFile(Path("large.3wCoef"), false, 0, 0, side, 2 * side, 52));
    EXPECT_EQ(control->WriteCabinetCaliCoef(kCard, cardSize, Path("small.3wCoef"), bright, 10.0),
              hvn::E_COEF_NOT_HELD);
    EXPECT_EQ(control->WriteCabinetCaliCoef(kCard, cardSize, Path("large.3wCoef"), bright, 10.0),
              hvn::E_COEF_NOT_HELD);
    // The width field of the right-sized file's header made 70000.
    QFile::copy(Path("card.3wCoef"), Path("wide.3wCoef"));
    QFile wide(Path("wide.3wCoef"));
    ASSERT_TRUE(wide.open(QIODevice::ReadWrite));
    ASSERT_TRUE(wide.seek(28));
    uint8_t width[4];
    tq::StoreU32LE(width, 70000);
    ASSERT_EQ(wide.write(reinterpret_cast<const char*>(width), 4), 4);
    wide.close();
    EXPECT_EQ(control->WriteCabinetCaliCoef(kCard, cardSize, Path("wide.3wCoef"), bright, 10.0), hvn::E_AREA_WIDTH);
    int32_t w = 0, h = 0;
    EXPECT_EQ(control->GetCoefFileArea(Path("wide.3wCoef"), false, w, h), hvn::E_AREA_WIDTH);
    EXPECT_EQ(w, 70000);
    EXPECT_EQ(h, side);
    ASSERT_EQ(control->ReadCabinetCaliCoef(kCard, cardSize, Path("card-back.3wCoef"), bright, 10.0), 0);
    EXPECT_EQ(Off(ReadFile(Path("card-back.3wCoef"), false, 0, 0, side, side, side, side), false, 0, 0, side, side,
                  50, step),
              0);

    // The modules: right-sized files first, then 64 x 64 ones.
    QList<SModuleCoefFile> right, small;
    for (size_t m = 0; m < modules.size(); ++m) {
        const SModule& module = modules[m];
        const QString fits = Path(("module" + std::to_string(m) + ".3wCoef").c_str());
        const QString other = Path(("module" + std::to_string(m) + "-small.3wCoef").c_str());
        ASSERT_TRUE(WriteFile(fits, false, module.x, 0, 32, side, 60 + int(m)));
        ASSERT_TRUE(WriteFile(other, false, module.x, 0, 64, 64, 70 + int(m)));
        right << SModuleCoefFile{module.x, 0, 32, side, module.jx, module.in, fits.toStdString()};
        small << SModuleCoefFile{module.x, 0, 32, side, module.jx, module.in, other.toStdString()};
    }
    ASSERT_EQ(control->WriteModuleCaliCoef(kCard, cardSize, right, bright, 10.0), 0);
    EXPECT_EQ(control->WriteModuleCaliCoef(kCard, cardSize, small, bright, 10.0), hvn::E_COEF_NOT_HELD);
    QList<SModuleCoefFile> mixed = right;
    mixed[2] = small[2];
    EXPECT_EQ(control->WriteModuleCaliCoef(kCard, cardSize, mixed, bright, 10.0), hvn::E_COEF_NOT_HELD);
    for (size_t m = 0; m < modules.size(); ++m) {
        SCOPED_TRACE(m);
        const SModule& module = modules[m];
        const QString back = Path(("module" + std::to_string(m) + "-back.3wCoef").c_str());
        const SModuleCoefRegion region{module.x, 0, 32, side, module.jx, module.in, {}};
        ASSERT_EQ(control->ReadModuleCaliCoef(kCard, cardSize, back, region, bright, 10.0), 0);
        EXPECT_EQ(Off(ReadFile(back, false, module.x, 0, 32, side, side, side), false, module.x, 0, 32, side,
                      60 + int(m), step),
                  0);
    }
}

TEST_F(CoefEndToEnd, ChipTypeFromTheParameterImageTheCardKeeps)
{
    ASSERT_TRUE(StartCard("e2e-coef-chip"));
    // Nothing kept: no chip type.
    EXPECT_EQ(control->ReadRcvChipType(), -1);
    CHWParamReceiver parameters;
    parameters.rcvGeneral.chipType = 307;
    std::vector<uint8_t> image(size_t(parameters.rcvGeneral.GetFileLength(true)), 0);
    int length = int(image.size());
    ASSERT_EQ(parameters.rcvGeneral.SaveToBuffer(image.data(), length, true), 0);
    image.resize(size_t(length));
    // The card's parameter record: its length, then the image.
    std::vector<uint8_t> record(4 + image.size());
    tq::StoreU32LE(record.data(), uint32_t(image.size()));
    std::memcpy(record.data() + 4, image.data(), image.size());
    ASSERT_TRUE(WritePages(cardflash::kParamRecordBlock, 128, record));
    EXPECT_EQ(control->ReadRcvChipType(), 307);
}

} // namespace rcvop_e2e_coef
