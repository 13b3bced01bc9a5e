#pragma once
// The draws of the simulators' seeded faults: a fixed sequence for a seed,
// so the same frames meet the same faults on every run.
#include <cstddef>
#include <cstdint>

namespace cardsim {

class CFaultDraws {
public:
    explicit CFaultDraws(uint32_t seed) : m_state(seed != 0 ? seed : 1) {}

    // 0..99.
    int Percent() { return static_cast<int>(Next() % 100u); }
    // True with a chance of `percent` in 100; no draw for 0.
    bool Strikes(int percent) { return percent > 0 && Percent() < percent; }
    // 0..n-1 (0 for n 0).
    uint32_t Below(uint32_t n) { return n == 0 ? 0 : Next() % n; }
    // Damages one of the n bytes at `data` (n > 0): a byte drawn, changed by
    // a drawn non-zero mask.
    void Damage(uint8_t* data, size_t n)
    {
        const uint32_t at = Below(static_cast<uint32_t>(n));
        data[at] ^= static_cast<uint8_t>(1 + Below(255));
    }

private:
    // xorshift32: never 0.
    uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }

    uint32_t m_state;
};

} // namespace cardsim
