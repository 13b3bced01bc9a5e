// Protects the coefficient ways through a processor: each card takes its own
// slice through an S processor found with the alternative class codes off
// (class 33, keyed by its position) and with the library's defaults (the lone
// processor marks itself the last of its chain: class 34, keyed by its
// address), and through a lone Z processor found with the defaults. A
// stand-in processor on 127.0.0.1 relays the card packs to four
// simulated cards of 64 x 32 on its port 0, placed two by two out of chain
// order; the library finds it in local mode, detects it and its cards, and
// sends through every way and the flat functions, with one screen-wide
// object or with one card-sized object a card, the sending unit named by the
// key the processor information holds. Each card's bytes are read from its
// state file and decoded by the card byte layouts of CoefPlacementDecoder.h;
// the direct way, which no card keeps, from the frames each card was sent.
#include "CoefPlacementDecoder.h"

#include "support/DiscoveryTestSupport.h"
#include "support/FakeRelayProcessor.h"
#include "support/RepeatUntil.h"
#include "support/TempHome.h"

#include "TQHVNDevice/HVNFlatApi.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ResultCodes.h"
#include "assembly/DeviceManager.h"
#include "core/DeviceLink.h"
#include "discovery/DetectParsers.h"
#include "discovery/DetectionRuns.h"
#include "discovery/DeviceDiscovery.h"
#include "discovery/DiscoveryRecord.h"
#include "manager/DeviceSet.h"
#include "core/OperationTable.h"
#include "flatapi/FlatFrame.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace coefplace;

enum class EFamily { S33, S34, Z };
enum class EWay { List, Block, Pack, Direct, Module, ModuleList, Layout, FlatList, FlatCard, FlatModule };
enum class EObj { Screen, CardSized };

const char* FamilyName(EFamily f) { return f == EFamily::S33 ? "s33" : f == EFamily::S34 ? "s34" : "z"; }
using ERelayFamily = tqtest::FakeRelayProcessor::EFamily;
// The Z model whose early firmware has every port in use.
constexpr uint8_t kZModel = 8;
constexpr uint8_t kSModel = 3;
const char* WayName(EWay w)
{
    switch (w) {
    case EWay::List: return "list";
    case EWay::Block: return "block";
    case EWay::Pack: return "pack";
    case EWay::Direct: return "direct";
    case EWay::Module: return "module";
    case EWay::ModuleList: return "modulelist";
    case EWay::Layout: return "layout";
    case EWay::FlatList: return "flatlist";
    case EWay::FlatCard: return "flatcard";
    case EWay::FlatModule: return "flatmodule";
    }
    return "";
}
bool IsFlatWay(EWay w) { return w == EWay::FlatList || w == EWay::FlatCard || w == EWay::FlatModule; }

// The brightness cards of the old format without flash reads: where they
// keep what each way sends (the direct way: nowhere).
SImageAt StoreOf(EWay w)
{
    switch (w) {
    case EWay::List:
    case EWay::FlatList:
    case EWay::FlatCard:
        return {EStore::Pages, EForm::Bytes4, 3, -1};
    case EWay::Block:
        return {EStore::Pages, EForm::Six3, 16, -1};
    case EWay::Pack:
        return {EStore::PackArea, EForm::Six4, 0, -1};
    case EWay::Module:
    case EWay::ModuleList:
    case EWay::FlatModule:
        return {EStore::Modules, EForm::Bytes4, 1, -1};
    case EWay::Layout:
    case EWay::Direct:
        break;
    }
    return {EStore::Modules, EForm::Six4, 34, -1};
}

