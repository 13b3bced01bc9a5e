// Protects the writes to the LED modules behind a card and the reads of
// them against requests lost or damaged on their way to the cards and
// answers that come late, in network-interface mode: the real device
// library, model and controls against the card simulator program, whose
// request faults start at the first module pack (kind 15), so that the
// detection before runs clean. What the cards hold is decoded from their state files
// by the selection scene's own readers (ModuleBlocks.h), never by the
// program's:
//  - a serial-number, gamut or current-gain write lost or damaged on the way
//    is sent again and told written only where the module holds the record
//    with its check; with every request lost none is told written, and the
//    model shows no gamut the module does not hold;
//  - a module record whose CRC-32 does not hold is read as holding nothing,
//    not as the values it would give, nor as what the model held before;
//  - a gamut read whose answers come 800 ms late (past their waits) takes
//    no late answer of another read for its own: each module shows what it
//    holds, or, its read unanswered, what it showed before;
//  - a module coefficient write whose module packs are lost or damaged is
//    read back from the module and its pages written again, and told
//    written only where the module holds its file's every pixel and row
//    check; one told failed gives a reason the module bears out;
//  - a cabinet coefficient read whose answers are damaged in their data
//    (the card memory's answers carry no check) gives the card's every
//    pixel, or is told failed for its check.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "CoefOperations.h"
#include "ModuleBlocks.h"
#include "SelectionScene.h"
#include "VelmoraTQModel/IRuntimeData.h"
#include "tqcommon/ByteReader.h"

namespace {

using selection::CardStates;
using selection::Modules;
using selection::PlaceOf;

constexpr const char* kModulePacksOn = "--faults-from=15";
constexpr uint16_t kSerialPage = uint16_t(selection::kSerialSector << 8);
constexpr uint16_t kOriginPage = uint16_t(selection::kOriginGamutSector << 8);
constexpr uint16_t kAfterPage = uint16_t(selection::kAfterGamutSector << 8);
constexpr size_t kSerialBytes = 16;

uint16_t ModuleKey(const SPModuleInfo& m) { return uint16_t(m.jxIndex << 8 | m.inIndex); }

// What a module is sent: its serial number, gamuts and gains, each of its
// own by the module's place and the case.
struct SSent {
    std::string serial;
    SPColorGamutInfo origin;
    SPColorGamutInfo after;
    SPModuleGain gain;
};
SSent SentTo(const SPModuleInfo& m, int tag)
{
    SSent s;
    s.serial = "M" + std::to_string(m.jxIndex) + "G" + std::to_string(m.inIndex) + "T" + std::to_string(tag);
    const float base = float(1000 * tag + 10 * m.jxIndex + m.inIndex);
    s.origin = selection::GamutOf(base);
    s.after = selection::GamutOf(base + 0.5f);
    s.gain = SPModuleGain{100 + m.jxIndex, 200 + tag, 300 + m.inIndex, 400};
    return s;
}
std::vector<uint8_t> SerialRecord(const std::string& text)
{
    std::vector<uint8_t> bytes(kSerialBytes, 0);
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), kSerialBytes));
    return bytes;
}

// Whether a gamut holds no number in any field (an erased block reads so).
bool NoNumbers(const SPColorGamutInfo& g)
{
    const float fields[] = {g.rb, g.rx, g.ry, g.gb, g.gx, g.gy, g.bb, g.bx, g.by, g.wb, g.wx, g.wy};
    for (float f : fields) {
        if (!std::isnan(f))
            return false;
    }
    return true;
}

class ModuleFaults : public selection::CNetworkCell {
protected:
    // The card worked on: the second of the chain.
    static constexpr int kCard = 1;

