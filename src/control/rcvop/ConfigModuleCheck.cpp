/*
 * Works out which modules a card has, builds the block each should hold, and reads that block
 * back. Check picks one of two ways of reading, by half images or module by module, and each hands
 * InRounds a function that gives one state per module still left. InRounds owns the loop of
 * tallying and rewriting, while the readers under it only report states. The lost and asked counts
 * run on through all rounds of one object, so early losses bring the give-up point closer for
 * later modules. The stray flag belongs to the caller; it is set here and not cleared.
 */
#include "rcvop/ConfigModuleCheck.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "TQHVNDevice/CardFlashBlocks.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ModuleStateData.h"
#include "receiver/ModuleBlockRead.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/DevicesDataDefine.h"

namespace tqctl {

std::vector<SConfigModule> ModulesOfSentTable(const std::vector<SSentCardPage>& pages)
{
    using namespace modulestate;
    constexpr size_t kTablePages = kTableBytes / cardflash::kPageSize;
    std::map<uint8_t, const SSentCardPage*> byPage;
    // Pages may come in any order and mixed with other blocks. If a table page was sent twice, the
    // later one replaces the earlier, as the card's flash would end up with it. The map holds
    // pointers into `pages`.
    for (const SSentCardPage& page : pages) {
        if (page.block == cardflash::kModuleTableBlock && page.page >= cardflash::kModuleTablePage &&
            page.page < cardflash::kModuleTablePage + kTablePages)
            byPage[page.page] = &page;
    }
    // The used part of the table lies in its first pages; a table not sent
    // whole is none.
    std::vector<uint8_t> table;
    for (size_t p = 0; p * cardflash::kPageSize < kTableUsedBytes; ++p) {
        const auto it = byPage.find(uint8_t(cardflash::kModuleTablePage + p));
        if (it == byPage.end())
            return {};
        table.insert(table.end(), it->second->bytes.begin(), it->second->bytes.end());
    }
    std::vector<SConfigModule> modules;
    const size_t room = (kTableUsedBytes - kTableEntries) / kTableEntrySize;
    // The count byte comes from the sent data, so it is capped at the entries that fit the used
    // bytes; a larger count would run the loop past them.
    const size_t count = std::min<size_t>(table[kTableCount], room);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* e = table.data() + kTableEntries + i * kTableEntrySize;
        // An entry with an index or group out of range is skipped, not taken as the end of the
        // table, so valid entries after it still count.
        if (e[0] >= kPositions || e[1] >= kGroups)
            continue;
        // Only a repeat of both index and group is dropped. Entries (3, 0) and (3, 1) both stay,
        // and ShareIndices later sends such a list to the one-by-one reads.
        const bool twice = std::any_of(modules.begin(), modules.end(),
                                       [&](const SConfigModule& m) { return m.jx == e[0] && m.in == e[1]; });
        if (!twice)
            modules.push_back(SConfigModule{e[0], e[1], true, false});
    }
    return modules;
}

std::vector<SConfigModule> ModulesOfRecord(const SReceiverStatus& card)
{
    std::vector<SConfigModule> modules;
    for (const auto& entry : card.moduleInfos)
        modules.push_back(SConfigModule{entry.second.jxIndex, entry.second.inIndex, entry.second.bValid, false});
    return modules;
}

// The checksum is taken over the whole content, zero padding included, and stored little-endian
// right behind it. It therefore has to be computed after the record is copied in. StateInHalves
// relies on this word to vouch for bytes the half image does not carry.
std::vector<uint8_t> ModuleCabinetBlock(const SModuleCabinetRecord& record)
{
    std::vector<uint8_t> block(moduleblock::kBlockSize, 0);
    std::memcpy(block.data(), &record, sizeof record);
    tq::StoreU32LE(block.data() + moduleblock::kContentSize, Crc32(block.data(), moduleblock::kContentSize));
    return block;
}

CModuleReadBack::CModuleReadBack(IReceiverOP* op, int32_t link, int32_t port, int32_t card, bool* strayAnswers)
    : m_op(op)
    , m_link(link)
    , m_port(port)
    , m_card(card)
    , m_strayAnswers(strayAnswers)
{
}

// The share is tested without division: with 9 reads lost, 35 asked gives 36 > 35 and the card is
// given up, while 36 asked gives 36 > 36 and it is read on. Below the floor of 9 the share does
// not matter, so two silent modules (8 lost reads) do not condemn the card.
bool CModuleReadBack::GivenUp() const
{
    return m_lost >= kLostReadsCap || (m_lost >= kLostReadsFloor && 4 * m_lost > m_asked);
}

