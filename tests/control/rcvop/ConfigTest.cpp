// Protects the cabinet configuration against the fake device manager and
// card operations and the real model and cabinet library: where a type's
// parameter package lies and what a missing, unreadable, broken or
// archived package gives (nothing sent unless it loaded); the layout of
// the listed cards (one region of the package's card size for every index
// up to the largest, all at the origin of the port); the parameter send;
// both sends inside a card selection of the chosen cards, every card
// selected again after them however they end; the worker's order (layouts port by port, parameters by port or as one
// broadcast, the restart wait, the detection, luminance, module and card
// parameter ids in their steps, with the module steps' debug lines); a card
// without modules keeps its redora-ZAZ id; failed card writes are recorded
// per card, and so is a card that is not read back holding its parameter
// id; outside network-interface mode a failed parameter send goes on,
// inside it the configuration stops, also when the adapter loses its link;
// a package that does not load stops it before any card call; and the
// progress of the parameter and layout phases, poll by poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <tuple>

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtGlobal>

#include "RcvOpScene.h"
#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/RcvLayout.h"
#include "VelmoraTQModel/ICabinetLibrary.h"
#include "VelmoraTQModel/IProgressData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "cabinetlib/LibraryFolder.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

namespace rcvconfig_test {

using tqtest::CRcvOpScene;
using tqtest::SLoggedCall;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kType = 0x000A0345;
constexpr int32_t kFailed = int32_t(0x80000008u);

SRcvCardKey Key(int32_t port, int32_t card) { return SRcvCardKey{CRcvOpScene::Port(port), card}; }

int32_t Arg(const SLoggedCall& call, size_t i)
{
    return call.args.size() > i && call.args[i].bytes.size() >= 4 ? int32_t(tq::LoadU32LE(call.args[i].bytes.data()))
                                                                   : -12345;
}

// Holds the worker inside a card call until the test lets it go on. Each
// arrival is counted: a release waits for the arrival it let go to leave,
// not for no step to be held (the worker may already hold at the next
// one). The waits are bounds for a machine crowded with other tests, not
// the pace of the steps.
class CStepper {
public:
    static constexpr std::chrono::seconds kBound{60};

    void Arrive(const std::string& name)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_free)
            return;
        m_at = name;
        const uint64_t arrival = ++m_arrivals;
        m_cv.notify_all();
        m_cv.wait_for(lock, kBound, [this] { return m_go || m_free; });
        m_go = false;
        m_at.clear();
        m_left = arrival;
        m_cv.notify_all();
    }
    bool WaitFor(const std::string& name)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, kBound, [&] { return m_at == name; });
    }
    void Release()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const uint64_t held = m_arrivals;
        m_go = true;
        m_cv.notify_all();
        m_cv.wait_for(lock, kBound, [&] { return m_left >= held; });
    }
    void Free()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = true;
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::string m_at;
    uint64_t m_arrivals = 0;
    uint64_t m_left = 0;
    bool m_go = false;
    bool m_free = false;
};

