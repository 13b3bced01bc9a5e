#pragma once
// The card operations on the card simulator program, for tests of long card
// operations end to end: a chain of simulated cards (journalled), the
// raw-Ethernet device set on its virtual adapter, a card operations object
// of the test's own on that set (an operation table of its own, every
// progress value logged, no processor operations, so the pacing delays are
// not slept) and the virtual clock from the start on. What the simulator
// leaves (state files, journal) is read once it stopped.
//
//   tqtest::CCardSimOpsRun run;
//   ASSERT_TRUE(run.Start("labels", 2, {"--modules=4"}));
//   ASSERT_TRUE(run.Detect(2));
//   run.op->SendModuleLabel(...);
//   ASSERT_TRUE(run.Finish());
//   run.Modules(0) ...
#include "CardModules.h"
#include "SimCard.h"
#include "core/OperationTable.h"
#include "receiver/ReceiverOP.h"
#include "support/CardSimChild.h"
#include "support/CardSimState.h"
#include "support/ReceiverOPFixture.h"
#include "support/TempHome.h"
#include "tqcommon/Clock.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tqtest {

class CCardSimOpsRun {
public:
    CCardSimOpsRun() = default;
    ~CCardSimOpsRun();
    CCardSimOpsRun(const CCardSimOpsRun&) = delete;
    CCardSimOpsRun& operator=(const CCardSimOpsRun&) = delete;

    // Starts the chain `name` of `cards` cards with the journal and `extra`
    // switches, opens the set and makes the operations object.
    bool Start(const std::string& name, int cards, std::vector<std::string> extra = {});
    // Detects every card (type 5) into the store: true when `expected` came.
    bool Detect(int32_t expected);
    // Stops the simulator and starts the chain again with `extra`, the set
    // (and what its store holds) kept.
    bool Restart(int cards, std::vector<std::string> extra);
    // Virtual milliseconds slept since the start.
    int64_t SleptMs() const;
    // Frames of the journal so far are read only after Finish.
    // Drops the operations object and the set, stops the simulator.
    bool Finish();
    // After Finish: the journal's frames, card k's state, its modules.
    std::vector<std::vector<uint8_t>> Journal() const;
    bool Card(int k, cardsim::SSimCard& card) const;
    std::map<uint16_t, cardsim::SSimModule> Modules(int k) const;

    TempHome home;
    CardSimChild sim;
    CCardSimSet set;
    COperationTable table;
    CProgressLog progress;
    std::unique_ptr<CReceiverOP> op;
    std::string chain;

private:
    struct SClock {
        SClock() : scoped(&virt) {}
        tq::VirtualClock virt;
        tq::ScopedClock scoped;
    };
    std::unique_ptr<SClock> m_clock;
};

// The card packs of journalled frames (each frame without its 12-byte head)
// whose pack kind is `kind`, in order.
std::vector<std::vector<uint8_t>> JournalPacks(const std::vector<std::vector<uint8_t>>& frames, uint8_t kind);

} // namespace tqtest
