// Protects card writes with two V processors on one network (a bridge with
// "a-v1" at 192.0.2.2 and "a-v2" at 192.0.2.3): named by a processor's
// key, a write reaches that processor's card alone, whether the two are
// two device sets (models 12 and 22) or one set with two connections (both
// model 12). Once the first processor stops and a search has dropped it,
// a write named by its key is refused and reaches no card of the other
// one, through any set the manager still holds. The cards' registers and
// pages are decoded from both simulators' state files. Skipped when not
// root.
#include "support/TwoVProcessors.h"

#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IDeviceOP.h"
#include "TQHVNDevice/IDeviceSet.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IProcessorVInfo.h"
#include "TQHVNDevice/IProcessorVOP.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProcessorDetectParam.h"
#include "TQHVNDevice/RcvDetectData.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "assembly/DeviceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

using tqtest::CTwoVProcessors;

constexpr uint8_t kCaliRegister = 64;
constexpr uint8_t kBrightnessCorrection = 0x77;
constexpr uint8_t kColorCorrection = 0x99;
constexpr uint16_t kSerialPage = 0xF2 << 8;
constexpr int kLandMs = 5000;

struct SShape {
    int secondModel;
    size_t sets;
};

class TwoVProcessorWrites : public ::testing::TestWithParam<SShape> {
protected:
    void SetUp() override
    {
        if (!m_scene.SkipReason().empty())
            GTEST_SKIP() << m_scene.SkipReason();
    }
    void TearDown() override
    {
        m_manager.reset();
        m_enter.reset();
    }

    // From the host namespace: the search finds both processors, each
    // set's processor information is detected.
    bool SearchBoth()
    {
        m_enter = std::make_unique<tqtest::CScopedNetns>(m_scene.HostPath());
        m_manager = std::make_unique<CDeviceManager>(nullptr);
        return m_enter->Entered() && Search() == 2;
    }

    // Searches and detects every set's processors; the number of keys held.
    int Search()
    {
        if (m_manager->SearchAllDevice(false, nullptr) != 0)
            return -1;
        int keys = 0;
        for (IDeviceSet* set : Sets()) {
            IDeviceInfo* info = set->GetDeviceInfo();
            IDeviceOP* op = set->GetDeviceOP();
            IProcessorInfo* processor = info ? info->GetProcessorInfo() : nullptr;
            IProcessorOP* processorOp = op ? op->GetProcessorOP() : nullptr;
            IProcessorVInfo* v = processor ? processor->GetProcessorVInfo() : nullptr;
            IProcessorVOP* vop = processorOp ? processorOp->GetProcessorVOP() : nullptr;
            SDetectParam request{};
            request.mode = 4;
            if (!v || !vop || vop->DetectAll(&request) != 0)
                return -1;
            keys += v->GetCount();
        }
        return keys;
    }

    std::vector<IDeviceSet*> Sets()
    {
        std::vector<SDeviceBrief> briefs(size_t(std::max(0, m_manager->GetAllDeviceIp(nullptr))));
        m_manager->GetAllDeviceIp(briefs.data());
        std::vector<IDeviceSet*> sets;
        for (const SDeviceBrief& brief : briefs)
            sets.push_back(m_manager->GetDeviceSetById(&brief.id));
        return sets;
    }

    // The card operations of the set holding the processor's connection.
    IReceiverOP* OpsOf(int which)
    {
        for (IDeviceSet* set : Sets()) {
            std::vector<uint32_t> ips(size_t(std::max(0, set->GetChainIps(nullptr))));
            set->GetChainIps(ips.data());
            for (uint32_t ip : ips) {
                if (ip == CTwoVProcessors::Key(which))
                    return set->GetDeviceOP() ? set->GetDeviceOP()->GetReceiverOP() : nullptr;
            }
        }
        return nullptr;
    }

    uint8_t Register(int which, int port, int card, uint8_t address)
    {
        cardsim::SSimCard state;
        return m_scene.LoadCard(which, port, card, state) ? state.registers[address] : 0;
    }

