#pragma once
// One cell of the card-fault table: an operation run while the cards (or
// the processor relaying their frames) lose, delay, garble or double their
// answers or the requests on their way, or one card among healthy ones is
// faulty, checked against the simulators' own state:
//
// 1. the cards are started clean and detected, then started again on the
//    state files they saved with the fault switched on;
// 2. the operation runs on its selection and ends within a bound (nothing
//    hangs on an answer that never comes);
// 3. the simulator's counts show the fault struck the operation's frames;
//    a card the program tells success for holds what was sent, decoded
//    from its state file, and a failure's reason is true of it; a card not
//    selected holds what it held;
// 4. the fault switched off (the simulators started again, the program not),
//    the program lists every card (detecting again where the fault left
//    its list short), and the same operation succeeds for every selected
//    card, which then holds what was sent.
//
// An operation whose own checks come before what is to meet the fault (a
// firmware update's check of the cards before its transfer) has the fault
// held back by the simulators until its pack arrives; the fault must then
// have struck from that pack on. A silent card in the middle of a chain is
// a state of the chain, not of the operation's frames: the chain is
// detected with it first (the search looks past it), and the operation
// works on the cards after it.
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CellRunner.h"

namespace faults {

enum class EFault {
    DropFifteen,     // answers lost at 15 %
    DropForty,       // answers lost at 40 %
    LateShort,       // every answer 150 ms late
    LateLong,        // every answer 800 ms late
    Corrupt,         // answers garbled at 25 %
    Doubled,         // every answer twice
    AllLost,         // no answer at all
    SilentPartWay,   // the cards from the last one selected on stop answering
    RequestsLost,    // requests lost at 20 % on their way to the cards
    RequestsDoubled, // every request taken twice
    RequestsGarbled, // a byte of a request's data damaged at 25 %, the cards taking it so
    PayloadGarbled,  // answers garbled at 25 % in a byte of their data, well-formed otherwise
    OneCardFaulty,   // the last card selected loses 40 % of its requests and answers, the others healthy
    SilentMiddle,    // the second card (of port 1 in processor mode) falls silent at its first query
    SelectionLost,   // the port left selecting card 0 alone, the operation's first card selection (a card mask,
                     // which no card answers) lost on its way
};

const char* FaultName(EFault fault);
// The simulators' switches of the fault (the card simulator's in network-
// interface mode, the V processor's in processor mode); `last` is the last
// card selected: the silent cards start at it, the faulty card is it.
std::vector<std::string> FaultArguments(EFault fault, const SRcvCardKey& last, bool networkMode);
// The counts of the simulators' fault report (FaultsStruck) that show the
// fault struck the cell's frames: each must be above 0 (of names apart by
// "|", one of them).
std::vector<std::string> StruckCounts(EFault fault);
// The card SilentMiddle silences: the second of the chain, or of port 1.
SRcvCardKey SilentMiddleCard(bool networkMode);

class CFaultOperation : public selection::COperation {
public:
    // The cards the operation is run on.
    virtual selection::ESelection Selection() const { return selection::ESelection::TwoCardsWithoutCardOne; }
    // How long the operation may take under any fault (its time-outs and
    // retries together), on a loaded machine.
    virtual std::chrono::seconds Bound() const { return std::chrono::seconds(90); }
    // What the program told of a selected card under the fault that the
    // card does not bear out (empty: nothing); by default what the card
    // does not hold of what was sent, where the program told success.
    virtual std::vector<std::string> Untrue(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                            const cardsim::SSimCard& after, bool told)
    {
        return told ? Check(key, before, after) : std::vector<std::string>{};
    }
    // What the program told of the card beside success or failure (a
    // window's reason), for the cell's log; empty by default.
    virtual std::string Told(const SRcvCardKey&) const { return {}; }
    // Whether the operation switches the fault on itself (FaultOn) at the
    // step of it that is to meet the fault (a window's save once its
    // opening read showed the card, a firmware transfer once the update's
    // checks took the pack); else the cell switches it on before the
    // operation runs.
    virtual bool SwitchesFaultItself() const { return false; }
    // The pack kind (the simulators' --faults-from) that the fault waits
    // for, so that the operation's steps before it run clean; empty: the
    // fault strikes from the operation's first frame.
    virtual std::string FaultsFrom() const { return {}; }
    // Whether the operation is a detection (no detection is run before it
    // under a silent card in the middle).
    virtual bool Detects() const { return false; }
    // Whether the operation writes again, every card selected again, where
    // a card does not read back what was sent: a lost selection then keeps
    // no card from it, and under SelectionLost every selected card is told
    // success (and holds what was sent). An operation that writes once is
    // told failed there, and its clean run after shows the write again takes.
    virtual bool WritesAgainSelected() const { return false; }
    // What the program told under the fault, beside the cards' results,
    // that the cards or the simulators' counts (`struck`) do not bear out:
    // a reason of the whole run (a window's lines); empty by default.
    virtual std::vector<std::string> UntrueOfTheRun(const selection::CardStates&) { return {}; }
    // Switches the fault on, once (nothing in the clean run after it).
    void FaultOn()
    {
        std::function<void()> on = std::move(faultOn);
        faultOn = nullptr;
        if (on)
            on();
    }
    // The fault the operation runs under (set by the cell before each run;
    // the clean run after it has none).
    bool faulty = false;
    EFault fault = EFault::DropFifteen;
    std::function<void()> faultOn;
    // The cards the fault is meant for: the silent card of SilentMiddle
    // (none for the other faults); and what the fault struck, by the
    // simulators' counts (set once the run under the fault has ended).
    std::vector<SRcvCardKey> silent;
    std::map<std::string, uint64_t> struck;
};

void RunFaultCell(selection::CScene& scene, CFaultOperation& operation, EFault fault);

} // namespace faults

// One suite per fault and mode: Faulty<fault><mode>; one row per operation.
#define FAULT_SUITE(FAULT, MODE)                                                                                      \
    class Faulty##FAULT##MODE : public ::selection::C##MODE##Cell {};

#define FAULT_CELL(FAULT, MODE, OPERATION)                                                                           \
    TEST_F(Faulty##FAULT##MODE, OPERATION)                                                                           \
    {                                                                                                                \
        C##OPERATION##Operation operation;                                                                          \
        ::faults::RunFaultCell(*this, operation, ::faults::EFault::FAULT);                                          \
    }

// The suites of the table: every fault in both modes.
#define FAULT_SUITES(FAULT) FAULT_SUITE(FAULT, Network) FAULT_SUITE(FAULT, Processor)
FAULT_SUITES(DropFifteen)
FAULT_SUITES(DropForty)
FAULT_SUITES(LateShort)
FAULT_SUITES(LateLong)
FAULT_SUITES(Corrupt)
FAULT_SUITES(Doubled)
FAULT_SUITES(AllLost)
FAULT_SUITES(SilentPartWay)
FAULT_SUITES(RequestsLost)
FAULT_SUITES(RequestsDoubled)
FAULT_SUITES(RequestsGarbled)
FAULT_SUITES(PayloadGarbled)
FAULT_SUITES(OneCardFaulty)
FAULT_SUITES(SilentMiddle)
FAULT_SUITES(SelectionLost)