// The scene with a package of the type in the processor's cabinet library
// (its parameter package of 160 x 90 cards) and cards in the model: port 0
// cards 0 (two valid modules) and 1 (no modules), port 1 card 0 (a valid
// and an invalid module).
class ConfigScene {
public:
    ConfigScene() : s({true, true})
    {
        library = s.processor.Feature<ICabinetLibrary>(tqiid::ICabinetLibrary);
        pack.PackId.Data1 = 0x0A0B0C0D;
        pack.PackId.Data4[7] = 0xCC;
        library->AddPackage(pack);
        cabinet.paramID = kType;
        cabinet.packID = pack.PackId;
        cabinet.maxLuminance = 3000;
        // Its cards are those of its parameter package.
        cabinet.width = 160;
        cabinet.height = 90;
        library->AddPackageParam(cabinet);
        folder = tqctl::CabinetLibraryFolder() + tqctl::PackageBaseName(pack.PackId) + QStringLiteral("/CabinetPackage/");
        path = folder + QStringLiteral("000a0345.rcvbp");
        QDir().mkpath(folder);
        WriteParameters(path);

        PutCard(0, 0, {{1, 0, true}, {1, 1, true}});
        PutCard(0, 1, {});
        PutCard(1, 0, {{2, 0, true}, {2, 1, false}});
        s.cards.OnFill<SSetLayoutParam*>("SaveRcvLayoutToDevice", [this](SSetLayoutParam*& p) {
            std::lock_guard<std::mutex> guard(mutex);
            layouts.emplace_back();
            for (uint16_t k = 0; k < p->layout->GetTotalCount(); ++k) {
                SRcvRegionData r;
                p->layout->GetRcvRegion(k, r);
                layouts.back().push_back(r);
            }
            simple.push_back(p->layout->IsSimpleStyle());
            EXPECT_EQ(p->watcher, nullptr);
            EXPECT_EQ(p->async, 0);
            stepper.Arrive("layout");
        });
        s.cards.OnFill<int32_t, int32_t, const int32_t*, int32_t, SSendSaveBasicParam>(
            "SendSaveBasicParam",
            [this](int32_t&, int32_t& port, const int32_t*& cards, int32_t& count, SSendSaveBasicParam& p) {
                {
                    std::lock_guard<std::mutex> guard(mutex);
                    params.emplace_back(port, std::vector<int32_t>(cards, cards + count));
                    paramWidths.push_back(p.param ? p.param->GetMaxWidth() : 0);
                    // Sent and saved, on this thread, reported to no sink.
                    EXPECT_EQ(p.async, 0);
                    EXPECT_TRUE(p.watcher && p.watcher->id1 == 3 && p.watcher->endPercent == 100 &&
                                !p.watcher->pSink);
                }
                stepper.Arrive("param");
            });
        s.cards.OnCall("EraseColorBlock2", [this] { luminanceAt.push_back(tq::NowMs()); });
        // The cards keep the colour record written last, and give it back.
        s.cards.OnFill<int32_t, int32_t, int32_t, const SColorBlockRecord*>(
            "WriteColorBlockNoErase", [this](int32_t&, int32_t& port, int32_t& card, const SColorBlockRecord*& record) {
                std::lock_guard<std::mutex> guard(mutex);
                colourRecords[{port, card}] = *record;
            });
        // And the luminance, little-endian at the start of its block.
        s.cards.OnFill<int32_t, int32_t, int32_t, uint16_t>(
            "WriteBlock241ValueNoErase", [this](int32_t&, int32_t& port, int32_t& card, uint16_t& value) {
                std::lock_guard<std::mutex> guard(mutex);
                luminances[{port, card}] = value;
            });
        // The modules keep the cabinet block written last (the record,
        // zeros, the CRC-32 of the first 252 bytes) and give it back, to a
        // read of one module and in the card's half images.
        s.cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, const SModuleCabinetRecord*>(
            "SendModuleCabinetNoErase", [this](int32_t&, int32_t& port, int32_t& card, uint8_t& jx, uint8_t& in,
                                               const SModuleCabinetRecord*& record) {
                std::vector<uint8_t> block(256, 0);
                std::memcpy(block.data(), record, 14);
                tq::StoreU32LE(block.data() + 252, Crc32(block.data(), 252));
                std::lock_guard<std::mutex> guard(mutex);
                moduleBlocks[{port, card, jx, in}] = block;
            });
        s.cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t*, int32_t, uint8_t>(
            "ReadModuleMemory", [this](int32_t&, int32_t& port, int32_t& card, uint8_t& jx, uint8_t& in,
                                       uint8_t& sector, uint8_t& page, uint8_t*& destination, int32_t& length,
                                       uint8_t&) {
                std::lock_guard<std::mutex> guard(mutex);
                const auto held = moduleBlocks.find({port, card, jx, in});
                if (sector != 0xF3 || page != 0 || !destination || length < 256)
                    return;
                if (held == moduleBlocks.end())
                    std::memset(destination, 0xFF, 256);
                else
                    std::memcpy(destination, held->second.data(), 256);
            });
        s.cards.OnFill<int32_t, int32_t, int32_t, int32_t, uint8_t*>(
            "ReadModuleCabinetBlock",
            [this](int32_t&, int32_t& port, int32_t& card, int32_t& half, uint8_t*& image) {
                // 872 bytes: the presence map at 8 (byte 2j module j, 2j + 1
                // module 16 + j, bit g group g), 32-byte records from 40,
                // the blocks' CRC words from 808.
                std::lock_guard<std::mutex> guard(mutex);
                std::memset(image, 0, 872);
                for (const auto& [index, cardModules] : found[port]) {
                    if (index != card)
                        continue;
                    for (const tqtest::SSceneModule& m : cardModules) {
                        const int slot = m.jx % 16;
                        if (m.valid)
                            image[8 + 2 * slot + m.jx / 16] |= uint8_t(1u << m.in);
                        if (m.jx / 16 != half)
                            continue;
                        const auto held = moduleBlocks.find({port, card, uint8_t(m.jx), uint8_t(m.in)});
                        std::vector<uint8_t> block(256, 0xFF);
                        if (held != moduleBlocks.end())
                            block = held->second;
                        std::memcpy(image + 40 + 32 * slot, block.data(), 32);
                        std::memcpy(image + 808 + 4 * slot, block.data() + 252, 4);
                    }
                }
            });
        s.cards.OnFill<int32_t, int32_t, int32_t, uint8_t, uint8_t, int32_t, uint8_t*>(
            "ReadRcvBlock", [this](int32_t&, int32_t& port, int32_t& card, uint8_t& block, uint8_t& page,
                                   int32_t& length, uint8_t*& destination) {
                std::lock_guard<std::mutex> guard(mutex);
                const auto luminance = luminances.find({port, card});
                if (block == cardflash::kColorBlock2 && page == 0 && luminance != luminances.end() && destination &&
                    length >= 2) {
                    destination[0] = uint8_t(luminance->second & 0xFF);
                    destination[1] = uint8_t(luminance->second >> 8);
                    return;
                }
                const auto held = colourRecords.find({port, card});
                if (block != cardflash::kColorBlock || page != 0 || held == colourRecords.end() || !destination)
                    return;
                std::memcpy(destination, &held->second,
                            std::min(size_t(std::max(length, 0)), sizeof(SColorBlockRecord)));
            });
    }

    // A test that stops half-way leaves the worker held: it is let go and
    // ended while the stepper and the records it fills are still there.
    ~ConfigScene()
    {
        stepper.Free();
        s.control->WaitForWorkers();
    }
    ConfigScene(const ConfigScene&) = delete;
    ConfigScene& operator=(const ConfigScene&) = delete;

