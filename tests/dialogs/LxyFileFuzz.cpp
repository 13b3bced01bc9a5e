// Fuzz entry point: any bytes as an ".lxy" gamut file. Must never crash;
// a file that is read gives twelve finite values, and writing them and
// reading the text back gives them again within the six written decimals.
#include "gamut/LxyDocument.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    float values[lxy::kValueCount];
    for (float& v : values)
        v = -7.0f;
    if (lxy::ReadDocument(reinterpret_cast<const char*>(data), size, values) != 0) {
        for (float v : values) {
            if (v != -7.0f)
                std::abort();  // a refused file changed the values
        }
        return 0;
    }
    for (float v : values) {
        if (!std::isfinite(v))
            std::abort();
    }
    const std::string text = lxy::WriteDocument(values);
    float again[lxy::kValueCount];
    if (lxy::ReadDocument(text.data(), text.size(), again) != 0)
        std::abort();
    for (int i = 0; i < lxy::kValueCount; ++i) {
        // Six decimals, plus the float's own step for large values.
        const double tolerance = 5e-7 + std::fabs(static_cast<double>(values[i])) * 1.2e-7;
        if (std::fabs(static_cast<double>(again[i]) - static_cast<double>(values[i])) > tolerance)
            std::abort();
    }
    return 0;
}
