#pragma once
// Screen-wide colour settings of one processor: brightness, colour
// temperature, gamma, light-science flags, gains, brightness adjustment,
// grey-scale optimisation, thermal-effect removal and peak brightness.
#include <cstddef>
#include <cstdint>

struct SColorGain {
    double iIntensityGain = 100.0;
    double iRedGain = 100.0;
    double iGreenGain = 100.0;
    double iBlueGain = 100.0;
};

// The flag is the low byte of the first 64-bit word, the source its high 32 bits.
struct SThermalEffectRemoval {
    bool bThermalRemoval = false;
    int32_t iSource = 0;
    double dCustomTemperature = 0.0;
};
static_assert(sizeof(SThermalEffectRemoval) == 16 && offsetof(SThermalEffectRemoval, iSource) == 4 &&
                  offsetof(SThermalEffectRemoval, dCustomTemperature) == 8,
              "thermal-effect removal is one 64-bit word and a double");

class IGlobalColor {
public:
    virtual bool SetGlobalBrightness(int32_t brightness) = 0;
    virtual int32_t GetGlobalBrightness() = 0;
    virtual bool SetBrightnessOverdrive(bool on) = 0;
    virtual bool GetBrightnessOverdrive() = 0;
    virtual bool SetColorTemperatureOnOff(bool on) = 0;
    virtual bool GetColorTemperatureOnOff() = 0;
    virtual bool SetGlobalColorTemperature(int32_t kelvin) = 0;
    virtual int32_t GetGlobalColorTemperature() = 0;
    virtual bool SetGamma(double gamma) = 0;
    virtual double GetGamma() = 0;
    // Low byte GRADIX, high byte grey-scale refinement.
    virtual bool SetLightScience(uint16_t flags) = 0;
    virtual uint16_t GetLightScience() = 0;
    virtual bool SetColorGain(const SColorGain& gain) = 0;
    virtual SColorGain GetColorGain() = 0;
    // Low 32 bits the adjustment type, high 32 bits the override percent.
    virtual bool SetBrightnessAdjustType(uint64_t packed) = 0;
    virtual uint64_t GetBrightnessAdjustType() = 0;
    virtual bool SetGrayscaleOptimization(bool on) = 0;
    virtual bool GetGrayscaleOptimization() = 0;
    virtual bool SetThermalEffectRemoval(const SThermalEffectRemoval& value) = 0;
    virtual SThermalEffectRemoval GetThermalEffectRemoval() = 0;
    // Low byte the flag, high 32 bits the peak brightness.
    virtual bool SetPeakBrightness(uint64_t packed) = 0;
    virtual uint64_t GetPeakBrightness() = 0;

protected:
    ~IGlobalColor() = default;
};
