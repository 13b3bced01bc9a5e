/*
 * Guards a fixed array of preset slots with one lock and holds their data blocks as shared
 * buffers. Index checks and the tidying of an incoming record happen before the lock is taken; the
 * slot is then compared and written under it, so the reported change matches what was replaced.
 */
#include "features/PresetsParam.h"

namespace {

bool SameFlags(const SPresetInfo& a, const SPresetInfo& b)
{
    return a.Valid == b.Valid && a.bColorMask == b.bColorMask && a.bPositionMask == b.bPositionMask &&
           a.bVideoMask == b.bVideoMask && a.bDynamicColorMask == b.bDynamicColorMask;
}

uint64_t BlockLength(const SharedBytes& block) { return block ? block->size() : 0; }

bool SameBlock(const SharedBytes& a, const SharedBytes& b)
{
    if (BlockLength(a) != BlockLength(b))
        return false;
    // Lengths are equal here, so zero means both are null or empty and must return before the
    // dereference; a shared pointer then saves comparing the bytes.
    return BlockLength(a) == 0 || a == b || *a == *b;
}

} // namespace

bool CPresetsParam::ClearPreset(int32_t index)
{
    // ValidIndex casts to unsigned, so -1 becomes 4294967295 and fails the same test as 128.
    if (!ValidIndex(index))
        return false;
    CWriteLockGuard guard(&m_lock);
    m_slots[size_t(index)] = SPresetInfo();
    return true;
}

bool CPresetsParam::IsPresetValid(int32_t index) const
{
    if (!ValidIndex(index))
        return false;
    CReadLockGuard guard(&m_lock);
    return m_slots[size_t(index)].Valid;
}

bool CPresetsParam::SetPresetName(int32_t index, const std::string& name)
{
    if (!ValidIndex(index))
        return false;
    CWriteLockGuard guard(&m_lock);
    SPresetInfo& slot = m_slots[size_t(index)];
    if (slot.sName == name)
        return false;
    slot.sName = name;
    return true;
}

SPresetInfo CPresetsParam::GetPresetInfo(int32_t index) const
{
    if (!ValidIndex(index))
        return SPresetInfo();
    CReadLockGuard guard(&m_lock);
    return m_slots[size_t(index)];
}

bool CPresetsParam::SetPreset(int32_t index, SPresetInfo info)
{
    if (!ValidIndex(index))
        return false;
    if (info.data && info.data->empty())
        info.data.reset();
    info.length = BlockLength(info.data);
    CWriteLockGuard guard(&m_lock);
    SPresetInfo& slot = m_slots[size_t(index)];
    // Must be worked out before the move empties info; the record is stored even when nothing
    // changed.
    const bool changed = !SameFlags(slot, info) || slot.sName != info.sName || !SameBlock(slot.data, info.data);
    slot = std::move(info);
    return changed;
}

void CPresetsParam::ClearAllPresets()
{
    CWriteLockGuard guard(&m_lock);
    m_slots.fill(SPresetInfo());
}
