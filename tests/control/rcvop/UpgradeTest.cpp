// Protects the receiving-card firmware upgrade against the fake device
// manager, fake card operations and loaders, and the real model: the check
// refuses mixed images, unknown and unhealthy cards (the error rate in
// double, so no count wraps) and reports its progress; the firmware file of
// a cabinet type; the image test (marker byte and big-endian CRC, the second
// form only for an image that fills its file, nothing sent and every card
// failed when it does not hold); the time given to the transfer; the
// targets of the bitmaps (the listed cards of a wholly chosen port, also
// when every card is chosen: a card that never answers is not listed),
// item packs and transfer for all cards, some cards (each addressed, no
// port narrowed) and one card; the finish: a card is told updated only
// once it answers running its program and reads back the image (its blocks
// in any order), a silent one is asked until the limit and the bound on a
// late answer, one that answers without the image is sent it again alone
// and told why; the worker holds the device manager's lock, and a second
// start or a records reset meanwhile changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <thread>

#include "RcvOpScene.h"
#include "TQHVNDevice/IReceiverUpgrade.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinetlib/LibraryFolder.h"
#include "rcvop/FirmwareImage.h"
#include "support/FakeReceiverUpgrade.h"
#include "support/TaskGate.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace rcvupgrade_test {

using tqtest::CRcvOpScene;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kH = 98304;  // 384 units of 256 bytes, 1.5 blocks of 64 KiB
constexpr int32_t kFailed = int32_t(0x80000008u);

SRcvCardKey Key(int32_t port, int32_t card) { return SRcvCardKey{CRcvOpScene::Port(port), card}; }

// A card's update record: image kind 6, start address 0x400000, the image
// length and the two size-code bytes.
SRcvUpdateInfo UpdateRecord(int32_t port, int32_t card, uint32_t length = kH, uint8_t b24 = 1, uint8_t b25 = 0,
                            bool startFirst = true)
{
    SRcvUpdateInfo r;
    std::memset(r.bytes, 0, sizeof r.bytes);
    tq::StoreU32LE(r.bytes + rcvupdate::kPortIndex, uint32_t(port));
    tq::StoreU32LE(r.bytes + rcvupdate::kCardPosition, uint32_t(card));
    r.bytes[rcvupdate::kPresent] = 1;
    r.bytes[rcvupdate::kPackKind] = 6;
    r.bytes[rcvupdate::kStartFirst] = startFirst ? 1 : 0;
    r.bytes[rcvupdate::kStartAddress] = 0x40;
    r.bytes[rcvupdate::kStartAddress + 1] = 0x00;
    r.bytes[rcvupdate::kImageLength] = uint8_t(length >> 16);
    r.bytes[rcvupdate::kImageLength + 1] = uint8_t(length >> 8);
    r.bytes[rcvupdate::kLengthLow] = b24;
    r.bytes[rcvupdate::kLengthLow + 1] = b25;
    return r;
}

// A firmware file of `size` bytes whose image of `length` bytes ends with
// the marker and the CRC, over the marker or (withMarker false) without it.
Bytes Firmware(uint32_t length, uint32_t size, bool withMarker = true)
{
    Bytes file(size);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i * 7 + 3);
    file[length - 5] = 1;
    tq::StoreU32BE(file.data() + length - 4, Crc32(file.data(), withMarker ? length - 4 : length - 5));
    return file;
}

struct SPack {
    int32_t port;
    int32_t card;
    uint8_t kind;
    uint32_t value;
    uint64_t item;
    int64_t at;  // virtual ms
};

