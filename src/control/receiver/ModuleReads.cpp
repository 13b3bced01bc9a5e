// Reads from the LED modules of one receiving card into the card's status
// record: the modules' serial numbers, their current gains and the card's
// redora ZAZ id from its module information. Each works on a copy of the
// card's record and writes it back whole; the device library's records are
// read at once, within their counts, and never kept.
#include <algorithm>
#include <memory>
#include <set>

#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleDataParams.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"
#include "receiver/ModuleBlockRead.h"
#include "receiver/ReceiverControl.h"
#include "tqcommon/ByteReader.h"

namespace {

// Reads of the modules' serial numbers at most, while some module has not
// answered; askings of one module's gain read at most.
constexpr int kModuleReadRounds = 3;
// Module reads in a row left unanswered before the card is asked whether
// it is still there.
constexpr int kMissesBeforeProbe = 2;

// What every read needs: the card operations, the status model, the link
// of the one selected processor and a copy of the card's record.
struct SModuleRead {
    IReceiverOP* op = nullptr;
    IRcvStatusData* status = nullptr;
    int32_t link = 0;
    SOutputMask mask;
    SReceiverStatus card;
};

bool FindCard(SModuleRead& read, int32_t port, int32_t card)
{
    if (!g_pOutputPortControl)
        return false;
    // Only the card's own record is copied, not its port's.
    read.mask = g_pOutputPortControl->GetPortMask(port);
    return read.status->GetRcvStatus(read.mask, card, read.card);
}

bool FindLink(SModuleRead& read)
{
    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);
    if (selected.size() != 1 || !g_pPrcBasicControl)
        return false;
    read.link = int32_t(g_pPrcBasicControl->GetDeviceLinkInfo(selected.front()).ipAddress);
    return true;
}

// The card operations and the status model; false when either is missing.
bool Begin(SModuleRead& read)
{
    read.op = CInterfaceControl::LookUpCurrent().receiverOP;
    read.status = tqctl::CurFeature<IRcvStatusData>(tqiid::IRcvStatusData);
    return read.op && read.status;
}

// The entries of a module-data record, each `size` bytes, as many as the
// record counts and holds.
template <class Visit>
void ForEachEntry(const SRcvModuleDataRecord* record, size_t size, Visit visit)
{
    if (!record || record->count < 1)
        return;
    const size_t entries = std::min(size_t(record->count), record->data.size() / size);
    for (size_t k = 0; k < entries; ++k) {
        if (!visit(record->data.data() + k * size))
            return;
    }
}

// The first module, in ascending module number, at that jx and in index.
SPModuleInfo* ModuleAt(SReceiverStatus& card, int32_t jx, int32_t in)
{
    for (auto& module : card.moduleInfos) {
        if (module.second.jxIndex == jx && module.second.inIndex == in)
            return &module.second;
    }
    return nullptr;
}

// Tells when the card behind a module read has gone: a module that does
// not answer may have lost one frame, but when reads in a row go
// unanswered and the card does not answer its detection either, nothing
// of it answers and its other modules are not asked (each would wait out
// its own time-out).
class CGoneCard {
public:
    CGoneCard(const SModuleRead& read, int32_t port, int32_t card) : m_read(read), m_port(port), m_card(card) {}
    void Answered() { m_missed = 0; }
    // A read not answered; true once the card is taken as gone.
    bool Missed()
    {
        if (m_gone || ++m_missed < kMissesBeforeProbe)
            return m_gone;
        m_missed = 0;
        SRcvCardRecord* record = nullptr;
        m_gone = m_read.op->DetectOne(m_read.link, m_port, m_card, &record) < 0;
        return m_gone;
    }
    bool Gone() const { return m_gone; }

private:
    const SModuleRead& m_read;
    const int32_t m_port;
    const int32_t m_card;
    int m_missed = 0;
    bool m_gone = false;
};

} // namespace

