#pragma once
// The 128 preset slots of a processor's project: flags, name and the
// preset's snapshot as an opaque block of bytes.
#include <cstdint>
#include <string>

#include "VelmoraTQModel/SharedBytes.h"

constexpr int32_t kPresetCount = 128;

struct SPresetInfo {
    bool Valid = false;
    bool bColorMask = false;
    bool bPositionMask = false;
    bool bVideoMask = false;
    bool bDynamicColorMask = false;
    SharedBytes data;  // the preset's block; a reference keeps it alive
    uint64_t length = 0;
    std::string sName;
};

class IPresetsParam {
public:
    virtual int32_t GetPresetCount() = 0;
    virtual bool ClearPreset(int32_t index) = 0;
    virtual bool IsPresetValid(int32_t index) = 0;
    virtual bool SetPresetName(int32_t index, const std::string& name) = 0;
    virtual bool SavePreset(int32_t index, const SPresetInfo& info) = 0;
    virtual SPresetInfo GetPresetInfo(int32_t index) = 0;
    virtual bool LoadPreset(int32_t index) = 0;

protected:
    ~IPresetsParam() = default;
};