// The scene with loaders, cards in the model and update records for them.
class UpgradeScene {
public:
    explicit UpgradeScene(std::vector<std::vector<int32_t>> ports = {{0, 1}, {0, 2}}) : s({true, true})
    {
        s.manager.SetReceiver(&s.cards, &upgrade);
        for (size_t p = 0; p < ports.size(); ++p) {
            RcvStatusPortMap map;
            std::vector<SRcvUpdateInfo> records;
            for (int32_t card : ports[p]) {
                SReceiverStatus status;
                status.sPortMask = CRcvOpScene::Port(int32_t(p));
                status.index = card;
                status.type = 33;
                status.uiFrameSum = 1000000;
                map[card] = status;
                records.push_back(UpdateRecord(int32_t(p), card));
                every.push_back(Key(int32_t(p), card));
            }
            s.Status()->SetPortRcvStatusMap(CRcvOpScene::Port(int32_t(p)), map);
            upgrade.SetUpdateRecords(int32_t(p), records);
        }
        s.cards.OnFill<int32_t, int32_t, int32_t, const SItemListParam*>(
            "SendItemListPack", [this](int32_t&, int32_t& port, int32_t& card, const SItemListParam*& p) {
                std::lock_guard<std::mutex> guard(mutex);
                descriptors.push_back(SPack{port, card, p->kind, p->value, p->items[0], tq::NowMs()});
                EXPECT_EQ(p->flag, 0);
                EXPECT_EQ(p->count, 1);
            });
        s.cards.OnFill<int32_t, int32_t, int32_t, const SItemListParam129*>(
            "SendItemListPack129", [this](int32_t&, int32_t& port, int32_t& card, const SItemListParam129*& p) {
                std::lock_guard<std::mutex> guard(mutex);
                finishes.push_back(SPack{port, card, p->kind, p->value, p->items[0], tq::NowMs()});
            });
        s.cards.OnFill<int32_t, int32_t, const SCardMaskParam*>(
            "SendCardMask", [this](int32_t&, int32_t& port, const SCardMaskParam*& m) {
                std::lock_guard<std::mutex> guard(mutex);
                masks.emplace_back(port, Bytes(m->mask, m->mask + 256));
            });
        // The looks after the finish pack: each card answers its card query
        // with bit 0 of its status once the virtual time of its entry in
        // `confirmAt` has come.
        s.cards.OnFill<int32_t, int32_t, int32_t, SRcvCardRecord**>(
            "DetectOne", [this](int32_t&, int32_t& port, int32_t& card, SRcvCardRecord**& out) {
                std::lock_guard<std::mutex> guard(mutex);
                const SRcvCardKey key = Key(port, card);
                looks.push_back(SLook{key, tq::NowMs()});
                *out = nullptr;
                const auto due = confirmAt.find(key);
                const auto record = records.find(key);
                if (due == confirmAt.end() || record == records.end())
                    return;  // a card that does not answer
                const auto silent = silentUntil.find(key);
                if (silent != silentUntil.end() && tq::NowMs() - finishAt() < silent->second)
                    return;  // not yet
                const bool confirmed = due->second >= 0 && tq::NowMs() - finishAt() >= due->second;
                rcvcard::SetI32(*record->second, rcvcard::kStatusFlags, confirmed ? 0x03 : 0x02);
                *out = record->second.get();
            });
        // The transfer ends as the card operations end it: idle, result 0.
        upgrade.OnUpgrade([this] { s.manager.SetOperation(18, 1.0f, 0); });
        // The program read-back: a card holds the image of the last transfer
        // whose list names it (but those `dropImage` names), read from the
        // start address on, in the read's order reversed a block at a time
        // (as a network that reorders the read's frames hands them over).
        upgrade.OnProgramRead([this](int32_t port, int32_t card, SQuickReadRcvUpgradeProgramParam& param) {
            const SRcvCardKey key = Key(port, card);
            Bytes held;
            for (const auto& call : upgrade.Upgrades()) {
                for (const auto& listed : call.cards) {
                    if (Key(listed.port, listed.card) == key)
                        held = call.image;
                }
            }
            std::lock_guard<std::mutex> guard(mutex);
            reads.push_back(SLook{key, tq::NowMs()});
            if (param.length > wholeReads) {
                param.length /= 2;
                return int32_t(0xE0830030u);  // frames lost: the read comes short
            }
            if (dropImage.count(key) != 0)
                held.clear();
            const size_t from = param.startAddress - 0x400000u;
            Bytes bytes(param.length, 0xFF);
            if (from + param.length <= held.size())
                std::copy(held.begin() + long(from), held.begin() + long(from + param.length), bytes.begin());
            const size_t blocks = param.length / 1024;
            for (size_t b = 0; b < blocks; ++b) {
                // Every frame twice: the read is full with the first half's blocks;
                // a copy of the read before first, when one came late.
                const size_t to = doubledFrames || stragglers ? b : blocks - 1 - b;
                if (doubledFrames && staleFirst && blocks > 1 && b == 0) {
                    std::fill(param.buffer, param.buffer + 1024, uint8_t(0xA5));
                    continue;
                }
                const size_t of = doubledFrames ? (staleFirst && blocks > 1 ? (b - 1) / 2 : b / 2) : b;
                std::copy(bytes.begin() + long(of * 1024), bytes.begin() + long(of * 1024 + 1024),
                          param.buffer + to * 1024);
            }
            if (stragglers && param.length >= 1024) {
                // A read asked at once after the one before has a frame of
                // that one first (its copy, come late: the block before the
                // read's own in the reads' order), its own last off.
                const int64_t now = tq::NowMs();
                if (now - lastReadAt < kStragglerWindowMs) {
                    const Bytes own(param.buffer, param.buffer + param.length);
                    if (from >= 1024 && from <= held.size())
                        std::copy(held.begin() + long(from - 1024), held.begin() + long(from), param.buffer);
                    else
                        std::fill(param.buffer, param.buffer + 1024, uint8_t(0xA5));
                    std::copy(own.begin(), own.end() - 1024, param.buffer + 1024);
                }
                lastReadAt = now;
            }
            return 0;
        });
        for (const SRcvCardKey& key : every) {
            records[key] = tqtest::CardRecord(key.index);
            rcvcard::SetKeys(*records[key], 0, key.sPortMask.globalPortIndex, key.index);
            confirmAt[key] = 1000;
        }
    }

    // Selects the cards, makes the records, checks; the check's result.
    int32_t Check(const std::vector<SRcvCardKey>& cards, uint32_t& size)
    {
        g_pRuntimeData->SetSelectedRcvList(cards);
        s.control->InitRcvProgress();
        return s.control->CheckRcvUpgrade(size);
    }
    // Checks, starts the upgrade with the image and waits for the worker.
    void Run(const std::vector<SRcvCardKey>& cards, const Bytes& image)
    {
        uint32_t size = 0;
        ASSERT_EQ(Check(cards, size), 0);
        s.progress.Clear();
        s.cards.log.Clear();
        start = tq::NowMs();
        s.control->StartRcvUpgrade(image.data(), uint32_t(image.size()));
        ASSERT_TRUE(s.control->WaitForWorkers(20000));
        s.control->UpdateUpgradeProgress();
    }
    void SetErrors(const SRcvCardKey& key, uint32_t errors, uint32_t frames)
    {
        SReceiverStatus status;
        ASSERT_TRUE(s.Status()->GetRcvStatus(key.sPortMask, key.index, status));
        status.uiErrorFrameCount = errors;
        status.uiFrameSum = frames;
        s.Status()->SetRcvStatus(key.sPortMask, status);
    }
    int64_t finishAt() const { return finishes.empty() ? 0 : finishes.front().at; }
    std::vector<int32_t> Results(const std::vector<SRcvCardKey>& cards)
    {
        std::vector<int32_t> out;
        for (const SRcvCardKey& key : cards)
            out.push_back(s.control->GetRcvOperationResult(key));
        return out;
    }

    CRcvOpScene s;
    tqtest::CFakeReceiverUpgrade upgrade;
    std::vector<SRcvCardKey> every;
    std::mutex mutex;
    std::vector<SPack> descriptors;
    std::vector<SPack> finishes;
    std::vector<std::pair<int32_t, Bytes>> masks;
    struct SLook {
        SRcvCardKey card;
        int64_t at;  // virtual ms
    };
    std::vector<SLook> looks;  // card queries after the finish pack
    std::vector<SLook> reads;  // program read-backs
    std::map<SRcvCardKey, std::unique_ptr<SRcvCardRecord>> records;
    std::set<SRcvCardKey> dropImage;        // cards a transfer leaves without the image
    uint32_t wholeReads = 0xFFFFFFFFu;      // program reads longer than this come short
    bool doubledFrames = false;             // every frame of a program read comes twice
    bool staleFirst = false;                // and a read's first frame is a late copy of the read before
    bool stragglers = false;                // a read asked at once after another has a frame of that one
                                            // first (the frames in order)
    static constexpr int64_t kStragglerWindowMs = 20;
    int64_t lastReadAt = -kStragglerWindowMs;
    std::map<SRcvCardKey, int64_t> confirmAt;  // ms after the finish pack; -1 never
    std::map<SRcvCardKey, int64_t> silentUntil;  // ms after the finish pack a card first answers
    int64_t start = 0;
    std::unique_ptr<tqtest::CModelProcessor> other;
};

