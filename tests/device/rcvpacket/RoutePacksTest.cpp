// Routes of a multi-module cabinet, the data-remapping sheet and the
// data-swap pack, as packs and as flash images.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvparam/packs/DataSwapCurve.h"
#include "tqcommon/ByteReader.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "PackTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace pp = parampack;
using tqtest::BE16At;
using tqtest::BE24At;
using tqtest::BE32At;
using tqtest::Bytes;
using tqtest::PackAt;

namespace {

// A cabinet of 4 x 2 groups of one 32 x 16 module each, fed by outputs 0-7,
// whose route is `length` entries long (entry i lights row i / 32, column
// i % 32). kinds > 1 gives groups 4-5 a mirrored and groups 6-7 a turned
// copy of the route type: that many module kinds.
void Cabinet(CMultiModuleData& m, int length, int kinds)
{
    m.Reset();
    m.SetOutputCount(8);
    m.SetChannelCount(16);
    auto makeType = [&](int direction) {
        auto t = std::make_unique<CNormalRouteType>();
        t->SetModuleCols(32);
        t->SetDataLength(length);
        t->CreateRoutes(1, 16);
        CNormalRoute* r = t->GetRoute(0);
        r->SetArea({0, 0, 32, 16});
        r->SetDataLength(length);
        r->AllocRouteData(length);
        r->AllocScanData(16);
        for (int i = 0; i < length; ++i)
            r->GetRouteData()[i] = SPixelOffset::Make((i / 32) % 16, i % 32, 0);
        for (int i = 0; i < 16; ++i)
            r->GetScanData()[i] = SPixelOffset::Make(i, 0, 0);
        if (direction)
            t->ChangeDirection(direction);
        m.AddRouteType(t.get());
    };
    makeType(0);
    m.DealNormalDataGroup(0, 0, 0, 4, 2);
    for (int g = 0; g < 8; ++g)
        m.SetGroupItemOutput(g, 0, g);
    if (kinds > 1) {
        makeType(4);
        for (int g = 4; g < 6; ++g)
            m.SetGroupRouteType(g, 1);
    }
    if (kinds > 2) {
        makeType(2);
        for (int g = 6; g < 8; ++g)
            m.SetGroupRouteType(g, 2);
    }
}

// The values a fill of the multi-module data writes (32-bit, low byte
// first), as the 24-bit numbers packs and images carry.
std::vector<unsigned> RouteValues(const CMultiModuleData& m, int sendType, int module, int count)
{
    Bytes raw(4 * size_t(count), 0xFF);
    EXPECT_EQ(m.FillModuleRoute(sendType, module, raw.data(), int64_t(raw.size())), 0);
    std::vector<unsigned> v;
    for (int i = 0; i < count; ++i)
        v.push_back(unsigned(raw[4 * i] | raw[4 * i + 1] << 8 | raw[4 * i + 2] << 16));
    return v;
}

std::vector<unsigned> ModuleDataValues(const CMultiModuleData& m, int module, int count)
{
    Bytes raw(4 * size_t(count), 0xFF);
    EXPECT_EQ(m.FillModuleData(module, raw.data(), int64_t(raw.size())), 0);
    std::vector<unsigned> v;
    for (int i = 0; i < count; ++i)
        v.push_back(unsigned(raw[4 * i] | raw[4 * i + 1] << 8 | raw[4 * i + 2] << 16));
    return v;
}

std::vector<unsigned> Entries(const uint8_t* at, int count)
{
    std::vector<unsigned> v;
    for (int i = 0; i < count; ++i)
        v.push_back(BE24At(at + 3 * i));
    return v;
}

} // namespace

