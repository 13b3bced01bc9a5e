// The packet lists of the command manager: which packets a parameter set
// gives, in which order, the 8-bit gamma packets, the refusals of a full list
// or a small slot (the count keeps its input), the module-position packet
// left out when its builder fails, the remapping capacity of the detected
// card, and the shutter-sync lists.
#include "rcvpacket/RcvCommandManager.h"

#include "PackTestSupport.h"
#include "chip/SC6618MultiLib.h"
#include "receiver/ReceiverInfo.h"
#include "support/AssertCapture.h"
#include "support/FakeChipLibFolder.h"
#include "support/FakeDeviceManager.h"
#include "support/TempHome.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using tqtest::Bytes;
namespace pp = parampack;

constexpr int32_t kBadArg = int32_t(0xE0830000);
constexpr int32_t kNullArg = int32_t(0xE0830001);
constexpr size_t kSlotBytes = 1200;   // room for the largest packet (1159)

// The caller's slots: `count` buffers of `size` bytes, filled with 0xEE.
struct SCommandSlots {
    SCommandSlots(int count, size_t size = kSlotBytes) : storage(size_t(count), Bytes(size, 0xEE)), sizes(size_t(count), int32_t(size))
    {
        for (Bytes& b : storage)
            buffers.push_back(b.data());
        list.buffers = buffers.data();
        list.sizes = sizes.data();
        list.count = count;
    }
    // Packet i as written.
    Bytes Packet(int i) const { return Bytes(storage[size_t(i)].begin(), storage[size_t(i)].begin() + sizes[size_t(i)]); }
    uint8_t Kind(int i) const { return storage[size_t(i)][0]; }
    // Kinds of the packets written, in slot order.
    std::vector<uint8_t> Kinds(int n) const
    {
        std::vector<uint8_t> kinds;
        for (int i = 0; i < n; ++i)
            kinds.push_back(Kind(i));
        return kinds;
    }

    std::vector<Bytes> storage;
    std::vector<uint8_t*> buffers;
    std::vector<int32_t> sizes;
    SRcvCommandPackList list{};
};

struct SManager {
    SManager() : manager(&devices, param.get()) {}
    std::unique_ptr<CHWParamRcvGeneral> param = std::make_unique<CHWParamRcvGeneral>();
    tqtest::CFakeDeviceManager devices;
    CRcvCommandManager manager;
};

// The whole list with room to spare; its packet count.
int FullList(SManager& m, SCommandSlots& slots)
{
    EXPECT_EQ(0, m.manager.GetSendCMDData(&slots.list));
    return slots.list.count;
}

// Index of the first packet of a kind, or -1.
int FirstOf(const SCommandSlots& slots, int n, uint8_t kind)
{
    for (int i = 0; i < n; ++i)
        if (slots.Kind(i) == kind)
            return i;
    return -1;
}

} // namespace