// The cards' chain on port 0: their areas out of chain order.
std::vector<cardsim::SRecordByte> CardRecords()
{
    std::vector<cardsim::SRecordByte> records{{0x85, 0, -1}};
    const auto put = [&records](size_t offset, int value, int k) {
        records.push_back({int(offset), (value >> 8) & 0xFF, k});
        records.push_back({int(offset) + 1, value & 0xFF, k});
    };
    for (int k = 0; k < kCards; ++k) {
        put(rcvdetect::kAreaLeftBE, kPlaceX[k], k);
        put(rcvdetect::kAreaTopBE, kPlaceY[k], k);
        put(rcvdetect::kAreaRightBE, kPlaceX[k] + kCardW, k);
        put(rcvdetect::kAreaBottomBE, kPlaceY[k] + kCardH, k);
    }
    return records;
}

uint16_t ModuleIdAt(int position) { return uint16_t(modulestate::ModuleAtPosition(position) << 8); }

// An exchange whose answers the stand-in held back past a reply window (its
// thread stalled on a loaded machine) is done again, a few times at most: a
// send from the object's take, so the cards end up holding what they would
// hold after one send; a detection from its request. One that failed while
// the stand-in answered in time fails the test.
constexpr int64_t kReplyWindowMs = 500;
constexpr int kStalledSends = 3;

template <typename Exchange>
int32_t UnlessStalled(tqtest::FakeRelayProcessor& processor, Exchange exchange)
{
    int32_t result = 0;
    for (int attempt = 0; attempt < kStalledSends; ++attempt) {
        processor.TakeLongestHoldMs();
        result = exchange();
        const int64_t held = processor.TakeLongestHoldMs();
        if (result == 0 || held < kReplyWindowMs)
            return result;
        std::fprintf(stderr, "the stand-in held an answer %lld ms: the exchange is done again\n", (long long)held);
    }
    return result;
}

IDeviceManager* g_relayManager = nullptr;
IDeviceManager* RelayManager() { return g_relayManager; }

// The library on the stand-in: found in local mode, the processor and its
// cards detected (with the card areas), the sending unit's key.
class CRelayRun {
public:
    explicit CRelayRun(EFamily family)
    {
        tqtest::FakeRelayProcessor::SPortChain port;
        port.port = 0;
        port.shape.cards = kCards;
        port.shape.width = kCardW;
        port.shape.height = kCardH;
        port.shape.modules = kModules;
        port.records = CardRecords();
        port.width = kScreenW;
        port.height = kScreenH;
        const bool z = family == EFamily::Z;
        processor = std::make_unique<tqtest::FakeRelayProcessor>(
            z ? ERelayFamily::Z : ERelayFamily::S, z ? kZModel : kSModel,
            std::vector<tqtest::FakeRelayProcessor::SPortChain>{port});
        m_family = z ? kProcessorZ : kProcessorS;
        manager = std::make_unique<CDeviceManager>(&table);
        if (family == EFamily::S33)
            manager->SetAltClassFlag(false);
        // The manager's own first search runs on a platform without
        // addresses and finds nothing; the stand-in is found below.
        m_quiet.localsResult = hvn::E_HOST_NO_ADDRESS;
        manager->SetDetectionRuns(std::make_unique<CDetectionRuns>(manager.get(), &m_quiet));
        manager->SearchAllDevice(true, nullptr);
        m_previous = hvnflat::SetManagerEntry(&RelayManager);
        g_relayManager = manager.get();
    }
    ~CRelayRun()
    {
        hvnflat::SetManagerEntry(m_previous);
        g_relayManager = nullptr;
        if (m_set) {
            auto& sets = manager->DeviceSetList();
            sets.erase(std::remove(sets.begin(), sets.end(), m_set), sets.end());
            delete m_set;
        }
        manager.reset();
        m_discovery.reset();
    }

