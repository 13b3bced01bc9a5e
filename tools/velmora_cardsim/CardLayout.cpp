/*
 * Layout packs end up in two places of a simulated card: an area entry goes straight into its
 * detect record, while the output-offset bytes go into a section that is replaced whole and read
 * back from there.
 */
#include "CardLayout.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/RcvDetectData.h"

#include <cstring>

namespace cardsim {

bool ApplyAreaTable(SSimCard& card, int position, const uint8_t* pack)
{
    // The negative test comes first because the cast to size_t would turn -1 into a huge position.
    if (position < 0 || size_t(position) / cardpack::kAreaTableEntries != pack[cardpack::kAreaTablePackNumber])
        return false;
    const uint8_t* entry = pack + cardpack::kAreaTableBody
                         + (size_t(position) % cardpack::kAreaTableEntries) * cardpack::kAreaTableEntryBytes;
    // x0, y0, x1, y1 big-endian, as the record keeps its area.
    std::memcpy(card.detect.bytes + rcvdetect::kAreaLeftBE, entry, 8);
    return true;
}

void ApplyOutputOffset(SSimCard& card, const uint8_t* pack)
{
    const uint8_t* bytes = pack + cardpack::kOutputOffsetBody;
    card.sections[kSectionOutputOffset].assign(bytes, bytes + cardpack::kOutputOffsetBytes);
}

std::vector<uint8_t> OutputOffset(const SSimCard& card)
{
    const auto it = card.sections.find(kSectionOutputOffset);
    // A section of any other size counts as never sent.
    if (it == card.sections.end() || it->second.size() != cardpack::kOutputOffsetBytes)
        return {};
    return it->second;
}

} // namespace cardsim
