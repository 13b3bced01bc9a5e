// The transfer entries end to end: two simulated cards of four modules each
// behind the card simulator program, brightness and chroma, old-format and
// new-format cards, with and without flash reads. Each entry, reached
// through the card operations' launchers where they have one, leaves the
// cards' kept state (card memory, kept flash areas, module memory) and the
// frames the cards took exactly as the way it must choose does when called
// directly on a chain of its own; its result reaches the caller, also when
// the way refuses the cards.
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimOpsRun.h"

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kEsCardWidth = 64;
constexpr int32_t kEsCardHeight = 32;
constexpr int32_t kEsModuleWidth = 16;
// Option bytes with an effect a card keeps: the half-length word form, the
// bank of the flash area, its flag.
constexpr uint8_t kEsOption1 = 1;
constexpr uint8_t kEsOption2 = 2;
constexpr uint8_t kEsOption3 = 1;

struct SEsKind {
    const char* name;
    bool chroma;
    bool words;   // new-format cards (the 14-bit module layouts)
    bool flash;   // the cards serve flash reads
    bool wordLayout = false;   // the 16-bit card layout (8-byte pixels)
};

// What a chain leaves once the run stopped.
struct SEsOutcome {
    int32_t result = 0;
    cardsim::SSimCard cards[2];
    std::vector<std::vector<uint8_t>> journal;
};

using EsBody = std::function<int32_t(tqtest::CCardSimOpsRun&, CaliDataIO&)>;

// The module ids of a card: four 16 x 32 modules side by side, group 0.
uint16_t EsModuleId(int position)
{
    return uint16_t(modulestate::ModuleAtPosition(position) << 8);
}

// A module list: every module of both cards of port 0, card by card.
struct SEsModuleList {
    SEsModuleList()
    {
        for (int32_t k : {0, 1})
            for (int m = 0; m < 4; ++m)
                Add(k, EsModuleId(m));
    }
    void Add(int32_t card, uint16_t id)
    {
        ports.push_back(0);
        cards.push_back(card);
        ids.push_back(id);
    }
    int32_t Count() const { return int32_t(ids.size()); }
    std::vector<int32_t> ports;
    std::vector<int32_t> cards;
    std::vector<uint16_t> ids;
};

// Runs `body` on a new chain `name` of two cards of the kind, after the
// detection of the cards and of their module states, with a coefficient
// object over both cards whose every value is its own.
bool EsRunOnChain(const std::string& name, const SEsKind& kind, const EsBody& body, SEsOutcome& out)
{
    tqtest::CCardSimOpsRun run;
    const int features = (kind.wordLayout ? 0x80 : 0) | (kind.words ? 0x40 : 0) | (kind.flash ? 0x04 : 0);
    std::vector<std::string> extra = {"--width=64", "--height=32", "--modules=4",
                                      "--record=0x85:" + std::to_string(features)};
    if (kind.words)
        extra.push_back("--record=0x70:0x08");
    if (!run.Start(name, 2, extra) || !run.Detect(2))
        return false;
    CaliDataIO& io = *run.op->GetCaliDataIO();
    auto states = std::make_unique<SDetectModuleStateParam>();
    states->mode = RCV_MODULE_STATE_BUILD;
    if (io.SetSenderIndex(0) != 0 || run.op->DetectModuleStateInfos(0, 0, *states) != 0 || states->count != 2)
        return false;
    if (io.CaliInit(2 * kEsCardWidth, kEsCardHeight, 0, kind.chroma, false) != 0)
        return false;
    std::vector<float> source(size_t(2 * kEsCardWidth) * kEsCardHeight * 9);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
    if (io.SetCaliCoefRegion(source.data(), 0, 0, 2 * kEsCardWidth, kEsCardHeight) != 0)
        return false;
    out.result = body(run, io);
    if (!run.Finish())
        return false;
    out.journal = run.Journal();
    return run.Card(0, out.cards[0]) && run.Card(1, out.cards[1]);
}

bool EsSameCard(const cardsim::SSimCard& a, const cardsim::SSimCard& b)
{
    return std::memcmp(&a.detect, &b.detect, sizeof a.detect) == 0 && a.registers == b.registers
           && a.registersB == b.registersB && a.flash == b.flash && a.sections == b.sections;
}

// The cards' kept state differs from a new card's.
bool EsWritten(const std::string& name, int k, const cardsim::SSimCard& card)
{
    cardsim::SChainShape shape;
    shape.cards = 2;
    shape.width = kEsCardWidth;
    shape.height = kEsCardHeight;
    const cardsim::SSimCard fresh = cardsim::MakeDefaultCard(name, k, shape);
    return card.flash != fresh.flash || card.sections != fresh.sections;
}

