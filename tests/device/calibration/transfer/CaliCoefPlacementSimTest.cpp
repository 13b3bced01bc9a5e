// Each card of a calibration send takes its own slice of the coefficients,
// through every way and entry: four simulated cards of 64 x 32 placed two by
// two on a 128 x 64 screen, out of their chain order (--record area bytes),
// and a coefficient object whose every pixel says where it belongs: its
// column within its half of the screen, its row and the number of its
// quarter, one in each diagonal channel. Sent through the card operations
// and through the flat functions, with one screen-wide object or with one
// card-sized object a card (origin flag set and clear). Once the simulator
// has stopped, each card's stored bytes are read from its state file and
// decoded by the card byte layouts written out below (not by the builders):
// every pixel of card k must name card k's own screen place.
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimOpsRun.h"
#include "support/FakeDeviceManager.h"

#include "CardFlashAreas.h"
#include "CardModules.h"
#include "CoefPlacementDecoder.h"

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "flatapi/FlatFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace coefplace;

// --- kinds of card, entries, objects -----------------------------------------------------

struct SKind {
    const char* name;
    bool chroma;
    bool words;        // new-format cards
    bool flash;        // the cards serve flash reads
    bool wordLayout;   // 16-bit words (8-byte card pixels)
};

enum class EEntry { CardList, CardBlocks, CardPacks, ModuleCard, ModuleList, CardLayout, FlatCard, FlatModule };
// One screen-wide object; the same larger by a margin, the screen at the
// coefficient origin inside it; one card-sized object a card, with the
// origin flag set, and clear as the control's stores keep it.
enum class EObject { Screen, ScreenAtOrigin, CardSized, CardSizedNoOrigin, Narrow, Short };
constexpr int kOriginX = 8;
constexpr int kOriginY = 4;

const char* EntryName(EEntry e)
{
    switch (e) {
    case EEntry::CardList: return "cl";
    case EEntry::CardBlocks: return "cb";
    case EEntry::CardPacks: return "cp";
    case EEntry::ModuleCard: return "mc";
    case EEntry::ModuleList: return "ml";
    case EEntry::CardLayout: return "ly";
    case EEntry::FlatCard: return "fc";
    case EEntry::FlatModule: return "fm";
    }
    return "";
}

const char* ObjectName(EObject o)
{
    switch (o) {
    case EObject::Screen: return "s";
    case EObject::ScreenAtOrigin: return "o";
    case EObject::Narrow: return "n";
    case EObject::Short: return "t";
    case EObject::CardSized: return "k";
    case EObject::CardSizedNoOrigin: return "z";
    }
    return "";
}

// Row names for the test listings.
void PrintTo(const SKind& kind, std::ostream* os) { *os << kind.name; }
void PrintTo(EEntry entry, std::ostream* os) { *os << EntryName(entry); }

// The module ids of a card: four 16 x 32 modules side by side, group 0.
uint16_t ModuleId(int position) { return uint16_t(modulestate::ModuleAtPosition(position) << 8); }

// The flat functions work on this manager while a flat row runs.
tqtest::CFakeDeviceManager* g_flatManager = nullptr;
IDeviceManager* FlatManager() { return g_flatManager; }

// One send: the cards `cards` (all: 0xFFFF) from the object taken last.
int32_t Send(EEntry entry, const SKind& kind, IReceiverOP& op, int32_t card)
{
    const int32_t ports[1] = {0};
    const int32_t cards[1] = {card};
    std::vector<int32_t> listPorts;
    std::vector<int32_t> listCards;
    std::vector<uint16_t> ids;
    for (int k = 0; k < kCards; ++k) {
        if (card != 0xFFFF && k != card)
            continue;
        for (int m = 0; m < kModules; ++m) {
            listPorts.push_back(0);
            listCards.push_back(k);
            ids.push_back(ModuleId(m));
        }
    }
    SSendOrSaveCaliCoefParam param{};
    param.option2 = kind.chroma;
    switch (entry) {
    case EEntry::CardList:
        return op.RunCaliCoefTransfer(ports, cards, 1, param);
    case EEntry::CardBlocks:
        return op.RunCaliCoefTransferByRcv(ports, cards, 1, param);
    case EEntry::CardPacks:
        param.option1 = 1;
        param.option4 = 1;
        return op.RunCaliCoefTransferByRcv(ports, cards, 1, param);
    case EEntry::ModuleCard:
        return op.SendOrSaveModuleCaliCoef(0, card, param);
    case EEntry::ModuleList:
        return op.RunCaliCoefTransferByList(listPorts.data(), listCards.data(), ids.data(), int32_t(ids.size()), param);
    case EEntry::CardLayout:
        param.option2 = 0;
        return op.RunCaliCoefTransferByListEx(listPorts.data(), listCards.data(), ids.data(), int32_t(ids.size()),
                                              param);
    case EEntry::FlatCard:
    case EEntry::FlatModule:
        break;
    }
    return E_FAIL;
}

