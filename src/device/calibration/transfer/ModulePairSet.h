#pragma once
// The LED modules a coefficient transfer works on, as (module index, group)
// pairs: index 0..31, group 0..7, each pair held once. The module programming
// walks the set in one fixed order (groups 7 down to 0, within a group the
// indexes ascending), whatever the order the pairs were added in, so every
// phase of a transfer touches the modules in the same sequence.
//
//   if (set.Begin(1)) {
//       SModulePair pair;
//       bool more;
//       do { more = set.GetNext(pair); Work(pair); } while (more);
//   }
//
// No lock: one thread uses a set at a time.
#include <cstddef>
#include <cstdint>
#include <vector>

struct SModulePair {
    int32_t index = -1;
    int32_t group = -1;
};

class CModulePairSet {
public:
    static constexpr int32_t kMaxIndex = 31;
    static constexpr int32_t kMaxGroup = 7;
    // The walking mode; any other mode walks nothing.
    static constexpr int32_t kWalkInOrder = 1;

    CModulePairSet() = default;

    // Mode and cursor back to their start; the pairs go with their storage.
    void Free();
    // Mode and cursor back to their start; the pairs go, the storage stays.
    void Clear();
    // 1 when the pair is held afterwards, 0 when refused (an index outside
    // 0..31 or a group outside 0..7). The packed form carries the index in its
    // low 32 bits and the group in its high 32 bits.
    int32_t Add(int32_t index, int32_t group);
    int32_t Add(uint64_t packed) { return Add(int32_t(uint32_t(packed)), int32_t(uint32_t(packed >> 32))); }
    int32_t Contains(int32_t index, int32_t group) const;
    int32_t Size() const { return static_cast<int32_t>(m_pairs.size()); }

    // Sets the mode and clears the cursor; in walking mode moves the cursor
    // to the first pair and tells whether there is one.
    bool Begin(int32_t mode);
    // Hands out the cursor pair; in walking mode then moves the cursor on
    // and tells whether a further pair exists (the cursor stays on the pair
    // just handed out when none does).
    bool GetNext(SModulePair& pair);
    // In walking mode: moves the cursor to the first pair after (index,
    // group) and tells whether there is one.
    bool NextFrom(int32_t index, int32_t group);
    // The search behind the three above: from (index, group) (-1 in either:
    // from the very first candidate, which is tested too) to the next pair
    // held, which becomes the cursor.
    bool FindNext(int32_t index, int32_t group);

    int32_t Mode() const { return m_mode; }
    SModulePair Cursor() const { return {m_curIndex, m_curGroup}; }
    size_t Capacity() const { return m_pairs.capacity(); }

private:
    int32_t m_mode = 0;
    int32_t m_curIndex = -1;
    int32_t m_curGroup = -1;
    std::vector<SModulePair> m_pairs; // insertion order
};
