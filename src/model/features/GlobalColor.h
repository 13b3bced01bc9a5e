/*
 * Declares a lock-guarded store of screen-wide colour settings. The values live in a nested State,
 * apart from the lock, so that they can be replaced as a whole and addressed by member pointer.
 */
#pragma once
// Screen-wide colour settings; see IGlobalColor.
#include "VelmoraTQModel/IGlobalColor.h"
#include "lock/RWLock.h"

class CGlobalColor {
public:
    CGlobalColor() = default;
    CGlobalColor(const CGlobalColor&) = delete;
    CGlobalColor& operator=(const CGlobalColor&) = delete;

    bool SetGlobalBrightness(int32_t brightness);
    int32_t GetGlobalBrightness() const;
    bool SetBrightnessOverdrive(bool on);
    bool GetBrightnessOverdrive() const;
    bool SetColorTemperatureOnOff(bool on);
    bool GetColorTemperatureOnOff() const;
    bool SetGlobalColorTemperature(int32_t kelvin);
    int32_t GetGlobalColorTemperature() const;
    bool SetGamma(double gamma);
    double GetGamma() const;
    bool SetLightScience(uint16_t flags);
    uint16_t GetLightScience() const;
    bool SetColorGain(const SColorGain& gain);
    SColorGain GetColorGain() const;
    bool SetBrightnessAdjustType(uint64_t packed);
    uint64_t GetBrightnessAdjustType() const;
    bool SetGrayscaleOptimization(bool on);
    bool GetGrayscaleOptimization() const;
    bool SetThermalEffectRemoval(const SThermalEffectRemoval& value);
    SThermalEffectRemoval GetThermalEffectRemoval() const;
    bool SetPeakBrightness(uint64_t packed);
    uint64_t GetPeakBrightness() const;

    void Reset();

private:
    // The initialisers serve both a new object and Reset, so changing one changes both.
    struct State {
        int32_t brightness = 4000;
        int32_t colorTemperature = 6504;
        bool bBrightnessOverdrive = false;
        bool bColorTemperatureOnOff = false;
        double gamma = 2.4;
        bool bGRADIX = false;
        bool bGrayscaleRefinement = false;
        SColorGain gain;
        int32_t brightnessAdjustType = 0;
        int32_t overridePercent = 100;
        bool bGrayscaleOptimization = false;
        SThermalEffectRemoval thermal;
        bool bPeakBrightness = false;
        int32_t dataPeakBrightness = 8;
    };

    // Defined in the .cpp file, where the Same overloads are visible, and therefore usable from
    // there alone. A new field type needs its own Same overload.
    template <class T>
    bool Store(T State::*field, const T& value);
    // Returns a copy, because a reference would outlive the read lock.
    template <class T>
    T Read(T State::*field) const;

    mutable CRWLock m_lock;
    State m_state;
};
