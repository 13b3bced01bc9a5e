#pragma once
// Dynamic colour gamut; see IDynaGamut. The device object also copies,
// compares and diffs the on/off flag and the colour space between devices.
#include "VelmoraTQModel/IDynaGamut.h"
#include "VelmoraTQModel/SDeviceCommand.h"
#include "lock/RWLock.h"

class CDynaGamut {
public:
    CDynaGamut() = default;
    CDynaGamut(const CDynaGamut&) = delete;
    CDynaGamut& operator=(const CDynaGamut&) = delete;

    bool SetDynaOnOff(bool on);
    bool GetDynaOnOff() const;
    bool SetDynaColorSpace(const SDynaColorSpace& space);
    SDynaColorSpace GetDynaColorSpace() const;
    bool SetCustomColorGamut(const SDColorGamutInfo& gamut);
    SDColorGamutInfo GetCustomColorGamut() const;
    const DynaGamutLumaMap* GetDynaGamutLuma() const { return nullptr; }
    bool SetDynaGamutLumaPercent(uint32_t paramId, int32_t value);
    void ClearDynaGamutLuma();
    bool SetDynaColorTempAdjust(bool on);
    bool GetDynaColorTempAdjust() const;

    bool HasDynaGamutLuma(uint32_t paramId) const;
    // On/off, the adjustment flag and the colour space; the custom gamut and
    // the table keep their values.
    void Reset();
    // Copies the on/off flag and the colour space into other.
    void CopyTo(CDynaGamut* other) const;
    bool IsEqual(const CDynaGamut* other) const;
    // Appends codes 115 and 116 carrying other's values where they differ.
    void GetDifferences(const CDynaGamut* other, SDeviceCommandList& out) const;

private:
    struct Compared {
        bool bDynaOnOff = false;
        SDynaColorSpace space;
    };
    Compared Snapshot() const;

    mutable CRWLock m_lock;
    bool m_bDynaOnOff = false;
    bool m_bDynaColorTempAdjust = false;
    SDynaColorSpace m_space;
    SDColorGamutInfo m_customGamut;
    DynaGamutLumaMap m_luma;
};
