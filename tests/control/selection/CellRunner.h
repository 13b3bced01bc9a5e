#pragma once
// One cell of the selection table: an operation run on one shape of
// selection in one mode, checked against the simulators' own state:
//
// 1. every selected card holds what was sent, decoded here from its state
//    file;
// 2. every other card holds what it held before (a card that never answers
//    too), and so does every card of the chain beside (network-interface
//    mode);
// 3. the program's result for each selected card (what the views show in
//    its row or box) is success exactly when the card holds what was sent,
//    and a detection afterwards lists every card.
//
// Where the program refuses a selection (the Parts rule it out), the cell
// checks the refusal instead: what the operator is told, and nothing sent.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CardStates.h"
#include "SelectionScene.h"
#include "Selections.h"

namespace selection {

class COperation {
public:
    virtual ~COperation() = default;

    // Cards as they start, before the program sees them (for operations
    // that read what the cards hold); none by default.
    virtual Seed Seeding() { return {}; }
    // Why the program does not offer the operation for this selection in
    // this mode (empty: it does); the cell then checks `Refused`.
    virtual std::string Refusal(const CScene&, ESelection) { return {}; }
    // What the program tells for a refused selection, and that it sent
    // nothing: a refusal cell's check (the cards are compared afterwards).
    virtual void Refused(CScene&, const std::vector<SRcvCardKey>&) {}
    // Runs the operation on the selected cards as the program does, and
    // keeps the program's result for each of them in `results`.
    virtual void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) = 0;
    // What a selected card does not hold of what was sent to it (empty: it
    // holds it all).
    virtual std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                           const cardsim::SSimCard& after) = 0;

    // Whether the program tells a result for each card (a read shows what
    // it read instead, which `Check` compares).
    virtual bool TellsEachCard() const { return true; }

    std::map<SRcvCardKey, bool> results;
    // The cards listed by the detection the operation ends with, as the
    // panel detects after a long operation (unset: the operation detects
    // nothing, and the cell detects after it).
    std::optional<std::vector<SRcvCardKey>> listedAfter;
};

// An operation of a table (`Base`: the selection table's COperation or a
// table's own kind of it) that runs one of the above.
template <class Base>
class CForwardedOperation : public Base {
public:
    explicit CForwardedOperation(std::unique_ptr<COperation> held) : m_held(std::move(held)) {}
    Seed Seeding() override { return m_held->Seeding(); }
    void Run(CScene& scene, const std::vector<SRcvCardKey>& selected) override
    {
        m_held->results.clear();
        m_held->Run(scene, selected);
        this->results = m_held->results;
    }
    std::vector<std::string> Check(const SRcvCardKey& key, const cardsim::SSimCard& before,
                                   const cardsim::SSimCard& after) override
    {
        return m_held->Check(key, before, after);
    }
    bool TellsEachCard() const override { return m_held->TellsEachCard(); }

private:
    std::unique_ptr<COperation> m_held;
};

// Runs the cell on the fixture's scene; cells awaiting the mend of a fault
// beyond this table are skipped with the fault named (TQ_SELECTION_ALL=1
// runs them too).
void RunCell(CScene& scene, COperation& operation, ESelection selection);

} // namespace selection

// One suite per operation and mode: Selection<operation><mode>.
#define SELECTION_SUITE(OPERATION, MODE)                                                                              \
    class Selection##OPERATION##MODE : public ::selection::C##MODE##Cell {};

// One row of the table: the cell of an operation, a mode and a selection.
#define SELECTION_CELL(OPERATION, MODE, SHAPE)                                                                       \
    TEST_F(Selection##OPERATION##MODE, SHAPE)                                                                        \
    {                                                                                                                \
        C##OPERATION##Operation operation;                                                                          \
        ::selection::RunCell(*this, operation, ::selection::ESelection::SHAPE);                                     \
    }
