// Fuzz entry: arbitrary bytes as the emulation template. The copy never
// crashes and gives, line by line, what editing the line marker after
// marker (first occurrence of each, in the marker order) gives, with texts
// of every kind: empty, numbers, generated frames, texts holding '#' and
// texts that complete markers.
#include "emulation/EmulationTexts.h"
#include "emulation/MarkerSubstitution.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace emulation;

namespace {

SEmulationTexts FuzzTexts()
{
    SEmulationTexts texts;
    for (int m = 0; m < kMarkerCount; ++m) {
        switch (m % 6) {
        case 0: texts[size_t(m)] = ""; break;
        case 1: texts[size_t(m)] = std::to_string(77 + m); break;
        case 2:
            texts[size_t(m)] = "\nelsif y = " + std::to_string(m) +
                               " then    --Write\nelsif x = 42 then P0_RXD <= X\"04\";\nend if;";
            break;
        case 3: texts[size_t(m)] = "a-#\nb"; break;
        case 4: texts[size_t(m)] = "#-"; break;
        default: texts[size_t(m)] = "--1C Represents chip real-time param-#\nx"; break;
        }
    }
    return texts;
}

std::string Reference(std::string_view text, const SEmulationTexts& texts)
{
    std::string out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        const bool last = end == std::string_view::npos;
        if (last)
            end = text.size();
        std::string line(text.substr(from, end - from));
        if (!last && !line.empty() && line.back() == '\r')
            line.pop_back();
        for (int m = 0; m < kMarkerCount; ++m) {
            const size_t at = line.find(kMarkerNames[size_t(m)]);
            if (at != std::string::npos)
                line.replace(at, std::char_traits<char>::length(kMarkerNames[size_t(m)]), texts[size_t(m)]);
        }
        out += line;
        out += '\n';
        from = last ? end : end + 1;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const SEmulationTexts texts = FuzzTexts();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (SubstituteTemplate(text, texts) != Reference(text, texts))
        std::abort();
    return 0;
}