// The first frame two journals differ in (-1: none).
int EsFirstDifferentFrame(const std::vector<std::vector<uint8_t>>& a, const std::vector<std::vector<uint8_t>>& b)
{
    for (size_t i = 0; i < a.size() || i < b.size(); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return int(i);
    return -1;
}

// The card selection and the port list a direct call of a way starts from.
void EsSelectCards(CaliDataIO& io)
{
    io.SelectCards(0, -1);
    io.AddPendingPort(0);
}

// Module items by hand, as the module ways take them: every module of both
// cards (only card `onlyCard`'s module at `onlyPosition` when given) at its
// place on the screen, `pixelBytes` a pixel and four a row.
void EsModuleItems(CaliDataIO& io, bool twoLists, int32_t pixelBytes, int32_t onlyCard = -1,
                   int onlyPosition = -1)
{
    EsSelectCards(io);
    for (int32_t k = 0; k < 2; ++k) {
        if (onlyCard >= 0 && k != onlyCard)
            continue;
        for (int m = 0; m < 4; ++m) {
            if (onlyPosition >= 0 && m != onlyPosition)
                continue;
            const int32_t x = k * kEsCardWidth + m * kEsModuleWidth;
            const SRect area{x, 0, x + kEsModuleWidth, kEsCardHeight};
            const uint32_t length = uint32_t(kEsCardHeight * (kEsModuleWidth * pixelBytes + 4));
            const int index = modulestate::ModuleAtPosition(m);
            io.Items().AddModuleItem(0, k, index, 0, area, length);
            if (twoLists)
                io.SecondItems().AddModuleItem(0, k, index, 0, area, length);
            io.ModulePairs().Add(index, 0);
        }
    }
}

// The launched operation of kind 11 waited for: its stored result (the
// launcher's own when it refused to start).
int32_t EsLaunched(tqtest::CCardSimOpsRun& run, int32_t launched)
{
    if (launched != 0)
        return launched;
    run.op->JoinWorker();
    EXPECT_TRUE(run.table.IsIdle(CReceiverOP::kOpCaliSend));
    return run.table.GetResult(CReceiverOP::kOpCaliSend);
}

IReceiverOP& EsOps(tqtest::CCardSimOpsRun& run)
{
    return *run.op;
}

// The parameters of the card-list and module-list launchers: the window,
// the chroma flag, then the option bytes (the module list takes two).
SSendOrSaveCaliCoefParam EsSendParam(SProgressRange* window, bool chroma)
{
    SSendOrSaveCaliCoefParam param{};
    param.progress = window;
    param.option2 = chroma;
    param.option3 = kEsOption1;
    param.option6 = kEsOption2;
    param.option7 = kEsOption3;
    return param;
}

class EntriesOnSim : public ::testing::TestWithParam<SEsKind> {
protected:
    // The direct way on one chain, then each entry on a chain of the same
    // name: the same result, the same kept state, the same frames taken.
    void Compare(const char* way, const EsBody& direct, const std::vector<std::pair<const char*, EsBody>>& entries)
    {
        const SEsKind& kind = GetParam();
        const std::string name = std::string("entsim") + kind.name + way;
        SEsOutcome want;
        ASSERT_TRUE(EsRunOnChain(name, kind, direct, want)) << name;
        if (want.result == 0) {
            EXPECT_TRUE(EsWritten(name, 0, want.cards[0]) || EsWritten(name, 1, want.cards[1])) << name;
        }
        for (const auto& [label, body] : entries) {
            SCOPED_TRACE(label);
            SEsOutcome got;
            ASSERT_TRUE(EsRunOnChain(name, kind, body, got)) << name;
            EXPECT_EQ(want.result, got.result);
            for (int k = 0; k < 2; ++k)
                EXPECT_TRUE(EsSameCard(want.cards[k], got.cards[k])) << "card " << k;
            EXPECT_EQ(-1, EsFirstDifferentFrame(want.journal, got.journal))
                << want.journal.size() << " frames, " << got.journal.size();
        }
    }
};

// The card layout is brightness only.
class EntriesOnSimCardLayout : public EntriesOnSim {};

} // namespace