    bool WaitForRegister(int which, int port, int card, uint8_t address, uint8_t value)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLandMs);
        while (std::chrono::steady_clock::now() < end) {
            if (Register(which, port, card, address) == value)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The place of a card in CTwoVProcessors::AllCardBytes.
    static size_t CardIndex(int which, int port, int card)
    {
        size_t index = 0;
        for (int w = 0; w < 2; ++w) {
            for (const CTwoVProcessors::SChain& chain : CTwoVProcessors::Described(w).chains) {
                if (w == which && chain.port == port)
                    return index + size_t(card);
                index += size_t(chain.cards);
            }
        }
        return index;
    }

    CTwoVProcessors m_scene;
    std::unique_ptr<tqtest::CScopedNetns> m_enter;
    std::unique_ptr<CDeviceManager> m_manager;
};

TEST_P(TwoVProcessorWrites, AWriteReachesTheCardOfItsProcessorAloneAndNoneOnceItsProcessorIsGone)
{
    ASSERT_TRUE(m_scene.StartBoth(GetParam().secondModel)) << m_scene.Logs();
    ASSERT_TRUE(SearchBoth()) << m_scene.Logs();
    ASSERT_EQ(Sets().size(), GetParam().sets);

    // Card 1 of port 0 is behind both processors: each write lands in its
    // own processor's card, and no other card file changes.
    for (int which : {0, 1}) {
        SCOPED_TRACE(CTwoVProcessors::Described(which).name);
        IReceiverOP* op = OpsOf(which);
        ASSERT_NE(op, nullptr);
        const uint8_t value = which == 0 ? kBrightnessCorrection : kColorCorrection;
        const std::vector<std::vector<uint8_t>> before = m_scene.AllCardBytes();
        ASSERT_EQ(op->SetEnableCorrect(int32_t(CTwoVProcessors::Key(which)), 0, 1, value), 0);
        ASSERT_TRUE(WaitForRegister(which, 0, 1, kCaliRegister, value));
        const std::vector<std::vector<uint8_t>> after = m_scene.AllCardBytes();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i) {
            if (i != CardIndex(which, 0, 1)) {
                EXPECT_EQ(after[i], before[i]) << "card file " << i;
            }
        }
    }
    // The first processor stops; the search drops it.
    m_scene.Sim(0).Kill();
    ASSERT_EQ(Search(), 1) << m_scene.Logs();
    const std::vector<std::vector<uint8_t>> before = m_scene.AllCardBytes();
    const int32_t gone = int32_t(CTwoVProcessors::Key(0));
    SCabinetSerialRecord serial;
    std::memcpy(serial.first, "GONE-PRO", 8);
    std::memcpy(serial.second, "CESSOR01", 8);
    for (IDeviceSet* set : Sets()) {
        IReceiverOP* op = set->GetDeviceOP() ? set->GetDeviceOP()->GetReceiverOP() : nullptr;
        ASSERT_NE(op, nullptr);
        EXPECT_LT(op->SetEnableCorrect(gone, 0, 1, kBrightnessCorrection), 0);
        EXPECT_LT(op->SendCabinetSN(gone, 0, 1, &serial), 0);
    }
    if (IReceiverOP* current = m_manager->GetReceiverOP()) {
        EXPECT_LT(current->SetEnableCorrect(gone, 0, 0, kBrightnessCorrection), 0);
    }
    // What the remaining processor was sent before lands before this: once
    // it holds this write, nothing of the refused ones is on its way.
    IReceiverOP* other = OpsOf(1);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->SetEnableCorrect(int32_t(CTwoVProcessors::Key(1)), 2, 1, kBrightnessCorrection), 0);
    ASSERT_TRUE(WaitForRegister(1, 2, 1, kCaliRegister, kBrightnessCorrection));
    const std::vector<std::vector<uint8_t>> after = m_scene.AllCardBytes();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        if (i != CardIndex(1, 2, 1)) {
            EXPECT_EQ(after[i], before[i]) << "card file " << i;
        }
    }
    cardsim::SSimCard state;
    ASSERT_TRUE(m_scene.LoadCard(1, 0, 1, state));
    EXPECT_EQ(state.registers[kCaliRegister], kColorCorrection);
    const cardsim::Page page = state.ReadPage(kSerialPage);
    EXPECT_NE(std::string(reinterpret_cast<const char*>(page.data()), 8), "GONE-PRO");
}

INSTANTIATE_TEST_SUITE_P(Shapes, TwoVProcessorWrites,
                         ::testing::Values(SShape{22, 2}, SShape{12, 1}),
                         [](const ::testing::TestParamInfo<SShape>& info) {
                             return info.param.sets == 2 ? std::string("TwoSets") : std::string("OneSetTwoConnections");
                         });

} // namespace