TEST(UpgradeCheck, RefusesMixedImagesUnknownCardsAndHighErrorRates)
{
    struct Row {
        const char* what;
        std::function<void(UpgradeScene&)> arrange;
        std::vector<SRcvCardKey> cards;
        int32_t result;
        uint32_t size;
        size_t transfers = 0;
    } rows[] = {
        {"healthy cards of one image", [](UpgradeScene&) {}, {Key(0, 0), Key(1, 2)}, 0, kH + 4, 1},
        {"one card with another size code",
         [](UpgradeScene& u) { u.upgrade.SetUpdateRecords(1, {UpdateRecord(1, 0), UpdateRecord(1, 2, kH, 0, 8)}); },
         {Key(0, 0), Key(1, 2)}, 3, 0},
        {"19 errors in 20,000,000 frames",
         [](UpgradeScene& u) { u.SetErrors(Key(0, 1), 19, 20000000); }, {Key(0, 1)}, 0, kH + 4, 1},
        {"20 errors in 20,000,000 frames",
         [](UpgradeScene& u) { u.SetErrors(Key(0, 1), 20, 20000000); }, {Key(0, 1)}, 4, kH + 4},
        {"errors and no frames", [](UpgradeScene& u) { u.SetErrors(Key(0, 1), 500, 0); }, {Key(0, 1)}, 0, kH + 4, 1},
        // 5,000 x 1,000,000 in 32 bits is 705,032,704: 0.33 per million.
        {"5,000 errors in 2^31 frames",
         [](UpgradeScene& u) { u.SetErrors(Key(0, 1), 5000, 0x80000000u); }, {Key(0, 1)}, 4, kH + 4},
        {"no card selected", [](UpgradeScene&) {}, {}, 0, 0xFFFFFFFFu},
        {"a card without an update record", [](UpgradeScene&) {}, {Key(1, 1)}, 2, 0},
        {"a card the status model does not hold",
         [](UpgradeScene& u) { u.s.Status()->RemoveRcvStatus(CRcvOpScene::Port(0), 1); }, {Key(0, 1)}, 2, kH + 4},
        {"no update records at all",
         [](UpgradeScene& u) {
             u.upgrade.SetUpdateRecords(0, {});
             u.upgrade.SetUpdateRecords(1, {});
         },
         {}, 2, 0},
        {"no card loaders", [](UpgradeScene& u) { u.s.manager.SetReceiver(&u.s.cards); }, {Key(0, 0)}, 2, 0},
        {"two processors selected",
         [](UpgradeScene& u) {
             u.other = std::make_unique<tqtest::CModelProcessor>(8192, 2160, false);
             tqtest::SelectProcessors({&u.s.processor, u.other.get()});
         },
         {Key(0, 0)}, 2, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        r.arrange(u);
        uint32_t size = 7;
        EXPECT_EQ(u.Check(r.cards, size), r.result);
        EXPECT_EQ(size, r.size);
        // Only a passed check lets an upgrade start (without cards it ends
        // at once).
        const Bytes image = Firmware(kH, kH + 4);
        u.s.control->StartRcvUpgrade(image.data(), uint32_t(image.size()));
        if (r.result != 0) {
            EXPECT_EQ(u.s.control->GetOperationState(), 2);
        }
        EXPECT_TRUE(u.s.control->WaitForWorkers(20000));
        EXPECT_EQ(u.upgrade.Upgrades().size(), r.transfers);
    }
}

std::string Text(const std::vector<SProgressInfo>& records)
{
    std::string text;
    for (const SProgressInfo& r : records)
        text += "{" + std::to_string(r.type) + "," + std::to_string(r.state) + "," + std::to_string(r.value) + "}";
    return text;
}

TEST(UpgradeCheck, ReadsTheOrderedPortsWithTheLinkAndReportsItsProgress)
{
    UpgradeScene u;
    // A third port without its order flag is not read.
    OutputPortList ports;
    for (int32_t p = 0; p < 4; ++p) {
        SOutputPortInfo port;
        port.sPortMask = CRcvOpScene::Port(p);
        port.NetworkPortOrder = p != 2;
        ports.push_back(port);
    }
    u.s.processor.Feature<IOutputPort>(tqiid::IOutputPort)->SetOutputPortList(ports);
    u.upgrade.SetUpdateRecords(3, {UpdateRecord(3, 0)}, -7);  // a refused read
    uint32_t size = 0;
    EXPECT_EQ(u.Check({Key(0, 1), Key(1, 0)}, size), 0);
    const std::vector<std::pair<int32_t, int32_t>> read = {{int32_t(tqtest::kSceneLink), 0},
                                                           {int32_t(tqtest::kSceneLink), 1},
                                                           {int32_t(tqtest::kSceneLink), 3}};
    EXPECT_EQ(u.upgrade.UpdateQueries(), read);
    // Ports read well before each port, of three.
    EXPECT_EQ(Text(u.s.progress.Records()), "{6,0,0}{6,0,33}{6,0,66}{6,1,100}");
}

// A card that answers late is still answering: while a port's answer
// lacks a selected card's record, or holds fewer records than the list
// holds cards on it (its end overtook a record), the port is asked again;
// only once the links' bound on a late answer (3 s) has passed is the card
// called unconnected.
TEST(UpgradeCheck, ACardThatAnswersLateIsNotCalledUnconnected)
{
    const int32_t unanswered = int32_t(0xE0830030u);
    using Answers = std::vector<std::pair<std::vector<SRcvUpdateInfo>, int32_t>>;
    struct Row {
        const char* what;
        Answers first;    // port 1's first answers, then its records
        bool never;       // port 1 never answers
        int32_t result;
        size_t readings;  // of port 1
    } rows[] = {
        {"two readings unanswered", {{{}, unanswered}, {{}, unanswered}}, false, 0, 3},
        {"the first answer without the chosen card's record", {{{UpdateRecord(1, 0)}, 0}}, false, 0, 2},
        {"never answering", {}, true, 2, 15},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        // Each reading waits its time-out first.
        u.upgrade.SetUpdateWaitMs(210);
        u.upgrade.QueueUpdateAnswers(1, r.first);
        if (r.never)
            u.upgrade.SetUpdateRecords(1, {}, unanswered);
        uint32_t size = 0;
        const int64_t start = tq::NowMs();
        EXPECT_EQ(u.Check({Key(0, 1), Key(1, 2)}, size), r.result);
        const auto queries = u.upgrade.UpdateQueries();
        EXPECT_EQ(size_t(std::count(queries.begin(), queries.end(), std::make_pair(int32_t(tqtest::kSceneLink), 1))),
                  r.readings);
        SRcvCardKey named;
        EXPECT_EQ(u.s.control->GetUnconnectedCard(named), r.never);
        if (r.never) {
            EXPECT_EQ(named, Key(1, 2));
            EXPECT_GE(tq::NowMs() - start, 3000) << "asked until the bound on a late answer";
            EXPECT_LT(tq::NowMs() - start, 3700);
        }
    }
}

// The phases of a pass are held apart as long as the check's slowest card
// answered late: the whole reading behind a processor, and on the cable to
// a chain only what the reading took beyond the quiet wait that ends it.
TEST(UpgradeCheck, ThePhasesAreHeldAsLongAsTheCardsAnsweredLate)
{
    struct Row {
        const char* what;
        bool cable;
        int32_t readingMs;
        int32_t holdMin, holdMax;  // the first pass's
    } rows[] = {
        {"behind a processor", false, 230, 230, 260},
        {"on the cable, 30 ms beyond the quiet wait", true, 230, 30, 60},
        {"on the cable, within the quiet wait", true, 150, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        g_pConfigData->SetDefaultNetworkMode(r.cable);
        u.upgrade.SetUpdateWaitMs(r.readingMs);
        u.Run({Key(1, 2)}, Firmware(kH, kH + 4));
        g_pConfigData->SetDefaultNetworkMode(false);
        const auto transfers = u.upgrade.Upgrades();
        ASSERT_EQ(transfers.size(), 1u);
        EXPECT_GE(transfers[0].phaseHoldMs, r.holdMin);
        EXPECT_LE(transfers[0].phaseHoldMs, r.holdMax);
    }
}

// Two packages of one cabinet type, only one of them with firmware for the
// cards' type: the file is the chosen package's, and only when that
// package's own options name the cards' type, whichever of the two is
// the type's preferred one.
TEST(FirmwarePath, TheChosenPackagesOwnOptionsNameTheFile)
{
    UpgradeScene u;
    ICabinetLibrary* library = u.s.processor.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
    ASSERT_NE(library, nullptr);
    SCabinetPackInfo forCards, forOthers;
    forCards.PackId.Data1 = 0x0A0B0C0D;
    forOthers.PackId.Data1 = 0x0A0B0C0E;
    const std::pair<SCabinetPackInfo*, std::map<int32_t, std::string>> packs[] = {
        {&forCards, {{33, "fw/cards.rbf"}}}, {&forOthers, {{84, "fw/others.rbf"}}}};
    for (const auto& [pack, files] : packs) {
        library->AddPackage(*pack);
        SCabinetParam type;
        type.paramID = 0x000A0345;
        type.packID = pack->PackId;
        type.fpgaFiles = files;
        library->AddPackageParam(type);
    }
    const std::string cardsFile = (tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(forCards.PackId) +
                                   QStringLiteral("/CabinetPackage/fw/cards.rbf"))
                                      .toStdString();
    g_pRuntimeData->SetSelectedRcvList({Key(0, 1), Key(1, 2)});  // cards of type 33
    for (const SCabinetPackInfo* preferred : {&forCards, &forOthers}) {
        SCOPED_TRACE(preferred == &forCards ? "the type's preferred package holds the cards' firmware"
                                            : "the other package is the type's preferred one");
        ASSERT_TRUE(library->SelectParamPackage(0x000A0345, preferred->PackId));
        EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, ToQUuid(forCards.PackId)), cardsFile);
        EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, ToQUuid(forOthers.PackId)), "")
            << "the chosen package holds no firmware for type 33";
    }
}