// The flat rows take the object and send it in one call.
int32_t FlatSend(EEntry entry, const SKind& kind, int32_t card, int x, int y, int w, int h, const float* coef)
{
    if (entry == EEntry::FlatCard)
        return HVNReceiverSendOrSaveCaliCoef(0, card, x, y, w, h, coef, 0, kind.chroma, 0);
    return HVNModuleSendOrSaveCaliCoef(0, card, x, y, w, h, coef, 0, kind.chroma, 0);
}

bool IsFlat(EEntry e) { return e == EEntry::FlatCard || e == EEntry::FlatModule; }

// What a run left: the results of its sends and every card.
struct SOutcome {
    std::vector<int32_t> results;
    cardsim::SSimCard cards[kCards];
    // The screen put together from each card's read-back (card-sized
    // buffers placed at the cards' screen places), when asked for; the
    // reads' results.
    std::vector<float> screen;
    std::vector<int32_t> reads;
};

std::vector<std::string> ChainSwitches(const SKind& kind)
{
    const int features = (kind.wordLayout ? 0x80 : 0) | (kind.words ? 0x40 : 0) | (kind.flash ? 0x04 : 0);
    std::vector<std::string> extra = {"--width=64", "--height=32", "--modules=4",
                                      "--record=0x85:" + std::to_string(features)};
    if (kind.words)
        extra.push_back("--record=0x70:0x08");
    const auto put = [&extra](size_t offset, int value, int k) {
        extra.push_back("--record=" + std::to_string(offset) + ":" + std::to_string((value >> 8) & 0xFF) + "@"
                        + std::to_string(k));
        extra.push_back("--record=" + std::to_string(offset + 1) + ":" + std::to_string(value & 0xFF) + "@"
                        + std::to_string(k));
    };
    for (int k = 0; k < kCards; ++k) {
        put(rcvdetect::kAreaLeftBE, kPlaceX[k], k);
        put(rcvdetect::kAreaTopBE, kPlaceY[k], k);
        put(rcvdetect::kAreaRightBE, kPlaceX[k] + kCardW, k);
        put(rcvdetect::kAreaBottomBE, kPlaceY[k] + kCardH, k);
    }
    return extra;
}

