/*
 * Moves the cards of a chain between memory and their state files, with the card index as the only
 * link between the two. Nothing is cached, so each call goes to the disk again.
 */
#include "CardFolder.h"

#include "SimFileWrite.h"

#include <fstream>
#include <sys/stat.h>

namespace cardsim {
namespace {

// Largest state file read back.
constexpr std::streamsize kMaxStateFile = std::streamsize(kMaxStateFileBytes);

// An empty file counts as read and gives an empty `out`, which leaves the verdict to LoadCard.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamsize size = in.tellg();
    // Also catches the -1 that tellg gives on failure, before the size is used to allocate.
    if (size < 0 || size > kMaxStateFile)
        return false;
    in.seekg(0);
    out.resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(reinterpret_cast<char*>(out.data()), size));
}

} // namespace

int CCardFolder::Restore(CCardChain& chain, std::vector<std::string>& notStateFiles) const
{
    int restored = 0;
    for (int k = 0; k < chain.CardCount(); ++k) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(CardFile(k), bytes))
            continue;
        // Only a file that was read in full but turned down by LoadCard is named.
        if (LoadCard(bytes, chain.Card(k)))
            ++restored;
        else
            notStateFiles.push_back(CardFile(k));
    }
    return restored;
}

std::set<int> CCardFolder::Missing(const CCardChain& chain) const
{
    std::set<int> missing;
    for (int k = 0; k < chain.CardCount(); ++k) {
        struct stat st {};
        if (::stat(CardFile(k).c_str(), &st) != 0)
            missing.insert(k);
    }
    return missing;
}

std::vector<std::string> CCardFolder::Save(const CCardChain& chain, const std::set<int>& cards) const
{
    std::vector<std::string> failed;
    for (int k : cards) {
        // Indexes outside the chain are skipped without being reported: with 4 cards, 4 is passed
        // over.
        if (k < 0 || k >= chain.CardCount())
            continue;
        const std::vector<uint8_t> bytes = SaveCard(chain.Card(k));
        const std::string file = CardFile(k);
        // A failed write does not stop the remaining cards.
        if (!velmorasim::WriteFileWhole(file, file + ".tmp", bytes.data(), bytes.size()))
            failed.push_back(file);
    }
    return failed;
}

} // namespace cardsim