TEST(FirmwarePath, TheCardTypesFileInTheCabinetPackage)
{
    UpgradeScene u;
    ICabinetLibrary* library = u.s.processor.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
    ASSERT_NE(library, nullptr);
    SCabinetPackInfo pack;
    pack.PackId.Data1 = 0x0A0B0C0D;
    pack.PackId.Data4[7] = 0xCC;
    library->AddPackage(pack);
    SCabinetParam type;
    type.paramID = 0x000A0345;
    type.packID = pack.PackId;
    type.fpgaFiles = {{33, "fw/card.rbf"}, {35, "../outside.rbf"}, {36, "/etc/card.rbf"}};
    library->AddPackageParam(type);
    const QUuid id = ToQUuid(pack.PackId);
    const std::string inside = (tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(pack.PackId) +
                                QStringLiteral("/CabinetPackage/fw/card.rbf"))
                                   .toStdString();

    g_pRuntimeData->SetSelectedRcvList({Key(0, 1), Key(1, 2)});
    EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, id), inside);
    EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, QUuid::createUuid()), "fw/card.rbf")
        << "a package the library does not hold: the bare name";
    EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0346, id), "") << "no such type";
    struct Row {
        int32_t type;
        const char* what;
    } rows[] = {{34, "no file for the card type"}, {35, "a name leading out of the package"},
                {36, "an absolute name"}, {-1, "a negative card type"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (const SRcvCardKey& key : {Key(0, 1), Key(1, 2)}) {
            SReceiverStatus status;
            u.s.Status()->GetRcvStatus(key.sPortMask, key.index, status);
            status.type = r.type;
            u.s.Status()->SetRcvStatus(key.sPortMask, status);
        }
        EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, id), "");
    }
    // Mixed card types, nothing selected, a card the model does not hold.
    SReceiverStatus status;
    u.s.Status()->GetRcvStatus(CRcvOpScene::Port(0), 1, status);
    status.type = 33;
    u.s.Status()->SetRcvStatus(CRcvOpScene::Port(0), status);
    EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, id), "");
    g_pRuntimeData->SetSelectedRcvList({});
    EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, id), "");
    g_pRuntimeData->SetSelectedRcvList({Key(0, 1), Key(0, 9)});
    EXPECT_EQ(u.s.control->GetRcvFirmwarePath(0x000A0345, id), "");
}