// Protects the order of a default set's list and its fixed packets: the
// basic pack first with its presets, the void-point packet sent as prepared
// (mode 0), the families in the list's order, every count within its
// family's buffer.
TEST(RcvCommandManagerPackets, DefaultSetOrder)
{
    SManager m;
    SCommandSlots slots(600);
    const int n = FullList(m, slots);
    ASSERT_GT(n, 0);
    const std::vector<uint8_t> kinds = slots.Kinds(n);
    // Each family's kind appears as one run, in the list's order.
    std::vector<uint8_t> runs;
    for (uint8_t k : kinds)
        if (runs.empty() || runs.back() != k)
            runs.push_back(k);
    const std::vector<uint8_t> order = {0x05, 0x10, 0x03, 0x1F, 0x32, 0x76, 0x73, 0x18, 0x41, 0x83, 0x17, 0x37, 0x1B, 0x2B};
    std::vector<uint8_t> seen;
    for (uint8_t k : runs)
        if (std::find(order.begin(), order.end(), k) != order.end())
            seen.push_back(k);
    std::vector<uint8_t> expected;
    for (uint8_t k : order)
        if (std::find(seen.begin(), seen.end(), k) != seen.end())
            expected.push_back(k);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(runs.size(), expected.size()) << "a family split or an unexpected kind: " << testing::PrintToString(runs);

    const Bytes basic = slots.Packet(0);
    ASSERT_EQ(260u, basic.size());
    EXPECT_EQ(0x05, basic[0]);
    EXPECT_EQ(0x80, basic[0x1E]);
    const Bytes voidPoint = slots.Packet(1);
    ASSERT_EQ(1028u, voidPoint.size());
    EXPECT_EQ(Bytes(1027, 0), Bytes(voidPoint.begin() + 1, voidPoint.end()));
    const int modules = FirstOf(slots, n, 0x17);
    ASSERT_GE(modules, 0);
    EXPECT_EQ(773, slots.sizes[size_t(modules)]);
    EXPECT_EQ(0xFF, slots.Packet(modules)[3]);
    EXPECT_EQ(0xFF, slots.Packet(modules)[4]);
    // Nothing past the count was touched.
    EXPECT_EQ(Bytes(kSlotBytes, 0xEE), slots.storage[size_t(n)]);
    EXPECT_EQ(int32_t(kSlotBytes), slots.sizes[size_t(n)]);
}

// Protects the gamma part at depth code 2: eight 10-bit packets, then the
// three 8-bit ones in table order as a parameter send gives them (kinds
// 0x76, 0x73, 0x73), whether the separate-gamma flag is on or off.
TEST(RcvCommandManagerPackets, GammaDepthAndSeparateFlag)
{
    for (const bool separate : {true, false}) {
        SCOPED_TRACE(separate);
        SManager m;
        m.param->videoSourceBit = 2;
        m.manager.SetGammaSeperateFlag(separate);
        SCommandSlots slots(600);
        const int n = FullList(m, slots);
        const int first = FirstOf(slots, n, 0x76);
        ASSERT_GE(first, 0);
        int gamma = 0;
        while (first + gamma < n && (slots.Kind(first + gamma) == 0x76 || slots.Kind(first + gamma) == 0x73))
            ++gamma;
        ASSERT_EQ(8 + 3, gamma);
        for (int i = 0; i < 8; ++i) {
            const Bytes p = slots.Packet(first + i);
            EXPECT_EQ(1159u, p.size());
            EXPECT_EQ(0x76, p[0]);
            EXPECT_EQ(pp::gammapack::kDepth10, p[pp::gammapack::kDepth]) << i;
            EXPECT_EQ(i, p[pp::kSequence]);
        }
        const uint8_t kinds[3] = {0x76, 0x73, 0x73};
        for (int i = 0; i < 3; ++i) {
            const Bytes p = slots.Packet(first + 8 + i);
            EXPECT_EQ(kinds[i], p[0]) << i;
            EXPECT_EQ(i, p[pp::kSequence]) << i;
            EXPECT_NE(pp::gammapack::kDepth10, p[pp::gammapack::kDepth]);
        }
    }
}