    // Finds the processor in local mode as the library's discovery finds it
    // (the manager's alternative-class flag as the family row sets it), makes
    // its set current, detects it and its cards; the unit is its key.
    bool Find(std::string& why, bool detectCards = true)
    {
        // The stand-in answers from a thread of this process, which a loaded
        // machine can hold past the search's reply window or the detection's
        // wait. Its port goes in with the retry flag, as the manager adds a
        // simulator's port, and a discovery that kept no record is made
        // again, a few times at most.
        m_host.localPorts = {{processor->Port(), true}};
        m_host.altClass = manager->GetAltClassFlag();
        m_platform.realChains = true;
        int searches = 0;
        tqtest::RepeatUntil(
            [&] {
                m_discovery = std::make_unique<CDeviceDiscovery>("h", &m_host, &m_platform);
                m_discovery->Search(true, nullptr);
                ++searches;
            },
            [&] { return !m_discovery->Records().empty(); });
        const auto& records = m_discovery->Records();
        if (records.size() != 1 || records[0]->processorType != m_family) {
            why = "discovery: " + std::to_string(records.size()) + " records after " + std::to_string(searches)
                  + " searches, " + std::to_string(processor->Taken()) + " datagrams taken";
            return false;
        }
        const SDiscoveryRecord* record = records[0];
        SDeviceLink link;
        link.altClass = m_host.altClass;
        link.deviceClass = record->classCode;
        link.processorType = record->processorType;
        link.subType = record->subType;
        link.typeCode = record->typeCode;
        link.pChain = record->pChain;
        link.pDetectData = new uint8_t[kDetectDataSize];
        std::memcpy(link.pDetectData, &record->info, size_t(kDetectDataSize));
        classCode = record->classCode;
        m_set = new CDeviceSet(link);
        manager->DeviceSetList().push_back(m_set);
        const GUID id = m_set->GetDeviceId();
        if (manager->SetCurDevice(&id) != 0) {
            why = "set not made current";
            return false;
        }
        IProcessorOP* pop = manager->GetProcessorOP();
        IProcessorInfo* info = manager->GetProcessorInfo();
        const int32_t found = pop ? UnlessStalled(*processor, [&] { return pop->DetectAll(1); }) : -1;
        if (!info || found != 0 || info->GetDeviceCount() != 1) {
            why = "processor not detected: " + std::to_string(found) + ", "
                  + std::to_string(info ? info->GetDeviceCount() : -1) + " (class " + std::to_string(classCode) + ")";
            return false;
        }
        unit = info->GetIdByIndex(0);
        op = manager->GetReceiverOP();
        if (!op) {
            why = "no card operations";
            return false;
        }
        return !detectCards || DetectCards(why);
    }

    // Every card of port 0 with its record (areas included) and its
    // module states.
    bool DetectCards(std::string& why)
    {
        SQuickDetectRcvsParam cards{};
        const int32_t detected = UnlessStalled(*processor, [&] {
            cards = SQuickDetectRcvsParam{};
            cards.detectType = 5;
            cards.count = RCV_DETECT_RESULT_ENTRIES;
            const int32_t r = op->DetectAll(unit, 0, cards);
            return r >= 0 && cards.count != kCards ? -1 : r;
        });
        if (detected < 0 || cards.count != kCards) {
            why = "cards: " + std::to_string(detected) + ", " + std::to_string(cards.count);
            return false;
        }
        return DetectModuleStates(why);
    }

    bool DetectModuleStates(std::string& why)
    {
        auto states = std::make_unique<SDetectModuleStateParam>();
        const int32_t read = UnlessStalled(*processor, [&] {
            *states = SDetectModuleStateParam{};
            states->mode = RCV_MODULE_STATE_BUILD;
            const int32_t r = op->DetectModuleStateInfos(unit, 0, *states);
            return r == 0 && states->count != kCards ? -1 : r;
        });
        if (read != 0 || states->count != kCards) {
            why = "module states";
            return false;
        }
        return true;
    }

    COperationTable table;
    tq::FastForwardClock clock;
    tq::ScopedClock scoped{&clock};
    tqtest::TempHome home;
    std::unique_ptr<tqtest::FakeRelayProcessor> processor;
    std::unique_ptr<CDeviceManager> manager;
    IReceiverOP* op = nullptr;
    int32_t unit = 0;
    int32_t classCode = 0;

private:
    disctest::ScopedTestParsers m_parsers{&ProcessorSDetectTypeCode, GetZDetectReplyParser()};
    disctest::FakeHost m_host;
    disctest::FakePlatform m_platform;
    disctest::FakePlatform m_quiet;
    std::unique_ptr<CDeviceDiscovery> m_discovery;
    CDeviceSet* m_set = nullptr;
    int32_t m_family = kProcessorS;
    hvnflat::ManagerEntry m_previous = nullptr;
};