// Protects the route packs of a multi-module cabinet: each module's route
// over as many packs as it needs (sequence at byte 4), then a module-data
// pack per module, then the output route table; the values as 24-bit
// big-endian entries from byte 17.
TEST(MultiModuleRoutePacks, PartsInOrder)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    CMultiModuleData& m = *p->multiModuleData;
    Cabinet(m, 300, 2);
    ASSERT_EQ(m.UpdateModules(), 0);
    ASSERT_EQ(m.GetValidModuleCount(), 2);
    ASSERT_EQ(m.GetMaxRouteLength(), 300);
    const int scan = m.GetMaxModuleScan();
    p->outputMode = 0;
    const int outputs = p->GetOutputCountEx();

    Bytes packs = tqtest::PreparedPacks(pp::kMultiModuleRoute, 10);
    int count = -1;
    ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetMultiModuleRoutePack(packs.data(), &count, 10), 0);
    ASSERT_EQ(count, 7);
    struct SHead {
        int part, index, module, modules;
    };
    const SHead heads[7] = {{0, 0, 0, 2}, {0, 1, 0, 2}, {0, 0, 1, 2}, {0, 1, 1, 2}, {1, 0, 0, 2}, {1, 0, 1, 2}, {2, 0, 1, 2}};
    for (int k = 0; k < 7; ++k) {
        const uint8_t* pack = PackAt(packs, pp::kMultiModuleRoute, k);
        EXPECT_EQ(pack[0], 0x37);
        EXPECT_EQ(pack[3], heads[k].part) << k;
        EXPECT_EQ(pack[4], heads[k].index) << k;
        EXPECT_EQ(pack[5], heads[k].module) << k;
        EXPECT_EQ(pack[6], heads[k].modules) << k;
    }
    for (int module = 0; module < 2; ++module) {
        const std::vector<unsigned> route = RouteValues(m, p->GetChipDataSendType(), module, 300);
        const uint8_t* first = PackAt(packs, pp::kMultiModuleRoute, 2 * module);
        const uint8_t* second = PackAt(packs, pp::kMultiModuleRoute, 2 * module + 1);
        EXPECT_EQ(Entries(first + 17, 256), std::vector<unsigned>(route.begin(), route.begin() + 256)) << module;
        EXPECT_EQ(Entries(second + 17, 44), std::vector<unsigned>(route.begin() + 256, route.end())) << module;
        EXPECT_EQ(Entries(second + 17 + 3 * 44, 1), std::vector<unsigned>{0}); // past the route: as prepared
        const uint8_t* data = PackAt(packs, pp::kMultiModuleRoute, 4 + module);
        EXPECT_EQ(Entries(data + 17, scan), ModuleDataValues(m, module, scan)) << module;
    }
    // Module 0's entry 1 lights row 0, column 1; entry 256 row 8, column 0.
    EXPECT_EQ(BE24At(PackAt(packs, pp::kMultiModuleRoute, 0) + 17 + 3), 0x000800u);
    EXPECT_EQ(BE24At(PackAt(packs, pp::kMultiModuleRoute, 1) + 17), 0x000008u);

    Bytes table(6 * size_t(outputs), 0xFF);
    ASSERT_EQ(m.FillRouteTable(table.data(), int64_t(table.size())), 0);
    const uint8_t* output = PackAt(packs, pp::kMultiModuleRoute, 6);
    EXPECT_EQ(Bytes(output + 17, output + 17 + table.size()), table);
    EXPECT_EQ(PackAt(packs, pp::kMultiModuleRoute, 7)[3], 0);
}

// Protects the capacity: packs stop at it (count = capacity, result 0),
// and a capacity below the route part leaves out the data and output packs.
TEST(MultiModuleRoutePacks, CapacityBoundsEveryPart)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    CMultiModuleData& m = *p->multiModuleData;
    Cabinet(m, 300, 2);
    ASSERT_EQ(m.UpdateModules(), 0);
    const struct {
        int capacity, count, lastPart;
    } cases[] = {{0, 0, -1}, {1, 1, 0}, {3, 3, 0}, {4, 4, 0}, {5, 5, 1}, {6, 6, 1}, {7, 7, 2}, {-2, 0, -1}};
    for (const auto& c : cases) {
        Bytes packs = tqtest::PreparedPacks(pp::kMultiModuleRoute, 8);
        int count = -1;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetMultiModuleRoutePack(packs.data(), &count, c.capacity), 0)
            << c.capacity;
        EXPECT_EQ(count, c.count) << c.capacity;
        if (c.count > 0) {
            EXPECT_EQ(PackAt(packs, pp::kMultiModuleRoute, c.count - 1)[3], c.lastPart) << c.capacity;
        }
        // Nothing written past the capacity.
        const uint8_t* next = PackAt(packs, pp::kMultiModuleRoute, std::max(c.count, 0));
        EXPECT_EQ(Bytes(next + 1, next + pp::kMultiModuleRoute.size), Bytes(pp::kMultiModuleRoute.size - 1, 0))
            << c.capacity;
    }
}

