// Protects the card search of network-interface mode end to end: the card
// simulator program on its virtual adapter, the real device library, model
// and controls. A clean chain is asked one position past its end and no
// more; a card that does not answer is looked past, the cards after it are
// listed with their modules and the silent position is told; under lost
// answers every Detect lists every card or tells that cards may be
// missing. Each list is checked against the chain's state files (which
// cards exist, their serial numbers at their places) and the journal of the
// frames the cards took, never against the program's own view.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <chrono>
#include <iostream>
#include <memory>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "tqcommon/ByteReader.h"

#include "CardReadback.h"
#include "EndToEndScene.h"

namespace {

using rcvop_e2e::CardFolder;
using rcvop_e2e::LoadCardState;

constexpr int kCards = 4;

// The serial numbers of the chain's cards as their state files hold them
// (a serial-number block written over the one they started with), by
// index.
std::map<int32_t, std::string> SerialsOf(const std::string& chain, int cards)
{
    std::map<int32_t, std::string> serials;
    for (int k = 0; k < cards; ++k) {
        cardsim::SSimCard state;
        if (!LoadCardState(chain, k, state))
            continue;
        SRcvDetectData shown = state.detect;
        cardsim::ApplyReadback(state, shown);
        const char* at = reinterpret_cast<const char*>(shown.bytes + rcvdetect::kSerialNumber);
        serials[k] = std::string(at, strnlen(at, rcvdetect::kSerialNumberSize));
    }
    return serials;
}

// The card queries of the chain's journal (each frame a 4-byte
// little-endian length and the frame): how often each card index was asked.
std::map<int32_t, int> CardQueriesOf(const std::string& chain)
{
    std::ifstream in(CardFolder(chain) + cardsim::kJournalFile, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<int32_t, int> asked;
    constexpr size_t kQueryHead = 16;
    for (size_t at = 0; bytes.size() - at >= 4;) {
        const size_t length = tq::LoadU32LE(bytes.data() + at);
        at += 4;
        if (bytes.size() - at < length)
            break;
        const uint8_t* pack = bytes.data() + at + cardpack::kFrameOffset;
        at += length;
        if (length < cardpack::kFrameOffset + kQueryHead || pack[cardpack::kKind] != cardpack::kKindQuery)
            continue;
        bool head = true;
        for (size_t i = cardpack::kCommand; i < kQueryHead; ++i)
            head = head && pack[i] == 0;
        const uint16_t card = tq::LoadU16BE(pack + cardpack::kCardIndexBE);
        if (head && card != cardpack::kAllCards)
            ++asked[card];
    }
    return asked;
}

class CardSearch : public rcvop_e2e::EndToEnd {
protected:
    // The chain started afresh with `options` and made the control's.
    bool StartChain(const std::string& chain, std::vector<std::string> options)
    {
        options.push_back("--cards=" + std::to_string(kCards));
        SNetAdapterInfo adapter;
        if (!sim.StartFresh(chain, options) || !FindAdapter(chain, adapter))
            return false;
        control->SetCurNetAdapter(adapter);
        m_serials = SerialsOf(chain, kCards);
        return m_serials.size() == size_t(kCards);
    }
    // One Detect; the cards listed, each checked against the state files:
    // a card that is there, at its own place.
    RcvStatusPortMap DetectChecked()
    {
        const RcvStatusPortMap listed = Detected();
        for (const auto& [index, card] : listed) {
            const auto serial = m_serials.find(index);
            EXPECT_NE(serial, m_serials.end()) << "a card listed that is not there, at " << index;
            if (serial != m_serials.end()) {
                EXPECT_EQ(card.sSerialNum, serial->second) << "card " << index << " holds another card's record";
            }
        }
        return listed;
    }
    static std::vector<int32_t> IndexesOf(const RcvStatusPortMap& cards)
    {
        std::vector<int32_t> indexes;
        for (const auto& entry : cards)
            indexes.push_back(entry.first);
        return indexes;
    }
    std::vector<int32_t> Gaps(int32_t& unanswered)
    {
        std::vector<SRcvCardKey> silent;
        control->GetDetectionGaps(silent, unanswered);
        std::vector<int32_t> indexes;
        for (const SRcvCardKey& key : silent)
            indexes.push_back(key.index);
        return indexes;
    }

    std::map<int32_t, std::string> m_serials;
};

// On a clean chain each of the two walks asks one card past the last; the
// search asks that place once more and the place after it once (the
// search's asks, and a walk's past the cards held before it, waiting only
// as long as the cards' answers take): the whole bound a clean chain pays.
// Nothing is told.
TEST_F(CardSearch, ACleanChainIsAskedOnePlacePastItsEndAndNoMore)
{
    ASSERT_TRUE(StartChain("search-clean", {"--journal"}));
    const RcvStatusPortMap listed = DetectChecked();
    EXPECT_EQ(IndexesOf(listed), (std::vector<int32_t>{0, 1, 2, 3}));
    int32_t unanswered = -1;
    EXPECT_TRUE(Gaps(unanswered).empty());
    EXPECT_EQ(unanswered, 0);
    ASSERT_TRUE(sim.Stop());
    const std::map<int32_t, int> expected = {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 3}, {5, 1}};
    EXPECT_EQ(CardQueriesOf("search-clean"), expected);
}

// A card that answers no query hides none after it: the search looks past
// it, lists the cards that answer (with their modules) and tells the place
// it looked past; a card after it takes a write (its serial number, in its
// state file). Cards silent to the end of the chain are an end like any
// other: nothing answers after them.
TEST_F(CardSearch, ACardThatDoesNotAnswerIsLookedPast)
{
    struct SCase {
        const char* what;
        const char* option;
        std::vector<int32_t> listed;
        std::vector<int32_t> silent;
        int32_t writtenTo;   // -1: none
    };
    const SCase cases[] = {
        {"the second card silent", "--silent-after=1:7", {0, 2, 3}, {1}, 3},
        {"the first card silent", "--silent-after=0:7", {1, 2, 3}, {0}, -1},
        {"the third card on silent", "--silent-from=2", {0, 1}, {}, -1},
    };
    const std::string serial = "AFTER-THE-SILENT";
    int round = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string chain = "search-silent-" + std::to_string(round++);
        ASSERT_TRUE(StartChain(chain, {c.option, "--modules=2", "--journal"}));
        const RcvStatusPortMap listed = DetectChecked();
        EXPECT_EQ(IndexesOf(listed), c.listed);
        for (const auto& [index, card] : listed)
            EXPECT_EQ(card.moduleInfos.size(), 2u) << "card " << index << " without its modules";
        int32_t unanswered = -1;
        EXPECT_EQ(Gaps(unanswered), c.silent);
        EXPECT_EQ(unanswered, 0) << "no answer was lost";
        if (c.writtenTo >= 0) {
            EXPECT_EQ(control->WriteCabinetSN(0, c.writtenTo, QString::fromStdString(serial)), 0);
        }
        ASSERT_TRUE(sim.Stop());
        const std::map<int32_t, int> asked = CardQueriesOf(chain);
        for (int32_t index : c.listed)
            EXPECT_GT(asked.count(index), 0u) << "card " << index << " was never asked";
        if (c.writtenTo >= 0) {
            EXPECT_EQ(SerialsOf(chain, kCards).at(c.writtenTo), serial) << "the card after the silent one";
        }
    }
}

