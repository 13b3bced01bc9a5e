#pragma once
// The argument test of the coefficient file writes for a caller's buffer:
// a buffer and a path, a buffer of positive size and a rectangle of
// positive size that lies wholly inside it.
#include <cstdint>

namespace coeffile {

inline bool SaveArgumentsOk(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y,
                            int32_t width, int32_t height, const char* path)
{
    return buffer && path && bufferWidth > 0 && bufferHeight > 0 && x >= 0 && y >= 0 && width > 0 && height > 0
           && int64_t(x) + width <= bufferWidth && int64_t(y) + height <= bufferHeight;
}

} // namespace coeffile