// Lost reads use up the tries, answered ones do not. A single differing answer settles the module
// as Other, even after a matching one. If the tries run out, or the card is given up, with one
// match where two are needed, the module is Unanswered.
CModuleReadBack::EState CModuleReadBack::Read(const SConfigModule& module, const std::vector<uint8_t>& block)
{
    // Reads agreeing that the module holds the block: one, or two once an
    // answer may be a late one of another module's read.
    int heldReads = 0;
    int lostReads = 0;
    while (lostReads < kReadTries && !GivenUp()) {
        ++m_asked;
        const SModuleBlock read = ReadModuleBlock(m_op, m_link, m_port, m_card, module.jx, module.in,
                                                  moduleblock::kCabinet);
        if (!read.answered) {
            ++m_lost;
            ++lostReads;
            if (m_strayAnswers)
                *m_strayAnswers = true;
            continue;
        }
        if (m_heard)
            m_heard();
        if (!std::equal(block.begin(), block.end(), read.bytes.begin()))
            return EState::Other;
        // The flag is looked at after the read, so a loss earlier in this very loop already raises
        // the need from one match to two.
        if (++heldReads >= (Stray() ? 2 : 1))
            return EState::Held;
    }
    return EState::Unanswered;
}

bool CModuleReadBack::ReadHalf(int half, std::vector<uint8_t>& image)
{
    std::vector<uint8_t> previous;
    std::vector<uint8_t> now(moduleblock::kImageSize, 0);
    int lostReads = 0;
    while (lostReads < kReadTries && !GivenUp()) {
        ++m_asked;
        // Cleared before each read so that bytes of an earlier answer cannot remain in the buffer
        // and pass for part of this one.
        std::fill(now.begin(), now.end(), uint8_t(0));
        if (m_op->ReadModuleCabinetBlock(m_link, m_port, m_card, half, now.data()) < 0) {
            ++m_lost;
            ++lostReads;
            if (m_strayAnswers)
                *m_strayAnswers = true;
            continue;
        }
        if (m_heard)
            m_heard();
        // While no answer can be stray, the first one is taken. Otherwise two answers in a row
        // must be identical; `previous` starts empty, so the first never matches it. `image` is
        // written only on success.
        if (!Stray() || now == previous) {
            image = now;
            return true;
        }
        previous = now;
    }
    return false;
}

CModuleReadBack::EState CModuleReadBack::StateInHalves(const SConfigModule& module, const std::vector<uint8_t>& block,
                                                       const std::vector<uint8_t> halves[2], const bool read[2])
{
    using namespace moduleblock;
    const int half = module.jx / kModulesPerHalf;
    const int slot = module.jx % kModulesPerHalf;
    // The presence bytes of both halves are taken from half 0, so without it no module can be
    // judged, not even one of the upper half. This test also keeps the code below from indexing an
    // empty image.
    if (!read[0] || !read[half])
        return EState::Unanswered;
    // Presence bytes of the two halves alternate. Index kModulesPerHalf + 3 gives half 1, slot 3,
    // and so byte 2 * 3 + 1 = 7 of the presence area; index 3 gives byte 6.
    const uint8_t presence = halves[0][kImagePresence + size_t(2 * slot + half)];
    const uint8_t* record = halves[half].data() + kImageRecords + size_t(slot) * kCabinetImageRecord;
    const uint32_t crc = tq::LoadU32LE(halves[half].data() + kImageCrcWords + size_t(slot) * 4);
    // Three things must agree: the group's presence bit, the first 32 bytes, and the checksum
    // word, which shows a difference in the content beyond those 32 bytes.
    const bool held = (presence & (1u << module.in)) != 0 && std::equal(block.begin(), block.begin() + long(kCabinetImageRecord), record) &&
                      crc == tq::LoadU32LE(block.data() + kContentSize);
    return held ? EState::Held : EState::Other;
}

namespace {

// The modules of `modules` as values, for a rewrite.
std::vector<SConfigModule> Copies(const std::vector<SConfigModule*>& modules)
{
    std::vector<SConfigModule> copies;
    for (const SConfigModule* m : modules)
        copies.push_back(*m);
    return copies;
}

} // namespace