// Protects the refusals: no multi-module data or a null argument give
// 0xE0830001, more than four module kinds pass up the data's 0xE083123C.
TEST(MultiModuleRoutePacks, Refusals)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    Bytes packs = tqtest::PreparedPacks(pp::kMultiModuleRoute, 4);
    int count = 0;
    CSendAndSaveRcvParam builder(p.get());
    EXPECT_EQ(builder.GetMultiModuleRoutePack(nullptr, &count, 4), hvn::E_NULL_ARG);
    EXPECT_EQ(builder.GetMultiModuleRoutePack(packs.data(), nullptr, 4), hvn::E_NULL_ARG);

    CMultiModuleData& m = *p->multiModuleData;
    m.Reset();
    m.SetOutputCount(5);
    CNormalRouteType t;
    t.CreateRoutes(5, 1);
    for (int i = 0; i < 5; ++i) {
        CNormalRoute* r = t.GetRoute(i);
        r->SetDataLength(i + 1);
        r->AllocRouteData(i + 1);
        r->AllocScanData(1);
        r->SetArea({i * 4, 0, 4, 1});
    }
    m.AddRouteType(&t);
    m.DealNormalDataGroup(0, 0, 0, 1, 1);
    for (int i = 0; i < 5; ++i)
        m.SetGroupItemOutput(0, i, i);
    ASSERT_EQ(m.UpdateModules(), hvn::E_TOO_MANY_ENTRIES);
    EXPECT_EQ(builder.GetMultiModuleRoutePack(packs.data(), &count, 4), hvn::E_TOO_MANY_ENTRIES);
    auto image = tqtest::ClearedImage<SRcvMultiModuleParamBufForSPIFlash>();
    EXPECT_EQ(builder.GetRcvMulti_ModuleRouteBufForSPIFlash(image.get()), hvn::E_TOO_MANY_ENTRIES);

    CMultiModuleData* held = p->multiModuleData;
    p->multiModuleData = nullptr;
    EXPECT_EQ(builder.GetMultiModuleRoutePack(packs.data(), &count, 4), hvn::E_NULL_ARG);
    EXPECT_EQ(builder.GetRcvMulti_ModuleRouteBufForSPIFlash(image.get()), hvn::E_NULL_ARG);
    p->multiModuleData = held;
    EXPECT_EQ(builder.GetRcvMulti_ModuleRouteBufForSPIFlash(nullptr), hvn::E_BAD_ARG);
}

// Protects the multi-module image: module count at 0, routes from 256 in
// slots of 6144, 3072 or 1536 bytes by the module count, module data at
// 6400 + 384 i, the output route table at 7936, the rest 0xFF; 34 pages.
TEST(MultiModuleRouteImage, Layout)
{
    for (const int kinds : {1, 2, 3}) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        CMultiModuleData& m = *p->multiModuleData;
        Cabinet(m, 300, kinds);
        ASSERT_EQ(m.UpdateModules(), 0);
        ASSERT_EQ(m.GetValidModuleCount(), kinds);
        auto image = tqtest::ClearedImage<SRcvMultiModuleParamBufForSPIFlash>();
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetRcvMulti_ModuleRouteBufForSPIFlash(image.get()), 0);
        const size_t slot = kinds == 1 ? 6144 : kinds == 2 ? 3072 : 1536;
        EXPECT_EQ(image->data[0], kinds);
        const int scan = m.GetMaxModuleScan();
        for (int module = 0; module < kinds; ++module) {
            const uint8_t* route = image->data + 256 + slot * size_t(module);
            EXPECT_EQ(Entries(route, 300), RouteValues(m, p->GetChipDataSendType(), module, 300)) << kinds;
            EXPECT_EQ(route[900], 0xFF);
            EXPECT_EQ(Entries(image->data + 6400 + 384 * size_t(module), scan), ModuleDataValues(m, module, scan));
        }
        Bytes table(6 * size_t(p->GetOutputCountEx()), 0xFF);
        ASSERT_EQ(m.FillRouteTable(table.data(), int64_t(table.size())), 0);
        EXPECT_EQ(Bytes(image->data + 7936, image->data + 7936 + table.size()), table);
        EXPECT_EQ(image->data[65535], 0xFF);
        EXPECT_EQ(image->Field(0), 0);
        EXPECT_EQ(image->Field(1), 0);
        EXPECT_EQ(image->Field(2), 34);
    }
}

