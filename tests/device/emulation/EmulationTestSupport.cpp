/*
 * Turns generated template text back into data that tests can check, and provides small file
 * helpers. ReadFrames splits a text with Lines, opens a frame at each "elsif y = " line and passes
 * the lines inside it to ReadAssignments, which collects the byte set for each x. CountLines and
 * FramesTitled then query those frames. The parser checks nothing itself: what it cannot read as
 * an assignment stays in the frame's lines but adds no byte.
 */
#include "EmulationTestSupport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <cstring>

namespace emutest {

namespace {

std::string Trimmed(const std::string& line)
{
    size_t a = 0;
    while (a < line.size() && (line[a] == ' ' || line[a] == '\t'))
        ++a;
    size_t b = line.size();
    while (b > a && (line[b - 1] == ' ' || line[b - 1] == '\t'))
        --b;
    return line.substr(a, b - a);
}

// Lower-case digits give -1, so an export that wrote them would show up as missing bytes.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Every "x = N then P0_RXD <= X"HH"" (blanks around "=" and before "then"
// as they come) of one line.
void ReadAssignments(const std::string& line, SFrame& frame)
{
    static const char kHead[] = "elsif x =";
    static const char kThen[] = "then P0_RXD <= X\"";
    size_t at = line.find(kHead);
    while (at != std::string::npos) {
        size_t p = at + sizeof kHead - 1;
        while (p < line.size() && line[p] == ' ')
            ++p;
        int x = 0;
        bool digits = false;
        while (p < line.size() && std::isdigit(static_cast<unsigned char>(line[p]))) {
            x = 10 * x + (line[p++] - '0');
            digits = true;
        }
        while (p < line.size() && line[p] == ' ')
            ++p;
        // sizeof counts the closing null, so the bound makes sure that two digits and the closing
        // quote still lie within the line.
        if (digits && line.compare(p, sizeof kThen - 1, kThen) == 0 && p + sizeof kThen + 1 < line.size()) {
            p += sizeof kThen - 1;
            const int hi = HexDigit(line[p]);
            const int lo = HexDigit(line[p + 1]);
            if (hi >= 0 && lo >= 0 && line[p + 2] == '"') {
                // emplace keeps the first value for an x, like the first matching branch of an
                // elsif chain; later ones are just counted.
                if (!frame.bytes.emplace(x, uint8_t(hi * 16 + lo)).second)
                    ++frame.repeated;
            }
        }
        // Searching on from at + 1 finds the second and third assignment of a triple line.
        at = line.find(kHead, at + 1);
    }
}

} // namespace

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t from = 0;
    while (true) {
        const size_t end = text.find('\n', from);
        lines.push_back(text.substr(from, end == std::string::npos ? std::string::npos : end - from));
        // The rest after the last newline is always an entry, so "a\n" gives "a" and "", and an
        // empty text gives one empty line.
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return lines;
}

std::vector<SFrame> ReadFrames(const std::string& text)
{
    std::vector<SFrame> frames;
    SFrame* current = nullptr;
    static const char kFrame[] = "elsif y = ";
    for (const std::string& raw : Lines(text)) {
        const std::string line = Trimmed(raw);
        if (line.compare(0, sizeof kFrame - 1, kFrame) == 0) {
            frames.emplace_back();
            // The pointer is taken anew after each emplace_back, since growth may move the frames.
            current = &frames.back();
            current->y = std::atoi(line.c_str() + sizeof kFrame - 1);
            const size_t then = line.find(" then");
            if (then != std::string::npos)
                current->title = Trimmed(line.substr(then + 5));
            continue;
        }
        // Any other test on y ends the frame. This must come after the check for "elsif y = ",
        // which begins the same way.
        if (line.compare(0, 7, "elsif y") == 0 || line.compare(0, 4, "if y") == 0) {
            current = nullptr;
            continue;
        }
        if (!current) {
            // A frame without a y line can open only before any other frame exists; later lines
            // outside a frame are dropped.
            if (!frames.empty() || line.empty())
                continue;
            frames.emplace_back();
            current = &frames.back();
        }
        current->lines.push_back(line);
        ReadAssignments(line, *current);
    }
    return frames;
}

std::vector<SFrame> FramesTitled(const std::vector<SFrame>& frames, const std::string& title)
{
    std::vector<SFrame> out;
    for (const SFrame& f : frames)
        if (f.title == title)
            out.push_back(f);
    return out;
}

int CountLines(const SFrame& frame, const std::string& part)
{
    int n = 0;
    for (const std::string& line : frame.lines)
        if (line.find(part) != std::string::npos)
            ++n;
    return n;
}

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteFile(const std::string& path, const std::string& content)
{
    // The temporary stream closes at the end of the statement, so the content can be read back at
    // once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace emutest
