#pragma once
// What the card simulator program (tools/velmora_cardsim) leaves in its data
// folder, read by tests once it stopped: the state file of each card and the
// journal of the frames it took (--journal). And the device set a raw-Ethernet
// link makes on a simulated chain's virtual adapter, as discovery builds it.
#include "SimCard.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDeviceChainIOPcap;
class CDeviceSet;
class IReceiverInfo;
class IReceiverOP;
class IReceiverUpgrade;

namespace tqtest {

// The data folder of the chain called `chain` (with a trailing slash).
std::string CardSimFolder(const std::string& chain);
// Card `index` as its state file holds it; false (card untouched) when the
// file is missing or not a state file.
bool LoadCardState(const std::string& chain, int index, cardsim::SSimCard& card);
// The frames of the chain's journal, in the order taken; false when there is
// no journal or its last record is cut.
bool ReadCardJournal(const std::string& chain, std::vector<std::vector<uint8_t>>& frames);

// The class-51 device set of a raw-Ethernet link whose sender runs on the
// chain's virtual adapter (processor type 16, one sending card, one port).
class CCardSimSet {
public:
    CCardSimSet();
    ~CCardSimSet();
    CCardSimSet(const CCardSimSet&) = delete;
    CCardSimSet& operator=(const CCardSimSet&) = delete;

    // Starts the sender on "velmora-cards-<chain>" and builds the set; false
    // when the sender does not start.
    bool Open(const std::string& chain);
    // Drops the set and stops the sender.
    void Close();
    // Starts the sender again on the same adapter, keeping the set and what
    // it holds (after the simulator was started anew).
    bool Reconnect();

    CDeviceSet* Set() { return m_set.get(); }
    IReceiverOP* ReceiverOP();
    IReceiverUpgrade* ReceiverUpgrade();
    IReceiverInfo* ReceiverInfo();

private:
    std::unique_ptr<CDeviceChainIOPcap> m_chain;
    std::unique_ptr<CDeviceSet> m_set;
    std::string m_adapter;
    bool m_sender = false;
};

} // namespace tqtest