    // The cards as the simulator saved them at its stop.
    CardStates Stopped()
    {
        CardStates worked;
        CardStates beside;
        EXPECT_TRUE(StopCards());
        EXPECT_TRUE(LoadAfter(worked, beside));
        return worked;
    }
    // A count of what the simulator's faults struck in its last run.
    int Struck(const std::string& name)
    {
        std::ifstream in(rcvop_e2e::CardFolder(kChain) + "faults");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(name + "=", 0) == 0)
                return std::stoi(line.substr(name.size() + 1));
        }
        return -1;
    }
    // The card's valid modules as the program holds them.
    std::vector<SPModuleInfo> ValidModules(const SRcvCardKey& key)
    {
        SReceiverStatus status;
        EXPECT_TRUE(Status(key, status));
        std::vector<SPModuleInfo> modules;
        for (const auto& entry : status.moduleInfos) {
            if (entry.second.bValid)
                modules.push_back(entry.second);
        }
        return modules;
    }
    const SPModuleInfo* ModuleOf(const SReceiverStatus& status, const SPModuleInfo& m)
    {
        for (const auto& entry : status.moduleInfos) {
            if (entry.second.jxIndex == m.jxIndex && entry.second.inIndex == m.inIndex)
                return &entry.second;
        }
        return nullptr;
    }
    SRcvCardKey Worked()
    {
        const std::vector<SRcvCardKey> keys = Detect();
        EXPECT_EQ(keys.size(), size_t(kCards));
        return keys.size() > size_t(kCard) ? keys[kCard] : SRcvCardKey{};
    }
};

// --- record writes -----------------------------------------------------------------------

TEST_F(ModuleFaults, ARecordWriteLostOrDamagedOnTheWayIsSentAgainOrToldFailed)
{
    struct SCase {
        const char* name;
        std::vector<std::string> faults;
        const char* struck;
        bool allTold;   // every write told written (each sent again as needed)
        bool noneTold;  // no write told written
        size_t modules; // the card's first modules written
    };
    const SCase cases[] = {
        {"a fifth of the requests lost", {"--request-drop-rate=20", "--fault-seed=7", kModulePacksOn},
         "requests-lost", true, false, 2},
        {"a quarter of the requests damaged", {"--request-corrupt-rate=25", "--fault-seed=6", kModulePacksOn},
         "requests-garbled", true, false, 2},
        // One module: each of its writes waits out its read-backs.
        {"every request lost", {"--request-drop-rate=100", kModulePacksOn}, "requests-lost", false, true, 1},
    };
    int tag = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ++tag;
        StartCards({});
        ASSERT_FALSE(HasFatalFailure());
        const SRcvCardKey key = Worked();
        std::vector<SPModuleInfo> modules = ValidModules(key);
        ASSERT_GE(modules.size(), c.modules);
        modules.resize(c.modules);
        const CardStates before = Stopped();
        ResumeCards(c.faults);
        ASSERT_FALSE(HasFatalFailure());

        const int32_t port = key.sPortMask.globalPortIndex;
        struct STold {
            bool serial = false, gamut = false, gain = false;
        };
        std::map<uint16_t, STold> told;
        for (const SPModuleInfo& m : modules) {
            const SSent sent = SentTo(m, tag);
            SPModuleInfo gamuts = m;
            gamuts.origin = sent.origin;
            gamuts.after = sent.after;
            STold& t = told[ModuleKey(m)];
            t.serial = Control().WriteModuleUID(port, key.index, m.jxIndex, m.inIndex,
                                                QString::fromStdString(sent.serial));
            t.gamut = Control().WriteModuleColorGamut(port, key.index, m.jxIndex, m.inIndex, gamuts);
            t.gain = Control().WriteModuleCurrentGain(port, key.index, m.jxIndex, m.inIndex, sent.gain);
        }
        SReceiverStatus recorded;
        ASSERT_TRUE(Status(key, recorded));
        const CardStates after = Stopped();
        EXPECT_GT(Struck(c.struck), 0) << "the fault did not strike";

        const Modules held = selection::ModulesOf(after.at(PlaceOf(key)));
        for (const SPModuleInfo& m : modules) {
            const std::string name = "module " + std::to_string(m.jxIndex) + "/" + std::to_string(m.inIndex);
            SCOPED_TRACE(name);
            const SSent sent = SentTo(m, tag);
            const selection::SModuleMemory& memory = held.at(ModuleKey(m));
            const bool serialHeld =
                memory.ReadPage(kSerialPage) == selection::ModuleRecordPage(SerialRecord(sent.serial));
            const bool gamutHeld =
                memory.ReadPage(kOriginPage) == selection::ModuleRecordPage(selection::GamutBytes(sent.origin)) &&
                memory.ReadPage(kAfterPage) == selection::ModuleRecordPage(selection::GamutBytes(sent.after));
            const std::vector<uint8_t> gains = selection::CurrentGainBytes(sent.gain);
            const bool gainHeld = std::equal(gains.begin(), gains.end(), memory.param.begin());
            const STold& t = told.at(ModuleKey(m));
            EXPECT_TRUE(serialHeld || !t.serial) << "the S/N is told written, which the module does not hold";
            EXPECT_TRUE(gamutHeld || !t.gamut) << "the gamuts are told written, which the module does not hold";
            EXPECT_TRUE(gainHeld || !t.gain) << "the gains are told written, which the module does not hold";
            if (c.allTold) {
                EXPECT_TRUE(t.serial && t.gamut && t.gain) << "a write lost or damaged on the way is sent again";
            }
            if (c.noneTold) {
                EXPECT_FALSE(t.serial || t.gamut || t.gain);
            }
            const SPModuleInfo* shown = ModuleOf(recorded, m);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(gamutHeld || !(shown->origin == sent.origin))
                << "the model holds the gamut sent, which the module does not hold";
        }
        // The writes changed the card's modules alone.
        EXPECT_TRUE(selection::DifferencesBesideModules(before.at(PlaceOf(key)), after.at(PlaceOf(key))).empty());
    }
}