// One send of the object taken last to card `card` (0xFFFF: all).
int32_t SendWay(EWay way, IReceiverOP& op, int32_t card)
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
            ids.push_back(ModuleIdAt(m));
        }
    }
    SSendOrSaveCaliCoefParam param{};
    switch (way) {
    case EWay::List:
        return op.RunCaliCoefTransfer(ports, cards, 1, param);
    case EWay::Block:
        return op.RunCaliCoefTransferByRcv(ports, cards, 1, param);
    case EWay::Pack:
        param.option1 = 1;
        param.option4 = 1;
        return op.RunCaliCoefTransferByRcv(ports, cards, 1, param);
    case EWay::Direct:
        param.option1 = 1;
        return op.RunCaliCoefTransferByRcv(ports, cards, 1, param);
    case EWay::Module:
        return op.SendOrSaveModuleCaliCoef(0, card, param);
    case EWay::ModuleList:
        return op.RunCaliCoefTransferByList(listPorts.data(), listCards.data(), ids.data(), int32_t(ids.size()), param);
    case EWay::Layout:
        return op.RunCaliCoefTransferByListEx(listPorts.data(), listCards.data(), ids.data(), int32_t(ids.size()),
                                              param);
    default:
        break;
    }
    return E_FAIL;
}

// The object at (x, y, w, h) of the one taken by CaliInit, sent to `card`.
int32_t SendObject(EWay way, IReceiverOP& op, int32_t card, int x, int y, int w, int h, const float* coef)
{
    if (way == EWay::FlatModule)
        return HVNModuleSendOrSaveCaliCoef(0, card, x, y, w, h, coef, 0, 0, 0);
    if (IsFlatWay(way))
        return HVNReceiverSendOrSaveCaliCoef(0, card, x, y, w, h, coef, 0, 0, 0);
    const int32_t taken = op.SendOrSaveCaliCoef(x, y, w, h, coef);
    return taken != 0 ? taken : SendWay(way, op, card);
}

// The pixels card k was sent by the direct way, from the frames of the
// port: each row of the card at its row and first column on the port.
bool DirectPixels(const std::vector<Bytes>& packs, int k, std::vector<SPlace>& pixels, std::string& why)
{
    constexpr uint8_t kDirectBright = 0x51;
    constexpr size_t kHead = 9;
    pixels.assign(size_t(kCardW * kCardH), SPlace{-1, -1, -1});
    std::map<std::pair<int, int>, const Bytes*> rows;
    for (const Bytes& p : packs) {
        if (p.size() < kHead || p[0] != kDirectBright)
            continue;
        rows[{int(tq::LoadU16BE(p.data() + 1)), int(tq::LoadU16BE(p.data() + 3))}] = &p;
    }
    for (int y = 0; y < kCardH; ++y) {
        const auto it = rows.find({kPlaceY[k] + y, kPlaceX[k]});
        if (it == rows.end()) {
            why = "no row " + std::to_string(kPlaceY[k] + y);
            return false;
        }
        const Bytes& p = *it->second;
        if (tq::LoadU16BE(p.data() + 5) < kCardW || p.size() < kHead + size_t(kCardW) * 3) {
            why = "short row";
            return false;
        }
        for (int x = 0; x < kCardW; ++x)
            pixels[size_t(y) * kCardW + size_t(x)] = DecodePixel(EForm::Six3, p.data() + kHead + size_t(x) * 3);
    }
    return true;
}

using SRelayRow = std::tuple<EFamily, EWay, EObj>;
class RelayPlacement : public ::testing::TestWithParam<SRelayRow> {};

