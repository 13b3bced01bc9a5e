// Expected per-chip current tables, written out chip by chip from the
// feature description, independently of the tables in the product code.
#pragma once
#include <map>
#include <vector>

namespace expected {

// Largest current code; chips not listed: 63.
inline const std::map<int, int>& MaxCurrent()
{
    // Built on the first call and shared by reference afterwards. The map is const, so a lookup
    // needs find, count or at, and the caller supplies the fallback for a chip that is not listed.
    static const std::map<int, int> m = {
        {20, 255},  {21, 255},  {23, 255}, {26, 255}, {44, 255},  {53, 255},  {58, 255},  {59, 255},
        {133, 255}, {193, 255}, {194, 255}, {206, 255}, {207, 255}, {226, 255},
        {31, 127},  {79, 127},  {131, 127}, {142, 127}, {197, 127}, {199, 127},
        {80, 31},   {85, 31},   {134, 15},  {143, 15},
    };
    return m;
}

// Default code; chips not listed: 43.
inline const std::map<int, int>& DefaultCurrent()
{
    static const std::map<int, int> m = {
        {11, 31},  {22, 31},  {24, 31},  {25, 31},  {54, 31},  {57, 31},  {64, 31},  {80, 31},
        {139, 31}, {163, 31}, {171, 31}, {172, 31}, {177, 31}, {178, 31},
        {20, 127}, {21, 127}, {23, 127}, {26, 127}, {44, 127}, {53, 127}, {58, 127}, {59, 127},
        {134, 8},  {143, 11},
    };
    return m;
}

// Both ends belong to the range.
struct Border {
    int lowest, highest;
};

// Chips not listed: 0xFFFF, 0xFFFF.
inline std::map<int, Border> CurrentBorder()
{
    // A new map on every call: keep it in a variable, since an iterator from a temporary dangles.
    // Using [] on an unlisted chip would insert {0, 0} instead of giving the fallback. Assignment
    // also means that a chip put in two lists silently takes the later one.
    std::map<int, Border> m;
    for (int c : {8, 11, 12, 16, 17, 18, 19, 22, 24, 25, 27, 28, 30, 42, 43, 45, 46, 47, 52, 54, 55,
                  57, 64, 65, 82, 83, 129, 130, 132, 135, 136, 137, 164, 165, 176, 177, 196, 198, 200, 203, 242, 259})
        m[c] = {0, 63};
    for (int c : {20, 21, 23, 44, 59})
        m[c] = {0, 255};
    for (int c : {31, 131, 142, 197, 209, 274})
        m[c] = {0, 127};
    for (int c : {80, 85, 139, 163, 178})
        m[c] = {0, 31};
    // These ends go past the 255 that MaxCurrent gives the same chips, so neither table can be
    // derived from the other.
    for (int c : {133, 206, 207, 226})
        m[c] = {64, 511};
    m[179] = {15, 63};
    m[193] = {38, 255};
    m[194] = {38, 255};
    return m;
}

// Bit positions are inclusive: first 4 and last 9 make a six-bit field, enough for codes 0 to 63.
struct Pos {
    int reg, first, last;
};

// Chips not listed: 0xE0830003.
inline std::map<int, Pos> CurrentPos()
{
    std::map<int, Pos> m;
    for (int c : {8, 16, 19, 22, 46, 82})
        m[c] = {0, 4, 9};
    for (int c : {11, 12, 17, 18, 24, 25, 27, 28, 30, 42, 43, 45, 47, 52, 55, 57, 65, 83, 86,
                  129, 130, 132, 135, 136, 164, 165, 176, 177, 196, 198, 200, 203, 218, 221, 222, 228, 242, 259})
        m[c] = {0, 0, 5};
    for (int c : {20, 21, 23, 59})
        m[c] = {0, 0, 7};
    for (int c : {26, 44, 53, 58})
        m[c] = {0, 2, 9};
    m[31] = {0, 0, 6};
    m[80] = {0, 4, 8};
    for (int c : {85, 163, 183})
        m[c] = {0, 0, 4};
    for (int c : {131, 197})
        m[c] = {0, 2, 8};
    for (int c : {54, 64, 137, 139})
        m[c] = {1, 0, 5};
    for (int c : {133, 206, 207, 226})
        m[c] = {1, 2, 9};
    m[142] = {1, 0, 6};
    for (int c : {171, 172, 178})
        m[c] = {1, 0, 4};
    m[71] = {3, 0, 7};
    return m;
}

struct Masks {
    int a, b;
};

// Masks A and B for chips with the standard addresses 114..119 or the
// ICN2053 addresses 120..125; chips not listed (and not 193/194): all 255
// with masks 0.
inline std::map<int, Masks> CurrentMasks()
{
    std::map<int, Masks> m;
    // The zero bits mark the field of CurrentPos. For bits 4 to 9, 0x0F clears bits 4 to 7 of the
    // low byte and 0xFC clears the lowest two of the high byte. Here A belongs to the low byte.
    for (int c : {8, 16})
        m[c] = {0x0F, 0xFC};
    for (int c : {11, 17, 18, 19, 24, 25, 27, 28, 30, 42, 43, 45, 47, 52, 54, 55, 57, 64, 65, 83, 129, 132,
                  135, 136, 137, 164, 165, 176, 177, 196, 198, 200, 203, 242, 259})
        m[c] = {0xFF, 0xC0};
    // Same bits 0 to 5 as chip 11, but with the low byte in A, so the order of the masks cannot be
    // told from the position.
    m[12] = {0xC0, 0xFF};
    for (int c : {20, 21, 23, 59})
        m[c] = {0xFF, 0x00};
    for (int c : {22, 46, 82})
        m[c] = {0xFC, 0x0F};
    m[44] = {0xFC, 0x03};
    m[80] = {0x0F, 0xFE};
    m[85] = {0xE0, 0xFF};
    for (int c : {131, 197})
        m[c] = {0xFE, 0x03};
    m[139] = {0xFF, 0xC1};
    for (int c : {142, 209, 274})
        m[c] = {0xFF, 0x80};
    for (int c : {163, 178})
        m[c] = {0xFF, 0xE0};
    // Three zero bits in each mask, and those of B (2, 3 and 7) are not adjacent.
    m[179] = {0xF8, 0x73};
    // Nine zero bits, which fits the upper border of 511, while CurrentPos spans eight, 2 to 9.
    for (int c : {133, 206, 207, 226})
        m[c] = {0xFC, 0x01};
    return m;
}

} // namespace expected
