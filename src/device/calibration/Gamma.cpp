// Gamma curves of the coefficient objects.
#include "TQHVNDevice/Gamma.h"

#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <cmath>

// Rebuilds the first table pair from g, then marks the object ready; the second pair is left
// alone. g must not be 0, since BuildInverse divides by it.
void CGamma::SetExponent(float g)
{
    m_exponent = g;
    BuildForward();
    BuildInverse();
    m_bInit = true;
}

void CGamma::BuildForward()
{
    const double g = double(m_exponent);
    for (int32_t i = 0; i < kLevels; ++i)
        m_forward[i] = static_cast<float>(std::pow(i / 255.0, g));
}

void CGamma::BuildInverse()
{
    const float e = 1.0f / m_exponent;
    for (int32_t i = 0; i < kInverseSize; ++i) {
        const float scaled = static_cast<float>(std::pow(i / 65536.0, double(e)) * 255.0);
        m_inverse[i] = static_cast<uint8_t>(static_cast<int32_t>(std::round(scaled)));
    }
}

int32_t CGamma::LoadSecondary(const float* forward, const int32_t* inverse)
{
    if (!forward || !inverse)
        return E_FAIL;
    for (int32_t i = 0; i < kLevels; ++i)
        m_forward2[i] = forward[i];
    for (int32_t i = 0; i < kInverseSize; ++i)
        m_inverse2[i] = static_cast<uint8_t>(inverse[i]);
    m_bInit = true;
    return 0;
}

int32_t CGamma::InverseIndex(float x)
{
    if (!(x >= 0.0f))
        return 0; // below 0 or not a number
    if (x > 1.0f)
        return kInverseSize - 1;
    const float y = x * 65536.0f;
    // Floats between 2^22 and 2^23 are 0.5 apart, so the sum drops finer bits. volatile forces a
    // real single-precision store.
    volatile float shifted = y + 6291456.0f; // rounds to a multiple of 0.5
    const float r = shifted - 6291456.0f;
    // Truncation then drops a remaining half: 10.6 becomes 10.5 and gives 10, while 10.8 becomes
    // 11.
    return static_cast<int32_t>(r);
}

float CGamma::GetForward(uint8_t level) const
{
    TQ_ASSERT(m_bInit);
    return m_forward[level];
}

// Meaningful only after LoadSecondary, because SetExponent sets m_bInit as well.
float CGamma::GetForward2(uint8_t level) const
{
    TQ_ASSERT(m_bInit);
    return m_forward2[level];
}

uint8_t CGamma::GetInverse(float x) const
{
    TQ_ASSERT(m_bInit);
    return m_inverse[InverseIndex(x)];
}

uint8_t CGamma::GetInverse2(float x) const
{
    TQ_ASSERT(m_bInit);
    return m_inverse2[InverseIndex(x)];
}
