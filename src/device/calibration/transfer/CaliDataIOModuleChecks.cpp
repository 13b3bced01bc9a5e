// The read-back of a send to a card's modules by the card's flash packs
// (the module path). The card takes the packs without a word and cuts the
// image it kept into each of its modules, the module's rectangle row by
// row, every row closed by the CRC-32 the card computes of what it holds: a
// data pack lost on the way leaves rows erased, one damaged on the way a
// damaged row whose check still holds. After the send each module of the
// card is read from its own flash and compared with its part of the card's
// image as the send built it.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"

#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A module's read whose answer is lost is asked again, this many askings
// in all.
constexpr int kModuleReadAskings = 3;

// The rectangle of a module-state entry, relative to its card.
void EntryRect(const uint8_t* e, int64_t& x, int64_t& y, int64_t& w, int64_t& h)
{
    x = int32_t(tq::LoadU32LE(e + rcvmodulestate::kLeft));
    y = int32_t(tq::LoadU32LE(e + rcvmodulestate::kTop));
    w = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kRight))) - x;
    h = int64_t(int32_t(tq::LoadU32LE(e + rcvmodulestate::kBottom))) - y;
}

// The module's image as the card cuts it from its image of `cardWidth`
// pixels a row: the module's rows, each closed by its CRC-32.
std::vector<uint8_t> ModulePart(const uint8_t* image, int64_t cardWidth, int64_t pixelBytes, int64_t x, int64_t y,
                                int64_t w, int64_t h)
{
    const size_t rowBytes = size_t(w * pixelBytes);
    std::vector<uint8_t> part;
    part.reserve(size_t(h) * (rowBytes + 4));
    for (int64_t r = 0; r < h; ++r) {
        const uint8_t* row = image + size_t(((y + r) * cardWidth + x) * pixelBytes);
        part.insert(part.end(), row, row + rowBytes);
        uint8_t crc[4];
        tq::StoreU32LE(crc, Crc32(row, rowBytes));
        part.insert(part.end(), crc, crc + 4);
    }
    return part;
}

} // namespace

int32_t CaliDataIO::ReadBackCardModules(const CCCoefData& items,
                                        const std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)>& build,
                                        size_t bufferBytes, int64_t pixelBytes, uint32_t address,
                                        std::vector<SCardModule>& differ)
{
    for (int32_t i = 0; i < items.GetCount(); ++i) {
        const SRcvCoefItem* item = items.GetItem(i);
        const SRcvModuleStateRecord* record =
            item && m_pReceiverInfo
                ? m_pReceiverInfo->FindModuleStateInfo(int32_t(m_senderIndex), item->port, item->card)
                : nullptr;
        if (!record || record->entries.empty())
            continue;
        SCoefBufPair images;
        if (!images.Allocate(bufferBytes))
            return E_FAIL;
        const int32_t built = build(*item, images);
        if (built < 0)
            return built;
        const int64_t cardWidth = int64_t(item->rect.right) - item->rect.left;
        const int64_t cardHeight = int64_t(item->rect.bottom) - item->rect.top;
        if (size_t(cardWidth * cardHeight * pixelBytes) > bufferBytes)
            continue;
        for (size_t k = 0; k < record->entries.size(); ++k) {
            if (!IsUsableModule(*record, k))
                continue;
            const uint8_t* e = record->entries[k].bytes;
            const SCardModule m{item->port, item->card,
                                uint16_t(e[rcvmodulestate::kModuleIndex] << 8 | e[rcvmodulestate::kModuleGroup])};
            int64_t x = 0, y = 0, w = 0, h = 0;
            EntryRect(e, x, y, w, h);
            // A module outside the card's image takes none of it.
            if (w < 1 || h < 1 || x < 0 || y < 0 || x + w > cardWidth || y + h > cardHeight)
                continue;
            const std::vector<uint8_t> expected = ModulePart(images.first, cardWidth, pixelBytes, x, y, w, h);
            std::vector<uint8_t> held;
            int32_t read = hvn::E_REPLY_TIMEOUT;
            for (int asked = 0; asked < kModuleReadAskings && read < 0; ++asked) {
                if (IsTransferCancelled())
                    return hvn::E_CANCELLED;
                read = QueryModuleImage(m.port, m.card, m.id, address, expected.size(), nullptr, held);
            }
            if (read < 0) {
                SetFailingCard(m.port, m.card);
                return IsLostReadAnswer(read) ? hvn::E_REPLY_TIMEOUT : read;
            }
            if (held != expected)
                differ.push_back(m);
        }
    }
    return 0;
}
