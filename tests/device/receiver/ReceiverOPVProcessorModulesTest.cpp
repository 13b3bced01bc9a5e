// Protects the module data reads of one card behind a lone V processor,
// which the library names by its address: the simulated V processor runs in
// the second of two namespaces with two cards of four modules on port 1,
// the device library in the first. A serial number, a cabinet record and a
// gamut pair written into one module of card 1 come back through the
// module serial, cabinet and gamut reads asked for that card by the
// processor's key: each read's record is the card's, and holds what the
// module was given; card 0's modules hold none of it. Skipped when not
// root.
#include "support/VSimCardImage.h"
#include "support/VSimDeviceTest.h"

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "assembly/DeviceManager.h"
#include "tqcommon/ByteReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

using tqtest::vsimimage::kPort;

constexpr uint8_t kIndex = 16;   // the second module of the card's table
constexpr uint8_t kGroup = 0;

// The entry of a module-data record for (index, group); null when none.
const uint8_t* EntryOf(const SRcvModuleDataRecord* record, size_t size)
{
    if (!record)
        return nullptr;
    const size_t entries = std::min(size_t(std::max(record->count, 0)), record->data.size() / size);
    for (size_t k = 0; k < entries; ++k) {
        const uint8_t* e = record->data.data() + k * size;
        if (e[rcvmoduledata::kItemModuleIndex] == kIndex && e[rcvmoduledata::kItemModuleGroup] == kGroup)
            return e;
    }
    return nullptr;
}

class VProcessorModules : public tqtest::VSimDeviceTest {};

TEST_F(VProcessorModules, ModuleSerialCabinetAndGamutReadsFindTheNamedCard)
{
    ASSERT_TRUE(m_sim.Start(m_pair->SecondPath(), m_home.Path(),
                            {"--chain=1:2", "--width=64", "--height=32", "--modules=4"}))
        << m_sim.Log();
    ASSERT_TRUE(SearchTheProcessor()) << m_sim.Log();
    const int32_t link = tqtest::vsimimage::DetectCards(*m_manager);
    ASSERT_NE(link, 0) << m_sim.Log();
    IReceiverOP* op = m_manager->GetReceiverOP();
    ASSERT_NE(op, nullptr);

    const uint8_t serial[16] = {'V', 'M', 'O', 'D', '-', '1', '6', 0};
    SModuleCabinetRecord cabinet;
    tq::StoreU16LE(cabinet.field1 + 4, 0x47);
    SModuleGamutRecord origin;
    for (int i = 0; i < 12; ++i)
        origin.values[i] = 0.5f + float(i);
    ASSERT_EQ(op->SendModuleUID(link, kPort, 1, kIndex, kGroup, serial), 0);
    ASSERT_EQ(op->SendModuleCabinet(link, kPort, 1, kIndex, kGroup, &cabinet), 0);
    ASSERT_EQ(op->SendOriginColorGamut(link, kPort, 1, kIndex, kGroup, &origin), 0);

    for (int32_t card : {1, 0}) {
        SCOPED_TRACE(card);
        auto uids = std::make_unique<SQuickDetectModuleUIDParam>();
        EXPECT_EQ(op->DetectModuleUID(link, kPort, card, *uids), 0);
        ASSERT_NE(uids->results[0], nullptr);
        EXPECT_EQ(uids->results[0]->rcvIndex, card);
        const uint8_t* uid = EntryOf(uids->results[0], rcvmoduledata::kUidItemSize);
        ASSERT_NE(uid, nullptr);
        EXPECT_EQ(uid[rcvmoduledata::kItemValid], card == 1 ? 1 : 0);
        if (card == 1) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(uid + rcvmoduledata::kItemContent)), "VMOD-16");
        }

        auto cabinets = std::make_unique<SQuickDetectModuleCabinetParam>();
        EXPECT_EQ(op->DetectModuleCabinet(link, kPort, card, *cabinets), 0);
        ASSERT_NE(cabinets->results[0], nullptr);
        const uint8_t* cab = EntryOf(cabinets->results[0], rcvmoduledata::kCabinetItemSize);
        ASSERT_NE(cab, nullptr);
        EXPECT_EQ(cab[rcvmoduledata::kItemValid], card == 1 ? 1 : 0);
        if (card == 1) {
            EXPECT_EQ(tq::LoadU16LE(cab + rcvmoduledata::kItemContent + 4), 0x47);
        }

        auto gamuts = std::make_unique<SQuickDetectModuleColorGamutParam>();
        gamuts->gamutKind = 0;
        EXPECT_EQ(op->DetectColorGamut(link, kPort, card, *gamuts), 0);
        ASSERT_NE(gamuts->results[0], nullptr);
        const uint8_t* gamut = EntryOf(gamuts->results[0], rcvmoduledata::kGamutItemSize);
        ASSERT_NE(gamut, nullptr);
        EXPECT_EQ(gamut[rcvmoduledata::kItemValid], card == 1 ? 1 : 0);
        if (card == 1) {
            float wy = 0.0f;
            const uint32_t bits = tq::LoadU32LE(gamut + rcvmoduledata::kItemContent + 44);
            std::memcpy(&wy, &bits, 4);
            EXPECT_FLOAT_EQ(wy, 11.5f);
        }
    }
}

} // namespace