// Card lists: the card list launcher (options: chroma, then the three
// bytes) and the port's cards reach the card way of the kind, with the
// option bytes as given (the port's cards with the third byte 0): the word
// form's flash-pack selector, or the byte form's.
TEST_P(EntriesOnSim, CardListsAsTheCardWay)
{
    const SEsKind kind = GetParam();
    const auto cardWay = [kind](uint8_t o3) {
        return [kind, o3](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
            EsSelectCards(io);
            EXPECT_EQ(kind.flash, io.IsFlashReadAvailable());
            EXPECT_EQ(kind.words, io.IsNewCoefFormat());
            if (kind.words) {
                int32_t r = io.PrepareWordCardItems(kind.chroma);
                if (r >= 0)
                    r = io.PrepareCardTransferProgress(kind.chroma, kind.flash);
                return r < 0 ? r : io.SelectCardsByFlashPack(kind.chroma, kind.flash, kEsOption1, kEsOption2, o3);
            }
            int32_t r = io.PrepareByteCardItems(kind.chroma);
            if (r >= 0)
                r = io.EstimateByteSendUnits(kind.chroma, kind.flash);
            return r < 0 ? r : io.SendCoefToFlash(kind.chroma, kind.flash, o3);
        };
    };
    Compare("card", cardWay(kEsOption3),
            {{"card list launcher", [kind](tqtest::CCardSimOpsRun& run, CaliDataIO&) {
                  // Card 0 named twice, an unknown card.
                  const int32_t ports[] = {0, 0, 0, 0};
                  const int32_t cards[] = {0, 9, 0, 1};
                  SProgressRange window;
                  window.id1 = 0xDEAD;
                  SSendOrSaveCaliCoefParam param = EsSendParam(&window, kind.chroma);
                  const int32_t r = EsLaunched(run, EsOps(run).RunCaliCoefTransfer(ports, cards, 4, param));
                  EXPECT_EQ(0u, window.id1);
                  return r;
              }}});
    Compare("port", cardWay(0),
            {{"port's cards", [kind](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
                  SProgressRange window;
                  const int32_t r = io.SendOrSaveCardsOfPort(&window, 0, 0xFFFF, kind.chroma, kEsOption1, kEsOption2);
                  EXPECT_EQ(0xFFFFu, window.id1);
                  EXPECT_EQ(0, io.Items().GetCount());
                  return r;
              }}});
}

// Module lists: the module-list launcher and the whole-card entry reach the
// module way of the kind: module items programmed by module packs on cards
// without flash reads, card items by flash packs on the others, with the
// two option bytes.
TEST_P(EntriesOnSim, ModuleListsAsTheModuleWay)
{
    const SEsKind kind = GetParam();
    const EsBody moduleWay = [kind](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
        int32_t r = 0;
        if (kind.flash) {
            EsSelectCards(io);
            r = kind.words ? io.PrepareWordCardItems(kind.chroma) : io.PrepareByteCardItems(kind.chroma);
        } else {
            EsModuleItems(io, kind.chroma, kind.words ? 8 : 4);
        }
        if (r >= 0)
            r = io.BeginModuleSendProgress(kind.chroma, kind.flash);
        if (r < 0)
            return r;
        return kind.words ? io.ProgramModules14(kind.chroma, kind.flash, kEsOption1, kEsOption2)
                          : io.ProgramModules8(kind.chroma, kind.flash);
    };
    Compare("mod", moduleWay,
            {{"module list launcher",
              [kind](tqtest::CCardSimOpsRun& run, CaliDataIO& io) {
                  // Every module of both cards, then card 0 named again
                  // with an id no module has, an unknown card.
                  SEsModuleList list;
                  list.Add(0, 0x0200);
                  list.Add(9, EsModuleId(0));
                  SProgressRange window;
                  window.id1 = 0xDEAD;
                  SSendOrSaveCaliCoefParam param = EsSendParam(&window, kind.chroma);
                  const int32_t launched = EsOps(run).RunCaliCoefTransferByList(
                      list.ports.data(), list.cards.data(), list.ids.data(), list.Count(), param);
                  const int32_t r = EsLaunched(run, launched);
                  EXPECT_EQ(0u, window.id1);
                  if (r == 0) {
                      EXPECT_EQ(0, io.ModulePairs().Size());
                  }
                  return r;
              }},
             {"whole card", [kind](tqtest::CCardSimOpsRun& run, CaliDataIO& io) {
                  SProgressRange window;
                  SSendOrSaveCaliCoefParam param = EsSendParam(&window, kind.chroma);
                  const int32_t r = EsOps(run).SendOrSaveModuleCaliCoef(0, 0xFFFF, param);
                  EXPECT_EQ(0xFFFFu, window.id1);
                  EXPECT_EQ(0, io.Items().GetCount());
                  EXPECT_EQ(0, io.SecondItems().GetCount());
                  return r;
              }}});
}