TEST(UpgradeImage, MarkerAndCrcDecideWhetherAnythingIsSent)
{
    struct Row {
        const char* what;
        uint32_t length;  // H of the update records
        uint8_t b24, b25;  // their size code
        Bytes image;
        bool sent;
        uint32_t crc;     // the descriptor's value
    };
    Bytes broken = Firmware(kH, kH + 4);
    broken[kH - 1] ^= 0x01;
    Bytes unmarked = Firmware(kH, kH + 4);
    unmarked[kH - 5] = 2;
    const Bytes plain = Firmware(kH, kH + 4);
    const Bytes whole = Firmware(kH, kH, false);
    const Row rows[] = {
        {"CRC over the marker", kH, 1, 0, plain, true, Crc32(plain.data(), kH - 4)},
        {"an image filling its file, CRC without the marker", kH, 0, 0, whole, true, Crc32(whole.data(), kH - 5)},
        {"CRC without the marker, image shorter than its file", kH, 1, 0, Firmware(kH, kH + 4, false), false, 0},
        {"a wrong CRC", kH, 1, 0, broken, false, 0},
        {"no marker byte", kH, 1, 0, unmarked, false, 0},
        {"a file of another size", kH, 1, 0, Firmware(kH, kH + 8), false, 0},
        {"an image length of 0", 0, 4, 0, Bytes(16, 1), false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        for (int32_t p : {0, 1}) {
            std::vector<SRcvUpdateInfo> records;
            for (int32_t card : {0, p + 1})
                records.push_back(UpdateRecord(p, card, r.length, r.b24, r.b25));
            u.upgrade.SetUpdateRecords(p, records);
        }
        u.Run(u.every, r.image);
        EXPECT_EQ(u.upgrade.Upgrades().size(), r.sent ? 1u : 0u);
        EXPECT_EQ(u.descriptors.empty(), !r.sent);
        if (r.sent) {
            ASSERT_FALSE(u.descriptors.empty());
            EXPECT_EQ(u.descriptors.front().value, r.crc);
            EXPECT_EQ(u.Results(u.every), std::vector<int32_t>(4, 0));
            continue;
        }
        // Nothing reached the cards, and every card ends failed.
        EXPECT_TRUE(u.s.cards.CallNames().empty()) << u.s.cards.log.Text();
        EXPECT_EQ(u.Results(u.every), std::vector<int32_t>(4, -1));
        EXPECT_TRUE(u.s.control->IsOperationFinished());
    }
}


const uint64_t kItem = (uint64_t(kH) << 32) | 0x400000u;

std::vector<std::pair<int32_t, int32_t>> Targets(const std::vector<SPack>& packs)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const SPack& p : packs)
        out.emplace_back(p.port, p.card);
    return out;
}

TEST(UpgradeFlow, AllCardsTakeOneBroadcastInsideABitmapOfTheListedCards)
{
    UpgradeScene u;
    // The last card confirms at the check at the limit, which still counts.
    u.confirmAt[Key(1, 2)] = 2000;
    const Bytes image = Firmware(kH, kH + 4);
    u.Run(u.every, image);

    ASSERT_EQ(u.upgrade.Upgrades().size(), 1u);
    const auto transfer = u.upgrade.Upgrades().front();
    EXPECT_EQ(transfer.link, int32_t(tqtest::kSceneLink));
    EXPECT_EQ(transfer.port, 255);
    EXPECT_EQ(transfer.card, 0xFFFF);
    EXPECT_EQ(transfer.flags, kQuickUpgradeCommandsEachCard) << "the first program area, start and end addressed";
    EXPECT_FALSE(transfer.progressSink);
    EXPECT_EQ(transfer.singleSend, 1);
    EXPECT_EQ(transfer.startFirst, 1);
    EXPECT_EQ(transfer.progressTotal, 5152);  // 500 x 2 + 3 x 384 + 3000
    EXPECT_EQ(transfer.image, Bytes(image.begin(), image.begin() + kH));
    ASSERT_EQ(transfer.cards.size(), 4u);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(transfer.cards[size_t(i)].position, i);
        EXPECT_EQ(transfer.cards[size_t(i)].port, u.every[size_t(i)].sPortMask.globalPortIndex);
        EXPECT_EQ(transfer.cards[size_t(i)].card, u.every[size_t(i)].index);
    }

    // The descriptors and the finish, which make a card keep and run the
    // image, go to each card by its index (three descriptors a card, twice).
    std::vector<std::pair<int32_t, int32_t>> each;
    for (const SRcvCardKey& key : u.every)
        each.insert(each.end(), 3, {key.sPortMask.globalPortIndex, key.index});
    std::vector<std::pair<int32_t, int32_t>> twice = each;
    twice.insert(twice.end(), each.begin(), each.end());
    EXPECT_EQ(Targets(u.descriptors), twice);
    const uint32_t marked = Crc32(image.data(), kH - 4), whole = Crc32(image.data(), kH);
    for (size_t i = 0; i < u.descriptors.size(); ++i) {
        EXPECT_EQ(u.descriptors[i].kind, 6);
        EXPECT_EQ(u.descriptors[i].item, kItem);
        EXPECT_EQ(u.descriptors[i].value, i < each.size() ? marked : whole) << i;
    }
    ASSERT_EQ(Targets(u.finishes), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {1, 0}, {1, 2}}));
    for (const SPack& finish : u.finishes) {
        EXPECT_EQ(finish.value, whole);
        EXPECT_EQ(finish.item, kItem);
    }

    // A look at each card a second after the finish pack, and again a
    // second later at the card not running the new firmware yet; each
    // card running it is read back. Then every card is selected by one
    // bitmap of all ones. Before the transfer a bitmap a port selects the
    // cards listed on it: the broadcasts reach no card that is not listed.
    ASSERT_EQ(u.looks.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(u.looks[i].card, u.every[i]);
        EXPECT_GE(u.looks[i].at, u.finishAt() + 1000);
        EXPECT_LT(u.looks[i].at, u.finishAt() + 1100);
    }
    EXPECT_EQ(u.looks[4].card, Key(1, 2));
    EXPECT_GE(u.looks[4].at, u.finishAt() + 2000);
    // Six pieces of 16 KiB a card.
    EXPECT_EQ(u.reads.size(), 24u);
    ASSERT_EQ(u.masks.size(), 3u);
    Bytes port0(256, 0), port1(256, 0);
    port0[0] = 0x03;  // cards 0 and 1
    port1[0] = 0x05;  // cards 0 and 2
    EXPECT_EQ(u.masks[0], std::make_pair(0, port0));
    EXPECT_EQ(u.masks[1], std::make_pair(1, port1));
    EXPECT_EQ(u.masks[2], std::make_pair(0xFFFF, Bytes(256, 0xFF)));
    EXPECT_TRUE(u.s.control->CardsChanged());

    EXPECT_EQ(u.Results(u.every), std::vector<int32_t>(4, 0));
    for (const SRcvCardKey& key : u.every) {
        EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckProgress(&key), 1.0f);
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradePhase(&key), 2);
    }
    EXPECT_TRUE(u.s.control->IsOperationFinished());
    EXPECT_EQ(u.s.control->GetOperationState(), 2);
    EXPECT_EQ(u.s.manager.LockDepth(), 0);
}