// --- records whose check fails -----------------------------------------------------------

// The first module's serial-number record is damaged in a byte of its
// padding, its origin gamut in a byte of a value (each record's check
// fails); the other module's records are whole. The card's images carry
// the first 32 bytes of a module's S/N record and the first 48 of a gamut
// record, with the record's check.
TEST_F(ModuleFaults, ARecordWhoseCheckFailsIsReadAsHoldingNothing)
{
    const SPColorGamutInfo seeded = selection::GamutOf(77.0f);
    const auto seed = [&](const SRcvCardKey& key, cardsim::SSimCard& card) {
        if (key.index != kCard)
            return;
        for (const selection::SModuleEntry& m : selection::ModuleTableOf(card)) {
            selection::PutModuleRecord(card, m.index, m.group, selection::kSerialSector, SerialRecord("SEEDED"));
            selection::PutModuleRecord(card, m.index, m.group, selection::kOriginGamutSector,
                                       selection::GamutBytes(seeded));
            selection::PutModuleRecord(card, m.index, m.group, selection::kAfterGamutSector,
                                       selection::GamutBytes(seeded));
        }
    };
    StartCards(seed);
    ASSERT_FALSE(HasFatalFailure());
    const SRcvCardKey key = Worked();
    const int32_t port = key.sPortMask.globalPortIndex;
    const std::vector<SPModuleInfo> modules = ValidModules(key);
    ASSERT_GE(modules.size(), 2u);
    // The records whole: read as they are.
    EXPECT_EQ(Receivers().ReadModuleUIDs(port, key.index), int32_t(modules.size()));
    ASSERT_TRUE(Control().DetectCabinetColorGamut(key));
    SReceiverStatus read;
    ASSERT_TRUE(Status(key, read));
    for (const SPModuleInfo& m : modules) {
        EXPECT_EQ(ModuleOf(read, m)->id, "SEEDED");
        EXPECT_EQ(ModuleOf(read, m)->origin, seeded);
    }

    // Byte 20 of the S/N record and byte 10 of the gamut record changed.
    ASSERT_TRUE(StopCards());
    const std::string path = rcvop_e2e::CardFolder(kChain) + cardsim::CardStateFileName(kCard);
    cardsim::SSimCard card;
    ASSERT_TRUE(selection::LoadStateFile(path, card));
    Modules held = selection::ModulesOf(card);
    const uint16_t damaged = ModuleKey(modules.front());
    held[damaged].pages[kSerialPage][20] ^= 0x20;
    held[damaged].pages[kOriginPage][10] ^= 0x01;
    selection::StoreModules(card, held);
    ASSERT_TRUE(selection::SaveStateFile(path, card));
    ResumeCards({});
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(Receivers().ReadModuleUIDs(port, key.index), int32_t(modules.size()))
        << "a module whose record fails its check answered: it is read as holding no S/N";
    ASSERT_TRUE(Control().DetectCabinetColorGamut(key));
    ASSERT_TRUE(Status(key, read));
    for (const SPModuleInfo& m : modules) {
        const SPModuleInfo* shown = ModuleOf(read, m);
        ASSERT_NE(shown, nullptr);
        if (ModuleKey(m) == damaged) {
            EXPECT_EQ(shown->id, "") << "a damaged S/N record is read as the S/N it held before";
            EXPECT_TRUE(NoNumbers(shown->origin)) << "a damaged gamut record is read as values: " << shown->origin.rb;
            EXPECT_FALSE(shown->origin == seeded);
            EXPECT_EQ(shown->after, seeded);
        } else {
            EXPECT_EQ(shown->id, "SEEDED");
            EXPECT_EQ(shown->origin, seeded);
        }
    }
}

