// The switch frame's data and the numbers that close the sequence.
#include "emulation/EmulationSections.h"
#include "emulation/VhdlFrameText.h"

namespace emulation {

namespace {

// x = 40 to 73 of the switch frame with the flag set.
constexpr uint8_t kSwitchOn[34] = {
    0x23,                                      // 40
    0x00,                                      // 41
    0xFF, 0xFF, 0xFF,                          // 42-44
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 45-51
    0x01,                                      // 52
    0x00, 0x00, 0x00, 0x00,                    // 53-56
    0x01,                                      // 57
    0x1E,                                      // 58
    0x00, 0x00,                                // 59-60
    0xFF,                                      // 61
    0x00, 0x00,                                // 62-63
    0xFF, 0xFF, 0xFF,                          // 64-66
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 67-73
};

} // namespace

// Fills in the data part from x = 39 on; the frame's head is not written here.
void BuildSwitchSection(int32_t flag, CFrameNumbers& numbers, SEmulationTexts& texts)
{
    std::string& text = texts[kSwitchFrameParam];
    CVhdlFrameText out(text);
    out.Single(39, 0x00, "--serial number");
    // Only the low byte of the flag counts: 0x101 selects the first form, 0x100 the second.
    if (uint8_t(flag) != 0) {
        // 34 bytes from x = 40 end at 73, which is why the zero fill below starts past 73 and
        // covers 256 positions, up to 329. A change to the table's length must be carried into
        // both lines.
        out.Singles(40, kSwitchOn, int(sizeof kSwitchOn));
        out.Line("elsif x > 73 and x <= 256 + 73 then P0_RXD <= X\"00\";");
        // The text ends on an open branch, so what follows the marker in the template becomes its
        // body.
        out.Line("elsif x > 256 + 73 then");
    } else {
        static const uint8_t kZeros[2] = {};
        // Two bytes end at x = 41, so the fill runs from 42 to 297.
        out.Singles(40, kZeros, 2);
        out.Line("elsif x > 41 and x <= 256 + 41 then P0_RXD <= X\"00\";");
        out.Line("elsif x > 256 + 41 then");
    }
    EndText(text);
    // The switch frame takes its number before the closing one.
    numbers.Reserve(texts, kSwitchFrameYIndex);
    numbers.Reserve(texts, kLeftYIndex);
}

} // namespace emulation