// The 256-byte bitmap holds the cards of indices 0 to 2047 (card numbers 1
// to 2048), one bit each, lowest bit first; any other index stays out and
// nothing is written past the bitmap.
TEST(UpgradeFlow, TheCardBitmapHoldsOnlyIndicesItHasBitsFor)
{
    struct Row {
        const char* what;
        std::vector<int32_t> cards;
        std::vector<std::pair<size_t, uint8_t>> set;  // byte, value
    };
    const Row rows[] = {
        {"none", {}, {}},
        {"first and ninth", {0, 8}, {{0, 0x01}, {1, 0x01}}},
        {"one byte's bits", {1, 3, 7}, {{0, 0x8A}}},
        {"the last card", {2047}, {{255, 0x80}}},
        {"outside either end", {-1, 2048, 4095, 1 << 20, std::numeric_limits<int32_t>::min()}, {}},
        {"inside beside outside", {-8, 5, 2056}, {{0, 0x20}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        std::array<uint8_t, tqctl::kCardMaskBytes> expected{};
        for (const auto& [byte, value] : r.set)
            expected[byte] = value;
        EXPECT_EQ(tqctl::CardMask(r.cards), expected);
    }
}

// Some cards of each port: every pack is addressed to each chosen card,
// so that no selection lost on the way hands the image to another card;
// each port is selected whole first (no selection an earlier operation
// left is relied on), none narrowed.
TEST(UpgradeFlow, SomeCardsOverTwoPortsGoCardByCard)
{
    UpgradeScene u;
    const std::vector<SRcvCardKey> chosen = {Key(0, 1), Key(1, 2)};
    u.Run(chosen, Firmware(kH, kH + 4));
    const Bytes every(256, 0xFF);
    EXPECT_EQ(u.masks, (std::vector<std::pair<int32_t, Bytes>>{{0, every}, {1, every}}));

    ASSERT_EQ(u.upgrade.Upgrades().size(), 1u);
    const auto transfer = u.upgrade.Upgrades().front();
    EXPECT_EQ(transfer.port, 255);
    EXPECT_EQ(transfer.flags, kQuickUpgradeEachCard) << "each card a pass of its own, the first program area";
    EXPECT_EQ(transfer.progressTotal, 5728);  // 5152 + 3 x 384 x 2 / 4: two passes
    ASSERT_EQ(transfer.cards.size(), 2u);
    EXPECT_EQ(transfer.cards[0].position, 1);
    EXPECT_EQ(transfer.cards[0].card, 1);
    EXPECT_EQ(transfer.cards[1].position, 3);
    EXPECT_EQ(transfer.cards[1].card, 2);

    const std::vector<std::pair<int32_t, int32_t>> each = {{0, 1}, {0, 1}, {0, 1}, {1, 2}, {1, 2}, {1, 2}};
    std::vector<std::pair<int32_t, int32_t>> twice = each;
    twice.insert(twice.end(), each.begin(), each.end());
    EXPECT_EQ(Targets(u.descriptors), twice);
    EXPECT_EQ(Targets(u.finishes), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 2}}));
    EXPECT_EQ(u.Results(chosen), std::vector<int32_t>(2, 0));
}

// A wholly chosen port takes the data broadcast inside a selection of its
// listed cards, its start, end, descriptor and finish packs addressed to
// each card; a card of a port chosen in part is addressed throughout.
TEST(UpgradeFlow, AWhollyChosenPortTakesItsBroadcastAndTheOthersAreAddressed)
{
    UpgradeScene u;
    const std::vector<SRcvCardKey> chosen = {Key(0, 0), Key(0, 1), Key(1, 2)};
    u.Run(chosen, Firmware(kH, kH + 4));
    Bytes port0(256, 0);
    port0[0] = 0x03;
    ASSERT_EQ(u.masks.size(), 3u);
    EXPECT_EQ(u.masks[0], std::make_pair(0, port0));
    EXPECT_EQ(u.masks[1], std::make_pair(1, Bytes(256, 0xFF))) << "the addressed card's port selected whole first";
    EXPECT_EQ(u.masks[2], std::make_pair(0xFFFF, Bytes(256, 0xFF))) << "the narrowed port selected whole again";
    const auto transfers = u.upgrade.Upgrades();
    ASSERT_EQ(transfers.size(), 2u);
    EXPECT_EQ(transfers[0].port, 0);
    EXPECT_EQ(transfers[0].card, 0xFFFF);
    EXPECT_EQ(transfers[0].flags, kQuickUpgradeCommandsEachCard) << "its start and end packs addressed";
    EXPECT_EQ(transfers[0].singleSend, 0);
    EXPECT_EQ(transfers[0].cards.size(), 2u);
    EXPECT_EQ(transfers[1].flags, kQuickUpgradeEachCard);
    ASSERT_EQ(transfers[1].cards.size(), 1u);
    EXPECT_EQ(transfers[1].cards[0].card, 2);
    EXPECT_EQ(Targets(u.finishes), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {1, 2}}));
    EXPECT_EQ(u.Results(chosen), std::vector<int32_t>(3, 0));
}

TEST(UpgradeFlow, OneCardGetsEveryPackAlone)
{
    UpgradeScene u;
    const std::vector<SRcvCardKey> chosen = {Key(1, 2)};
    u.Run(chosen, Firmware(kH, kH + 4));
    ASSERT_EQ(u.upgrade.Upgrades().size(), 1u);
    const auto transfer = u.upgrade.Upgrades().front();
    EXPECT_EQ(transfer.port, 1);
    EXPECT_EQ(transfer.card, 2);
    EXPECT_EQ(transfer.singleSend, 0);
    const std::vector<std::pair<int32_t, int32_t>> alone(6, {1, 2});
    EXPECT_EQ(Targets(u.descriptors), alone);
    EXPECT_EQ(Targets(u.finishes), (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
    EXPECT_EQ(u.masks, (std::vector<std::pair<int32_t, Bytes>>{{1, Bytes(256, 0xFF)}})) << "nothing narrows the port";
    ASSERT_EQ(u.looks.size(), 1u);
    EXPECT_EQ(u.looks[0].card, Key(1, 2)) << "the card itself is asked";
    EXPECT_EQ(u.Results(chosen), std::vector<int32_t>{0});
}

TEST(UpgradeFinish, ASilentCardHoldsNothingAndReadsFailed)
{
    UpgradeScene u;
    u.confirmAt.erase(Key(0, 0));  // never answers
    u.Run(u.every, Firmware(kH, kH + 4));
    // Everyone else confirmed at the first look; the silent card is asked
    // a second apart until the limit of 2 s and the links' bound on a late
    // answer have passed, and not sent to again.
    std::vector<int64_t> asked;
    for (const auto& look : u.looks) {
        if (look.card == Key(0, 0))
            asked.push_back(look.at - u.finishAt());
    }
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_GE(asked.back(), 5000);
    EXPECT_LT(asked.back(), 5100);
    EXPECT_EQ(u.upgrade.Upgrades().size(), 1u);
    EXPECT_EQ(u.Results(u.every), (std::vector<int32_t>{-1, 0, 0, 0}));
    EXPECT_EQ(u.s.control->GetUpgradeCardFault(u.every[0]), IRcvOperationControl::enUpgradeUnanswered);
    EXPECT_EQ(u.s.control->GetUpgradeCardFault(u.every[1]), IRcvOperationControl::enUpgradeDone);
    // The bars show what the cards confirmed: nothing of the silent card.
    EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckProgress(&u.every[0]), 0.0f);
    EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckProgress(&u.every[1]), 1.0f);
    EXPECT_TRUE(u.s.control->IsOperationFinished());
}