// Protects the remapping-sheet packs: a pack per 512 entries (at most 4),
// mode and header values in every pack, 1024 data bytes each; an empty
// sheet gives none.
TEST(RemappingSheetPacks, PacksFromTheSheetLength)
{
    const struct {
        int entries, packs;
    } cases[] = {{0, 0}, {1, 1}, {512, 1}, {513, 2}, {2048, 4}, {2049, 0}};
    for (const auto& c : cases) {
        auto p = std::make_unique<CHWParamRcvGeneral>();
        p->customRemappingSheetEnabled = 1;
        uint8_t* sheet = p->customRemappingSheet.bytes;
        sheet[0] = 3;
        tq::StoreU16LE(sheet + 2, 300);
        tq::StoreU16LE(sheet + 4, 213);
        tq::StoreU16LE(sheet + 6, 640);
        tq::StoreU16LE(sheet + 8, uint16_t(c.entries));
        for (int i = 0; i < 4096; ++i)
            sheet[10 + i] = uint8_t(i * 3 + 1);
        Bytes packs = tqtest::PreparedPacks(pp::kDataRemappingSheet, 4);
        int count = -1;
        ASSERT_EQ(CSendAndSaveRcvParam(p.get()).GetDataRemappingSheetPack(packs.data(), &count, 512), 0);
        ASSERT_EQ(count, c.packs) << c.entries;
        for (int k = 0; k < count; ++k) {
            const uint8_t* pack = PackAt(packs, pp::kDataRemappingSheet, k);
            EXPECT_EQ(pack[0], 0x41);
            EXPECT_EQ(pack[5], k);
            EXPECT_EQ(pack[6], 3);
            EXPECT_EQ(BE16At(pack + 22), 300u);
            EXPECT_EQ(BE16At(pack + 24), 213u);
            EXPECT_EQ(BE16At(pack + 26), 640u);
            EXPECT_EQ(BE16At(pack + 28), unsigned(c.entries));
            EXPECT_EQ(Bytes(pack + 30, pack + 1054), Bytes(sheet + 10 + 1024 * k, sheet + 10 + 1024 * (k + 1)));
        }
        auto image = tqtest::ClearedImage<SRcvDataRemappingSheetBufForSPIFlash>();
        const int result = CSendAndSaveRcvParam(p.get()).GetRcvDataRemappingSheetBufForSPIFlash(image.get(), 512);
        if (count == 0) {
            EXPECT_EQ(result, hvn::E_NULL_ARG) << c.entries;
            continue;
        }
        ASSERT_EQ(result, 0);
        EXPECT_EQ(image->data[0], 3);
        EXPECT_EQ(BE16At(image->data + 16), 300u);
        EXPECT_EQ(BE16At(image->data + 22), unsigned(c.entries));
        EXPECT_EQ(Bytes(image->data + 4096, image->data + 4096 + 2 * c.entries), Bytes(sheet + 10, sheet + 10 + 2 * c.entries));
        EXPECT_EQ(image->data[4096 + 2 * c.entries], 0);
        EXPECT_EQ(image->Field(1), 16u + unsigned((c.entries + 127) / 128)) << c.entries;
    }
}

