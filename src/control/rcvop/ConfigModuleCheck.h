#pragma once
// The modules a configuration writes the cabinet record into, and the
// read-back of what each module holds. A card's modules are those of the
// module table its parameter send put out (the card takes that table as its
// own), else those its last detection listed: a detection whose module
// answer was lost lists none, and the card would be told configured while
// its modules got nothing.
//
// Each module's cabinet block (the record, zeros, the CRC-32 of its first
// 252 bytes) is compared with the block sent: in the card's two half
// images of the modules' cabinet blocks (a record and the block's CRC word
// a module index), or, where two modules share an index in different
// groups, read straight from each module. The modules that do not hold it
// are written again (all module steps, the modules of the card together)
// and read again, at most twice. Every module holds the same block,
// so where a link may hand a late answer of one module's read to the next
// (once a read went unanswered), a module counts as holding it only when
// two reads say so. A module read is asked at most kReadTries times
// unanswered. A card that leaves kLostReadsFloor reads unanswered (more than
// one module's) and more than a quarter of those asked, or kLostReadsCap in
// all, is asked no more: its other modules count as unanswered.
#include <cstdint>
#include <functional>
#include <vector>

#include "TQHVNDevice/ModuleDataParams.h"
#include "TQHVNDevice/SentCardPage.h"

class IReceiverOP;
struct SReceiverStatus;

namespace tqctl {

struct SConfigModule {
    int32_t jx = 0;      // module index
    int32_t in = 0;      // group
    bool valid = true;   // the card reports the module present
    bool held = false;   // it reads back holding the cabinet record
};

// The modules of the module table among `pages` (block 7, pages 6-9), in
// table order; empty when the pages hold no table or an empty one.
std::vector<SConfigModule> ModulesOfSentTable(const std::vector<SSentCardPage>& pages);
// The modules the card's record lists, in module-number order.
std::vector<SConfigModule> ModulesOfRecord(const SReceiverStatus& card);

// The module block a cabinet record is written as.
std::vector<uint8_t> ModuleCabinetBlock(const SModuleCabinetRecord& record);

struct SModuleTally {
    int held = 0;
    int notHeld = 0;      // read back other than sent, also after the rewrites
    int unanswered = 0;   // no read answered soundly
};

class CModuleReadBack {
public:
    static constexpr int kReadTries = 4;
    static constexpr int kRewrites = 2;
    static constexpr int kLostReadsFloor = 2 * kReadTries + 1;
    static constexpr int kLostReadsCap = 24;

    // `strayAnswers`: as CConfigReadBack's (null on a link that tells an
    // answer's request).
    CModuleReadBack(IReceiverOP* op, int32_t link, int32_t port, int32_t card, bool* strayAnswers);

    // Writes the block again into the modules given.
    using Rewrite = std::function<void(const std::vector<SConfigModule>&)>;

    // Reads every module's block back, writing it again through `rewrite`
    // where modules do not hold it (all of them of a round at once); sets
    // each module's `held`. `linkUsable` is asked before each read.
    SModuleTally Check(std::vector<SConfigModule>& modules, const std::vector<uint8_t>& block, const Rewrite& rewrite,
                       const std::function<bool()>& linkUsable);

    // Called for every read the card answered.
    void OnAnswer(std::function<void()> heard) { m_heard = std::move(heard); }
    // The reads asked, and those lost, so far.
    int Asked() const { return m_asked; }
    int Lost() const { return m_lost; }

private:
    enum class EState { Held, Other, Unanswered };
    // A cabinet record in a half image: the first bytes of the module's block.
    static constexpr size_t kCabinetImageRecord = 32;
    EState Read(const SConfigModule& module, const std::vector<uint8_t>& block);
    // Half image `half` of the card's cabinet blocks, agreed as a module's
    // read is; false when no sound answer came.
    bool ReadHalf(int half, std::vector<uint8_t>& image);
    static EState StateInHalves(const SConfigModule& module, const std::vector<uint8_t>& block,
                                const std::vector<uint8_t> halves[2], const bool read[2]);
    using RoundStates = std::function<std::vector<EState>(const std::vector<SConfigModule*>&)>;
    SModuleTally InRounds(std::vector<SConfigModule>& modules, const Rewrite& rewrite, const RoundStates& states);
    SModuleTally CheckByHalves(std::vector<SConfigModule>& modules, const std::vector<uint8_t>& block,
                               const Rewrite& rewrite, const std::function<bool()>& linkUsable);
    SModuleTally CheckOneByOne(std::vector<SConfigModule>& modules, const std::vector<uint8_t>& block,
                               const Rewrite& rewrite, const std::function<bool()>& linkUsable);
    // Whether two modules share an index (the half images then cannot tell
    // them apart) or one lies outside the images.
    static bool ShareIndices(const std::vector<SConfigModule>& modules);
    bool GivenUp() const;
    bool Stray() const { return m_strayAnswers && *m_strayAnswers; }

    IReceiverOP* m_op;
    int32_t m_link;
    int32_t m_port;
    int32_t m_card;
    bool* m_strayAnswers;
    int m_lost = 0;
    int m_asked = 0;
    std::function<void()> m_heard;
};

} // namespace tqctl
