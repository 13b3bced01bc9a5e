#include "VSimOptions.h"

#include "CardSimOptions.h"

#include "hvnnic/NicCardSimLink.h"

namespace vsim {
namespace {

constexpr int kMaxPorts = 64;
constexpr int kMaxCards = 256;

// PORT:CARDS.
bool ParseChain(const std::string& text, int& port, int& cards)
{
    const size_t colon = text.find(':');
    return colon != std::string::npos && cardsim::ParseNumber(text.substr(0, colon), 0, kMaxPorts - 1, port)
           && cardsim::ParseNumber(text.substr(colon + 1), 1, kMaxCards, cards);
}

// Whether a fault switch --faults-from holds back is given.
bool AnyWireFault(const SVSimSwitches& s)
{
    return s.lateMs > 0 || !s.drop.empty() || s.corruptAll || !s.corrupt.empty() || s.silentFrom >= 0
           || s.silentAfter.first >= 0 || s.rates.AnyFault();
}

} // namespace

std::string VSimUsage()
{
    return "Usage: velmora_vsim [options]\n"
           "Simulates one V-family processor on a test network: it answers the\n"
           "search (UDP 9099), the detection and the processor queries on its\n"
           "command port, and relays card frames to chains of simulated receiving\n"
           "cards behind its net ports. It starts only in a network namespace whose\n"
           "addresses (besides loopback) lie in the documentation blocks\n"
           "192.0.2.0/24, 198.51.100.0/24, 203.0.113.0/24 (2001:db8::/32), and\n"
           "answers senders inside them only (see the README).\n"
           "  --name=NAME           processor name: letters, digits, '-' and '_'\n"
           "                        (default velmora-v); also its data folder\n"
           "  --model=12|22         model byte of its basic information (default 12)\n"
           "  --ports=N             net ports of its output board, 1..64 (default 4)\n"
           "  --port=P              UDP command port, 1..65535 but 9099 (default 9100)\n"
           "  --chain=PORT:CARDS    CARDS cards (1..256) behind net port PORT, counted\n"
           "                        from 0 (the program shows port PORT+1); repeatable;\n"
           "                        the chains given replace the default 0:2 and 1:2\n"
         + cardsim::ShapeUsage() +
           "Cards keep their state in Documents/Halvane/Velmora/Simulators/VProcessor/\n"
           "NAME/port-P/ (the card simulator's state files); a restart takes it back,\n"
           "the shape options apply to cards without saved state only.\n"
           "Failure switches (CODE: a query's info code 0x00..0xFF, or a card frame's\n"
           "command word: 0x8081 quick detection, 0xFFxx a card frame the card answers\n"
           "with type xx, e.g. 0xFF08 card query, 0xFF09 memory read):\n"
           "  --late=MS             every answer but the search reply goes out MS ms late\n"
           "  --drop=CODE[,CODE]    never answer these\n"
           "  --corrupt[=CODE,...]  answer these (or all) corrupt: a query reply with a\n"
           "                        wrong info code, a card answer without its 0xEE head\n"
           "  --silent-from=K       cards K and later (on every port) never answer\n"
           "  --silent-after=K:KIND[@PORT]\n"
           "                        card K (of every port, or of net port PORT) falls\n"
           "                        silent at the first pack of kind KIND that reaches it\n"
           "                        (a query is kind 7): it takes that pack and every\n"
           "                        later frame, and answers none\n"
           "Faults at rates, seeded. The answer rates strike the cards' answers the\n"
           "processor relays and the records of its quick detection (not the\n"
           "processor's own replies); the request rates strike the card frames on\n"
           "their way to the cards (a datagram of the command port as a whole):\n"
         + cardsim::FaultRateUsage(
               "  --fault-card=K[@PORT] the rates and --double strike card K alone (of every\n"
               "                        port, or of net port PORT): only the card frames that\n"
               "                        reach it and its answers; a frame to every card\n"
               "                        reaches the others as sent\n") +
           "When the faults begin (the replies to the processor's queries wait too):\n"
         + cardsim::FaultStartUsage() +
           "What the faults struck is counted (card frames lost, garbled, doubled,\n"
           "late; answers lost, garbled, doubled, late; the frames and answers of the\n"
           "--fault-card; frames taken by silent cards): as lines NAME=COUNT in the\n"
           "file \"faults\" of the data folder, written a quiet while after they\n"
           "change and at the stop, and as one line on standard error at the stop\n"
           "(\"velmora_vsim: faults struck: requests-lost=0 ... silent-frames=0\").\n"
           "With --faults-from a last count faults-from-frame=F tells the card frame\n"
           "that began them, F counted from 1 as the card frames arrived (0 while they\n"
           "have not begun).\n";
}

bool ParseVSimOptions(const std::vector<std::string>& args, SVSimOptions& out, std::string& error)
{
    bool chainsGiven = false;
    for (const std::string& arg : args) {
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
        const bool hasValue = eq != std::string::npos;
        bool ok = hasValue;
        if (name == "--name") {
            ok = ok && hvnnic::IsValidCardSimName(value);
            out.name = value;
        } else if (name == "--model") {
            ok = ok && cardsim::ParseNumber(value, 12, 22, out.model) && (out.model == 12 || out.model == 22);
        } else if (name == "--ports") {
            ok = ok && cardsim::ParseNumber(value, 1, kMaxPorts, out.ports);
        } else if (name == "--port") {
            ok = ok && cardsim::ParseNumber(value, 1, 65535, out.port) && out.port != kSearchPort;
        } else if (name == "--chain") {
            int port = 0;
            int cards = 0;
            ok = ok && ParseChain(value, port, cards);
            if (ok && out.chains.count(port) != 0 && chainsGiven) {
                error = "--chain names port " + std::to_string(port) + " twice";
                return false;
            }
            if (ok) {
                if (!chainsGiven)
                    out.chains.clear();
                chainsGiven = true;
                out.chains[port] = cards;
            }
        } else if (cardsim::ParseShapeOption(name, value, out.shape, ok)) {
            ok = ok && hasValue;
        } else if (name == "--late") {
            ok = ok && cardsim::ParseNumber(value, 0, 60000, out.switches.lateMs);
        } else if (name == "--drop") {
            ok = ok && cardsim::ParseNumberList(value, 0xFFFF, out.switches.drop);
        } else if (name == "--corrupt") {
            if (!hasValue) {
                out.switches.corruptAll = true;
                ok = true;
            } else {
                ok = cardsim::ParseNumberList(value, 0xFFFF, out.switches.corrupt);
            }
        } else if (name == "--silent-from") {
            ok = ok && cardsim::ParseNumber(value, 0, kMaxCards, out.switches.silentFrom);
        } else if (name == "--silent-after") {
            const size_t at = value.find('@');
            ok = ok && cardsim::ParseSilentAfter(value.substr(0, at), out.switches.silentAfter);
            if (ok && at != std::string::npos)
                ok = cardsim::ParseNumber(value.substr(at + 1), 0, kMaxPorts - 1, out.switches.silentAfterPort);
        } else if (cardsim::ParseFaultRateOption(name, value, hasValue, true, out.switches.rates, ok)) {
        } else if (name == "--faults-from") {
            ok = ok && cardsim::ParseFaultStart(value, out.switches.faultsFrom);
        } else {
            error = "unknown option " + arg;
            return false;
        }
        if (!ok) {
            error = "bad value in " + arg;
            const std::string expected = cardsim::FaultRateExpected(name);
            if (!expected.empty())
                error += " (" + expected + ")";
            return false;
        }
    }
    if (!chainsGiven)
        out.chains = {{0, 2}, {1, 2}};
    const cardsim::SFaultRates& rates = out.switches.rates;
    if (!cardsim::CheckFaultRates(rates, error))
        return false;
    if (out.switches.faultsFrom.Given() && !AnyWireFault(out.switches)) {
        error = cardsim::kFaultsFromAlone;
        return false;
    }
    if (rates.faultCard >= 0) {
        bool found = false;
        for (const auto& [port, cards] : out.chains)
            found = found || ((rates.faultPort < 0 || port == rates.faultPort) && rates.faultCard < cards);
        if (!found) {
            error = "--fault-card names card " + std::to_string(rates.faultCard)
                    + (rates.faultPort < 0 ? " of no chain" : " of no chain on port " + std::to_string(rates.faultPort));
            return false;
        }
    }
    for (const auto& [port, cards] : out.chains) {
        if (port >= out.ports) {
            error = "--chain names port " + std::to_string(port) + " of a processor with " + std::to_string(out.ports)
                    + " ports";
            return false;
        }
        cardsim::SChainShape shape = out.shape;
        shape.cards = cards;
        if (!cardsim::FitsAlongChain(shape)) {
            error = "the chain on port " + std::to_string(port) + " is wider than 65535 pixels";
            return false;
        }
    }
    return true;
}

} // namespace vsim
