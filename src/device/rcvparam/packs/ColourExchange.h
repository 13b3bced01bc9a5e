#pragma once
// Colour exchange of register values: when the wall's red, green and blue
// data lines are not wired in the standard order, each colour's register
// value is moved to the driver that colour's line reaches. The colour
// source codes name a colour: 2 red, 1 green, 0 blue; the standard wiring is
// red 2, green 1, blue 0.
//
// Two rules:
//   pull: each colour's slot takes the value of the colour its source names;
//   push: each colour's value moves to the slot its source names.
// A source naming its own colour, or an unknown code, moves nothing. All
// moves read a copy taken before the first, so none sees another's result.
#include <cstdint>

namespace rcvpacket {

// Index (0 red, 1 green, 2 blue) of the colour a source code names; -1 for
// a code outside the three.
inline int ColourIndexOfCode(int code)
{
    return code >= 0 && code <= 2 ? 2 - code : -1;
}

// One register's three colour slots: slot c is `width` bytes at
// offset[c]; only the bits of `mask` in each byte move.
struct SColourSlots {
    int offset[3];
    int width;
    uint8_t mask;
};

// Moves the slots of one register in `bytes`, reading `before` (a copy of
// the same bytes taken before any move).
inline void ExchangeColourSlots(uint8_t* bytes, const uint8_t* before, const SColourSlots& slots,
                                const int sources[3], bool push)
{
    for (int colour = 0; colour < 3; ++colour) {
        const int other = ColourIndexOfCode(sources[colour]);
        if (other < 0 || other == colour)
            continue;
        const int to = push ? slots.offset[other] : slots.offset[colour];
        const int from = push ? slots.offset[colour] : slots.offset[other];
        for (int i = 0; i < slots.width; ++i) {
            const uint8_t keep = uint8_t(bytes[to + i] & ~slots.mask);
            bytes[to + i] = uint8_t(keep | (before[from + i] & slots.mask));
        }
    }
}

// Slots of `width` bytes that follow one another from `first`.
inline SColourSlots ConsecutiveSlots(int first, int width, uint8_t mask = 0xFF)
{
    return SColourSlots{{first, first + width, first + 2 * width}, width, mask};
}

} // namespace rcvpacket