// The rounds both ways share: the modules still left are asked their
// states (one each, in order), those holding another record are written
// again, kRewrites times at most.
SModuleTally CModuleReadBack::InRounds(std::vector<SConfigModule>& modules, const Rewrite& rewrite,
                                       const RoundStates& states)
{
    // These pointers reach into the caller's vector, so that `held` is set there; the vector must
    // not grow or shrink while the rounds run.
    std::vector<SConfigModule*> left;
    for (SConfigModule& module : modules) {
        module.held = false;
        left.push_back(&module);
    }
    SModuleTally tally;
    for (int round = 0; !left.empty(); ++round) {
        // `states` must return exactly one entry per module in `left`, in the same order, because
        // the results are matched by position.
        const std::vector<EState> found = states(left);
        std::vector<SConfigModule*> other;
        for (size_t i = 0; i < left.size(); ++i) {
            switch (found[i]) {
            case EState::Held:
                left[i]->held = true;
                ++tally.held;
                break;
            case EState::Other: other.push_back(left[i]); break;
            // An unanswered module leaves the rounds here: it is neither rewritten nor asked
            // again.
            default: ++tally.unanswered; break;
            }
        }
        // Rounds 0 and 1 may each end in a rewrite and round 2 only reads, which makes three
        // readings and two rewrites at most. Modules still different then count as not held.
        if (round == kRewrites || other.empty()) {
            tally.notHeld += int(other.size());
            break;
        }
        if (rewrite)
            rewrite(Copies(other));
        left = other;
    }
    return tally;
}

// The card's two half images, read again after each round of rewrites.
SModuleTally CModuleReadBack::CheckByHalves(std::vector<SConfigModule>& modules, const std::vector<uint8_t>& block,
                                            const Rewrite& rewrite, const std::function<bool()>& linkUsable)
{
    return InRounds(modules, rewrite, [&](const std::vector<SConfigModule*>& left) {
        std::vector<uint8_t> halves[2];
        bool read[2] = {false, false};
        const bool usable = !linkUsable || linkUsable();
        read[0] = usable && ReadHalf(0, halves[0]);
        // The upper image costs a read, so it is asked for only while a module left lies in it,
        // and not at all once the lower one failed.
        const bool upper = std::any_of(left.begin(), left.end(),
                                       [](const SConfigModule* m) { return m->jx >= moduleblock::kModulesPerHalf; });
        read[1] = read[0] && upper && ReadHalf(1, halves[1]);
        std::vector<EState> found;
        for (const SConfigModule* module : left)
            found.push_back(StateInHalves(*module, block, halves, read));
        return found;
    });
}

// Each module read on its own, a round at a time.
SModuleTally CModuleReadBack::CheckOneByOne(std::vector<SConfigModule>& modules, const std::vector<uint8_t>& block,
                                            const Rewrite& rewrite, const std::function<bool()>& linkUsable)
{
    return InRounds(modules, rewrite, [&](const std::vector<SConfigModule*>& left) {
        std::vector<EState> found;
        for (const SConfigModule* module : left) {
            // A module that is not asked still gets an entry, which keeps the list in step with
            // `left`. This is also where a null `m_op` ends up, with every module unanswered.
            const bool asked = m_op && !GivenUp() && (!linkUsable || linkUsable());
            found.push_back(asked ? Read(*module, block) : EState::Unanswered);
        }
        return found;
    });
}

bool CModuleReadBack::ShareIndices(const std::vector<SConfigModule>& modules)
{
    std::map<int32_t, int32_t> groupAt;
    for (const SConfigModule& m : modules) {
        // The group limit is the eight bits of a presence byte; an index or group outside the
        // images can only be read from the module itself.
        if (m.jx < 0 || m.jx >= 2 * moduleblock::kModulesPerHalf || m.in < 0 || m.in >= 8)
            return true;
        const auto held = groupAt.emplace(m.jx, m.in);
        // The first group seen for an index stays in the map. Index 3 in groups 0 and 1 is a
        // clash, index 3 twice in group 0 is not.
        if (!held.second && held.first->second != m.in)
            return true;
    }
    return false;
}

SModuleTally CModuleReadBack::Check(std::vector<SConfigModule>& modules, const std::vector<uint8_t>& block,
                                    const Rewrite& rewrite, const std::function<bool()>& linkUsable)
{
    if (m_op && !modules.empty() && !ShareIndices(modules))
        return CheckByHalves(modules, block, rewrite, linkUsable);
    return CheckOneByOne(modules, block, rewrite, linkUsable);
}

} // namespace tqctl
