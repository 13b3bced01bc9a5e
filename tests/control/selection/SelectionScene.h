#pragma once
// The two modes a selection cell runs in, each a fixture of the receiving-
// card operation control's end-to-end scene (the real device library, model
// and controls against the simulators as programs):
//
// - network-interface mode: a chain of four card-simulator cards on its
//   virtual adapter, the one the control works on, and beside it a second
//   chain of two cards on an adapter of its own, which no operation may
//   touch;
// - processor mode: the simulated V processor on a test network (a
//   namespace pair of the test's own), two cards behind its port 0 and
//   three behind port 1, found by the control's processor detection and its
//   cards by the card detection, as the program finds them.
//
// Every card is 64 x 32 pixels with two LED modules of 32 x 32 side by
// side. A cell starts the cards afresh (seeded first where it reads what
// the cards hold), reads their state files as the simulators wrote them at
// the start, and after the operation stops the simulators, so that their
// state files hold what the cards took.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QString>
#include <QTemporaryDir>

#include "CardStates.h"
#include "EndToEndScene.h"
#include "ProcessorModeScene.h"

namespace selection {

constexpr int32_t kCardWidth = 64;
constexpr int32_t kCardHeight = 32;
constexpr int32_t kModuleWidth = 32;
constexpr int kModulesPerCard = 2;

// Changes a card's state before the program sees it.
using Seed = std::function<void(const SRcvCardKey&, cardsim::SSimCard&)>;

// What a cell needs of its mode.
class CScene {
public:
    virtual bool NetworkMode() const = 0;
    // Whether the next start adds a card that never answers at the end of a
    // chain (Selections.h); off at first.
    void SetSilentCard(bool on) { m_silentCard = on; }
    // The cards afresh, seeded when `seed` is set; their state as they start.
    virtual void StartCards(const Seed& seed) = 0;
    // The cards detected as the program detects them (the side panel's
    // detection of the mode); their keys in key order.
    virtual std::vector<SRcvCardKey> Detect() = 0;
    // The cards the program lists now, as its last detection and the
    // operations since left them (nothing asked); in key order.
    virtual std::vector<SRcvCardKey> Listed() = 0;
    // Every card the mode starts that answers (a silent card is not listed).
    virtual size_t CardCount() const = 0;
    // Stops the simulators (they save what the cards hold); false when one
    // did not end by itself with status 0.
    virtual bool StopCards() = 0;
    // Starts the simulators StopCards stopped again on the state files they
    // saved, the cards worked on with `faults` among their options (the
    // chain beside without); the program keeps what it detected.
    virtual void ResumeCards(const std::vector<std::string>& faults) = 0;
    // State files of the cards worked on and of the chain beside them (none
    // in processor mode), as the start left them and as they are now.
    virtual const CardStates& Before() const = 0;
    virtual const CardStates& BesideBefore() const = 0;
    virtual bool LoadAfter(CardStates& worked, CardStates& beside) = 0;
    // What the faults of the simulator of the cards worked on struck since
    // it started, by name ("answers-lost", "requests-lost", ...), read from
    // the file it leaves at its stop (empty when there is none).
    virtual std::map<std::string, uint64_t> FaultsStruck() const = 0;
    // The link the views pass: the selected processor's address (0 for the
    // placeholder of network-interface mode).
    virtual int32_t Link() = 0;

    virtual CRcvOperationControl& Control() = 0;
    virtual CReceiverControl& Receivers() = 0;
    virtual CCabinetLibraryControl& Library() = 0;
    // A cabinet package unpacked into the library and read into the current
    // processor's library.
    virtual bool Install(const tqtest::SFixturePackage& package) = 0;
    // Polls the running upgrade or configuration as the views do until it
    // ended (bounded).
    virtual bool Follow(bool upgrade) = 0;
    // The card's status as the model holds it now.
    bool Status(const SRcvCardKey& key, SReceiverStatus& status);
    // A folder for the cell's files.
    QString FilePath(const QString& name) const { return m_files.filePath(name); }

protected:
    ~CScene() = default;
    QTemporaryDir m_files;
    bool m_silentCard = false;
};

class CNetworkCell : public rcvop_e2e::EndToEnd, public CScene {
public:
    static constexpr const char* kChain = "sel";
    static constexpr const char* kBeside = "sel-beside";
    static constexpr int kCards = 4;
    static constexpr int kBesideCards = 2;

    bool NetworkMode() const override { return true; }
    void StartCards(const Seed& seed) override;
    std::vector<SRcvCardKey> Detect() override;
    std::vector<SRcvCardKey> Listed() override;
    size_t CardCount() const override { return kCards; }
    bool StopCards() override;
    void ResumeCards(const std::vector<std::string>& faults) override;
    const CardStates& Before() const override { return m_before; }
    const CardStates& BesideBefore() const override { return m_besideBefore; }
    bool LoadAfter(CardStates& worked, CardStates& beside) override;
    std::map<std::string, uint64_t> FaultsStruck() const override;
    int32_t Link() override;
    CRcvOperationControl& Control() override { return *control; }
    CReceiverControl& Receivers() override { return receivers; }
    CCabinetLibraryControl& Library() override { return cabinetLibrary; }
    bool Install(const tqtest::SFixturePackage& package) override { return InstallPackage(package); }
    bool Follow(bool upgrade) override { return FollowUntilFinished(upgrade); }

protected:
    void TearDown() override;

private:
    // The cards of the worked chain: one more beside a silent card.
    int WorkedCards() const { return kCards + (m_silentCard ? 1 : 0); }
    std::vector<std::string> WorkedChainArguments() const;
    bool LoadChain(const std::string& chain, int cards, CardStates& states);
    rcvop_e2e::CardSim m_beside;
    SNetAdapterInfo m_adapter;
    CardStates m_before;
    CardStates m_besideBefore;
};

class CProcessorCell : public rcvop_e2e::ProcessorModeEndToEnd, public CScene {
public:
    static constexpr int kCards = 5;

    bool NetworkMode() const override { return false; }
    void StartCards(const Seed& seed) override;
    std::vector<SRcvCardKey> Detect() override;
    std::vector<SRcvCardKey> Listed() override;
    size_t CardCount() const override { return kCards; }
    bool StopCards() override;
    void ResumeCards(const std::vector<std::string>& faults) override;
    const CardStates& Before() const override { return m_before; }
    const CardStates& BesideBefore() const override { return m_none; }
    bool LoadAfter(CardStates& worked, CardStates& beside) override;
    std::map<std::string, uint64_t> FaultsStruck() const override;
    int32_t Link() override;
    CRcvOperationControl& Control() override { return *control; }
    CReceiverControl& Receivers() override { return receivers; }
    CCabinetLibraryControl& Library() override { return cabinetLibrary; }
    bool Install(const tqtest::SFixturePackage& package) override { return InstallPackage(package); }
    bool Follow(bool upgrade) override { return FollowUntilFinished(upgrade); }

protected:
    void TearDown() override;

private:
    // The cards a chain of the processor starts: port, cards.
    std::vector<std::pair<int, int>> Chains() const;
    std::vector<std::string> ProcessorArguments() const;
    bool LoadCards(CardStates& states);
    void FindProcessor();
    SUUID m_id{};
    bool m_found = false;
    CardStates m_before;
    CardStates m_none;
};

} // namespace selection
