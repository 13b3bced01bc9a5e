// The processors' quick detection: every card of the port answers with the
// bytes of its information record (or of its module-state record, or of its
// update information) at the addresses the request lists.
#include "CardChain.h"
#include "CardProgram.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "tqcommon/ByteReader.h"

#include <cstring>

namespace cardsim {

bool CCardChain::QuickDetect(const uint8_t* pack, size_t n, std::vector<std::vector<uint8_t>>& answers,
                             const SReach& reach, std::vector<int>* cards)
{
    answers.clear();
    if (cards)
        cards->clear();
    // Kind 7 to every card, byte 6 = 1 and a count of 1..55 addresses.
    if (pack == nullptr || n <= cardpack::kQuickDetectAddresses || pack[cardpack::kKind] != cardpack::kKindQuery
        || tq::LoadU16BE(pack + cardpack::kCardIndexBE) != cardpack::kAllCards || pack[1] != 0 || pack[2] != 0
        || pack[cardpack::kQuickDetectPort + 1] != 1)
        return false;
    const size_t count = pack[cardpack::kQuickDetectCount];
    if (count == 0 || count > cardpack::kQuickDetectMaxBytes)
        return false;
    // The processor asks every card of the port in chain order, whatever the
    // card mask selected: the records' order is what numbers the cards.
    m_reach = reach;
    const std::vector<int> targets = Targets(cardpack::kAllCards, false);
    m_reach = SReach();
    const size_t listEnd = cardpack::kQuickDetectAddresses + 2 * count;
    if (n < listEnd) {
        Refuse(targets);
        return true;
    }
    // The record asked for: the information record, or what the signature
    // and sub-code after the list name.
    enum class ERecord { Detect, ModuleState, Update, Unknown };
    ERecord record = ERecord::Detect;
    if (n >= listEnd + 5
        && std::memcmp(pack + listEnd, cardpack::kQuerySignature, cardpack::kQuerySignatureBytes) == 0) {
        const uint8_t subCode = pack[listEnd + 4];
        record = subCode == cardpack::kQuickModuleState ? ERecord::ModuleState
                 : subCode == cardpack::kQuickUpdateInfo ? ERecord::Update
                                                         : ERecord::Unknown;
    }
    if (record == ERecord::Unknown)
        return false;   // a record the cards do not know: no quick detection of theirs
    for (int k : targets)
        TakeFrame(k, cardpack::kKindQuery);

    for (int k : targets) {
        // The processor asks each card in turn: for a card that is coming
        // back from an upgrade this is one card query as any other.
        if (record == ERecord::Detect)
            CountCardQuery(k);
        if (!Answers(k))
            continue;
        std::vector<uint8_t> bytes;
        if (record == ERecord::Detect) {
            const SRcvDetectData r = DetectRecord(k);
            bytes.assign(r.bytes, r.bytes + RCV_DETECT_DATA_SIZE);
        } else if (record == ERecord::Update) {
            bytes = UpdateReply(m_program);
        } else {
            bytes = ModuleStateRecord(k);
        }
        std::vector<uint8_t> answer(count, 0);
        for (size_t i = 0; i < count; ++i) {
            const uint16_t address = tq::LoadU16LE(pack + cardpack::kQuickDetectAddresses + 2 * i);
            // Addresses beyond the record read as zero.
            if (address < bytes.size())
                answer[i] = bytes[address];
        }
        answers.push_back(std::move(answer));
        if (cards)
            cards->push_back(k);
    }
    return true;
}

} // namespace cardsim
