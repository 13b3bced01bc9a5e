#pragma once
// The VHDL lines of an emulated frame: `P0_RXD` takes one byte at each value
// of the byte counter `x` inside one frame `y`. Every line is appended to
// the text with a line end; EndText drops the last one, since the template
// line that holds the marker supplies it.
#include <cstdint>
#include <string>

namespace emulation {

class CVhdlFrameText {
public:
    explicit CVhdlFrameText(std::string& out) : m_out(out) {}

    // elsif x = X then P0_RXD <= X"HH";   [comment]
    void Single(int x, uint8_t byte, const char* comment = nullptr);
    // n single lines from x with bytes[0..n-1].
    void Singles(int x, const uint8_t* bytes, int n);
    // n lines of the double form ("x = X  then", two blanks).
    void Doubles(int x, const uint8_t* bytes, int n);
    // n lines of three consecutive positions each, 3n bytes.
    void Triples(int x, const uint8_t* bytes, int n);
    // The subframe number at x = 41, in its two spellings.
    void Subframe(int index);
    void Subframe41(int index);
    // Zeros after the last card entry up to the end of the control area.
    void ControlFill(int lastX);
    // Zeros for every x after lastX.
    void RestFill(int lastX);
    void Line(const char* text);

    // An empty line, "elsif y = Y then" with the section title, and the
    // 23 preamble lines up to x = 40 (addresses, type byte, serial number).
    void FrameHead(int y, const char* title, uint8_t type, const char* typeComment);
    // else / P0_RXDV <= '0'; / end if;
    void FrameTail();

private:
    void Statement(const char* head, size_t headLength, int x, const char* then, size_t thenLength, uint8_t byte);
    void Comment(const char* comment);

    std::string& m_out;
};

void EndText(std::string& text);

} // namespace emulation