std::vector<SRelayRow> RelayRows()
{
    std::vector<SRelayRow> rows;
    for (EFamily f : {EFamily::S33, EFamily::S34, EFamily::Z})
        for (EWay w : {EWay::List, EWay::Block, EWay::Pack, EWay::Direct, EWay::Module, EWay::ModuleList,
                       EWay::Layout, EWay::FlatList, EWay::FlatCard, EWay::FlatModule})
            for (EObj o : {EObj::Screen, EObj::CardSized})
                rows.emplace_back(f, w, o);
    return rows;
}

std::string RelayRowName(const ::testing::TestParamInfo<SRelayRow>& info)
{
    return std::string(FamilyName(std::get<0>(info.param))) + "_" + WayName(std::get<1>(info.param)) + "_"
           + (std::get<2>(info.param) == EObj::Screen ? "screen" : "card");
}

} // namespace

// The table: every family through every way with either object; every card
// keeps its own slice, every pixel.
TEST_P(RelayPlacement, EveryCardTakesItsOwnSlice)
{
    const auto [family, way, object] = GetParam();
    CRelayRun run(family);
    std::string why;
    ASSERT_TRUE(run.Find(why)) << why;
    // With the library's defaults a lone processor is keyed by its address.
    if (family == EFamily::S33)
        EXPECT_EQ(run.unit, 0) << "keyed by its position";
    else
        EXPECT_EQ(run.unit, int32_t(run.processor->AddressNetworkOrder())) << "keyed by its address";
    EXPECT_EQ(run.classCode, family == EFamily::S33 ? kClassNetUdp : kClassNetUdpAlt);
    IReceiverOP& op = *run.op;
    const auto init = [&](int w, int h) {
        return IsFlatWay(way) ? HVNReceiverCaliInit(run.unit, w, h, 0) : op.CaliInit(run.unit, w, h, false, false);
    };
    // The object taken, then sent to `card`; a failed take is its result.
    const auto send = [&](int card, int w, int h, const std::vector<float>& m) {
        return UnlessStalled(*run.processor, [&] {
            const int32_t taken = init(w, h);
            return taken != 0 ? taken : SendObject(way, op, card, 0, 0, w, h, m.data());
        });
    };
    std::vector<int32_t> results;
    if (object == EObj::Screen) {
        const std::vector<float> m = Matrices(0, 0, kScreenW, kScreenH);
        if (way == EWay::FlatCard) {
            // The flat per-card function, each card from the same screen.
            for (int k = 0; k < kCards; ++k)
                results.push_back(send(k, kScreenW, kScreenH, m));
        } else {
            results.push_back(send(0xFFFF, kScreenW, kScreenH, m));
        }
    } else {
        for (int k = 0; k < kCards; ++k)
            results.push_back(send(k, kCardW, kCardH, Matrices(kPlaceX[k], kPlaceY[k], kCardW, kCardH)));
    }
    for (int32_t r : results)
        EXPECT_EQ(0, r);

    const std::string folder = run.home.Path() + "/relay-cards/";
    ASSERT_TRUE(run.processor->StopAndSave(folder));
    const std::vector<Bytes> packs = run.processor->Journal(0);
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        std::vector<SPlace> pixels;
        std::vector<int> quarters;
        if (way == EWay::Direct) {
            ASSERT_TRUE(DirectPixels(packs, k, pixels, why)) << why;
        } else {
            std::ifstream in(tqtest::FakeRelayProcessor::CardFile(folder, 0, k), std::ios::binary);
            const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            cardsim::SSimCard card;
            ASSERT_TRUE(cardsim::LoadCard(bytes, card));
            ASSERT_TRUE(CardPixels(card, StoreOf(way), pixels, quarters, why)) << why;
        }
        size_t wrong = 0;
        SPlace firstWrong;
        SPlace firstWant;
        for (int y = 0; y < kCardH; ++y) {
            for (int x = 0; x < kCardW; ++x) {
                const SPlace want = ScreenValue(kPlaceX[k] + x, kPlaceY[k] + y);
                const SPlace got = pixels[size_t(y) * kCardW + size_t(x)];
                if (!(got == want) && wrong++ == 0) {
                    firstWrong = got;
                    firstWant = want;
                }
            }
        }
        EXPECT_EQ(0u, wrong) << "first: " << firstWrong << " for " << firstWant;
    }
}

