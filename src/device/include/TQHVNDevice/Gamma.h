#pragma once
// Gamma curves between 8-bit drive levels and linear values in [0, 1]: a
// primary pair built from an exponent and a secondary pair loaded from
// outside. All curves start zeroed.
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>

class TQHVNDEVICE_EXPORT CGamma {
public:
    static constexpr int32_t kLevels = 256;
    static constexpr int32_t kInverseSize = 65537;

    CGamma() = default;

    // Builds the primary curves for exponent g.
    void SetExponent(float g);
    // Copies a 256-entry forward curve and the low byte of each of 65537 inverse
    // values into the secondary curves. E_FAIL for a null argument.
    int32_t LoadSecondary(const float* forward, const int32_t* inverse);

    float GetForward(uint8_t level) const;
    float GetForward2(uint8_t level) const;
    uint8_t GetInverse(float x) const;
    uint8_t GetInverse2(float x) const;

    // Table index of a linear value: x x 65536 rounded to halves, 65536 above
    // 1.0, 0 for values below 0 or not a number.
    static int32_t InverseIndex(float x);

    float GetExponent() const { return m_exponent; }
    bool IsInit() const { return m_bInit; }

private:
    void BuildForward();
    void BuildInverse();

    float m_forward[kLevels] = {};
    uint8_t m_inverse[kInverseSize] = {};
    float m_forward2[kLevels] = {};
    uint8_t m_inverse2[kInverseSize] = {};
    float m_exponent = 0.0f;
    bool m_bInit = false;
};
