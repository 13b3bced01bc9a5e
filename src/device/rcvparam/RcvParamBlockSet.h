#pragma once
// The block sequence of a parameter file between reading and applying: what
// the block loop collected, and the functions that write blocks into a
// sequence and apply collected blocks to a parameter set. A load works on a
// scratch parameter set; nothing reaches the caller's set before the whole
// sequence has been read and applied.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/RcvParamBasic.h"
#include "rcvparam/RcvParamBlocks.h"

#include "tqcommon/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace rcvparam {

// Head of every block: 16-bit length (head included), version, id.
constexpr int kBlockHeadBytes = 4;
constexpr uint8_t kBlockVersion = 10;

// Ids of the blocks read here (the structured blocks name theirs apart).
enum : uint8_t {
    kBlockBase = 0x01,
    kBlockPointTable = 0x03,
    kBlockVoidPoints = 0x04,
    kBlockSC6660Config = 0x05,
    kBlockSC6618Config = 0x06,
    kBlockMultiConfig = 0x09,
    kBlockMultiConfigLarge = 0x8B,
    kBlockMultiConfigExt = 0x85,
};

constexpr int kPointTableMaxEntries = 16384;
constexpr int kVoidPointBlockBytes = 4112;

// Appends a block head {length, 10, id}.
void WriteBlockHead(tq::ByteWriter& out, uint16_t length, uint8_t id);

// What the block loop collected from one sequence.
struct SRcvParamBlockSet {
    bool skipChipLibraries = false;
    // The default base record, overlaid with the file's base block.
    SRcvParamBasic base = SRcvParamBasic::Defaults();
    // Version byte of the base block as read (10 without a base block).
    int baseVersion = SRcvParamBasic::kBlockVersion;
    bool hasBase = false;
    // Every other known block as the loop met it, head included. Fixed-size
    // blocks are cut to their catalogue length; a shorter block is kept
    // short (Record() lays it over the reader's default record). A repeated
    // id is laid over the earlier occurrence.
    std::map<uint8_t, std::vector<uint8_t>> blocks;

    bool Has(uint8_t id) const { return blocks.count(id) != 0; }
    const std::vector<uint8_t>* Find(uint8_t id) const;
    // `defaults` with the first min(block length, defaults.size()) bytes of
    // the block laid over it; `defaults` itself when the block is absent.
    std::vector<uint8_t> Record(uint8_t id, std::vector<uint8_t> defaults) const;
};

// --- base block -------------------------------------------------------------
// The base record of a set (refreshes the set's compact module record) with
// the colour exchange of the third register applied.
SRcvParamBasic BuildBaseBlock(CHWParamRcvGeneral& set);
void WriteBaseBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
// Record changes that blocks of older versions need before their fields are
// read (identity swap, refresh and blanking defaults).
void AdjustBaseForVersion(SRcvParamBasic& base, int version);
// The base block's load steps, in the order the driver calls them.
void ApplyBaseModuleAndFlags(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks);
void ApplyVoidPointBlock(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks);
int ApplyBaseChipAndMisc(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks);
void PrepareBaseChipRegisters(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks);
void ApplyBaseControlAndSwap(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks);
void ApplyBaseGrayCompensation(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);
void ApplyBaseGammaSwitches(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);
// Whether the load needs the module list (block 0x02) for the card size.
bool BaseNeedsModuleList(const SRcvParamBlockSet& blocks);

// --- void points and point table ------------------------------------------------
void WriteVoidPointBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WritePointTableBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void ApplyPointTableBlock(CHWParamRcvGeneral& set, const SRcvParamBlockSet& blocks);

// --- chip-library blocks ----------------------------------------------------------
void WriteChipLibraryBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out);

// --- load order ---------------------------------------------------------------------
// Applies the collected blocks to the set in the load order; 0 or the
// load's failure code. The checks that can fail run before anything is
// applied.
int ApplyLoadedBlocks(CHWParamRcvGeneral& set, SRcvParamBlockSet& blocks);

} // namespace rcvparam