// --- a gamut read under late answers ---------------------------------------------------

TEST_F(ModuleFaults, AGamutReadTakesNoLateAnswerOfAnotherRead)
{
    // Every module its own gamuts, which name the module.
    const auto base = [](int index, int group) { return float(1000 + 10 * index + group); };
    const auto seed = [&](const SRcvCardKey&, cardsim::SSimCard& card) {
        for (const selection::SModuleEntry& m : selection::ModuleTableOf(card)) {
            selection::PutModuleRecord(card, m.index, m.group, selection::kOriginGamutSector,
                                       selection::GamutBytes(selection::GamutOf(base(m.index, m.group))));
            selection::PutModuleRecord(card, m.index, m.group, selection::kAfterGamutSector,
                                       selection::GamutBytes(selection::GamutOf(base(m.index, m.group) + 0.5f)));
        }
    };
    StartCards(seed);
    ASSERT_FALSE(HasFatalFailure());
    const SRcvCardKey key = Worked();
    g_pRuntimeData->SetSelectedRcvList({key});
    SReceiverStatus shownBefore;
    ASSERT_TRUE(Status(key, shownBefore));
    const std::vector<SPModuleInfo> modules = ValidModules(key);
    ASSERT_GE(modules.size(), 2u);
    const CardStates before = Stopped();
    ResumeCards({"--late=800"});
    ASSERT_FALSE(HasFatalFailure());

    const int32_t unanswered = Control().DetectColorGamut();
    SReceiverStatus shown;
    ASSERT_TRUE(Status(key, shown));
    const CardStates after = Stopped();
    EXPECT_GT(Struck("answers-late"), 0);
    const Modules held = selection::ModulesOf(after.at(PlaceOf(key)));
    for (const SPModuleInfo& m : modules) {
        SCOPED_TRACE("module " + std::to_string(m.jxIndex) + "/" + std::to_string(m.inIndex));
        const selection::SModuleMemory& memory = held.at(ModuleKey(m));
        // The modules hold what they were seeded with.
        const cardsim::Page originPage = memory.ReadPage(kOriginPage);
        const cardsim::Page afterPage = memory.ReadPage(kAfterPage);
        ASSERT_TRUE(std::equal(originPage.begin(), originPage.begin() + 48,
                               selection::GamutBytes(selection::GamutOf(base(m.jxIndex, m.inIndex))).begin()));
        ASSERT_TRUE(std::equal(afterPage.begin(), afterPage.begin() + 48,
                               selection::GamutBytes(selection::GamutOf(base(m.jxIndex, m.inIndex) + 0.5f)).begin()));
        const SPModuleInfo* now = ModuleOf(shown, m);
        const SPModuleInfo* was = ModuleOf(shownBefore, m);
        ASSERT_NE(now, nullptr);
        ASSERT_NE(was, nullptr);
        const bool originHeld = now->origin == selection::GamutOf(base(m.jxIndex, m.inIndex));
        const bool afterHeld = now->after == selection::GamutOf(base(m.jxIndex, m.inIndex) + 0.5f);
        EXPECT_TRUE(originHeld || now->origin == was->origin)
            << "module shows an origin it does not hold, red " << now->origin.rb;
        EXPECT_TRUE(afterHeld || now->after == was->after) << "module shows an after gamut it does not hold, red "
                                                           << now->after.rb;
        if (unanswered == 0) {
            EXPECT_TRUE(originHeld && afterHeld) << "the read is told answered";
        }
    }
}

