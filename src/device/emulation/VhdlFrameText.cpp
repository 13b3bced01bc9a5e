/*
 * Generates the VHDL branches of a frame as plain text, appended to a string that the caller owns.
 * FrameHead opens an if chain over x, the data methods add elsif branches to it, and FrameTail
 * closes it, so they must be called in that order and in pairs. Nearly all byte branches go
 * through Statement, which leaves the line open so that callers choose what ends it. No method
 * checks that positions rise or do not overlap; the callers keep track of x.
 */
#include "emulation/VhdlFrameText.h"

#include <charconv>
#include <cstring>

namespace emulation {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";
constexpr char kElsifX[] = "elsif x = ";
constexpr char kThen[] = " then P0_RXD <= X\"";
// Differs from kThen by one more blank; Doubles and Triples use it.
constexpr char kThen2[] = "  then P0_RXD <= X\"";

// For literals only: N counts the closing zero, which must not get into the text.
template <size_t N>
void Append(std::string& out, const char (&text)[N])
{
    out.append(text, N - 1);
}

void AppendNumber(std::string& out, int value)
{
    // The longest int, -2147483648, takes 11 characters. No closing zero is written, so the length
    // comes from the end pointer.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, size_t(end - digits));
}

void AppendHexByte(std::string& out, uint8_t byte)
{
    // High half first: 0x1B gives 1, then B.
    const char pair[2] = {kHex[byte >> 4], kHex[byte & 0x0F]};
    out.append(pair, 2);
}

} // namespace

void CVhdlFrameText::Statement(const char* head, size_t headLength, int x, const char* then, size_t thenLength,
                               uint8_t byte)
{
    m_out.append(head, headLength);
    AppendNumber(m_out, x);
    m_out.append(then, thenLength);
    AppendHexByte(m_out, byte);
    Append(m_out, "\";");
}

// Ends the line in either case; null just leaves out the comment and its blanks.
void CVhdlFrameText::Comment(const char* comment)
{
    if (comment) {
        Append(m_out, "    ");
        m_out.append(comment);
    }
    m_out.push_back('\n');
}

void CVhdlFrameText::Single(int x, uint8_t byte, const char* comment)
{
    Statement(kElsifX, sizeof kElsifX - 1, x, kThen, sizeof kThen - 1, byte);
    Comment(comment);
}

void CVhdlFrameText::Singles(int x, const uint8_t* bytes, int n)
{
    for (int k = 0; k < n; ++k) {
        Statement(kElsifX, sizeof kElsifX - 1, x + k, kThen, sizeof kThen - 1, bytes[k]);
        m_out.push_back('\n');
    }
}

void CVhdlFrameText::Doubles(int x, const uint8_t* bytes, int n)
{
    for (int k = 0; k < n; ++k) {
        Statement(kElsifX, sizeof kElsifX - 1, x + k, kThen2, sizeof kThen2 - 1, bytes[k]);
        m_out.push_back('\n');
    }
}

void CVhdlFrameText::Triples(int x, const uint8_t* bytes, int n)
{
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < 3; ++k)
            Statement(kElsifX, sizeof kElsifX - 1, x + 3 * j + k, kThen2, sizeof kThen2 - 1, bytes[3 * j + k]);
        m_out.push_back('\n');
    }
}

void CVhdlFrameText::Subframe(int index)
{
    Append(m_out, "elsif x =41 then P0_RXD <= X\"");
    // The number is cut to one byte, so index 256 would read 00 again.
    AppendHexByte(m_out, uint8_t(index));
    Append(m_out, "\";");
    Comment("--Subframe number");
}

void CVhdlFrameText::Subframe41(int index)
{
    Single(41, uint8_t(index), "--Subframe number");
}

void CVhdlFrameText::ControlFill(int lastX)
{
    Append(m_out, "elsif x>");
    AppendNumber(m_out, lastX);
    Append(m_out, " and x<41+1280 then P0_RXD <= X\"00\";\n");
}

void CVhdlFrameText::RestFill(int lastX)
{
    Append(m_out, "elsif x > ");
    AppendNumber(m_out, lastX);
    Append(m_out, " then P0_RXD <= X\"00\";\n");
}

void CVhdlFrameText::Line(const char* text)
{
    m_out.append(text);
    m_out.push_back('\n');
}

// Begins with elsif, so the template must already have an if over y open before it.
void CVhdlFrameText::FrameHead(int y, const char* title, uint8_t type, const char* typeComment)
{
    m_out.push_back('\n');
    Append(m_out, "elsif y = ");
    AppendNumber(m_out, y);
    Append(m_out, " then");
    Comment(title);
    Append(m_out, "if x <= 17 then\n"
                  "P0_RXDV <= '0';\n"
                  "P0_RXD <= X\"00\";\n"
                  "test_crc <= X\"00\";\n"
                  "elsif x > 17 and x <= 24 then\n"
                  "P0_RXDV <= '1';\n"
                  "P0_RXD <= X\"55\";\n");
    // Ends the Ethernet preamble: 0x55 at x = 18 to 24, then the start delimiter.
    Single(25, 0xD5);
    // Destination, then source address: 11:22:33:44:55:66 both.
    static const uint8_t kAddress[6] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    Singles(26, kAddress, 6);
    Singles(32, kAddress, 6);
    Single(38, type, typeComment);
    Single(39, 0x00, "--serial number");
    // The last fixed byte; the section's own branches start at x = 41.
    Single(40, 0x00);
}

void CVhdlFrameText::FrameTail()
{
    Append(m_out, "else\n"
                  "P0_RXDV <= '0';\n"
                  "end if;\n");
}

// Drops one line end at most and leaves empty text alone, so a section without data stays empty.
void EndText(std::string& text)
{
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
}

} // namespace emulation
