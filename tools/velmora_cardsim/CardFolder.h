#pragma once
// The data folder of a chain of simulated cards: one state file per card
// (card-K.state), which a chain started again under the same folder takes
// back. The card simulator keeps one folder per chain, the simulated V
// processor one per port.
#include "CardChain.h"

#include <set>
#include <string>
#include <vector>

namespace cardsim {

class CCardFolder {
public:
    // `folder` ends with a slash.
    explicit CCardFolder(std::string folder) : m_folder(std::move(folder)) {}

    const std::string& Path() const { return m_folder; }
    std::string CardFile(int index) const { return m_folder + CardStateFileName(index); }

    // Loads every card of the chain that has a state file; the number
    // restored. Files that are there but no state file are named in
    // `notStateFiles` (those cards start new).
    int Restore(CCardChain& chain, std::vector<std::string>& notStateFiles) const;
    // The cards of the chain without a state file.
    std::set<int> Missing(const CCardChain& chain) const;
    // Writes the state files of the cards named, each whole (beside it, then
    // renamed over it); the files that could not be written.
    std::vector<std::string> Save(const CCardChain& chain, const std::set<int>& cards) const;

private:
    std::string m_folder;
};

} // namespace cardsim