// A card silent at the first look that answers running the new firmware
// later, within the links' bound on a late answer, has taken it.
TEST(UpgradeFinish, ACardThatAnswersLateRunningTheImageSucceeds)
{
    UpgradeScene u;
    u.silentUntil[Key(0, 1)] = 3500;
    u.Run(u.every, Firmware(kH, kH + 4));
    EXPECT_EQ(u.Results(u.every), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(u.upgrade.Upgrades().size(), 1u);
}

// A card that answers without running the new firmware by the limit, or
// whose program area does not read back the image, is sent it again alone
// (two passes in all) and is told failed with that reason; the others
// keep their success.
TEST(UpgradeFinish, ACardThatDoesNotTakeTheImageIsSentItAgainAloneThenToldWhy)
{
    struct Row {
        const char* what;
        std::function<void(UpgradeScene&)> arrange;
        int32_t fault;
    } rows[] = {
        {"answers, not running", [](UpgradeScene& u) { u.confirmAt[Key(1, 2)] = -1; },
         IRcvOperationControl::enUpgradeNotRunning},
        {"runs, reads back other bytes", [](UpgradeScene& u) { u.dropImage.insert(Key(1, 2)); },
         IRcvOperationControl::enUpgradeNotHeld},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        r.arrange(u);
        u.Run(u.every, Firmware(kH, kH + 4));
        const auto transfers = u.upgrade.Upgrades();
        ASSERT_EQ(transfers.size(), 2u);
        for (size_t i = 1; i < transfers.size(); ++i) {
            EXPECT_EQ(transfers[i].port, 1);
            EXPECT_EQ(transfers[i].card, 2);
            ASSERT_EQ(transfers[i].cards.size(), 1u);
            EXPECT_GT(transfers[i].phaseHoldMs, transfers[i - 1].phaseHoldMs) << "each pass holds its phases longer";
        }
        EXPECT_EQ(Targets(u.finishes),
                  (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {1, 0}, {1, 2}, {1, 2}}));
        ASSERT_EQ(u.masks.size(), 4u) << "the cards' bitmaps, the port of the card sent to again, every card";
        EXPECT_EQ(u.masks[2], std::make_pair(1, Bytes(256, 0xFF)));
        EXPECT_EQ(u.masks.back(), std::make_pair(0xFFFF, Bytes(256, 0xFF)));
        EXPECT_EQ(u.Results(u.every), (std::vector<int32_t>{0, 0, 0, -1}));
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&u.every[3]), -1);
        EXPECT_EQ(u.s.control->GetUpgradeCardFault(u.every[3]), r.fault);
    }
}

// A program read-back whose frames are lost on the way is read in smaller
// pieces, so that a card holding the image is still told so; one whose
// reads never come whole is told unanswered, never updated.
TEST(UpgradeFinish, AReadBackLosingFramesIsReadInSmallerPieces)
{
    struct Row {
        const char* what;
        uint32_t whole;  // reads longer than this come short
        std::vector<int32_t> results;
    } rows[] = {
        {"pieces of 8 KiB come whole", 0x2000, {0, 0, 0, 0}},
        {"no read comes whole", 0, {-1, -1, -1, -1}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        u.wholeReads = r.whole;
        u.Run(u.every, Firmware(kH, kH + 4));
        EXPECT_EQ(u.Results(u.every), r.results);
        EXPECT_GT(u.reads.size(), 8u);
        if (r.whole == 0) {
            for (const SRcvCardKey& key : u.every)
                EXPECT_EQ(u.s.control->GetUpgradeCardFault(key), IRcvOperationControl::enUpgradeUnanswered);
            EXPECT_EQ(u.upgrade.Upgrades().size(), 1u) << "a card that does not answer is not sent to again";
        }
    }
}

// Read-backs over a link that hands the frames of earlier reads on: a card
// holding the image is told updated, one left erased (its blocks alike) is
// told it reads back other bytes.
//  - every frame twice (each read full with its first half's blocks, each
//    twice): the read-back goes on a block a read;
//  - the same with a late copy of the read before first in each read (the
//    pairs shifted by one block), as a loaded machine gives;
//  - a frame of the read before first in a read asked at once after it,
//    the read's own last block shifted off (the last piece, the only one
//    whose blocks differ, reads other bytes): asked again a moment later.
TEST(UpgradeFinish, AReadBackOverALinkThatHandsEarlierFramesOnTellsWhatTheCardsHold)
{
    struct Row {
        const char* what;
        std::function<void(UpgradeScene&)> arrange;
    } rows[] = {
        {"every frame twice", [](UpgradeScene& u) { u.doubledFrames = true; }},
        {"every frame twice, a late copy first",
         [](UpgradeScene& u) {
             u.doubledFrames = true;
             u.staleFirst = true;
         }},
        {"a frame of the read before first", [](UpgradeScene& u) { u.stragglers = true; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        r.arrange(u);
        u.dropImage.insert(Key(1, 2));
        u.Run(u.every, Firmware(kH, kH + 4));
        EXPECT_EQ(u.Results(u.every), (std::vector<int32_t>{0, 0, 0, -1}));
        EXPECT_EQ(u.s.control->GetUpgradeCardFault(u.every[0]), IRcvOperationControl::enUpgradeDone);
        EXPECT_EQ(u.s.control->GetUpgradeCardFault(u.every[3]), IRcvOperationControl::enUpgradeNotHeld);
    }
}

// A refused step fails every card; nothing of the upgrade follows it, and
// the bitmap of the chosen cards gives way to one of every card.
TEST(UpgradeFlow, ARefusedStepFailsEveryCardAndSendsNothingAfterItButTheBitmapOfEveryCard)
{
    const std::vector<SRcvCardKey> some = {Key(0, 1), Key(1, 2)};
    struct Row {
        const char* what;
        const char* call;
        std::vector<int32_t> results;
        bool all;  // every card chosen (else `some`)
        size_t transfers, finishes;
        int32_t state;  // every card's finishing state
    } rows[] = {
        {"a bitmap", "SendCardMask", {-5}, true, 0, 0, -5},
        {"a descriptor", "SendItemListPack", {0, 0, -6}, false, 0, 0, -6},
        {"the finish pack twice", "SendItemListPack129", {-7, -7, -7, -7}, false, 1, 4, -7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        UpgradeScene u;
        u.s.cards.QueueResults(r.call, r.results);
        const std::vector<SRcvCardKey> chosen = r.all ? u.every : some;
        u.Run(chosen, Firmware(kH, kH + 4));
        EXPECT_EQ(u.upgrade.Upgrades().size(), r.transfers);
        EXPECT_EQ(u.finishes.size(), r.finishes);
        EXPECT_TRUE(u.looks.empty());
        // Every card selected last (some cards: their ports whole, first).
        ASSERT_FALSE(u.masks.empty());
        EXPECT_EQ(u.masks.back().second, Bytes(256, 0xFF));
        for (const SRcvCardKey& key : chosen) {
            EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&key), r.state);
            EXPECT_EQ(u.s.control->GetUpgradeCardFault(key), IRcvOperationControl::enUpgradeRefused);
        }
        EXPECT_EQ(u.Results(chosen), std::vector<int32_t>(chosen.size(), -1));
    }
    // A finish pack refused once is sent again and the upgrade goes on.
    UpgradeScene u;
    u.s.cards.QueueResults("SendItemListPack129", {-7});
    u.Run(u.every, Firmware(kH, kH + 4));
    EXPECT_EQ(Targets(u.finishes), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 0}, {0, 1}, {1, 0}, {1, 2}}));
    EXPECT_EQ(u.Results(u.every), std::vector<int32_t>(4, 0));
    // A refused transfer.
    UpgradeScene v;
    v.upgrade.SetUpgradeResult(int32_t(0xE0830021u));
    v.upgrade.OnUpgrade([&v] { v.s.manager.SetOperation(18, 1.0f, int32_t(0xE0830021u)); });
    v.Run(v.every, Firmware(kH, kH + 4));
    EXPECT_TRUE(v.finishes.empty());
    EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&v.every[0]), int32_t(0xE0830021u));
    EXPECT_EQ(v.Results(v.every), std::vector<int32_t>(4, -1));
}

