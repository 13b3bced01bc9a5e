#pragma once
// Helpers of the emulation tests: the texts of one export from a source,
// and a reader of the generated VHDL that collects, frame by frame, the
// byte P0_RXD takes at each x.
#include "emulation/EmulationSections.h"
#include "emulation/EmulationTexts.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace emutest {

using emulation::SEmulationTexts;

inline SEmulationTexts Texts(IEmulationSource& source, int32_t flag = 0)
{
    SEmulationTexts texts;
    emulation::BuildEmulationTexts(source, flag, texts);
    return texts;
}

// The lines of a text (a text without line end is one line).
std::vector<std::string> Lines(const std::string& text);

// One frame as the reader saw it: its number, the title comment of its
// frame line, its lines after the frame line, and each x with its byte
// (`repeated` counts x values assigned twice).
struct SFrame {
    int y = -1;
    std::string title;
    std::vector<std::string> lines;
    std::map<int, uint8_t> bytes;
    int repeated = 0;
};

// The frames of a text, in order. Lines before the first frame line (a
// data-only text) form a frame with y = -1.
std::vector<SFrame> ReadFrames(const std::string& text);

// The frames whose title is `title`, in order.
std::vector<SFrame> FramesTitled(const std::vector<SFrame>& frames, const std::string& title);

// Lines of a frame that contain `part`.
int CountLines(const SFrame& frame, const std::string& part);

// Whole files, and the names in a folder.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
std::vector<std::string> FilesIn(const std::string& folder);

// The byte the fake source puts at record r, byte k of a buffer of records
// of `size` bytes.
inline uint8_t FakeByte(size_t size, int r, size_t k) { return uint8_t((size * size_t(r) + k) % 251); }

} // namespace emutest
