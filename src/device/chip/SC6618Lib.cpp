// Wrapper of the SC6618 configuration library.
#include "chip/SC6618Lib.h"

namespace {
const std::vector<const char*> kNames = {TQ_SC6618_ENTRIES(TQ_CHIPLIB_NAME)};
} // namespace

const char* const CSC6618Lib::kLibraryPath = "ChipData/LS/Win/x86/libconfigDLL6618.so";

CSC6618Lib::CSC6618Lib()
    : CVendorChipLib(kLibraryPath, kNames)
{
}

CSC6618Lib::~CSC6618Lib()
{
    UninitDLL();
}

void CSC6618Lib::UninitDLL()
{
    if (m_initialised && EntryAt(k_uniniDLL6618) && Forward(k_uniniDLL6618, -1, 1) == 0)
        m_initialised = false;
}

void CSC6618Lib::InitDLL(int chipType)
{
    if (!EntryAt(k_iniDLL6618))
        return;
    UninitDLL();
    // An uninitialise that failed (or cannot be called) keeps the library
    // as it is rather than initialising it twice.
    if (m_initialised)
        return;
    if (Forward(k_iniDLL6618, -1, chipType == 146 ? 2 : 1) == 0)
        m_initialised = true;
}

std::vector<uint16_t> CSC6618Lib::ParseConfigText(const std::string& text)
{
    std::vector<uint16_t> words(kConfigWords, 0);
    SHexWordReader reader{text};
    for (uint16_t& w : words) {
        unsigned v = 0;
        if (!reader.Next(v, 4))
            break;
        w = uint16_t(v);
    }
    return words;
}

int CSC6618Lib::LoadConfigFile(const std::string& path)
{
    if (!EntryAt(k_loadConfigBuffer6618))
        return -1;
    std::string text;
    // A word takes at most a few characters more than its line; anything
    // far past 6144 lines is not read.
    if (!ReadChipTextFile(path, text, size_t(kConfigWords) * 64))
        return -1;
    const std::vector<uint16_t> words = ParseConfigText(text);
    std::vector<uint8_t> image(words.size() * 2);
    for (size_t i = 0; i < words.size(); ++i) {
        image[2 * i] = uint8_t(words[i]);
        image[2 * i + 1] = uint8_t(words[i] >> 8);
    }
    loadConfigBuffer6618(image.data(), int(image.size()));
    return 0;
}