// The detection the control runs before its transfers in processor mode:
// for each port the card detection with the control's field list, then the
// port-by-port card search, both by the processor's key. Afterwards every
// card holds its area, and a screen-wide send through the card list puts
// every card's own slice on it.
class ControlDetectionOnRelay : public ::testing::TestWithParam<EFamily> {};

TEST_P(ControlDetectionOnRelay, GivesTheCardsTheirAreas)
{
    CRelayRun run(GetParam());
    std::string why;
    ASSERT_TRUE(run.Find(why, false)) << why;
    IReceiverOP& op = *run.op;
    SQuickDetectRcvsParam cards{};
    cards.detectType = 13;
    cards.count = RCV_DETECT_RESULT_ENTRIES;
    ASSERT_GE(op.DetectAll(run.unit, 0, cards), 0);
    EXPECT_EQ(cards.count, kCards);
    auto port = std::make_unique<SDetectPortRcvParam>();
    ASSERT_EQ(op.DetectPortReceivers(run.unit, 0, *port), 0);
    EXPECT_EQ(port->count, kCards);
    IReceiverInfo* info = run.manager->GetReceiverInfo();
    ASSERT_NE(info, nullptr);
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        const SRcvCardRecord* r = info->FindReceiver(run.unit, 0, k);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(rcvcard::GetI32(*r, rcvcard::kX), kPlaceX[k]);
        EXPECT_EQ(rcvcard::GetI32(*r, rcvcard::kY), kPlaceY[k]);
        EXPECT_EQ(rcvcard::GetI32(*r, rcvcard::kWidth), kCardW);
        EXPECT_EQ(rcvcard::GetI32(*r, rcvcard::kHeight), kCardH);
    }
    ASSERT_TRUE(run.DetectModuleStates(why)) << why;

    const std::vector<float> m = Matrices(0, 0, kScreenW, kScreenH);
    EXPECT_EQ(0, UnlessStalled(*run.processor, [&] {
                  const int32_t taken = op.CaliInit(run.unit, kScreenW, kScreenH, false, false);
                  return taken != 0 ? taken : SendObject(EWay::List, op, 0xFFFF, 0, 0, kScreenW, kScreenH, m.data());
              }));
    const std::string folder = run.home.Path() + "/relay-cards/";
    ASSERT_TRUE(run.processor->StopAndSave(folder));
    for (int k = 0; k < kCards; ++k) {
        SCOPED_TRACE("card " + std::to_string(k));
        std::ifstream in(tqtest::FakeRelayProcessor::CardFile(folder, 0, k), std::ios::binary);
        const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        cardsim::SSimCard card;
        ASSERT_TRUE(cardsim::LoadCard(bytes, card));
        std::vector<SPlace> pixels;
        std::vector<int> quarters;
        ASSERT_TRUE(CardPixels(card, StoreOf(EWay::List), pixels, quarters, why)) << why;
        EXPECT_EQ(pixels.front(), ScreenValue(kPlaceX[k], kPlaceY[k]));
        EXPECT_EQ(pixels.back(), ScreenValue(kPlaceX[k] + kCardW - 1, kPlaceY[k] + kCardH - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ControlDetectionOnRelay, ::testing::Values(EFamily::S34, EFamily::Z),
                         [](const ::testing::TestParamInfo<EFamily>& info) { return FamilyName(info.param); });

INSTANTIATE_TEST_SUITE_P(Rows, RelayPlacement, ::testing::ValuesIn(RelayRows()), RelayRowName);
