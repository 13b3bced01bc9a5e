// The export over real parameters: the production source's remapping byte
// (under the device manager's lock), and one small card through the device
// manager's slot, the shipped template and the real pack builders, whose
// records must reappear byte for byte at x = 38 + k; the result is checked
// by a VHDL-93 compiler.
#include "EmulationTestSupport.h"
#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ParamPacks.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "emulation/ReceiverEmulationSource.h"
#include "assembly/DeviceManager.h"
#include "core/OperationTable.h"
#include "platform/UserFolders.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "receiver/ReceiverInfo.h"
#include "support/FakeDeviceManager.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using emutest::FramesTitled;
using emutest::ReadFile;
using emutest::ReadFrames;
using emutest::SFrame;
namespace pp = parampack;

namespace {

// One card of 16 x 17 pixels at the origin, in use, on sender 0, port 0.
void OneSmallCard(CHWParamReceiver& receiver)
{
    CHWParamRcvGeneral& p = receiver.rcvGeneral;
    p.moduleWidth = 16;
    p.moduleHeight = 17;
    p.SetScanMode(8);
    CRcvLayout* layout = receiver.GetRcvLayOut(0, 0);
    layout->SetSimpleStyle(false);
    ASSERT_TRUE(layout->ChangeTotalCount(1));
    SRcvRegionData card;
    card.index = 0;
    card.flags = RCV_REGION_INITED;
    card.width = 16;
    card.height = 17;
    ASSERT_TRUE(layout->SetRcvRegion(0, card));
    ASSERT_EQ(layout->GetValidRcvCount(), 1);
}

std::vector<uint8_t> Prepared(const pp::SPackKind& kind, int count)
{
    std::vector<uint8_t> records(kind.size * size_t(count));
    pp::PreparePacks(records.data(), count, kind);
    return records;
}

// Every byte of the frames at x >= firstX is byte x - 38 of the frame's record.
void ExpectRecordsAtX(const std::vector<SFrame>& frames, const std::vector<uint8_t>& records, size_t size, int firstX)
{
    for (size_t i = 0; i < frames.size(); ++i) {
        const uint8_t* record = records.data() + size * i;
        EXPECT_EQ(frames[i].bytes.at(38), record[0]) << "frame " << i;
        int compared = 0;
        for (const auto& [x, byte] : frames[i].bytes) {
            if (x < firstX)
                continue;
            ASSERT_LT(size_t(x - 38), size) << "frame " << i << " x = " << x;
            ASSERT_EQ(byte, record[x - 38]) << "frame " << i << " x = " << x;
            ++compared;
        }
        EXPECT_GT(compared, 0) << "frame " << i;
    }
}

bool HaveGhdl() { return std::system("command -v ghdl >/dev/null 2>&1") == 0; }

} // namespace