int32_t CReceiverControl::ReadModuleUIDs(int32_t port, int32_t card)
{
    SModuleRead read;
    if (!Begin(read) || !FindCard(read, port, card) || !FindLink(read))
        return -1;
    SRcvCardRecord* detected = nullptr;
    const bool present = read.op->DetectOne(read.link, port, card, &detected) >= 0;
    // The modules whose serial number an answer brought, by module number.
    // A lost answer leaves modules unread: the read is asked again for
    // them, a bounded number of times, so that one lost frame does not
    // leave a save unconfirmed; a card that did not answer its detection is
    // asked once.
    std::set<int32_t> answered;
    // The modules whose answers came with a record whose CRC-32 does not
    // hold (erased, or damaged on the way to the module or back).
    std::set<int32_t> damaged;
    size_t valid = 0;
    for (const auto& entry : read.card.moduleInfos)
        valid += entry.second.bValid ? 1 : 0;
    const bool ownBlocks = tqctl::ModulesShareIndices(read.card);
    const int rounds = present ? kModuleReadRounds : 1;
    CGoneCard gone(read, port, card);
    for (int round = 0; round < rounds && answered.size() < valid && !gone.Gone(); ++round) {
        if (ownBlocks) {
            // The card's images would give one serial number for every group
            // at an index: each module's own block is read.
            for (auto& entry : read.card.moduleInfos) {
                SPModuleInfo& module = entry.second;
                if (answered.count(entry.first) != 0)
                    continue;
                const tqctl::SModuleBlock block = tqctl::ReadModuleBlock(
                    read.op, read.link, port, card, module.jxIndex, module.inIndex, moduleblock::kUid);
                if (!block.answered && gone.Missed())
                    break;
                if (block.answered)
                    gone.Answered();
                if (!block.holds) {
                    if (block.answered)
                        damaged.insert(entry.first);
                    continue;
                }
                const char* text = reinterpret_cast<const char*>(block.bytes.data());
                module.id.assign(text, std::find(text, text + moduleblock::kUidSize, '\0'));
                if (module.bValid)
                    answered.insert(entry.first);
            }
            continue;
        }
        auto block = std::make_unique<SQuickDetectModuleUIDParam>();
        // Only a read that ran brings the card's record: a read the card did
        // not answer, or one of a card the port's quick count no longer
        // holds, hands back what an earlier read left.
        if (read.op->DetectModuleUID(read.link, port, card, *block) != 0)
            continue;
        ForEachEntry(block->results[0], rcvmoduledata::kUidItemSize, [&](const uint8_t* e) {
            const int32_t jx = e[rcvmoduledata::kItemModuleIndex];
            const int32_t in = e[rcvmoduledata::kItemModuleGroup];
            for (auto& entry : read.card.moduleInfos) {
                SPModuleInfo& module = entry.second;
                if (module.jxIndex != jx || module.inIndex != in)
                    continue;
                if (e[rcvmoduledata::kItemValid] == 0) {
                    damaged.insert(entry.first);
                    break;
                }
                // The first module at those indices takes the text.
                const char* text = reinterpret_cast<const char*>(e + rcvmoduledata::kItemContent);
                module.id.assign(text, std::find(text, text + moduleblock::kUidSize, '\0'));
                if (module.bValid)
                    answered.insert(entry.first);
                break;
            }
            return true;
        });
    }
    // A module that answered every asking with a record that fails its
    // check holds no S/N that can be read: it is read as holding none, not
    // left with the S/N an earlier read or write gave it.
    for (const int32_t number : damaged) {
        if (answered.count(number) != 0)
            continue;
        SPModuleInfo& module = read.card.moduleInfos[number];
        module.id.clear();
        if (module.bValid)
            answered.insert(number);
    }
    read.status->SetRcvStatus(read.mask, read.card);
    return int32_t(answered.size());
}

int32_t CReceiverControl::ReadModuleCurrentGains(int32_t port, int32_t card)
{
    SModuleRead read;
    if (!Begin(read) || !FindCard(read, port, card) || !FindLink(read))
        return -1;
    int32_t answered = 0;
    CGoneCard gone(read, port, card);
    // A read a module does not answer is asked again, a bounded number of
    // times; once one stays unanswered, the later modules are asked once.
    bool answering = true;
    for (auto& entry : read.card.moduleInfos) {
        SPModuleInfo& module = entry.second;
        SModuleCurrentGain gain;
        bool taken = false;
        for (int asked = 0; asked < (answering ? kModuleReadRounds : 1) && !taken; ++asked) {
            gain = SModuleCurrentGain{};
            gain.red.valid = gain.green.valid = gain.blue.valid = gain.global.valid = 1;
            taken = read.op->ReadbackModuleCurrentGain(read.link, port, read.card.index, uint8_t(module.jxIndex),
                                                       uint8_t(module.inIndex), &gain) >= 0;
        }
        // An unanswered read brings no gains (its block decodes as zeros):
        // the module keeps the gains its record held.
        if (!taken) {
            answering = false;
            if (gone.Missed())
                break;
            continue;
        }
        gone.Answered();
        module.gain = SPModuleGain{gain.red.gain, gain.green.gain, gain.blue.gain, gain.global.gain};
        if (module.bValid)
            ++answered;
    }
    read.status->SetRcvStatus(read.mask, read.card);
    return answered;
}

void CReceiverControl::ReadModuleInfo(int32_t port, int32_t card)
{
    SModuleRead read;
    if (!Begin(read) || !FindLink(read) || !FindCard(read, port, card))
        return;
    auto block = std::make_unique<SQuickDetectModuleCabinetParam>();
    // A read that did not run to its end, a finished flag 0 or no record:
    // nothing is written (the record would be what an earlier read left).
    if (read.op->DetectModuleCabinet(read.link, port, card, *block) != 0 || block->count == 0 ||
        !block->results[0])
        return;
    constexpr size_t kZazId = 7;
    ForEachEntry(block->results[0], rcvmoduledata::kCabinetItemSize, [&](const uint8_t* e) {
        const SPModuleInfo* module =
            ModuleAt(read.card, e[rcvmoduledata::kItemModuleIndex], e[rcvmoduledata::kItemModuleGroup]);
        if (!module || e[rcvmoduledata::kItemValid] == 0)
            return true;
        read.card.vardenKQSID = int32_t(tq::LoadU16LE(e + kZazId));
        return false;
    });
    read.status->SetRcvStatus(read.mask, read.card);
}