    void WriteParameters(const QString& where, unsigned short width = 160, unsigned short height = 90)
    {
        CHWParamReceiver receiver;
        receiver.rcvGeneral.SetMaxWidth(width);
        receiver.rcvGeneral.SetMaxHeight(height);
        ASSERT_EQ(receiver.rcvGeneral.SaveToFile(where.toUtf8().constData()), 0);
    }
    // A card in the model, and what the fake's detections find again.
    void PutCard(int32_t port, int32_t card, std::vector<tqtest::SSceneModule> modules)
    {
        SReceiverStatus status;
        status.sPortMask = CRcvOpScene::Port(port);
        status.index = card;
        int32_t number = 0;
        for (const tqtest::SSceneModule& m : modules) {
            SPModuleInfo info;
            info.jxIndex = m.jx;
            info.inIndex = m.in;
            info.bValid = m.valid;
            status.moduleInfos[number++] = info;
        }
        s.Status()->SetRcvStatus(status.sPortMask, status);
        every.push_back(Key(port, card));
        std::sort(every.begin(), every.end());
        found[port].emplace_back(card, std::move(modules));
        std::vector<std::unique_ptr<SRcvCardRecord>> records;
        std::vector<std::unique_ptr<SRcvModuleStateRecord>> states;
        for (const auto& [index, cardModules] : found[port]) {
            records.push_back(tqtest::CardRecord(index));
            if (!cardModules.empty())
                states.push_back(tqtest::ModuleStates(index, cardModules));
        }
        s.PutCards(port, std::move(records));
        s.PutModules(port, std::move(states));
    }
    SCabinetPackKey PackageKey() const { return SCabinetPackKey{kType, pack.PackId}; }
    // Makes the records of the cards and runs the configuration to its end.
    void Run(const std::vector<SRcvCardKey>& cards, bool sends)
    {
        Start(cards, sends);
        ASSERT_TRUE(s.control->WaitForWorkers(20000));
        s.control->UpdateConfigProgress();
    }
    void Start(const std::vector<SRcvCardKey>& cards, bool sends)
    {
        g_pRuntimeData->SetSelectedRcvList(cards);
        s.control->InitRcvProgress();
        s.cards.log.Clear();
        s.control->StartCabinetConfig(cabinet, sends);
    }
    std::vector<int32_t> Results(const std::vector<SRcvCardKey>& cards)
    {
        std::vector<int32_t> out;
        for (const SRcvCardKey& key : cards)
            out.push_back(s.control->GetRcvOperationResult(key));
        return out;
    }
    // (port, card) of every call of a card write.
    std::vector<std::pair<int32_t, int32_t>> CardsOf(const std::string& name)
    {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const SLoggedCall& call : s.cards.CallsOf(name))
            out.emplace_back(Arg(call, 1), Arg(call, 2));
        return out;
    }

    CRcvOpScene s;
    ICabinetLibrary* library = nullptr;
    SCabinetPackInfo pack;
    SCabinetParam cabinet;
    QString folder, path;
    std::vector<SRcvCardKey> every;
    CStepper stepper;
    std::mutex mutex;
    std::vector<std::vector<SRcvRegionData>> layouts;
    std::vector<bool> simple;
    std::vector<std::pair<int32_t, std::vector<int32_t>>> params;
    std::vector<int32_t> paramWidths;
    std::vector<int64_t> luminanceAt;
    std::map<std::pair<int32_t, int32_t>, SColorBlockRecord> colourRecords;
    // By (port, card, module index, group).
    std::map<std::tuple<int32_t, int32_t, int32_t, int32_t>, std::vector<uint8_t>> moduleBlocks;
    std::map<std::pair<int32_t, int32_t>, uint16_t> luminances;
    std::map<int32_t, std::vector<std::pair<int32_t, std::vector<tqtest::SSceneModule>>>> found;
};