// Protects the remapping byte of the first detected card: none without a
// device, receiver information or card; read while holding the manager's
// lock, so it waits for a thread that holds it (a search may free records).
TEST(EmulationReceiver, FirstCardRemappingByte)
{
    CHWParamReceiver receiver;
    uint8_t value = 0;
    EXPECT_FALSE(CReceiverEmulationSource(receiver, nullptr).GetFirstCardRemappingByte(&value));

    tqtest::CFakeDeviceManager manager;
    CReceiverEmulationSource source(receiver, &manager);
    EXPECT_FALSE(source.GetFirstCardRemappingByte(&value));  // no current device
    tqtest::CFakeDeviceSet set;
    manager.SetCurrentSet(&set);
    CReceiverInfo store;
    manager.SetReceiver(nullptr, nullptr, &store);
    EXPECT_FALSE(source.GetFirstCardRemappingByte(&value));  // no card
    auto* card = new SRcvCardRecord{};
    rcvcard::SetKeys(*card, 0, 0, 0);
    rcvcard::SetU8(*card, rcvcard::kRemapping, 0xF7);
    ASSERT_EQ(store.AddReceiver(card), 1);
    const int locksBefore = manager.LockCalls();
    ASSERT_TRUE(source.GetFirstCardRemappingByte(&value));
    EXPECT_EQ(value, 0xF7);
    EXPECT_EQ(manager.LockCalls(), locksBefore + 1);
    EXPECT_EQ(manager.LockDepth(), 0);

    // While another thread holds the lock the read waits for it.
    manager.Lock();
    std::atomic<bool> done{false};
    std::thread reader([&] {
        uint8_t v = 0;
        source.GetFirstCardRemappingByte(&v);
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(done.load());
    manager.Unlock();
    reader.join();
    EXPECT_TRUE(done.load());
    manager.SetCurrentSet(nullptr);
}

// Protects the whole road on real parameters: the slot reads the shipped
// template beside the program and writes the configuration folder's
// "data_emu.vhd", every marker replaced; the routing, gamma, EEPROM, void
// line and calibration frames carry the builders' own records at x = 38 + k;
// a VHDL-93 compiler analyses and elaborates the bench.
TEST(EmulationReceiver, SmallCardThroughTheShippedTemplate)
{
    tqtest::TempHome home;
    COperationTable table;
    CDeviceManager manager(&table);
    CHWParamReceiver receiver;
    OneSmallCard(receiver);
    ASSERT_EQ(manager.ExportEmulationData(&receiver, 1), 0);
    const std::string result = GetUserConfigDirectory() + "data_emu.vhd";
    const std::string text = ReadFile(result);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find("#-"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    const std::vector<SFrame> frames = ReadFrames(text);

    CHWParamRcvGeneral& p = receiver.rcvGeneral;
    CSendAndSaveRcvParam builder(&p);
    {
        SCOPED_TRACE("routing");
        std::vector<uint8_t> records = Prepared(pp::kPixelSequence, 64);
        int count = 64;
        ASSERT_EQ(builder.GetPixelSequencePack(records.data(), &count), 0);
        const std::vector<SFrame> routing = FramesTitled(frames, "--Write routing table");
        ASSERT_EQ(routing.size(), 2u);
        ASSERT_EQ(count, 2);
        ExpectRecordsAtX(routing, records, pp::kPixelSequence.size, 41);
        EXPECT_EQ(routing[1].bytes.rbegin()->first, 41 + 3 * 16);
    }
    const struct {
        const char* title;
        std::function<int(uint8_t*)> build;
        int records;
        size_t frames;
    } gammas[] = {
        {"--Write 10bit HDR", [&](uint8_t* r) { return builder.GetHDR10bitGammaTablePack(r, false); }, 8, 8},
        {"--Write 8bit HDR", [&](uint8_t* r) { return builder.GetHDRGammaTablePack(r, false); }, 3, 1},
        {"--Write 10bit HLG", [&](uint8_t* r) { return builder.GetHDR10bitGammaTablePack(r, true); }, 8, 8},
        {"--Write 8bit HLG", [&](uint8_t* r) { return builder.GetHDRGammaTablePack(r, true); }, 3, 1},
        {"--Write 10bit gamma table", [&](uint8_t* r) { return builder.Get10bitGammaTablePack(r); }, 8, 8},
    };
    for (const auto& g : gammas) {
        SCOPED_TRACE(g.title);
        std::vector<uint8_t> records = Prepared(pp::kGamma, g.records);
        g.build(records.data());
        const std::vector<SFrame> section = FramesTitled(frames, g.title);
        ASSERT_EQ(section.size(), g.frames);
        ExpectRecordsAtX(section, records, pp::kGamma.size, 45);
    }
    {
        SCOPED_TRACE("EEPROM");
        std::vector<uint8_t> records = Prepared(pp::kEeprom, 256);
        for (int i = 0; i < 256; ++i)
            records[pp::kEeprom.size * size_t(i) + 3] = records[pp::kEeprom.size * size_t(i) + 4] = 0xFF;
        int count = 256;
        ASSERT_EQ(builder.GetEepromPack(records.data(), &count), 0);
        const std::vector<SFrame> eeprom = FramesTitled(frames, "--Write 0x1B frame parameters");
        ASSERT_EQ(int(eeprom.size()), count);
        ASSERT_GT(count, 0);
        ExpectRecordsAtX(eeprom, records, pp::kEeprom.size, 44);
    }
    {
        SCOPED_TRACE("void line");
        std::vector<uint8_t> records = Prepared(pp::kVoidLineInfo, 4);
        int count = 0;
        ASSERT_EQ(builder.GetVoidLineInfoPack(records.data(), &count), 0);
        const std::vector<SFrame> lines = FramesTitled(frames, "--Write void line information");
        ASSERT_EQ(lines.size(), 4u);
        ExpectRecordsAtX(lines, records, pp::kVoidLineInfo.size, 46);
    }
    {
        SCOPED_TRACE("gamma calibration");
        std::vector<uint8_t> records = Prepared(pp::kGammaCalibration, 24);
        int count = 0;
        ASSERT_EQ(builder.GetGammaCalibrationPack(records.data(), &count), 0);
        const std::vector<SFrame> cali = FramesTitled(frames, "--Write Gamma calibration  gray table");
        ASSERT_EQ(int(cali.size()), count);
        ExpectRecordsAtX(cali, records, pp::kGammaCalibration.size, 43);
    }
    // The one card's control area.
    const std::vector<SFrame> area = FramesTitled(frames, "--Write to the control area, 10 bytes per card");
    ASSERT_EQ(area.size(), 1u);
    EXPECT_EQ(area[0].y, 77);
    EXPECT_EQ(area[0].bytes.rbegin()->first, 51);

    if (!HaveGhdl())
        GTEST_SKIP() << "ghdl is not installed (scripts/install-deps.sh installs it)";
    tqtest::TempDir work;
    std::filesystem::copy_file(result, work.Path() + "/data_emu.vhd");
    const std::string cd = "cd '" + work.Path() + "' && ";
    EXPECT_EQ(std::system((cd + "ghdl -a --std=93 data_emu.vhd > ghdl.log 2>&1").c_str()), 0)
        << ReadFile(work.Path() + "/ghdl.log");
    EXPECT_EQ(std::system((cd + "ghdl -e --std=93 data_emu >> ghdl.log 2>&1").c_str()), 0)
        << ReadFile(work.Path() + "/ghdl.log");
}