// --- module coefficient writes ----------------------------------------------------------

TEST_F(ModuleFaults, ACoefficientWriteLostOrDamagedOnTheWayIsReadBackAndSentAgain)
{
    struct SCase {
        const char* name;
        std::vector<std::string> faults;
        const char* struck;
        bool told;   // told written, or told failed
    };
    const SCase cases[] = {
        // Seeds whose draws strike the first send and leave the sends again
        // and the read-backs room to get through.
        {"one in twelve of the requests lost", {"--request-drop-rate=8", "--fault-seed=1", kModulePacksOn},
         "requests-lost", true},
        {"one in twelve of the requests damaged", {"--request-corrupt-rate=8", "--fault-seed=1", kModulePacksOn},
         "requests-garbled", true},
        {"every request lost", {"--request-drop-rate=100", kModulePacksOn}, "requests-lost", false},
        // The read-backs' answers come after their waits: the module is not
        // known to hold the file, its card as not answering them.
        {"every answer 800 ms late", {"--late=800", kModulePacksOn}, "answers-late", false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCards({});
        ASSERT_FALSE(HasFatalFailure());
        const SRcvCardKey key = Worked();
        const CardStates before = Stopped();
        ResumeCards(c.faults);
        ASSERT_FALSE(HasFatalFailure());
        auto write = selection::MakeModuleCoefWrite(1);
        write->Run(*this, {key});
        ASSERT_FALSE(HasFatalFailure());
        const CardStates after = Stopped();
        EXPECT_GT(Struck(c.struck), 0) << "the fault did not strike";
        ASSERT_EQ(write->results.size(), 1u);
        const bool told = write->results.begin()->second;
        const std::vector<std::string> wrong =
            write->Check(PlaceOf(key), before.at(PlaceOf(key)), after.at(PlaceOf(key)));
        EXPECT_TRUE(wrong.empty() || !told) << "told written, which the card does not bear out:\n"
                                            << selection::Lines(wrong);
        EXPECT_EQ(told, c.told);
        if (!told) {
            EXPECT_EQ(selection::Lines(write->ReasonsAgainst(PlaceOf(key), before.at(PlaceOf(key)), after.at(PlaceOf(key)))),
                      "");
        }
    }
}

// --- a cabinet coefficient read under answers damaged in their data -------------------

TEST_F(ModuleFaults, ACabinetReadTakesNoAnswerDamagedInItsData)
{
    struct SCase {
        const char* name;
        std::vector<std::string> faults;
        bool told;   // told read, or told failed
    };
    // From the first short parameter pack (kind 6), the read's first page
    // request of card memory block 3.
    const SCase cases[] = {
        {"a quarter of the answers damaged in their data",
         {"--corrupt-rate=25", "--corrupt-where=payload", "--fault-seed=3", "--faults-from=6"}, true},
        {"every answer damaged in its data", {"--corrupt-rate=100", "--corrupt-where=payload", "--faults-from=6"},
         false},
    };
    const auto read = selection::MakeBrightnessCoefRead();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCards(read->Seeding());
        ASSERT_FALSE(HasFatalFailure());
        const SRcvCardKey key = Worked();
        Stopped();
        ResumeCards(c.faults);
        ASSERT_FALSE(HasFatalFailure());
        read->results.clear();
        read->Run(*this, {key});
        ASSERT_FALSE(HasFatalFailure());
        const CardStates after = Stopped();
        EXPECT_GT(Struck("answers-garbled"), 0) << "the fault did not strike";
        ASSERT_EQ(read->results.size(), 1u);
        const bool told = read->results.begin()->second;
        const cardsim::SSimCard& card = after.at(PlaceOf(key));
        if (told) {
            EXPECT_EQ(selection::Lines(read->FilesAgainst(key, card)), "") << "told read";
        } else {
            EXPECT_EQ(selection::Lines(read->ReasonsAgainst(key, card)), "");
        }
        EXPECT_EQ(told, c.told);
    }
}

} // namespace