// Protects the fixed-point codes of the data-swap curve.
TEST(DataSwapPack, SlopeAndInterceptCodes)
{
    const struct {
        double slope;
        uint32_t code;
    } slopes[] = {{0.25, 0x08000000}, {-0.25, 0xF8000000}, {0.0, 0}, {2.5, 0x50000000}, {5.25, 0x28000000},
                  {-1e-9, 0}, {0.00025, 0x00020C49}};
    for (const auto& s : slopes)
        EXPECT_EQ(rcvpacket::DataSwapSlopeCode(s.slope), s.code) << s.slope;
    const struct {
        double intercept;
        uint16_t code;
    } intercepts[] = {{1.5, 0x0180}, {-1.5, 0xFE80}, {0.0, 0}, {200.5, 0x4880}, {-1e-9, 0}, {0.625, 0x00A0}};
    for (const auto& i : intercepts)
        EXPECT_EQ(rcvpacket::DataSwapInterceptCode(i.intercept), i.code) << i.intercept;
}

// Protects the data-swap pack: outputs 64-127 of the swap table, the
// decoding-chip block, and three segments through the gamma values at the
// three grey indices, the missing levels of a shorter curve being 1.0.
TEST(DataSwapPack, Fields)
{
    auto p = std::make_unique<CHWParamRcvGeneral>();
    for (int i = 0; i < 128; ++i)
        p->dataSwap[i] = uint8_t(200 - i);
    for (int i = 0; i < 64; ++i)
        p->decodingChipParam[i] = uint8_t(i + 7);
    tqtest::SetGammaValues(*p, [](int i) { return 100 * i; });
    SDataSwapSegments& s = p->imageOptions.dataSwapSegments;
    s.grayIndex[0] = 10;
    s.grayIndex[1] = 20;
    s.grayIndex[2] = 40;
    s.level[0] = 0.5f;
    s.level[1] = 0.75f;
    s.level[2] = 0.875f;

    auto build = [&](uint8_t segments) {
        s.count = segments;
        Bytes pack = tqtest::PreparedPacks(pp::kDataSwapEx2, 1);
        pack[3] = 2;
        EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetDataSwapEx2ParamPack(pack.data()), 0);
        return pack;
    };
    Bytes pack = build(3);
    EXPECT_EQ(pack[0], 5);
    EXPECT_EQ(pack[3], 2);
    EXPECT_EQ(pack[4], 200 - 64);
    EXPECT_EQ(pack[67], 200 - 127);
    EXPECT_EQ(Bytes(pack.begin() + 68, pack.begin() + 132), Bytes(p->decodingChipParam, p->decodingChipParam + 64));
    EXPECT_EQ(pack[228], 3);
    EXPECT_EQ(BE16At(&pack[230]), 1000u);
    EXPECT_EQ(BE16At(&pack[233]), 2000u);
    EXPECT_EQ(BE16At(&pack[236]), 4000u);
    // (0, 0.5) to (1000, 0.75); (1000, 0.75) to (2000, 0.875); (2000, 0.875) to (4000, 1).
    EXPECT_EQ(BE16At(&pack[238]), 0x0080u);
    EXPECT_EQ(BE32At(&pack[240]), 0x00020C49u);
    EXPECT_EQ(BE16At(&pack[244]), 0x00A0u);
    EXPECT_EQ(BE32At(&pack[246]), 0x00010624u);
    EXPECT_EQ(BE16At(&pack[250]), 0x00C0u);
    EXPECT_EQ(BE32At(&pack[252]), 0x00008312u);
    EXPECT_EQ(pack[229], 0);
    EXPECT_EQ(pack[132], 0);

    // One segment: the first runs to level 1.0, the second too.
    pack = build(1);
    EXPECT_EQ(BE32At(&pack[240]), 0x00041893u); // 0.0005
    EXPECT_EQ(BE16At(&pack[244]), 0x0080u);      // 0.5 from 0.75 at 1000 with slope 0.00025
    EXPECT_EQ(BE32At(&pack[246]), 0x00020C49u);

    tqtest::AssertCapture asserts;
    EXPECT_EQ(CSendAndSaveRcvParam(p.get()).GetDataSwapEx2ParamPack(nullptr), hvn::E_NULL_ARG);
    EXPECT_TRUE(tqtest::Saw(asserts, "pDataSwapEx2ParamPack"));
}