// One module: programmed by module packs on every kind of card.
TEST_P(EntriesOnSim, OneModuleAsTheModuleWay)
{
    const SEsKind kind = GetParam();
    Compare("one",
            [kind](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
                EsModuleItems(io, kind.chroma, kind.words ? 8 : 4, 1, 2);
                const int32_t r = io.BeginModuleSendProgress(kind.chroma, false);
                if (r < 0)
                    return r;
                return kind.words ? io.ProgramModules14(kind.chroma, false, 0, 0)
                                  : io.ProgramModules8(kind.chroma, false);
            },
            {{"one module", [kind](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
                  SProgressRange window;
                  const int32_t r = io.SendOrSaveOneModuleCaliCoef(&window, 0, 1, EsModuleId(2), kind.chroma);
                  EXPECT_EQ(1u, window.id1);
                  EXPECT_EQ(0, io.Items().GetCount());
                  return r;
              }}});
}

// The card-layout area (brightness): the card-layout list launcher (options
// 2, 4 and 5; without a window, on the caller's thread) and the card's
// modules reach the marked card image by flash packs on cards with flash
// reads, the module packs of the card layout on the others, with the option
// bytes as given (the card's modules with the second byte 0). The first
// byte is the chroma flag of the progress total: 0, as on cards without
// flash reads a set flag asks for a second list the card layout never
// fills. Of the second byte (the 6-bit scale of byte pixels) the cards keep
// nothing that differs; the third (the shifted word form) shows on cards of
// the 16-bit card layout.
TEST_P(EntriesOnSimCardLayout, CardLayoutAsItsWay)
{
    const SEsKind kind = GetParam();
    const auto layoutWay = [kind](uint8_t o2) {
        return [kind, o2](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
            int32_t r = 0;
            if (kind.flash) {
                EsSelectCards(io);
                r = io.PrepareStoreCardItems(true);
            } else {
                EsModuleItems(io, false, kind.wordLayout ? 8 : 4);
            }
            if (r >= 0)
                r = io.BeginModuleSendProgress(false, kind.flash);
            if (r < 0)
                return r;
            return kind.flash ? io.SendMarkedCoefToFlash(true, o2 != 0, kEsOption3 != 0)
                              : io.ProgramModuleCardLayout(o2, kEsOption3);
        };
    };
    Compare("lay", layoutWay(kEsOption2),
            {{"card-layout list launcher", [](tqtest::CCardSimOpsRun& run, CaliDataIO&) {
                  const SEsModuleList list;
                  SSendOrSaveCaliCoefParam param{};
                  param.option2 = 0;
                  param.option4 = kEsOption2;
                  param.option5 = kEsOption3;
                  const int32_t r =
                      EsOps(run).RunCaliCoefTransferByListEx(list.ports.data(), list.cards.data(), list.ids.data(),
                                                             list.Count(), param);
                  EXPECT_EQ(r, run.table.GetResult(CReceiverOP::kOpCaliSend));
                  return r;
              }}});
    Compare("laycard", layoutWay(0),
            {{"card's modules", [](tqtest::CCardSimOpsRun&, CaliDataIO& io) {
                  SProgressRange window;
                  const int32_t r = io.SendOrSaveCardModulesCardLayout(&window, 0, 0xFFFF, 0, kEsOption3);
                  EXPECT_EQ(0xFFFFu, window.id1);
                  EXPECT_EQ(0, io.Items().GetCount());
                  return r;
              }}});
}

INSTANTIATE_TEST_SUITE_P(Kinds, EntriesOnSim,
                         ::testing::Values(SEsKind{"b8", false, false, false}, SEsKind{"c8", true, false, false},
                                           SEsKind{"b14", false, true, false}, SEsKind{"c14", true, true, false},
                                           SEsKind{"b8f", false, false, true}, SEsKind{"c8f", true, false, true},
                                           SEsKind{"b14f", false, true, true}, SEsKind{"c14f", true, true, true}),
                         [](const ::testing::TestParamInfo<SEsKind>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Kinds, EntriesOnSimCardLayout,
                         ::testing::Values(SEsKind{"b8", false, false, false}, SEsKind{"b14", false, true, false},
                                           SEsKind{"b8f", false, false, true}, SEsKind{"b14f", false, true, true},
                                           SEsKind{"w14", false, true, false, true},
                                           SEsKind{"w14f", false, true, true, true}),
                         [](const ::testing::TestParamInfo<SEsKind>& info) { return info.param.name; });
