#pragma once
// The 128 preset slots; see IPresetsParam. Blocks are immutable shared
// buffers: a record handed out keeps its block readable whatever later
// happens to the slot. Slots keep their places.
#include <array>

#include "VelmoraTQModel/IPresetsParam.h"
#include "lock/RWLock.h"

class CPresetsParam {
public:
    CPresetsParam() = default;
    CPresetsParam(const CPresetsParam&) = delete;
    CPresetsParam& operator=(const CPresetsParam&) = delete;

    int32_t GetPresetCount() const { return kPresetCount; }
    bool ClearPreset(int32_t index);
    bool IsPresetValid(int32_t index) const;
    bool SetPresetName(int32_t index, const std::string& name);
    SPresetInfo GetPresetInfo(int32_t index) const;

    // Stores a whole preset, taking over its block; true exactly when the
    // flags, name, length or bytes changed. A record without a block still
    // drops the slot's block. The length stored is the block's own length.
    bool SetPreset(int32_t index, SPresetInfo info);
    void ClearAllPresets();

private:
    static bool ValidIndex(int32_t index) { return uint32_t(index) < uint32_t(kPresetCount); }

    mutable CRWLock m_lock;
    std::array<SPresetInfo, kPresetCount> m_slots;
};