// One run on a new chain: the object(s) taken and sent through the entry.
// With `silentFrom`, the chain starts again once the cards are detected, its
// cards from that index on never answering.
bool RunOnChain(const std::string& name, const SKind& kind, EEntry entry, EObject object, SOutcome& out,
                int silentFrom = -1, bool readBack = false)
{
    tqtest::CCardSimOpsRun run;
    if (!run.Start(name, kCards, ChainSwitches(kind)) || !run.Detect(kCards))
        return false;
    auto states = std::make_unique<SDetectModuleStateParam>();
    states->mode = RCV_MODULE_STATE_BUILD;
    if (run.op->DetectModuleStateInfos(0, 0, *states) != 0 || states->count != kCards)
        return false;
    if (silentFrom >= 0) {
        std::vector<std::string> switches = ChainSwitches(kind);
        switches.push_back("--silent-from=" + std::to_string(silentFrom));
        if (!run.Restart(kCards, switches))
            return false;
    }
    IReceiverOP& op = *run.op;

    tqtest::CFakeDeviceSet flatSet;
    tqtest::CFakeDeviceManager manager;
    manager.SetCurrentSet(&flatSet);
    manager.SetReceiver(&op, nullptr, run.set.ReceiverInfo());
    g_flatManager = &manager;
    const hvnflat::ManagerEntry previous = hvnflat::SetManagerEntry(&FlatManager);

    const auto init = [&](int w, int h) {
        return IsFlat(entry) ? HVNReceiverCaliInit(0, w, h, kind.chroma) : op.CaliInit(0, w, h, kind.chroma, false);
    };
    bool ok = true;
    if (object == EObject::Screen || object == EObject::ScreenAtOrigin) {
        const std::vector<float> m = Matrices(0, 0, kScreenW, kScreenH);
        const int x = object == EObject::Screen ? 0 : kOriginX;
        const int y = object == EObject::Screen ? 0 : kOriginY;
        ok = init(kScreenW + 2 * x, kScreenH + 2 * y) == 0 && op.CaliSetCoefOrigin(x, y) == 0;
        if (ok && IsFlat(entry))
            out.results.push_back(FlatSend(entry, kind, 0xFFFF, x, y, kScreenW, kScreenH, m.data()));
        else if (ok)
            out.results.push_back(op.SendOrSaveCaliCoef(x, y, kScreenW, kScreenH, m.data()) == 0
                                      ? Send(entry, kind, op, 0xFFFF)
                                      : E_FAIL);
    } else if (object == EObject::Narrow || object == EObject::Short) {
        // Narrower than a card; or wider than one but short of the lower
        // cards' screen places.
        const int w = object == EObject::Narrow ? kCardW - 16 : kScreenW;
        const int h = object == EObject::Narrow ? kScreenH : kScreenH - 8;
        const std::vector<float> m = Matrices(0, 0, w, h);
        ok = init(w, h) == 0;
        if (ok && IsFlat(entry))
            out.results.push_back(FlatSend(entry, kind, 0xFFFF, 0, 0, w, h, m.data()));
        else if (ok)
            out.results.push_back(op.SendOrSaveCaliCoef(0, 0, w, h, m.data()) == 0 ? Send(entry, kind, op, 0xFFFF)
                                                                                     : E_FAIL);
    } else {
        for (int k = 0; ok && k < kCards; ++k) {
            const std::vector<float> m = Matrices(kPlaceX[k], kPlaceY[k], kCardW, kCardH);
            ok = init(kCardW, kCardH) == 0;
            if (ok && object == EObject::CardSizedNoOrigin)
                op.CaliSetUseCoefOrigin(false);
            if (ok && IsFlat(entry))
                out.results.push_back(FlatSend(entry, kind, k, 0, 0, kCardW, kCardH, m.data()));
            else if (ok)
                out.results.push_back(op.SendOrSaveCaliCoef(0, 0, kCardW, kCardH, m.data()) == 0
                                          ? Send(entry, kind, op, k)
                                          : E_FAIL);
        }
    }
    if (ok && readBack) {
        out.screen.assign(size_t(kScreenW) * kScreenH * 9, -1.0f);
        for (int k = 0; k < kCards; ++k) {
            std::vector<float> cells(size_t(kCardW) * kCardH * 9, -1.0f);
            const int32_t port = 0;
            const int32_t card = k;
            SReadCaliCoefParamEx param{};
            param.option1 = kind.chroma;
            param.target = cells.data();
            out.reads.push_back(op.ReadbackCaliCoef(&port, &card, 1, param));
            for (int y = 0; y < kCardH; ++y)
                std::copy_n(&cells[size_t(y) * kCardW * 9], size_t(kCardW) * 9,
                            &out.screen[(size_t(kPlaceY[k] + y) * kScreenW + size_t(kPlaceX[k])) * 9]);
        }
    }
    hvnflat::SetManagerEntry(previous);
    g_flatManager = nullptr;
    if (!ok || !run.Finish())
        return false;
    for (int k = 0; k < kCards; ++k)
        if (!run.Card(k, out.cards[k]))
            return false;
    return true;
}

// Where a card of the kind keeps what the entry sends, or the refusal the
// entry gives the kind (every card untouched then).
struct SExpected {
    int32_t refusal = 0;
    SImageAt at;
};