TEST(ParamPackage, WhereItLiesAndWhatABadOneGives)
{
    ConfigScene c;
    c.stepper.Free();
    const QUuid id = ToQUuid(c.pack.PackId);
    EXPECT_EQ(QString::fromStdString(c.s.control->GetRcvParamPackPath(kType, id)), c.path);
    EXPECT_EQ(c.s.control->GetRcvParamPackPath(kType + 1, id), "") << "no such type";
    EXPECT_EQ(c.s.control->GetRcvParamPackPath(kType, QUuid::createUuid()), "") << "no such package";

    const int32_t cards[] = {0, 1};
    const SCabinetPackKey key = c.PackageKey();
    const auto sendBoth = [&] {
        return std::make_pair(c.s.control->SendCabinetRcvParam(0, cards, 2, key),
                              c.s.control->SendCabinetRcvLayout(0, cards, 2, key));
    };
    EXPECT_EQ(sendBoth(), std::make_pair(0, 0));
    EXPECT_EQ(c.params.size(), 1u);
    EXPECT_EQ(c.paramWidths.front(), 160);
    EXPECT_EQ(c.layouts.size(), 1u);

    struct Row {
        const char* what;
        std::function<void()> arrange;
        int32_t result;
    } rows[] = {
        {"missing", [&] { QFile::remove(c.path); }, -1},
        {"unreadable: a folder in its place", [&] { QDir().mkpath(c.path); }, 0},
        {"not a parameter file", [&] {
             QFile f(c.path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(4096, 'x'));
         }, int32_t(0xE0830010u)},
        {"an archive without the parameter member", [&] {
             QTemporaryDir source;
             QDir().mkpath(source.path() + "/Other");
             c.WriteParameters(source.path() + "/Other/Original.rcvbp");
             CArchiveHelper zip;
             ASSERT_TRUE(zip.ZipFolder(source.path().toStdString(), c.path.toStdString()));
         }, -1},
        {"a truncated archive", [&] {
             QFile f(c.path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0'));
         }, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        QFile::remove(c.path);
        QDir(c.path).removeRecursively();
        r.arrange();
        c.s.cards.log.Clear();
        EXPECT_EQ(sendBoth(), std::make_pair(r.result, r.result));
        EXPECT_EQ(c.s.cards.CountOf("SendSaveBasicParam") + c.s.cards.CountOf("SaveRcvLayoutToDevice"), 0u);
    }

    // The archived form: only its parameter member is used; the working
    // folders are gone afterwards, also when two loads run at once.
    QFile::remove(c.path);
    QDir(c.path).removeRecursively();
    {
        QTemporaryDir source;
        QDir().mkpath(source.path() + "/ShutterSyncPack");
        c.WriteParameters(source.path() + "/ShutterSyncPack/Original.rcvbp", 192, 96);
        c.WriteParameters(source.path() + "/Other.rcvbp", 64, 64);
        CArchiveHelper zip;
        ASSERT_TRUE(zip.ZipFolder(source.path().toStdString(), c.path.toStdString()));
    }
    c.params.clear();
    c.paramWidths.clear();
    std::atomic<int> sent{0};
    std::vector<std::thread> loads;
    for (int i = 0; i < 4; ++i)
        loads.emplace_back([&] {
            if (c.s.control->SendCabinetRcvParam(0, cards, 2, key) == 0)
                ++sent;
        });
    for (std::thread& t : loads)
        t.join();
    EXPECT_EQ(sent.load(), 4);
    EXPECT_EQ(c.paramWidths, std::vector<int32_t>(4, 192));
    const QDir unpack(QString::fromStdString(g_pConfigData->GetAppFolder("UnPack")));
    EXPECT_TRUE(unpack.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST(CabinetSends, TheLayoutGivesEveryIndexUpToTheLargestARegionOfTheCardSize)
{
    ConfigScene c;
    c.stepper.Free();
    const int32_t cards[] = {0, 3, 5};
    EXPECT_EQ(c.s.control->SendCabinetRcvLayout(1, cards, 3, c.PackageKey()), 0);
    ASSERT_EQ(c.layouts.size(), 1u);
    EXPECT_FALSE(c.simple.front());
    const std::vector<SRcvRegionData>& regions = c.layouts.front();
    ASSERT_EQ(regions.size(), 6u);
    for (size_t k = 0; k < regions.size(); ++k) {
        SCOPED_TRACE(k);
        // The record is packed: fields are compared by value.
        EXPECT_EQ(int(regions[k].index), int(k));
        EXPECT_EQ(int(regions[k].flags), 1);
        EXPECT_EQ(int(regions[k].senderIndex), 0);
        EXPECT_EQ(int(regions[k].portIndex), 1);
        EXPECT_EQ(int(regions[k].x), 0);
        EXPECT_EQ(int(regions[k].y), 0);
        EXPECT_EQ(int(regions[k].width), 160);
        EXPECT_EQ(int(regions[k].height), 90);
    }
    // Only one selected processor node of the processor tree takes a layout.
    tqtest::CModelProcessor other(8192, 2160, false);
    tqtest::SelectProcessors({&c.s.processor, &other});
    EXPECT_EQ(c.s.control->SendCabinetRcvLayout(1, cards, 3, c.PackageKey()), -1);
    g_pRuntimeData->SetSelectedNodes({ToGuid(QUuid::createUuid())});
    EXPECT_EQ(c.s.control->SendCabinetRcvLayout(1, cards, 3, c.PackageKey()), -1);
    EXPECT_EQ(c.layouts.size(), 1u);
    tqtest::SelectProcessors({&c.s.processor});
    const int32_t beyond[] = {9999};
    EXPECT_EQ(c.s.control->SendCabinetRcvLayout(1, beyond, 1, c.PackageKey()), int32_t(0xE0830251u));

    // The parameters go to the listed cards of the port, or to every card.
    const int32_t every = 0xFFFF;
    EXPECT_EQ(c.s.control->SendCabinetRcvParam(0xFFFF, &every, 1, c.PackageKey()), 0);
    const auto call = c.s.cards.CallsOf("SendSaveBasicParam");
    ASSERT_EQ(call.size(), 1u);
    EXPECT_EQ(Arg(call[0], 0), int32_t(tqtest::kSceneLink));
    EXPECT_EQ(c.params.back(), std::make_pair(255, std::vector<int32_t>{0xFFFF})) << "every port as the card "
                                                                                       "operations name it";
    g_pRuntimeData->SetSelectedNodes({});
    EXPECT_EQ(c.s.control->SendCabinetRcvParam(0, cards, 3, c.PackageKey()), kFailed) << "no processor selected";
    c.s.manager.SetReceiver(nullptr);
    EXPECT_EQ(c.s.control->SendCabinetRcvParam(0, cards, 3, c.PackageKey()), -1);
    EXPECT_EQ(c.s.control->SendCabinetRcvLayout(0, cards, 3, c.PackageKey()), -1);
}

// The module steps' timing lines of one configuration run of every card.
std::vector<std::string> ModuleStepLines()
{
    ConfigScene c;
    c.stepper.Free();
    std::vector<std::string> debugLines;
    static std::vector<std::string>* lines = nullptr;
    lines = &debugLines;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
        if (m.startsWith(QStringLiteral("SetModuleCabinetInfo")))
            lines->push_back(m.toStdString());
    });
    c.Run(c.every, true);
    qInstallMessageHandler(previous);
    return debugLines;
}

// Protects a quiet standard error: the timing line of each of the nine
// module steps comes only when its logging category is turned on.
TEST(CabinetConfig, ModuleStepTimesOnlyUnderTheirLoggingCategory)
{
    EXPECT_TRUE(ModuleStepLines().empty());
    QLoggingCategory::setFilterRules(QStringLiteral("tq.control.config.debug=true"));
    const std::vector<std::string> debugLines = ModuleStepLines();
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(debugLines.size(), 9u);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(debugLines[size_t(i)].rfind("SetModuleCabinetInfo " + std::to_string(i + 1) + " time = ", 0), 0u)
            << debugLines[size_t(i)];
}

TEST(CabinetConfig, AllCardsWithTheSendsInTheirOrder)
{
    ConfigScene c;
    c.stepper.Free();
    c.Run(c.every, true);

    // Layouts port by port; the parameters once to every card.
    ASSERT_EQ(c.layouts.size(), 2u);
    EXPECT_EQ(c.layouts[0].size(), 2u);
    EXPECT_EQ(int(c.layouts[0][1].portIndex), 0); // packed: by value
    EXPECT_EQ(c.layouts[1].size(), 1u);
    EXPECT_EQ(int(c.layouts[1][0].portIndex), 1);
    EXPECT_EQ(c.params, (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{255, {0xFFFF}}}));
    // Ten seconds for the restart, then a detection of the processor's cards.
    EXPECT_EQ(c.s.cards.CountOf("DetectPortReceivers"), 2u);
    const auto names = c.s.cards.CallNames();
    const auto detected = std::find(names.begin(), names.end(), "DetectPortReceivers");
    const auto firstWrite = std::find(names.begin(), names.end(), "EraseColorBlock2");
    EXPECT_LT(detected, firstWrite);
    ASSERT_FALSE(c.luminanceAt.empty());

    // Luminance: erase every card, wait once, write every card.
    const std::vector<std::pair<int32_t, int32_t>> cards = {{0, 0}, {0, 1}, {1, 0}};
    EXPECT_EQ(c.CardsOf("EraseColorBlock2"), cards);
    EXPECT_EQ(c.s.cards.CountOf("WaitAfterErase2"), 1u);
    const auto written = c.s.cards.CallsOf("WriteBlock241ValueNoErase");
    ASSERT_EQ(written.size(), 3u);
    for (const SLoggedCall& call : written)
        EXPECT_EQ(tq::LoadU16LE(call.args[3].bytes.data()), 3000);

    // Module parameter ids: the odd steps once, the even ones module by
    // module (card (0, 1) has none).
    const std::vector<std::pair<int32_t, int32_t>> modules = {{0, 0}, {0, 0}, {1, 0}, {1, 0}};
    for (const char* step : {"ModuleSwitchOn", "EraseModuleSector243", "SendModuleCabinetNoErase", "ModuleSwitchOff"})
        EXPECT_EQ(c.CardsOf(step), modules) << step;
    EXPECT_EQ(c.s.cards.CountOf("Delay20"), 3u);
    EXPECT_EQ(c.s.cards.CountOf("Delay50"), 1u);
    EXPECT_EQ(c.s.cards.CountOf("Wait200"), 1u);

    // The card's parameter id: its redora-ZAZ field 0 only where every
    // module took the id (card (1, 0) has an invalid one; (0, 1) none).
    EXPECT_EQ(c.CardsOf("EraseColorBlock"), cards);
    EXPECT_EQ(c.s.cards.CountOf("WaitAfterErase"), 1u);
    const auto ids = c.s.cards.CallsOf("WriteColorBlockNoErase");
    ASSERT_EQ(ids.size(), 3u);
    const Bytes zazZero = {0x0A, 0x00, 0x03, 0x00, 0x00, 0x00};
    const Bytes zazKept = {0x0A, 0x00, 0x03, 0x00, 0x45, 0x00};
    EXPECT_EQ(Bytes(ids[0].args[3].bytes.begin(), ids[0].args[3].bytes.begin() + 6), zazZero);
    EXPECT_EQ(Bytes(ids[1].args[3].bytes.begin(), ids[1].args[3].bytes.begin() + 6), zazKept);
    EXPECT_EQ(Bytes(ids[2].args[3].bytes.begin(), ids[2].args[3].bytes.begin() + 6), zazKept);

    // Every card done and well; the kinds' results were the sends' own.
    for (const SRcvCardKey& key : c.every) {
        EXPECT_TRUE(g_pRcvProgressData->IsRcvFinished(&key));
        EXPECT_FLOAT_EQ(c.s.control->GetRcvProgressValue(key), 1.0f);
    }
    c.s.manager.SetOperation(7, 1.0f, 0);
    c.s.manager.SetOperation(6, 1.0f, 0);
    c.s.control->UpdateConfigProgress();
    EXPECT_EQ(c.Results(c.every), std::vector<int32_t>(3, 0));
    EXPECT_TRUE(c.s.control->IsOperationFinished());
}

TEST(CabinetConfig, SomeCardsGetTheirParametersPortByPortAndAreDetectedOneByOne)
{
    ConfigScene c;
    c.stepper.Free();
    const std::vector<SRcvCardKey> chosen = {Key(0, 1), Key(1, 0)};
    c.Run(chosen, true);
    EXPECT_EQ(c.params, (std::vector<std::pair<int32_t, std::vector<int32_t>>>{{0, {1}}, {1, {0}}}));
    // Port 0's card not chosen is asked for its area (the port's area table
    // gives it back), then the chosen cards are detected after the restart.
    EXPECT_EQ(c.CardsOf("DetectOne"), (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(c.s.cards.CountOf("DetectPortReceivers"), 0u);
    EXPECT_EQ(c.CardsOf("EraseColorBlock2"), (std::vector<std::pair<int32_t, int32_t>>{{0, 1}, {1, 0}}));
}

// The layout and the parameters reach the chosen cards alone: a bitmap a
// port selects them before the first send (no card on a port without any,
// and only the listed ones where every card is chosen), and every card of
// every port is selected again after the last send, also when network-
// interface mode stops at a refused one.
TEST(CabinetConfig, TheSendsGoInsideASelectionOfTheChosenCards)
{
    const auto bitmap = [](std::initializer_list<int32_t> cards) {
        Bytes bits(256, 0);
        for (int32_t card : cards)
            bits[size_t(card / 8)] |= uint8_t(1u << (card % 8));
        return bits;
    };
    using Masks = std::vector<std::pair<int32_t, Bytes>>;
    const Bytes every(256, 0xFF);
    struct Row {
        const char* what;
        std::vector<SRcvCardKey> chosen;
        bool network;
        const char* refused;  // the send refused, or none
        Masks masks;
        size_t layouts, params;
    } rows[] = {
        // The card writes after the sends select every card of the chosen
        // cards' ports again themselves.
        {"one card of port 0", {Key(0, 1)}, false, nullptr,
         {{0, bitmap({1})}, {1, bitmap({})}, {0xFFFF, every}, {0, every}}, 1, 1},
        {"every card", {Key(0, 0), Key(0, 1), Key(1, 0)}, false, nullptr,
         {{0, bitmap({0, 1})}, {1, bitmap({0})}, {0xFFFF, every}, {0, every}, {1, every}}, 2, 1},
        {"a refused layout in network-interface mode", {Key(1, 0)}, true, "SaveRcvLayoutToDevice",
         {{0, bitmap({})}, {1, bitmap({0})}, {0xFFFF, every}}, 1, 0},
        {"a refused parameter send in network-interface mode", {Key(0, 0), Key(1, 0)}, true, "SendSaveBasicParam",
         {{0, bitmap({0})}, {1, bitmap({0})}, {0xFFFF, every}}, 2, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ConfigScene c;
        c.stepper.Free();
        Masks masks;
        c.s.cards.OnFill<int32_t, int32_t, const SCardMaskParam*>(
            "SendCardMask", [&](int32_t&, int32_t& port, const SCardMaskParam*& m) {
                std::lock_guard<std::mutex> guard(c.mutex);
                masks.emplace_back(port, Bytes(m->mask, m->mask + 256));
            });
        if (r.refused)
            c.s.cards.SetResult(r.refused, -2);
        g_pConfigData->SetDefaultNetworkMode(r.network);
        c.Run(r.chosen, true);
        g_pConfigData->SetDefaultNetworkMode(false);
        EXPECT_EQ(masks, r.masks);
        EXPECT_EQ(c.layouts.size(), r.layouts);
        EXPECT_EQ(c.params.size(), r.params);

        // Selected before the first send, every card again after the last
        // and before the cards are detected or written.
        const std::vector<std::string> names = c.s.cards.CallNames();
        const auto at = [&names](const char* name, bool last) {
            ptrdiff_t found = -1;
            for (size_t i = 0; i < names.size(); ++i) {
                if (names[i] == name && (last || found < 0))
                    found = ptrdiff_t(i);
            }
            return found;
        };
        const ptrdiff_t firstLayout = at("SaveRcvLayoutToDevice", false);
        ASSERT_GE(firstLayout, 0);
        EXPECT_EQ(std::count(names.begin(), names.begin() + firstLayout, "SendCardMask"), 2);
        // Released: the selection of every card of every port.
        ptrdiff_t released = -1;
        for (size_t i = 0, k = 0; i < names.size() && released < 0; ++i) {
            if (names[i] == "SendCardMask" && masks[k++].first == 0xFFFF)
                released = ptrdiff_t(i);
        }
        ASSERT_GE(released, 0);
        EXPECT_LT(at("SaveRcvLayoutToDevice", true), released);
        EXPECT_LT(at("SendSaveBasicParam", true), released);
        for (const char* later : {"DetectPortReceivers", "EraseColorBlock2"}) {
            const ptrdiff_t first = at(later, false);
            EXPECT_TRUE(first < 0 || first > released) << later << " inside the selection";
        }
        // The chosen cards' detection after the restart; inside the
        // selection only a card not chosen is asked (for its area).
        const std::vector<std::pair<int32_t, int32_t>> detected = c.CardsOf("DetectOne");
        for (size_t i = 0, k = 0; i < names.size(); ++i) {
            if (names[i] != "DetectOne")
                continue;
            const SRcvCardKey key = Key(detected[k].first, detected[k].second);
            const bool chosen = std::find(r.chosen.begin(), r.chosen.end(), key) != r.chosen.end();
            EXPECT_TRUE(!chosen || ptrdiff_t(i) > released) << "a chosen card detected inside the selection";
            ++k;
        }
    }
}

TEST(CabinetConfig, WithoutTheSendsOnlyTheCardWritesRun)
{
    ConfigScene c;
    c.stepper.Free();
    c.Run(c.every, false);
    EXPECT_TRUE(c.layouts.empty());
    EXPECT_TRUE(c.params.empty());
    EXPECT_EQ(c.s.cards.CountOf("DetectPortReceivers") + c.s.cards.CountOf("DetectOne"), 0u);
    EXPECT_EQ(c.s.cards.CountOf("WriteColorBlockNoErase"), 3u);
    EXPECT_EQ(c.Results(c.every), std::vector<int32_t>(3, 0));
}

TEST(CabinetConfig, FailedCardWritesAreRecordedPerCard)
{
    ConfigScene c;
    c.stepper.Free();
    // A refused parameter send outside network-interface mode goes on.
    c.s.cards.SetResult("SendSaveBasicParam", -5);
    c.s.cards.QueueResults("EraseColorBlock2", {0, -3, 0});
    c.s.cards.QueueResults("WriteColorBlockNoErase", {0, 0, -4});
    c.Run(c.every, true);
    c.s.manager.SetOperation(7, 1.0f, 0);
    c.s.manager.SetOperation(6, 1.0f, 0);
    c.s.control->UpdateConfigProgress();
    EXPECT_EQ(g_pRcvProgressData->GetRcvResultCode(&c.every[1]), kFailed);
    EXPECT_EQ(g_pRcvProgressData->GetRcvOverallState(&c.every[2]), kFailed);
    EXPECT_EQ(g_pRcvProgressData->GetRcvRetryCount(&c.every[2]), kFailed);
    EXPECT_EQ(c.Results(c.every), (std::vector<int32_t>{0, -1, -1}));
    // The cards whose writes were refused are told so.
    EXPECT_EQ(c.s.control->GetConfigCardFault(c.every[1]), IRcvOperationControl::enCardRefused);
    EXPECT_EQ(c.s.control->GetConfigCardFault(c.every[2]), IRcvOperationControl::enCardRefused);
    for (const SRcvCardKey& key : c.every)
        EXPECT_TRUE(g_pRcvProgressData->IsRcvFinished(&key));
    // The parameter send's own result reaches the cards through its kind.
    c.s.manager.SetOperation(7, 1.0f, -5);
    c.s.control->UpdateConfigProgress();
    EXPECT_EQ(c.Results(c.every), std::vector<int32_t>(3, -1));
}

// The card writes expect no answer, so each card is read back (its
// parameter id record, then its luminance): one that does not answer the
// read four times, or holds another record, failed and is told why; the
// others are done and well.
TEST(CabinetConfig, ACardThatDoesNotHoldItsParameterIdWhenReadBackFailed)
{
    using I = IRcvOperationControl;
    const int32_t lost = int32_t(0xE0830030u);
    struct Row {
        const char* what;
        std::function<void(ConfigScene&)> arrange;
        std::vector<std::pair<int32_t, int32_t>> reads;
        int32_t fault;  // of the second card
    } rows[] = {
        {"the read of the second card is not answered",
         [lost](ConfigScene& c) { c.s.cards.QueueResults("ReadRcvBlock", {0, 0, lost, lost, lost, lost, 0, 0}); },
         {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {1, 0}, {1, 0}}, I::enCardUnanswered},
        {"the second card holds another record",
         [](ConfigScene& c) {
             c.s.cards.OnFill<int32_t, int32_t, int32_t, const SColorBlockRecord*>(
                 "WriteColorBlockNoErase",
                 [&c](int32_t&, int32_t& port, int32_t& card, const SColorBlockRecord*& record) {
                     SColorBlockRecord kept = *record;
                     if (port == 0 && card == 1)
                         kept.colorData[0] ^= 0x01;
                     std::lock_guard<std::mutex> guard(c.mutex);
                     c.colourRecords[{port, card}] = kept;
                 });
         },
         // The other record is read twice before it is believed; the card
         // holds its luminance, so it is half-written.
         {{0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {1, 0}, {1, 0}}, I::enCardHalfWritten},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ConfigScene c;
        c.stepper.Free();
        r.arrange(c);
        c.Run(c.every, false);
        const auto reads = c.CardsOf("ReadRcvBlock");
        EXPECT_EQ(reads, r.reads);
        for (const SLoggedCall& call : c.s.cards.CallsOf("ReadRcvBlock")) {
            const uint8_t block = call.args[3].bytes.front();
            EXPECT_TRUE(block == cardflash::kColorBlock || block == cardflash::kColorBlock2) << int(block);
            EXPECT_EQ(call.args[4].bytes.front(), 0);
        }
        EXPECT_EQ(c.Results(c.every), (std::vector<int32_t>{0, -1, 0}));
        EXPECT_EQ(c.s.control->GetConfigCardFault(c.every[0]), I::enCardConfigured);
        EXPECT_EQ(c.s.control->GetConfigCardFault(c.every[1]), r.fault);
        EXPECT_EQ(c.s.control->GetConfigCardFault(c.every[2]), I::enCardConfigured);
        EXPECT_EQ(g_pRcvProgressData->GetRcvOverallState(&c.every[1]), kFailed);
        for (const SRcvCardKey& key : c.every)
            EXPECT_TRUE(g_pRcvProgressData->IsRcvFinished(&key));
    }
}

TEST(CabinetConfig, NetworkInterfaceModeStopsOnARefusedSendAndALostLink)
{
    struct Row {
        const char* what;
        std::function<void(ConfigScene&)> arrange;
        size_t luminanceErases;
    } rows[] = {
        {"a refused layout", [](ConfigScene& c) { c.s.cards.SetResult("SaveRcvLayoutToDevice", -2); }, 0},
        {"a refused parameter send", [](ConfigScene& c) { c.s.cards.SetResult("SendSaveBasicParam", -5); }, 0},
        {"the link lost at the second card",
         [](ConfigScene& c) {
             c.s.cards.OnCall("EraseColorBlock2", [&c] {
                 if (c.s.cards.CountOf("EraseColorBlock2") == 2)
                     c.s.control->SetNetAdapterConnected(false);
             });
         },
         2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ConfigScene c;
        c.stepper.Free();
        g_pConfigData->SetDefaultNetworkMode(true);
        r.arrange(c);
        c.Run(c.every, true);
        g_pConfigData->SetDefaultNetworkMode(false);
        EXPECT_EQ(c.s.cards.CountOf("EraseColorBlock2"), r.luminanceErases);
        EXPECT_EQ(c.s.cards.CountOf("WriteColorBlockNoErase"), 0u);
        EXPECT_EQ(c.s.control->GetOperationState(), 2);
        EXPECT_TRUE(c.s.control->IsOperationFinished());
        for (const SRcvCardKey& key : c.every)
            EXPECT_FALSE(g_pRcvProgressData->IsRcvFinished(&key));
        c.s.control->SetNetAdapterConnected(true);
    }
}

// Why the parameter package did not go out is kept for the operator after
// the configuration: missing, unreadable, not a parameter file, or one for
// cards of another size than the type's (also where network-interface mode
// stops at the refused send); nothing when it loads
// or no sends were asked for. A package that does not load stops the
// configuration before any card call, in both modes, and every card reads
// as failed, none as finished.
TEST(CabinetConfig, WhyThePackageDidNotGoOutIsKept)
{
    const auto notParameters = [](ConfigScene& c) {
        QFile f(c.path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    };
    using I = IRcvOperationControl;
    struct Row {
        const char* what;
        std::function<void(ConfigScene&)> arrange;
        bool sends, network;
        int32_t fault;
    } rows[] = {
        {"a package that loads", [](ConfigScene&) {}, true, false, I::enPackageLoaded},
        {"missing", [](ConfigScene& c) { QFile::remove(c.path); }, true, false, I::enPackageMissing},
        {"unreadable: a folder in its place",
         [](ConfigScene& c) {
             QFile::remove(c.path);
             QDir().mkpath(c.path);
         },
         true, false, I::enPackageUnreadable},
        {"not a parameter file", notParameters, true, false, I::enPackageInvalid},
        {"not a parameter file, network-interface mode", notParameters, true, true, I::enPackageInvalid},
        {"not a parameter file, no sends asked for", notParameters, false, false, I::enPackageLoaded},
        // The type's cards are 160 x 90: a package for others would give
        // them its regions and size.
        {"for cards 160 x 96", [](ConfigScene& c) { c.WriteParameters(c.path, 160, 96); }, true, false,
         I::enPackageCardSize},
        {"for cards 96 x 90, network-interface mode", [](ConfigScene& c) { c.WriteParameters(c.path, 96, 90); }, true,
         true, I::enPackageCardSize},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ConfigScene c;
        c.stepper.Free();
        r.arrange(c);
        // Checked beforehand: how the package loads, whether sends are asked
        // for or not (the one row without them has no parameter file), and
        // nothing reaches a card.
        EXPECT_EQ(c.s.control->CheckConfigPackage(c.cabinet), r.sends ? r.fault : I::enPackageInvalid);
        // The card size the package is for, where it loads.
        int32_t width = 0;
        int32_t height = 0;
        const bool loads = r.sends && (r.fault == I::enPackageLoaded || r.fault == I::enPackageCardSize);
        EXPECT_EQ(c.s.control->GetParamPackageCardSize(c.cabinet, width, height), loads);
        if (loads) {
            const bool sameSize = r.fault == I::enPackageLoaded;
            EXPECT_EQ(sameSize, width == c.cabinet.width && height == c.cabinet.height) << width << " x " << height;
        }
        EXPECT_TRUE(c.s.cards.CallNames().empty());
        g_pConfigData->SetDefaultNetworkMode(r.network);
        c.Run(c.every, r.sends);
        EXPECT_EQ(c.s.control->GetConfigPackageFault(), r.fault);
        const bool refused = r.fault != I::enPackageLoaded;
        EXPECT_EQ(c.s.cards.CallNames().empty(), refused) << c.s.cards.CallNames().size();
        c.s.manager.SetOperation(7, 1.0f, 0);
        c.s.manager.SetOperation(6, 1.0f, 0);
        c.s.control->UpdateConfigProgress();
        EXPECT_EQ(c.Results(c.every), std::vector<int32_t>(c.every.size(), refused ? -1 : 0));
        for (const SRcvCardKey& key : c.every)
            EXPECT_EQ(g_pRcvProgressData->IsRcvFinished(&key), !refused);
        // The results are of the mode's cards: read before the mode goes back.
        g_pConfigData->SetDefaultNetworkMode(false);
        // The library folder outlives the scene: the next one writes its file.
        QFile::remove(c.path);
        QDir(c.path).removeRecursively();
    }
}

TEST(ConfigProgress, PhasesPollByPoll)
{
    // Some cards over two ports (P = 2): each port's layout, then its
    // parameters; the polls happen while the worker is inside each send.
    ConfigScene c;
    c.PutCard(1, 4, {});
    const std::vector<SRcvCardKey> chosen = {Key(0, 0), Key(0, 1), Key(1, 0)};
    c.Start(chosen, true);
    struct Poll {
        const char* at;
        float layout, param;  // the kinds' progress
        float f, h;           // layout and parameter fractions shown
    } polls[] = {
        {"layout", 0.5f, 0.0f, 0.25f, 0.0f},
        {"layout", 1.0f, 0.0f, 0.0f, 0.0f},  // 1.0 of the last send: the next has not begun
        {nullptr, 0, 0, 0, 0},
        {"layout", 0.5f, 0.0f, 0.75f, 0.0f},
        {nullptr, 0, 0, 0, 0},
        // The first send ended before any poll saw it run: the counter,
        // armed by the layout phase's polls, stands in for its port.
        {"param", 1.0f, 1.0f, 1.0f, 0.5f},
        // It runs after all: the counter stays within one port of the sends
        // issued.
        {"param", 1.0f, 0.5f, 1.0f, 0.25f},
        {"param", 1.0f, 1.0f, 1.0f, 0.5f},
        {nullptr, 0, 0, 0, 0},
        {"param", 1.0f, 0.0f, 1.0f, 0.5f},
        {"param", 1.0f, 0.6f, 1.0f, 0.8f},
        {"param", 1.0f, 1.0f, 1.0f, 1.0f},
        {nullptr, 0, 0, 0, 0},
    };
    int n = 0;
    for (const Poll& p : polls) {
        SCOPED_TRACE(n++);
        if (!p.at) {
            c.stepper.Release();
            continue;
        }
        ASSERT_TRUE(c.stepper.WaitFor(p.at));
        c.s.manager.SetOperation(6, p.layout, 0);
        c.s.manager.SetOperation(7, p.param, 0);
        c.s.control->UpdateConfigProgress();
        for (const SRcvCardKey& key : chosen) {
            EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvConfigCheckProgress(&key), p.f);
            EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvConfigProgress(&key), p.h);
            EXPECT_NEAR(c.s.control->GetRcvProgressValue(key), 0.59 * p.h + 0.39 * p.f, 1e-6);
        }
        EXPECT_FALSE(c.s.control->IsOperationFinished());
    }
    ASSERT_TRUE(c.s.control->WaitForWorkers(20000));
    c.s.control->UpdateConfigProgress();
    EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvConfigProgress(&chosen[0]), 1.0f);
    EXPECT_TRUE(c.s.control->IsOperationFinished());
}

TEST(ConfigProgress, WithEveryCardTheParameterFractionIsTheBroadcastSendsProgress)
{
    ConfigScene all;
    all.Start(all.every, true);
    ASSERT_TRUE(all.stepper.WaitFor("layout"));
    all.stepper.Release();
    ASSERT_TRUE(all.stepper.WaitFor("layout"));
    all.stepper.Release();
    ASSERT_TRUE(all.stepper.WaitFor("param"));
    for (float g : {0.0f, 0.3f, 0.9f, 1.0f}) {
        all.s.manager.SetOperation(7, g, 0);
        all.s.control->UpdateConfigProgress();
        EXPECT_FLOAT_EQ(g_pRcvProgressData->GetRcvConfigProgress(&all.every[0]), g);
    }
    all.stepper.Free();
    ASSERT_TRUE(all.s.control->WaitForWorkers(20000));
}

// Protects: once the sends are out, the configuration says what it does,
// step by step (the restarted cards detected again, the cabinet's records
// written, the cards read back), the sends themselves tell no step, a
// configuration without the sends starts at its writes, and no step is
// told once the worker has ended.
TEST(ConfigSteps, EveryCardCallHappensInTheStepTold)
{
    using I = IRcvOperationControl;
    for (const bool sends : {true, false}) {
        SCOPED_TRACE(sends ? "with the sends" : "without the sends");
        ConfigScene c;
        c.stepper.Free();
        std::mutex mutex;
        std::map<std::string, std::set<int32_t>> seen;
        for (const char* call : {"SaveRcvLayoutToDevice", "SendSaveBasicParam", "DetectPortReceivers", "DetectOne",
                                 "EraseColorBlock2", "WriteColorBlockNoErase", "ReadRcvBlock"}) {
            c.s.cards.OnCall(call, [&, call] {
                const int32_t step = c.s.control->GetConfigStep();
                std::lock_guard<std::mutex> guard(mutex);
                seen[call].insert(step);
            });
        }
        c.Run(c.every, sends);
        // The sends of the fake take no time: they end as they are issued.
        c.s.manager.SetOperation(7, 1.0f, 0);
        c.s.manager.SetOperation(6, 1.0f, 0);
        c.s.control->UpdateConfigProgress();
        EXPECT_EQ(c.Results(c.every), std::vector<int32_t>(c.every.size(), 0));
        const std::set<int32_t> sending = {I::enConfigSending};
        const std::set<int32_t> detecting = {I::enConfigDetecting};
        const std::set<int32_t> writing = {I::enConfigWriting};
        const std::set<int32_t> checking = {I::enConfigChecking};
        if (sends) {
            EXPECT_EQ(seen["SaveRcvLayoutToDevice"], sending);
            EXPECT_EQ(seen["SendSaveBasicParam"], sending);
            std::set<int32_t> detected = seen["DetectPortReceivers"];
            detected.insert(seen["DetectOne"].begin(), seen["DetectOne"].end());
            EXPECT_EQ(detected, detecting);
        } else {
            EXPECT_TRUE(seen["SaveRcvLayoutToDevice"].empty());
            EXPECT_TRUE(seen["DetectPortReceivers"].empty() && seen["DetectOne"].empty());
        }
        EXPECT_EQ(seen["EraseColorBlock2"], writing);
        EXPECT_EQ(seen["WriteColorBlockNoErase"], writing);
        EXPECT_EQ(seen["ReadRcvBlock"], checking);
        EXPECT_EQ(c.s.control->GetConfigStep(), I::enConfigSending);
        // The next operation starts without a step.
        c.s.control->InitRcvProgress();
        EXPECT_EQ(c.s.control->GetConfigStep(), I::enConfigSending);
    }
}

} // namespace rcvconfig_test