// Faults beside the lost answers, each in its own chain: requests lost as
// well as answers, one card losing half its answers among healthy ones,
// one card whose requests it takes late (its answers come after the wait).
// Each Detect lists only cards that are there, each at its own place, and
// lists every card or tells what it could not settle.
using CardSearchFaults = CardSearch;

TEST_F(CardSearchFaults, EveryCardIsListedOrWhatWasNotSettledTold)
{
    struct SCase {
        const char* what;
        std::vector<std::string> faults;
        int detects;
    };
    const SCase cases[] = {
        {"a tenth of the requests and of the answers lost", {"--request-drop-rate=10", "--drop-rate=10"}, 3},
        {"the third card losing half its answers", {"--fault-card=2", "--drop-rate=50"}, 2},
        {"the second card taking its requests 600 ms late", {"--fault-card=1", "--request-late=600"}, 2},
    };
    int round = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> options = c.faults;
        options.push_back("--fault-seed=3");
        options.push_back("--modules=0");
        ASSERT_TRUE(StartChain("search-faults-" + std::to_string(round++), options));
        for (int d = 0; d < c.detects; ++d) {
            SCOPED_TRACE("Detect " + std::to_string(d + 1));
            const RcvStatusPortMap listed = DetectChecked();
            int32_t unanswered = 0;
            const std::vector<int32_t> silent = Gaps(unanswered);
            int32_t late = 0;
            int32_t garbled = 0;
            control->GetDetectionAnswerFaults(late, garbled);
            EXPECT_TRUE(listed.size() == size_t(kCards) || unanswered > 0 || !silent.empty() || late > 0)
                << listed.size() << " of " << kCards << " cards listed and nothing under the list says so";
        }
        sim.Kill();
    }
}