SExpected Expected(const SKind& kind, EEntry entry)
{
    SExpected e;
    const bool module = entry == EEntry::ModuleCard || entry == EEntry::ModuleList || entry == EEntry::FlatModule;
    const bool cardList = entry == EEntry::CardList || entry == EEntry::FlatCard;
    if (cardList) {
        if (!kind.flash && kind.words) {
            e.refusal = hvn::E_BAD_ARG;  // new-format cards take card images by flash packs only
        } else if (!kind.flash) {
            e.at = {EStore::Pages, EForm::Bytes4, 3, kind.chroma ? 5 : -1};  // the byte packs
        } else {
            e.at = {EStore::Area, kind.words ? EForm::Words8 : EForm::Bytes4, 0, -1};
        }
    } else if (entry == EEntry::CardBlocks) {
        const EForm form = kind.wordLayout ? EForm::BigWords8 : EForm::Six3;
        if (kind.flash)
            e.at = {EStore::Area, form, 0, -1};
        else
            e.at = {EStore::Pages, form, kind.wordLayout ? 181 : 16, -1};
    } else if (entry == EEntry::CardPacks) {
        e.at = {EStore::PackArea, kind.chroma ? EForm::Six3 : EForm::Six4, 0, -1};
    } else if (module) {
        const EForm form = kind.words ? EForm::Words8 : EForm::Bytes4;
        if (kind.flash)
            e.at = {EStore::Area, form, 0, -1};
        else if (kind.words)
            e.at = {EStore::Modules, form, 8, kind.chroma ? 21 : -1};
        else
            e.at = {EStore::Modules, form, 1, kind.chroma ? 3 : -1};
    } else {
        const EForm form = kind.wordLayout ? EForm::BigWords8 : EForm::Six4;
        e.at = {kind.flash ? EStore::Area : EStore::Modules, form, 34, -1};
    }
    return e;
}

// Whether the card's kept state is still a new card's.
bool Untouched(const std::string& name, int k, const cardsim::SSimCard& card)
{
    cardsim::SChainShape shape;
    shape.cards = kCards;
    shape.width = kCardW;
    shape.height = kCardH;
    const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(name, k, shape);
    return card.flash == fresh.flash && cardsim::LoadFlashAreas(card).empty()
           && [&] {
                  for (const auto& [id, m] : cardsim::LoadModules(card))
                      if (!m.pages.empty())
                          return false;
                  return true;
              }();
}

// Card k holds its own slice, every pixel: the values of its screen place
// (and its quarter in the second chroma image, where that is kept).
void ExpectOwnSlices(const SOutcome& out, const SImageAt& at)
{
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        std::vector<SPlace> pixels;
        std::vector<int> quarters;
        std::string why;
        ASSERT_TRUE(CardPixels(out.cards[k], at, pixels, quarters, why)) << why;
        size_t wrong = 0;
        size_t wrongSecond = 0;
        SPlace firstWrong;
        SPlace firstWant;
        for (int y = 0; y < kCardH; ++y) {
            for (int x = 0; x < kCardW; ++x) {
                const size_t i = size_t(y) * kCardW + size_t(x);
                const SPlace want = ScreenValue(kPlaceX[k] + x, kPlaceY[k] + y);
                if (!(pixels[i] == want) && wrong++ == 0) {
                    firstWrong = pixels[i];
                    firstWant = want;
                }
                if (at.second >= 0 && quarters[i] != want.c)
                    ++wrongSecond;
            }
        }
        EXPECT_EQ(0u, wrong) << "first: " << firstWrong << " for " << firstWant;
        EXPECT_EQ(0u, wrongSecond);
    }
}

// Prints what each card keeps beside a new card's state (TQ_PLACEMENT_DUMP:
// finding where a new row's cards keep their data).
void DumpStores(const std::string& name, const SOutcome& out)
{
    for (int k = 0; k < kCards; ++k) {
        cardsim::SChainShape shape;
        shape.cards = kCards;
        shape.width = kCardW;
        shape.height = kCardH;
        const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(name, k, shape);
        std::cout << name << " card " << k << ":";
        std::map<int, int> blocks;
        for (const auto& [key, page] : out.cards[k].flash)
            if (!fresh.flash.count(key) || fresh.flash.at(key) != page)
                ++blocks[key >> 8];
        for (const auto& [b, n] : blocks)
            std::cout << " block " << b << " x" << n;
        for (const auto& [key, bytes] : cardsim::LoadFlashAreas(out.cards[k]))
            std::cout << " area " << std::hex << key << std::dec << " (" << bytes.size() << ")";
        for (const auto& [id, m] : cardsim::LoadModules(out.cards[k])) {
            std::map<int, int> sectors;
            for (const auto& [key, page] : m.pages)
                ++sectors[key >> 8];
            std::cout << " module " << std::hex << id << std::dec << ":";
            for (const auto& [sector, n] : sectors)
                std::cout << " " << sector << "x" << n;
        }
        std::cout << "\n";
    }
}

