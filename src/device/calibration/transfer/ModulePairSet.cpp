// The ordered set of module pairs of a coefficient transfer.
#include "calibration/transfer/ModulePairSet.h"

// Keeps a duplicate-free list of module pairs and walks it in a fixed order by testing candidate
// positions instead of sorting. Begin sets mode and cursor, GetNext hands out the cursor pair and
// moves on, and both rely on FindNext, which asks Contains about each position.
void CModulePairSet::Free()
{
    Clear();
    std::vector<SModulePair>().swap(m_pairs);
}

void CModulePairSet::Clear()
{
    m_mode = 0;
    m_curIndex = -1;
    m_curGroup = -1;
    m_pairs.clear();
}

int32_t CModulePairSet::Add(int32_t index, int32_t group)
{
    // Compared as unsigned, so negative values are refused as well.
    if (uint32_t(index) > uint32_t(kMaxIndex) || uint32_t(group) > uint32_t(kMaxGroup))
        return 0;
    // A pair already held is not stored again but still counts as success.
    if (!Contains(index, group))
        m_pairs.push_back({index, group});
    return 1;
}

int32_t CModulePairSet::Contains(int32_t index, int32_t group) const
{
    for (const SModulePair& p : m_pairs) {
        if (p.index == index && p.group == group)
            return 1;
    }
    return 0;
}

bool CModulePairSet::Begin(int32_t mode)
{
    m_mode = mode;
    m_curIndex = -1;
    m_curGroup = -1;
    if (mode != kWalkInOrder)
        return false;
    return FindNext(-1, -1);
}

bool CModulePairSet::GetNext(SModulePair& pair)
{
    // Copied before the cursor moves. On an empty set this hands out (-1, -1), so Begin's answer
    // has to be checked first.
    pair = {m_curIndex, m_curGroup};
    if (m_mode != kWalkInOrder)
        return false;
    return FindNext(m_curIndex, m_curGroup);
}

bool CModulePairSet::NextFrom(int32_t index, int32_t group)
{
    if (m_mode != kWalkInOrder)
        return false;
    return FindNext(index, group);
}

bool CModulePairSet::FindNext(int32_t index, int32_t group)
{
    int32_t i = index;
    int32_t g = group;
    bool test = false; // the first candidate from (-1, -1) is tested, not skipped
    if (i == -1 || g == -1) {
        i = 0;
        g = kMaxGroup;
        test = true;
    }
    // At most 8 groups of 33 candidates (index 32 is never held).
    for (int32_t steps = 0; steps <= (kMaxGroup + 1) * (kMaxIndex + 2); ++steps) {
        if (!test) {
            // After (31, 7) come the never-held (32, 7) and then (0, 6). Running out of groups
            // leaves the cursor unchanged.
            if (i > kMaxIndex) {
                if (g <= 0)
                    return false;
                i = 0;
                --g;
            } else {
                ++i;
            }
        }
        test = false;
        if (Contains(i, g)) {
            m_curIndex = i;
            m_curGroup = g;
            return true;
        }
    }
    return false;
}