// A fifth of the card answers lost, twenty Detects: each lists every card,
// or tells that cards may be missing; at least 19 list every card. A
// Detect under loss waits out its time-outs (some 3 s), so the twenty run
// in four shares side by side, each a run of this program on a chain of
// its own, with a seed and a HOME of its own.
constexpr int kShares = 4;
constexpr int kDetectsAShare = 5;
constexpr char kShareVariable[] = "TQ_CARDSEARCH_SHARE";
constexpr char kDetectLine[] = "[ detect ] ";

TEST_F(CardSearch, UnderAFifthOfTheAnswersLostEveryCardIsListedOrTheLossTold)
{
    const QString home = qEnvironmentVariable("HOME");
    ASSERT_FALSE(home.isEmpty());
    std::vector<std::unique_ptr<QProcess>> shares;
    for (int share = 0; share < kShares; ++share) {
        const QString folder = home + QStringLiteral("/share-%1").arg(share);
        ASSERT_TRUE(QDir().mkpath(folder));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), folder);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/.config"));
        environment.insert(QString::fromLatin1(kShareVariable), QString::number(share));
        auto run = std::make_unique<QProcess>();
        run->setProcessEnvironment(environment);
        run->setProcessChannelMode(QProcess::MergedChannels);
        run->start(QStringLiteral("/proc/self/exe"),
                   {QStringLiteral("--gtest_filter=CardSearch.DISABLED_AShareOfTheDetectsUnderLoss"),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(run->waitForStarted(10000));
        shares.push_back(std::move(run));
    }
    int detects = 0;
    int complete = 0;
    for (size_t share = 0; share < shares.size(); ++share) {
        QProcess& run = *shares[share];
        ASSERT_TRUE(run.waitForFinished(150000)) << "share " << share << " did not end";
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0) << "share " << share << ":\n" << output.toStdString();
        for (const QString& line : output.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1String(kDetectLine)))
                continue;
            ++detects;
            if (line.contains(QLatin1String("every card")))
                ++complete;
        }
    }
    EXPECT_EQ(detects, kShares * kDetectsAShare);
    EXPECT_GE(complete, 19) << "Detects that listed every card";
}

// One share of the Detects above (run by it alone).
TEST_F(CardSearch, DISABLED_AShareOfTheDetectsUnderLoss)
{
    bool numbered = false;
    const int share = qEnvironmentVariableIntValue(kShareVariable, &numbered);
    if (!numbered)
        GTEST_SKIP() << "a share of the test above: run by it";
    const std::string seed = std::to_string(5 + 7 * share);
    ASSERT_TRUE(StartChain("search-lossy-" + std::to_string(share),
                           {"--drop-rate=20", "--fault-seed=" + seed, "--modules=0"}));
    for (int d = 0; d < kDetectsAShare; ++d) {
        SCOPED_TRACE("seed " + seed + ", Detect " + std::to_string(d + 1));
        const RcvStatusPortMap listed = DetectChecked();
        int32_t unanswered = 0;
        const std::vector<int32_t> silent = Gaps(unanswered);
        const bool every = listed.size() == size_t(kCards);
        EXPECT_TRUE(every || unanswered > 0 || !silent.empty())
            << listed.size() << " of " << kCards << " cards listed and nothing under the list says so";
        std::cout << kDetectLine << (every ? "every card" : std::to_string(listed.size()) + " cards") << ", "
                  << unanswered << " queries told unanswered" << std::endl;
    }
}

} // namespace