// Protects the refusals: a full list at its 11th packet, a slot smaller
// than its packet, the HLG 8-bit step of an SCL8080 with two free slots;
// each answers 0xE0830000, keeps the count's input and writes nothing past
// the slots it had.
TEST(RcvCommandManagerPackets, FullListAndSmallSlot)
{
    {
        SManager m;
        SCommandSlots slots(10);
        EXPECT_EQ(kBadArg, m.manager.GetSendCMDData(&slots.list));
        EXPECT_EQ(10, slots.list.count);
        EXPECT_NE(0xEE, slots.Kind(9));   // all ten were written
    }
    {
        SManager m;
        SCommandSlots slots(4, 100);
        EXPECT_EQ(kBadArg, m.manager.GetSendCMDData(&slots.list));
        EXPECT_EQ(4, slots.list.count);
        EXPECT_EQ(Bytes(100, 0xEE), slots.storage[0]);
        EXPECT_EQ(100, slots.sizes[0]);
    }
    {
        // Where the HLG 8-bit packets start in the whole list.
        auto scl8080 = [] {
            auto m = std::make_unique<SManager>();
            m->param->chipType = 26;
            m->param->gammaSwitchB = 1;
            return m;
        };
        auto whole = scl8080();
        SCommandSlots all(600);
        const int n = FullList(*whole, all);
        int hlg8 = -1;
        for (int i = 0; i < n && hlg8 < 0; ++i) {
            const Bytes p = all.Packet(i);
            if (p[0] == 0x76 && p[pp::gammapack::kCurve] == pp::gammapack::kCurveHlg && p[pp::gammapack::kDepth] == 0)
                hlg8 = i;
        }
        ASSERT_GT(hlg8, 0);
        auto m = scl8080();
        SCommandSlots slots(hlg8 + 2);
        EXPECT_EQ(kBadArg, m->manager.GetSendCMDData(&slots.list));
        EXPECT_EQ(hlg8 + 2, slots.list.count);
        EXPECT_EQ(0xEE, slots.Kind(hlg8));   // refused before the builder ran
        EXPECT_EQ(0xEE, slots.Kind(hlg8 + 1));
    }
    SManager m;
    SRcvCommandPackList none{nullptr, nullptr, 4};
    EXPECT_EQ(kNullArg, m.manager.GetSendCMDData(&none));
    EXPECT_EQ(kNullArg, m.manager.GetSendCMDData(nullptr));
}

// Protects the register list of an XM11202G: 40 packets where 30 slots are
// free are refused whole (none written), with room they all follow the
// scan part.
TEST(RcvCommandManagerPackets, RegisterListThatDoesNotFit)
{
    auto xm = [] {
        auto m = std::make_unique<SManager>();
        m->param->chipType = 114;
        CXM11202GRegData data;
        for (int i = 0; i < 13500; ++i)   // 40 500 bytes: 40 packets
            data.AddRegEntry(uint16_t(i), uint8_t(i));
        data.SetCount(13500);
        m->param->SetXM11202GRegData(data);
        return m;
    };
    auto whole = xm();
    SCommandSlots all(600);
    const int n = FullList(*whole, all);
    const int first = FirstOf(all, n, 0x1C);
    ASSERT_GE(first, 0);
    int registers = 0;
    while (first + registers < n && all.Kind(first + registers) == 0x1C)
        ++registers;
    EXPECT_EQ(40, registers);
    EXPECT_EQ(1028, all.sizes[size_t(first)]);

    auto m = xm();
    SCommandSlots slots(first + 30);
    EXPECT_EQ(kBadArg, m->manager.GetSendCMDData(&slots.list));
    EXPECT_EQ(first + 30, slots.list.count);
    for (int i = first; i < first + 30; ++i)
        EXPECT_EQ(0xEE, slots.Kind(i)) << i;
}

// Protects the module-position packet: a failing builder (custom positions
// switched on with none) leaves it out, and the multi-module route packets
// follow the anti-pixel sequence directly.
TEST(RcvCommandManagerPackets, FailingModulePositionsLeftOut)
{
    SManager m;
    m.param->customModulePosEnabled = 1;
    m.param->customModulePosCount = 0;
    SCommandSlots slots(600);
    const int n = FullList(m, slots);
    EXPECT_EQ(-1, FirstOf(slots, n, 0x17));
    SManager plain;
    SCommandSlots reference(600);
    const int all = FullList(plain, reference);
    EXPECT_EQ(all - 1, n);
    const int modules = FirstOf(reference, all, 0x17);
    ASSERT_GE(modules, 0);
    EXPECT_EQ(reference.Kind(modules - 1), slots.Kind(modules - 1));
    EXPECT_EQ(reference.Kind(modules + 1), slots.Kind(modules));
}

