/*
 * Fills an SSimOptions from the command line in one pass from left to right. An argument that
 * starts with "--" is split at its first '=', and its value goes through a number or id-list
 * parser with that switch's own limits; anything else is taken as the port, which must occur
 * exactly once. The pass stops at the first bad argument with a message quoting it. The options
 * may be partly filled by then, so they count only when the result is true.
 */
#include "SimOptions.h"

#include <cerrno>
#include <cstdlib>

namespace velmorasim {

namespace {

bool ParseNumber(const std::string& text, unsigned long long max, unsigned long long& out)
{
    // strtoull accepts a sign and negates in the unsigned type, so "-18446744073709551615" would
    // come back as 1 and pass the limit.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an old value would make
    // a good number fail.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 0);  // decimal or 0x...
    if (errno != 0 || !end || *end != '\0' || v > max)
        return false;
    out = v;
    return true;
}

bool ParseIdList(const std::string& text, std::set<uint32_t>& out)
{
    size_t start = 0;
    // start may equal the size: after "5," it is 2, the empty last item fails in ParseNumber and
    // the whole list is refused. An empty text fails the same way.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        unsigned long long v = 0;
        if (!ParseNumber(item, 0xFFFFFF, v))
            return false;
        // Ids are added to what the set already holds, so repeating a switch extends its list.
        out.insert(uint32_t(v));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return true;
}

} // namespace

bool ParsePortArgument(const std::string& text, uint16_t& port)
{
    static const std::string suffix = "[port]";
    std::string digits = text;
    if (digits.size() > suffix.size() && digits.compare(digits.size() - suffix.size(), suffix.size(), suffix) == 0)
        digits.resize(digits.size() - suffix.size());
    // Five digits give at most 99999, so the conversion below cannot overflow before the range
    // test.
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long v = std::strtoul(digits.c_str(), nullptr, 10);
    if (v == 0 || v > 65535)
        return false;
    port = uint16_t(v);
    return true;
}

std::string UsageText()
{
    return "usage: velmora_sim PORT[port] [switches]\n"
           "  PORT[port]            UDP search port on 127.0.0.1, e.g. 9099[port]\n"
           "  --model=12|22         model type of a new processor (default 12)\n"
           "  --folder=PATH         simulator folder (default: Documents/Halvane/Velmora/Simulators/Processor/)\n"
           "  --late=MS             answer every request MS milliseconds late\n"
           "  --drop=ID[,ID...]     never answer these command ids (e.g. 0x020100)\n"
           "  --refuse=ID[,ID...]   refuse these commands (negative op_result, no change)\n"
           "  --cut=ID[,ID...]      cut the first answer fragment of these commands short\n"
           "  --disconnect-after=N  close every link after the N-th request\n"
           "  --fragment=BYTES      payload bytes per answer fragment (default 16000)\n";
}

bool ParseOptions(const std::vector<std::string>& args, SSimOptions& out, std::string& error)
{
    bool havePort = false;
    for (const std::string& a : args) {
        if (a.rfind("--", 0) != 0) {
            if (havePort || !ParsePortArgument(a, out.port)) {
                error = "bad port argument: " + a;
                return false;
            }
            havePort = true;
            continue;
        }
        const size_t eq = a.find('=');
        // Without '=' the name is the whole argument and the value is empty, which each switch
        // below refuses: "--late" ends as a bad value, not as an unknown switch.
        const std::string name = a.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : a.substr(eq + 1);
        unsigned long long v = 0;
        bool ok = true;
        if (name == "--model") {
            ok = ParseNumber(value, 1000, v) && (v == kModelTypeSmall || v == kModelTypeLarge);
            out.modelType = int32_t(v);
        } else if (name == "--folder") {
            ok = !value.empty();
            out.folder = value;
            // ok is tested first because back() must not be called on an empty string.
            if (ok && out.folder.back() != '/')
                out.folder += '/';
        } else if (name == "--late") {
            ok = ParseNumber(value, 600000, v);
            out.switches.answerLateMs = int(v);
        } else if (name == "--drop") {
            ok = ParseIdList(value, out.switches.dropReply);
        } else if (name == "--refuse") {
            ok = ParseIdList(value, out.refuse);
        } else if (name == "--cut") {
            ok = ParseIdList(value, out.switches.cutFragment);
        } else if (name == "--disconnect-after") {
            ok = ParseNumber(value, 1000000, v) && v > 0;
            out.switches.disconnectAfter = int(v);
        } else if (name == "--fragment") {
            ok = ParseNumber(value, 65000, v) && v > 0;
            out.switches.fragmentBytes = size_t(v);
        } else {
            error = "unknown switch: " + a;
            return false;
        }
        if (!ok) {
            error = "bad value: " + a;
            return false;
        }
    }
    if (!havePort) {
        error = "missing port argument";
        return false;
    }
    return true;
}

} // namespace velmorasim
