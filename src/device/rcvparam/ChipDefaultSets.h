#pragma once
// Register default sets of the driver chips: a row per set, or per variant
// of a set chosen by the extended chip type. A row names only the bytes the
// set writes; the others keep what the reset's prologue left (C, EX) or what
// the record held (Plus, global config, control record).
//
// Many chips' recommended register values are not known to us. Their rows
// still exist (a chip with a set keeps its serial type and gets its scan
// field, control bytes and members), but hold no constant bytes: nothing is
// written that we cannot vouch for.
#include <cstdint>
#include <utility>
#include <vector>

namespace chipdefaults {

// Where a row's bytes go. Run is the 24-byte run of four per-colour register
// triples: C2..C15, then the EX record's bytes 0..3, then the global config's
// bytes 0..5.
enum class ERecord : uint8_t { Custom, Run, Plus, Control };

// Offsets of the four triples in the run.
constexpr uint8_t kA = 0;
constexpr uint8_t kB = 6;
constexpr uint8_t kC = 12;
constexpr uint8_t kG = 18;
constexpr int kRunBytes = 24;

struct SBytes {
    ERecord record;
    uint8_t at;
    std::vector<uint8_t> bytes;
};

// How the set writes its scan field from the scan count n.
enum class EScan : uint8_t {
    None,         // no scan field, or a fixed one among the row's bytes
    ChipRegScan,  // the field the scan-mode setter writes for the chip
    Min32Low5,    // min(n, 32) - 1 in bits 0-4 of C2, C4, C6; 0 for n = 0
    Clamp33To64,  // clamp(n, 33, 64) - 1 in bits 0-5 of C2, C4, C6
    Low5,         // n - 1 in bits 0-4 of C2, C4, C6
    Min8Bits3To5, // min(n, 8) - 1 in bits 3-5 of C8, C10, C12
    Plus2Low6,    // n - 1 in bits 0-5 of P2
};

// Parts of a set computed from other settings of the parameter set.
enum class ERule : uint8_t {
    None,
    CurrentMY9268,    // A = 0E d, d the default current
    CurrentMBI5030,   // each word of A = 0x8400 | d << 2
    CurrentMBI5125,   // A = ED, d & 0x3F
    ResetMBI5040,     // the shared C2..C15 reset of the register code
    GreyRT5965,       // C2, C4, C6 bit 0 set at grey depth 13
    GreyCFD555A,      // C14.. and EX from the grey depth
    GreyCFD455A,      // B from the grey depth; blanking-open level and ratio
    GreyD8027,        // the Plus image from the grey depth
    GreyCNS7363,      // C3, C5, C7, C14 and EX 0, 2 from the effective grey depth
    ChecksICN2076,    // check nibbles of the eleven configuration words
    ChipCountMBI5850, // P51 = the chip count
    LibraryAXS6018,   // a new library object before the registers
    ListXM11202G,
    ListXM10480G,
    ListICND2260,
    ListICND3065,
    LockRefreshDP3269, // bit 0 of the lock-refresh byte cleared
};

// Members set beside the registers, in the row's order.
enum class EMember : uint8_t {
    SumChipCurrent,
    ShiftTime,
    SckFrequency,
    ChipVersion,
    LockRefresh,
    DecodingFlags2,
    OhmR,
    OhmG,
    OhmB,
    CloseEnable4051,
    CloseSwitch,
    CloseDisable4051,
    CloseEnd,
    GrayLevel,
};

struct SMember {
    EMember member;
    int value;
};

struct SDefaultSet {
    SDefaultSet(std::vector<int> ids_, std::vector<int> exIn_, std::vector<SBytes> bytes_,
                EScan scan_ = EScan::None, int serialType_ = -1, std::vector<SMember> members_ = {},
                ERule rule_ = ERule::None)
        : ids(std::move(ids_)), exIn(std::move(exIn_)), bytes(std::move(bytes_)), scan(scan_),
          serialType(serialType_), members(std::move(members_)), rule(rule_)
    {
    }

    std::vector<int> ids;
    std::vector<int> exIn; // extended types the row holds for; empty: any
    std::vector<SBytes> bytes;
    EScan scan;
    int serialType; // -1: left as it is
    std::vector<SMember> members;
    ERule rule;
};

// The rows in lookup order: variant rows of a chip come before its row for
// any other extended type.
const std::vector<SDefaultSet>& DefaultSets();

// The row for a chip type and extended type, or null when the chip has no
// default set.
const SDefaultSet* FindDefaultSet(int type, int typeEx);

} // namespace chipdefaults