// A transfer whose checks saw no card ready (their answers late, say) goes
// on: the finish and each card's own answer tell whether it took the image.
TEST(UpgradeFlow, ATransferThatSawNoCardReadyStillFinishesAndLooksAtTheCards)
{
    UpgradeScene u;
    u.upgrade.SetUpgradeResult(int32_t(0xE0830034u));
    u.Run(u.every, Firmware(kH, kH + 4));
    EXPECT_EQ(u.finishes.size(), u.every.size()) << "one finish a card";
    EXPECT_EQ(u.Results(u.every), std::vector<int32_t>(4, 0));
}

TEST(UpgradeFlow, ALostAdapterLinkEndsTheWorkerWithoutTouchingTheRecords)
{
    UpgradeScene u;
    g_pConfigData->SetDefaultNetworkMode(true);
    u.upgrade.OnUpgrade([&u] {
        u.s.manager.SetOperation(18, 1.0f, 0);
        u.s.control->SetNetAdapterConnected(false);
    });
    u.Run(u.every, Firmware(kH, kH + 4));
    g_pConfigData->SetDefaultNetworkMode(false);
    EXPECT_EQ(u.upgrade.Upgrades().size(), 1u);
    EXPECT_TRUE(u.finishes.empty());
    for (const SRcvCardKey& key : u.every)
        EXPECT_EQ(g_pRcvProgressData->GetRcvUpgradeCheckState(&key), -1);
    EXPECT_EQ(u.s.control->GetOperationState(), 2);
}

// A control that only refreshes its device interfaces.
class RefreshingControl : public CInterfaceControl {};

TEST(UpgradeFlow, TheWorkerHoldsTheManagersLockAndRunsAlone)
{
    UpgradeScene u;
    tqtest::CTaskGate gate;
    gate.Close();
    std::atomic<bool> inside{false};
    std::atomic<int> depth{0};
    u.upgrade.OnUpgrade([&] {
        depth = u.s.manager.LockDepth();
        inside = true;
        gate.Pass();
        u.s.manager.SetOperation(18, 1.0f, 0);
    });
    uint32_t size = 0;
    ASSERT_EQ(u.Check(u.every, size), 0);
    const Bytes image = Firmware(kH, kH + 4);
    u.s.control->StartRcvUpgrade(image.data(), uint32_t(image.size()));
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!inside && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
    ASSERT_TRUE(inside);
    EXPECT_GE(depth.load(), 1);

    // Meanwhile: a second start of either operation and a records reset
    // change nothing; the window may not close.
    u.s.control->StartRcvUpgrade(image.data(), uint32_t(image.size()));
    SCabinetParam cabinet;
    cabinet.paramID = 0x000A0345;
    u.s.control->StartCabinetConfig(cabinet, true);
    g_pRuntimeData->SetSelectedRcvList({Key(0, 0)});
    u.s.control->InitRcvProgress();
    std::vector<SRcvCardKey> listed;
    u.s.control->GetRcvProgressList(listed);
    EXPECT_EQ(listed, u.every);
    EXPECT_EQ(u.s.control->GetOperationState(), 1);
    EXPECT_FALSE(u.s.control->IsOperationFinished());

    std::atomic<bool> refreshed{false};
    std::thread other([&] {
        RefreshingControl control;
        control.Refresh();
        refreshed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(refreshed) << "another control's refresh waits for the upgrade";
    gate.Open();
    ASSERT_TRUE(u.s.control->WaitForWorkers(20000));
    other.join();
    EXPECT_TRUE(refreshed);
    EXPECT_EQ(u.upgrade.Upgrades().size(), 1u);
    EXPECT_EQ(u.s.cards.CountOf("SaveRcvLayoutToDevice"), 0u);
    EXPECT_EQ(u.s.manager.LockDepth(), 0);
}

} // namespace rcvupgrade_test
