/*
 * Builds byte images from small pieces that chain with + in stored order.
 */
#pragma once
// Byte helpers for the route tests: hand-written hex and little-endian words.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Whitespace must separate the bytes: "0800" is one token and is cut to 00.
inline Bytes Hex(const std::string& text)
{
    Bytes out;
    std::istringstream in(text);
    std::string tok;
    while (in >> tok)
        out.push_back(uint8_t(std::stoul(tok, nullptr, 16)));
    return out;
}

inline Bytes Zeros(size_t n) { return Bytes(n, 0); }

inline Bytes Le32(int32_t v)
{
    // Unsigned, so a negative shifts cleanly: -2 gives FE FF FF FF.
    const uint32_t u = uint32_t(v);
    return {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
