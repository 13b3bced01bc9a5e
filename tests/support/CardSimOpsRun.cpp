/*
 * Ties a simulator child, a device set and a card operations object into one run. Start brings
 * them up in that order and installs the virtual clock before the operations object is made;
 * Finish and the destructor take them down in reverse, because the operations object uses the set
 * and the set talks to the simulator.
 */
#include "support/CardSimOpsRun.h"

#include "manager/DeviceSet.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/RcvDetectData.h"

namespace tqtest {

namespace {
constexpr size_t kFrameHead = 12;
}

CCardSimOpsRun::~CCardSimOpsRun()
{
    op.reset();
    set.Close();
    sim.Stop();
    m_clock.reset();
}

bool CCardSimOpsRun::Start(const std::string& name, int cards, std::vector<std::string> extra)
{
    chain = name;
    extra.push_back("--cards=" + std::to_string(cards));
    extra.push_back("--journal");
    if (!sim.Start(name, extra) || !set.Open(name) || !set.ReceiverOP())
        return false;
    // Made after the simulator and the set are up, so SleptMs counts nothing from opening them.
    m_clock = std::make_unique<SClock>();
    op = std::make_unique<CReceiverOP>(nullptr, set.Set()->GetDeviceInfo(), set.Set()->GetSetIO(), &table,
                                       [this](int32_t kind, float f) { progress.Add(kind, f); });
    return true;
}

bool CCardSimOpsRun::Restart(int cards, std::vector<std::string> extra)
{
    if (sim.Stop() != 0)
        return false;
    extra.push_back("--cards=" + std::to_string(cards));
    extra.push_back("--journal");
    return sim.Start(chain, extra) && set.Reconnect();
}

// The block's count goes in as 1024 and is compared only after DetectAll has returned 0. Without
// an operations object the answer is false.
bool CCardSimOpsRun::Detect(int32_t expected)
{
    auto block = std::make_unique<SQuickDetectRcvsParam>();
    block->detectType = 5;
    block->count = 1024;
    return op && op->DetectAll(-1, -1, *block) == 0 && block->count == expected;
}

int64_t CCardSimOpsRun::SleptMs() const { return m_clock ? m_clock->virt.TotalSleptUs() / 1000 : 0; }

bool CCardSimOpsRun::Finish()
{
    // Lets a running operation end before its object goes. The clock is kept, so SleptMs still
    // answers after Finish.
    if (op)
        op->JoinWorker();
    op.reset();
    set.Close();
    return sim.Stop() == 0;
}

std::vector<std::vector<uint8_t>> CCardSimOpsRun::Journal() const
{
    std::vector<std::vector<uint8_t>> frames;
    ReadCardJournal(chain, frames);
    return frames;
}

bool CCardSimOpsRun::Card(int k, cardsim::SSimCard& card) const { return LoadCardState(chain, k, card); }

std::map<uint16_t, cardsim::SSimModule> CCardSimOpsRun::Modules(int k) const
{
    cardsim::SSimCard card;
    if (!LoadCardState(chain, k, card))
        return {};
    return cardsim::LoadModules(card);
}

std::vector<std::vector<uint8_t>> JournalPacks(const std::vector<std::vector<uint8_t>>& frames, uint8_t kind)
{
    std::vector<std::vector<uint8_t>> packs;
    for (const auto& f : frames) {
        // The strict comparison guarantees that the kind byte exists: a 12-byte frame is skipped,
        // while a 15-byte frame of the right kind yields a 3-byte pack starting with that byte.
        if (f.size() > kFrameHead && f[kFrameHead] == kind)
            packs.emplace_back(f.begin() + long(kFrameHead), f.end());
    }
    return packs;
}

} // namespace tqtest