using SRow = std::tuple<SKind, EEntry>;
class PlacementOnSim : public ::testing::TestWithParam<SRow> {};
class PlacementRefusedOnSim : public ::testing::TestWithParam<SRow> {};

const SKind kKinds[] = {
    {"b8", false, false, false, false},  {"c8", true, false, false, false},  {"b14", false, true, false, false},
    {"c14", true, true, false, false},   {"b8f", false, false, true, false}, {"c8f", true, false, true, false},
    {"b14f", false, true, true, false},  {"c14f", true, true, true, false},  {"w14", false, true, false, true},
    {"w14f", false, true, true, true},
};
const EEntry kEntries[] = {EEntry::CardList,   EEntry::CardBlocks, EEntry::CardPacks, EEntry::ModuleCard,
                           EEntry::ModuleList, EEntry::CardLayout, EEntry::FlatCard,  EEntry::FlatModule};

// Every kind through every entry it serves: the card layout is brightness
// only, and 4-byte packs do not carry the chroma pixels of 16-bit-word cards.
std::vector<SRow> Rows(const std::vector<SKind>& kinds)
{
    std::vector<SRow> rows;
    for (const SKind& kind : kinds)
        for (EEntry entry : kEntries)
            if (!(kind.chroma && (entry == EEntry::CardLayout || (entry == EEntry::CardPacks && kind.wordLayout))))
                rows.emplace_back(kind, entry);
    return rows;
}

std::string RowName(const ::testing::TestParamInfo<SRow>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + EntryName(std::get<1>(info.param));
}

} // namespace

// The table: each kind of card through each entry, with every object
// convention; brightness and chroma, old and new format, 16-bit words,
// with and without flash reads.
TEST_P(PlacementOnSim, EveryCardKeepsItsOwnSlice)
{
    const SKind kind = std::get<0>(GetParam());
    const EEntry entry = std::get<1>(GetParam());
    const bool dump = std::getenv("TQ_PLACEMENT_DUMP") != nullptr;
    const SExpected expected = Expected(kind, entry);
    for (EObject object : {EObject::Screen, EObject::ScreenAtOrigin, EObject::CardSized, EObject::CardSizedNoOrigin}) {
        const std::string name = std::string("plc") + kind.name + EntryName(entry) + ObjectName(object);
        SCOPED_TRACE(name);
        SOutcome out;
        ASSERT_TRUE(RunOnChain(name, kind, entry, object, out));
        if (dump)
            DumpStores(name, out);
        const bool oneSend = object == EObject::Screen || object == EObject::ScreenAtOrigin;
        ASSERT_EQ(oneSend ? 1u : size_t(kCards), out.results.size());
        for (int32_t r : out.results)
            EXPECT_EQ(expected.refusal, r);
        if (expected.refusal != 0) {
            for (int k = 0; k < kCards; ++k)
                EXPECT_TRUE(Untouched(name, k, out.cards[k])) << k;
            continue;
        }
        ExpectOwnSlices(out, expected.at);
    }
}

// An object that does not hold every card it is sent to is refused with
// its code before any card takes anything: one narrower than a card, one
// whose lower edge cuts the lower cards' screen places.
TEST_P(PlacementRefusedOnSim, BeforeAnythingIsSent)
{
    const SKind kind = std::get<0>(GetParam());
    const EEntry entry = std::get<1>(GetParam());
    for (EObject object : {EObject::Narrow, EObject::Short}) {
        const std::string name = std::string("plr") + kind.name + EntryName(entry) + ObjectName(object);
        SCOPED_TRACE(name);
        SOutcome out;
        ASSERT_TRUE(RunOnChain(name, kind, entry, object, out));
        ASSERT_EQ(1u, out.results.size());
        EXPECT_EQ(hvn::E_COEF_NOT_HELD, out.results[0]);
        for (int k = 0; k < kCards; ++k)
            EXPECT_TRUE(Untouched(name, k, out.cards[k])) << k;
    }
}