// Protects the data-remapping capacity: 0 without card information or a
// matching card, else the card's capacity code through its table.
TEST(RcvCommandManagerPackets, DataRemappingCapacity)
{
    SManager m;
    EXPECT_EQ(0, m.manager.GetDataRemappingCapacity(-1, -1, -1));
    CReceiverInfo store;
    tqtest::CFakeDeviceSet set;
    m.devices.SetCurrentSet(&set);
    m.devices.SetReceiver(nullptr, nullptr, &store);
    EXPECT_EQ(0, m.manager.GetDataRemappingCapacity(-1, -1, -1));
    const struct {
        uint8_t code;
        int32_t capacity;
    } cases[] = {{0x00, 0}, {0x81, 16}, {0x03, 64}, {0x06, 512}, {0x07, 640}, {0x8F, 1664}};
    for (const auto& c : cases) {
        // The store takes the record over (the one with the same keys goes).
        auto* record = new SRcvCardRecord();
        rcvcard::SetKeys(*record, 0, 1, 2);
        rcvcard::SetU8(*record, rcvcard::kRemapping, c.code);
        ASSERT_EQ(1, store.AddReceiver(record));
        EXPECT_EQ(c.capacity, m.manager.GetDataRemappingCapacity(-1, -1, -1)) << int(c.code);
        EXPECT_EQ(c.capacity, m.manager.GetDataRemappingCapacity(0, 1, 2)) << int(c.code);
        EXPECT_EQ(0, m.manager.GetDataRemappingCapacity(0, 1, 3));
    }
}

// Protects the shutter-sync lists: the family by its selector bits (HDR
// before HLG before standard), one depth by the depth bits, the
// shutter-sync packet last whatever the chip; the switch stores its byte
// and writes one packet.
TEST(RcvCommandManagerPackets, ShutterSyncLists)
{
    const struct {
        int32_t depth, family;
        int gammaPackets;
        uint8_t curve;
    } cases[] = {
        {4, 1, 48, pp::gammapack::kCurveStandard},
        {2, 1, 8, pp::gammapack::kCurveStandard},
        {1, 1, 3, pp::gammapack::kCurveStandard},
        {7, 6, 48, pp::gammapack::kCurveHdr},
        {3, 4, 8, pp::gammapack::kCurveHlg},
        {1, 0, 0, 0},
        {0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << "/" << c.family);
        SManager m;
        SCommandSlots slots(80);
        int32_t count = 80;
        ASSERT_EQ(0, m.manager.GetShutterSyncData(slots.buffers.data(), slots.sizes.data(), &count, c.depth, c.family));
        ASSERT_GE(count, 2);
        EXPECT_EQ(0x05, slots.Kind(0));
        EXPECT_EQ(0x85, slots.Kind(count - 1));
        EXPECT_EQ(79, slots.sizes[size_t(count - 1)]);
        int gamma = 0;
        for (int i = 0; i < count; ++i) {
            if (slots.Kind(i) == 0x76 || slots.Kind(i) == 0x73) {
                ++gamma;
                EXPECT_EQ(c.curve, slots.Packet(i)[pp::gammapack::kCurve]);
            }
        }
        EXPECT_EQ(c.gammaPackets, gamma);
    }

    SManager m;
    SCommandSlots slots(1);
    SRcvShutterSyncSwitchRequest request{7, 0x5A, slots.buffers.data(), slots.sizes.data(), 1};
    ASSERT_EQ(0, m.manager.GetShutterSyncSwitchCMDData(&request));
    EXPECT_EQ(1, request.count);
    EXPECT_EQ(0x5A, m.param->shutterByte);
    const Bytes p = slots.Packet(0);
    ASSERT_EQ(79u, p.size());
    EXPECT_EQ(0x85, p[0]);
    EXPECT_EQ(0xFF, p[3]);
    EXPECT_EQ(0x5A, p[16]);
    request.buffers = nullptr;
    EXPECT_EQ(kNullArg, m.manager.GetShutterSyncSwitchCMDData(&request));
}

