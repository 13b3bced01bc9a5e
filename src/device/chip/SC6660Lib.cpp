// Wrapper of the SC6660 configuration library.
#include "chip/SC6660Lib.h"

#include "chiplibs/ChipLibLoader.h"

namespace {

const std::vector<const char*> kNames = {TQ_SC6660_ENTRIES(TQ_CHIPLIB_NAME)};

// A configuration file is a few thousand short lines; anything longer than
// this is not one.
constexpr size_t kMaxFileBytes = 4u << 20;

// Splits the text into lines (without their ends). An empty line counts as
// a line and is skipped over, never stalls the reading.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

const char* const CSC6660Lib::kLibraryPath = "ChipData/LS/Win/x86/libconfigDLL.so";

CSC6660Lib::CSC6660Lib()
    : CVendorChipLib(kLibraryPath, kNames)
{
}

CSC6660Lib::~CSC6660Lib()
{
    UninitDLL(0);
}

void CSC6660Lib::UninitDLL(int arg)
{
    if (m_initialised && EntryAt(k_uniniDLL) && Forward(k_uniniDLL, -1, arg) == 0)
        m_initialised = false;
}

void CSC6660Lib::InitDLL(int mode)
{
    if (!EntryAt(k_iniDLL))
        return;
    UninitDLL(0);
    if (!m_initialised && Forward(k_iniDLL, -1, mode) == 0)
        m_initialised = true;
}

int CSC6660Lib::ConfigFormatOfText(const std::string& text, int* lines)
{
    const std::vector<std::string> all = splitLines(text);
    int format = -1;
    if (!all.empty()) {
        const size_t first = all.front().size();
        format = first == 5 ? 0 : first == 8 ? 1 : first == 9 ? 2 : -1;
    }
    if (lines)
        *lines = int(all.size());
    return format;
}

std::vector<uint32_t> CSC6660Lib::ParseConfigText(const std::string& text, int format)
{
    std::vector<uint32_t> image(kImageWords, 0);
    if (format == 0) {
        // Two lists of 1024 words; a word without digits takes the value of
        // the word before it, as does every word after it.
        std::vector<uint32_t> words(2048, 0);
        SHexWordReader reader{text};
        unsigned v = 0;
        for (uint32_t& w : words) {
            reader.Next(v, 4);
            w = v;
        }
        for (int i = 0; i < kImageWords; ++i)
            image[size_t(i)] = (words[size_t(1024 + i)] << 16) | words[size_t(i)];
    } else if (format == 1 || format == 2) {
        const std::vector<std::string> lines = splitLines(text);
        for (size_t i = 0; i < lines.size() && i < size_t(kImageWords); ++i) {
            if (lines[i].size() > kMaxLineLength)
                break;
            SHexWordReader reader{lines[i]};
            unsigned v = 0;
            if (!reader.Next(v, 8))
                break;
            image[i] = v;
        }
    }
    return image;
}

int CSC6660Lib::GetConfigFileFormat(const std::string& path, int* lines)
{
    std::string text;
    if (!ReadChipTextFile(path, text, kMaxFileBytes))
        return -1;
    return ConfigFormatOfText(text, lines);
}

int CSC6660Lib::LoadConfigFile(const std::string& fileName)
{
    if (!EntryAt(k_loadConfigBuffer))
        return -1;
    const std::string path = chiplibs::BaseFolder() + "ChipData/LS/" + fileName;
    std::string text;
    if (!ReadChipTextFile(path, text, kMaxFileBytes))
        return -1;
    const int format = ConfigFormatOfText(text, nullptr);
    if (format == -1)
        return -1;
    const std::vector<uint32_t> words = ParseConfigText(text, format);
    std::vector<uint8_t> image(words.size() * 4);
    for (size_t i = 0; i < words.size(); ++i)
        for (int b = 0; b < 4; ++b)
            image[4 * i + size_t(b)] = uint8_t(words[i] >> (8 * b));
    loadConfigBuffer(image.data(), int(image.size()));
    return 0;
}
