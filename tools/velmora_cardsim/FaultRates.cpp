/*
 * Reads the shared fault switches into one SFaultRates, explains bad values and supplies the usage
 * text. Parsing takes one option at a time and checks only that option's value; CheckFaultRates
 * then judges the combination, so it belongs after the last option, as switches may come in any
 * order. The ranges are written out again in the hints and the usage text, and a changed limit has
 * to be changed there too.
 */
#include "FaultRates.h"

#include "CardSimOptions.h"
#include "FaultStart.h"

namespace cardsim {
namespace {

// Bounds both ends of the delay; FaultRateExpected and FaultRateUsage repeat it as 60000.
constexpr long kMaxLateMs = 60000;

// MIN[-MAX] in milliseconds, MIN <= MAX, MAX > 0.
bool ParseDelayRange(const std::string& text, int& low, int& high)
{
    // Without a dash `find` gives npos and `substr` takes the whole text, so "20" sets low and
    // high to 20, while "20-50" splits into 20 and 50.
    const size_t dash = text.find('-');
    if (!ParseNumber(text.substr(0, dash), 0, kMaxLateMs, low))
        return false;
    high = low;
    // `low` is the lower bound here, which refuses a reversed range such as "50-20".
    if (dash != std::string::npos && !ParseNumber(text.substr(dash + 1), low, kMaxLateMs, high))
        return false;
    // A maximum of 0 is how SFaultRates says "no delay", so "0" and "0-0" are refused rather than
    // read as a switch without effect.
    return high > 0;
}

// K[@PORT].
bool ParseFaultCard(const std::string& text, bool withPort, SFaultRates& rates)
{
    const size_t at = text.find('@');
    if (!ParseNumber(text.substr(0, at), 0, 255, rates.faultCard))
        return false;
    // Cleared first so that a repeated option does not keep an earlier port: "5@2" followed by "7"
    // means card 7 on every port.
    rates.faultPort = -1;
    // "3@2" passes only with `withPort`; without it, any text holding an @ fails.
    return at == std::string::npos || (withPort && ParseNumber(text.substr(at + 1), 0, 63, rates.faultPort));
}

} // namespace

// The return value tells whether the name belongs here, `ok` whether the value holds. `ok` is left
// untouched for a foreign name, so read it only after true. `rates` may already be changed when
// `ok` is false, so it is not to be used then.
bool ParseFaultRateOption(const std::string& name, const std::string& value, bool hasValue, bool withPort,
                          SFaultRates& rates, bool& ok)
{
    if (name == "--drop-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.dropPercent);
    } else if (name == "--corrupt-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.corruptPercent);
    } else if (name == "--double") {
        ok = !hasValue;
        rates.doubled = true;
    } else if (name == "--corrupt-where") {
        ok = hasValue && (value == "head" || value == "payload");
        // Any other word lands on Head, but `ok` is already false for it.
        rates.corruptWhere = value == "payload" ? ECorruptWhere::Payload : ECorruptWhere::Head;
    } else if (name == "--request-drop-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.requestDropPercent);
    } else if (name == "--request-drop") {
        ok = hasValue && ParseFaultStart(value, rates.requestDrop);
    } else if (name == "--request-corrupt-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.requestCorruptPercent);
    } else if (name == "--request-double-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.requestDoublePercent);
    } else if (name == "--request-late") {
        ok = hasValue && ParseDelayRange(value, rates.requestLateMinMs, rates.requestLateMaxMs);
    } else if (name == "--request-late-rate") {
        ok = hasValue && ParseNumber(value, 0, 100, rates.requestLatePercent);
    } else if (name == "--fault-seed") {
        // Parsed through an int because ParseNumber fills one. The upper limit keeps the top bit
        // clear, and CRequestFaults relies on that: its mixing constant has the top bit set, so
        // the XOR with the seed can never be 0.
        int seed = 0;
        ok = hasValue && ParseNumber(value, 1, 0x7FFFFFFF, seed);
        rates.seed = static_cast<uint32_t>(seed);
    } else if (name == "--fault-card") {
        ok = hasValue && ParseFaultCard(value, withPort, rates);
    } else {
        return false;
    }
    return true;
}

std::string FaultRateExpected(const std::string& name)
{
    // The exact names come before the "--request-" prefix test below, which would otherwise call
    // the values of --request-late and --request-drop percentages.
    if (name == "--request-late")
        return "MIN[-MAX] milliseconds, MIN <= MAX <= 60000, MAX above 0";
    if (name == "--corrupt-where")
        return "head or payload";
    if (name == "--request-drop" || name == "--faults-from")
        return FaultStartExpected();
    if (name == "--fault-card")
        return "a card 0..255 (of every port, or @PORT 0..63, behind a V processor only)";
    if (name.rfind("--request-", 0) == 0 || name == "--drop-rate" || name == "--corrupt-rate")
        return "a percentage 0..100";
    if (name == "--double")
        return "no value";
    if (name == "--fault-seed")
        return "1..2147483647";
    return std::string();
}

bool CheckFaultRates(const SFaultRates& rates, std::string& error)
{
    // Tests for >= 0, not > 0, because -1 means "not given": even --request-late-rate=0 needs a
    // delay beside it.
    if (rates.requestLatePercent >= 0 && rates.requestLateMaxMs == 0) {
        error = "--request-late-rate needs --request-late=MIN[-MAX]";
        return false;
    }
    // A rate of 0 is no fault, so --fault-card=3 with only --drop-rate=0 is refused as well.
    if (rates.faultCard >= 0 && !rates.AnyFault()) {
        error = "--fault-card names the card the rates strike: give --drop-rate, --corrupt-rate, --double or a "
                "--request- switch with it";
        return false;
    }
    return true;
}

// `cardLines` is appended unchanged at the end, so it has to bring its own indentation and line
// breaks. The 4096 in the text repeats CCardSimServer::kMaxLateRequests.
std::string FaultRateUsage(const std::string& cardLines)
{
    return "  --drop-rate=P         lose each answer with a chance of P percent (0..100)\n"
           "  --corrupt-rate=P      garble each answer with a chance of P percent (0..100)\n"
           "  --double              send every answer twice\n"
           "  --corrupt-where=head|payload\n"
           "                        how a garbled answer (of --corrupt-rate and --corrupt)\n"
           "                        is damaged: head (default) its frame type or head mark,\n"
           "                        which any reader refuses; payload one byte of its data\n"
           "                        (a card record, the bytes read, a reply block's\n"
           "                        elements), changed by a drawn mask, the rest as sent (an\n"
           "                        answer without data: its head)\n"
           "  --request-drop-rate=P lose each request with a chance of P percent: the cards\n"
           "                        never take it (nothing changes, nothing answers)\n"
           "  --request-drop=KIND[:N]\n"
           "                        lose exactly one request: the N-th (default the first)\n"
           "                        of pack kind KIND (0..255; e.g. 114 a card selection,\n"
           "                        which no card answers), counted from the first frame\n"
           "                        the faults strike (with --fault-card: of those that\n"
           "                        reach that card, lost to it alone); the cards never\n"
           "                        take it; counted in requests-lost\n"
           "  --request-corrupt-rate=P\n"
           "                        damage one byte of the data of each request that carries\n"
           "                        data (a page, register bytes, a table, a mask) with a\n"
           "                        chance of P percent; the cards take it so\n"
           "  --request-double-rate=P\n"
           "                        the cards take each request twice with a chance of P\n"
           "                        percent\n"
           "  --request-late=MIN[-MAX]\n"
           "                        the cards take each request MIN to MAX ms late (drawn\n"
           "                        for each, 0..60000), so later ones can overtake it; its\n"
           "                        answers follow then (at most 4096 held at once, more\n"
           "                        are taken at once; at the stop every one is taken)\n"
           "  --request-late-rate=P only requests drawn with a chance of P percent are late\n"
           "                        (default 100)\n"
           "  --fault-seed=N        seed of the draws (1..2147483647, default 1): the same\n"
           "                        seed, the same frames struck; answers and requests\n"
           "                        draw apart\n"
         + cardLines;
}

} // namespace cardsim