// Protects AppendPacket's refusals: null pointers, no free slot, a slot too
// small; nothing copied and the count kept.
TEST(RcvCommandManagerPackets, AppendPacketRefusals)
{
    SCommandSlots slots(2, 8);
    const uint8_t packet[6] = {1, 2, 3, 4, 5, 6};
    int32_t count = 0;
    EXPECT_EQ(kNullArg, CRcvCommandManager::AppendPacket(nullptr, 6, slots.buffers.data(), slots.sizes.data(), 2, &count));
    EXPECT_EQ(kNullArg, CRcvCommandManager::AppendPacket(packet, 6, nullptr, slots.sizes.data(), 2, &count));
    EXPECT_EQ(kBadArg, CRcvCommandManager::AppendPacket(packet, 6, slots.buffers.data(), slots.sizes.data(), 0, &count));
    slots.sizes[0] = 5;
    EXPECT_EQ(kBadArg, CRcvCommandManager::AppendPacket(packet, 6, slots.buffers.data(), slots.sizes.data(), 2, &count));
    EXPECT_EQ(0, count);
    slots.sizes[0] = 6;
    ASSERT_EQ(0, CRcvCommandManager::AppendPacket(packet, 6, slots.buffers.data(), slots.sizes.data(), 2, &count));
    EXPECT_EQ(1, count);
    EXPECT_EQ(Bytes(packet, packet + 6), slots.Packet(0));
}

// Protects the construction check: a null parameter set or device manager
// is reported, and the lists then refuse instead of reading through null.
TEST(RcvCommandManagerPackets, NullConstructionReported)
{
    tqtest::AssertCapture asserts;
    CRcvCommandManager manager(nullptr, nullptr);
    EXPECT_TRUE(tqtest::Saw(asserts, "m_pDeviceManager"));
    EXPECT_TRUE(tqtest::Saw(asserts, "pGeneral"));
    SCommandSlots slots(4);
    EXPECT_EQ(kNullArg, manager.GetSendCMDData(&slots.list));
    EXPECT_EQ(0, manager.GetDataRemappingCapacity(-1, -1, -1));
}

// Protects the SC6618 multi-register step: whole KiB pieces of the lengths
// the vendor library reports, at most the 16 packets the buffer holds,
// followed by the scan-table packets.
TEST(RcvCommandManagerPackets, SC6618MultiPiecesCappedAtSixteen)
{
    const struct {
        std::vector<int> lengths;
        int packets;
    } cases[] = {{{2048, 1500, 0, 3072}, 6}, {{8192, 8192, 4096}, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.packets);
        tqtest::TempHome home;   // the wrapper names a file in the user's folder
        tqtest::FakeChipLibFolder folder;
        const std::string path = CSC6618MultiLib::kLibraryPath;
        folder.Install("fake_sc6618multi", path);
        folder.SetValue(path, "GetGenParamBufLen6619.count", double(c.lengths.size()));
        for (size_t i = 0; i < c.lengths.size(); ++i)
            folder.SetValue(path, ("GetGenParamBufLen6619.len" + std::to_string(i)).c_str(), c.lengths[i]);
        SManager m;
        m.param->chipType = 147;
        m.param->sc6618MultiLib = new CSC6618MultiLib();
        SCommandSlots slots(600);
        const int n = FullList(m, slots);
        const int first = FirstOf(slots, n, 0x1C);
        ASSERT_GE(first, 0);
        int registers = 0;
        while (first + registers < n && slots.Kind(first + registers) == 0x1C)
            ++registers;
        EXPECT_EQ(c.packets, registers);
        EXPECT_EQ(1029, slots.sizes[size_t(first)]);
        EXPECT_EQ(0x18, slots.Kind(first + registers));
    }
}