// The sends that expect no answer (byte packs, module packs, card memory
// blocks, the pack way) ask every card afterwards: a card that stopped
// answering fails the send, through the flat functions as through the card
// operations, while the cards that answer keep their own slices. The
// module writes read each module back, and a read-back left unanswered
// tells the card as not answering.
TEST(SilentCardOnSim, ASendTheCardDidNotTakeFails)
{
    const SKind kind = kKinds[0];
    for (EEntry entry : {EEntry::FlatCard, EEntry::FlatModule, EEntry::CardList, EEntry::CardBlocks,
                         EEntry::CardPacks, EEntry::ModuleList, EEntry::CardLayout}) {
        const std::string name = std::string("sil") + EntryName(entry);
        SCOPED_TRACE(name);
        SOutcome out;
        ASSERT_TRUE(RunOnChain(name, kind, entry, EObject::Screen, out, kCards - 1));
        ASSERT_EQ(1u, out.results.size());
        const bool modules = entry == EEntry::FlatModule || entry == EEntry::ModuleList;
        EXPECT_EQ(modules ? hvn::E_REPLY_TIMEOUT : E_FAIL, out.results[0]);   // the silent read's code
        const SImageAt at = Expected(kind, entry).at;
        for (int k = 0; k < kCards - 1; ++k) {
            SCOPED_TRACE(k);
            std::vector<SPlace> pixels;
            std::vector<int> quarters;
            std::string why;
            ASSERT_TRUE(CardPixels(out.cards[k], at, pixels, quarters, why)) << why;
            EXPECT_EQ(ScreenValue(kPlaceX[k], kPlaceY[k]), pixels[0]);
            EXPECT_EQ(ScreenValue(kPlaceX[k] + kCardW - 1, kPlaceY[k] + kCardH - 1), pixels.back());
        }
    }
}

// The read-backs fill a card-sized buffer each: after a screen-wide send
// through the card list, each card read back and put at its screen place
// gives back the whole screen, every pixel (chroma by byte packs: its cross
// term too; the simulator keeps a flash area's second image only where it
// follows the first, which these small cards' images do not). New-format
// cards without flash reads take no card-level send and offer no card read.
TEST(PlacementReadBack, CardsReadBackFillTheScreen)
{
    for (const SKind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        SOutcome out;
        const std::string name = std::string("prb") + kind.name;
        ASSERT_TRUE(RunOnChain(name, kind, EEntry::CardList, EObject::Screen, out, -1, true));
        ASSERT_EQ(size_t(kCards), out.reads.size());
        const bool offered = kind.flash || !kind.words;
        for (int32_t r : out.reads)
            EXPECT_EQ(offered ? 0 : hvn::E_CHIP_UNSUPPORTED, r);
        if (!offered)
            continue;
        size_t wrong = 0;
        for (int y = 0; y < kScreenH; ++y) {
            for (int x = 0; x < kScreenW; ++x) {
                const SPlace v = ScreenValue(x, y);
                const float* c = &out.screen[(size_t(y) * kScreenW + size_t(x)) * 9];
                const SPlace read{int(std::lround(c[0] * 63.0f)), int(std::lround(c[4] * 63.0f)),
                                  int(std::lround(c[8] * 63.0f))};
                if (!(read == v) || (kind.chroma && !kind.flash && std::lround(c[3] * 255.0f) != v.c))
                    ++wrong;
            }
        }
        EXPECT_EQ(0u, wrong);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PlacementOnSim, ::testing::ValuesIn(Rows({std::begin(kKinds), std::end(kKinds)})),
                         RowName);
INSTANTIATE_TEST_SUITE_P(Rows, PlacementRefusedOnSim,
                         ::testing::ValuesIn(Rows({kKinds[0], kKinds[5], kKinds[6]})), RowName);
