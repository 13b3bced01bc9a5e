/*
 * Turns the simulator's argument list into one SCardSimOptions, or into a message about the first
 * thing found wrong. ParseCardSimOptions splits each argument at its '=', hands the value to a
 * small parser for its form and stores the result. Checks that compare options with each other
 * wait until the loop is through, so the options may come in any order. The number parsers work on
 * text alone and the shape helpers on one SChainShape, apart from the rest of the command line.
 * ApplyRecordBytes is a later step that needs a built chain.
 */
#include "CardSimOptions.h"

#include "CardChain.h"

#include "hvnnic/NicCardSimLink.h"

#include <cerrno>
#include <cstdlib>

namespace cardsim {
namespace {

bool ParseInt(const std::string& text, long low, long high, int& out)
{
    return ParseNumber(text, low, high, out);
}

// A pack kind is one byte of the frame, hence the limit of 255. Values are added to the set, so
// --drop=7 followed by --drop=25 leaves both in it.
bool ParseKinds(const std::string& text, std::set<int>& out)
{
    return ParseNumberList(text, 255, out);
}

// OFFSET:VALUE[@K]: a byte of the information record of every card, or of card K.
bool ParseRecordByte(const std::string& text, SRecordByte& out)
{
    // For 0x80:0x01@2 the colon is at 4 and the '@' at 9, so the offset text is 0x80 (128), the
    // value text the 4 characters 0x01 and the card text 2.
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return false;
    const size_t at = text.find('@', colon);
    const std::string value = text.substr(colon + 1, at == std::string::npos ? std::string::npos : at - colon - 1);
    // The offset is bounded here because ApplyRecordBytes uses it as an index without a check of
    // its own.
    if (!ParseInt(text.substr(0, colon), 0, long(RCV_DETECT_DATA_SIZE) - 1, out.offset) || !ParseInt(value, 0, 255, out.value))
        return false;
    out.card = -1;
    return at == std::string::npos || ParseInt(text.substr(at + 1), 0, 255, out.card);
}

// Type codes the card detection rewrites (the oldest cards, and the codes
// it maps by firmware version or feature flags) would not show as given.
bool IsStableType(int type)
{
    // The listed codes are refused although they fit in a byte; the other values in 1..255 pass,
    // such as the default 84. The range test also covers a caller that has not limited the number
    // first.
    switch (type) {
    case 0: case 1: case 2: case 3: case 4: case 8: case 11: case 12: case 14: case 15: case 136:
        return false;
    default:
        return type > 0 && type <= 255;
    }
}

// CARD:MODULE: a card of the chain and a module index 0..31.
bool ParseBadCrc(const std::string& text, std::pair<int, int>& out)
{
    // The card number is held only to 0..255 here, since --cards may still follow;
    // ParseCardSimOptions compares it with the chain afterwards.
    const size_t colon = text.find(':');
    return colon != std::string::npos && ParseInt(text.substr(0, colon), 0, 255, out.first)
           && ParseInt(text.substr(colon + 1), 0, 31, out.second);
}

// START,LENGTH: the program area within the 24-bit flash, START on a page.
bool ParseProgramArea(const std::string& text, SProgramOptions& out)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return false;
    int start = 0;
    int length = 0;
    constexpr long kSpace = 1L << 24;
    // The default 0x400000,0x20000 passes: the start is a multiple of 256 and the end, 0x420000,
    // lies below 0x1000000. The sum may equal kSpace, which is an area that ends with the last
    // byte of the flash; the highest start, 0xFFFF00, leaves room for 256 bytes.
    if (!ParseInt(text.substr(0, comma), 0, kSpace - 256, start) || !ParseInt(text.substr(comma + 1), 1, kSpace, length)
        || start % 256 != 0 || long(start) + length > kSpace)
        return false;
    out.start = uint32_t(start);
    out.length = uint32_t(length);
    return true;
}

// Whether a fault switch --faults-from holds back is given.
bool AnyWireFault(const SCardSimSwitches& s)
{
    // Each test knows its switch's unset value: -1 for the silent cards, so that card 0 counts as
    // given, and 0 for the delay, so that --late=0 does not count. Switches such as badCrc or
    // saveBusy are left out because --faults-from does not hold them back.
    return s.lateMs > 0 || !s.dropKinds.empty() || s.corruptAll || !s.corruptKinds.empty() || s.silentFrom >= 0
           || s.silentAfter.first >= 0 || s.rates.AnyFault();
}

} // namespace

bool ParseNumber(const std::string& text, long low, long high, int& out)
{
    // strtol would read an empty string as 0 without an error, so an option with nothing after its
    // '=' has to be refused first.
    if (text.empty())
        return false;
    // strtol reports overflow through errno and does not clear it on success, so an old error
    // would make a good number fail.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    // The end pointer must have reached the terminator, so 12px is refused rather than read as 12.
    // The range is tested on the long, before the cast to int could cut anything off, and out
    // keeps its old value on failure.
    if (errno != 0 || end == nullptr || *end != '\0' || v < low || v > high)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Duplicates merge in the set. Numbers read before a bad item stay in it, so the caller must not
// use the set after false.
bool ParseNumberList(const std::string& text, long high, std::set<int>& out)
{
    size_t start = 0;
    // The <= lets a trailing comma be noticed: in "7,25," the start ends up at 5, the size of the
    // text, the item is empty and ParseNumber refuses it.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        if (!ParseNumber(item, 0, high, value))
            return false;
        out.insert(value);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return !out.empty();
}

// Two answers come back: the return value tells whether the name is a shape option, ok whether its
// value was good. For a foreign name ok is left untouched, and ParseCardSimOptions relies on that
// in its later branches.
bool ParseShapeOption(const std::string& name, const std::string& value, SChainShape& shape, bool& ok)
{
    if (name == "--type")
        ok = ParseNumber(value, 0, 255, shape.type) && IsStableType(shape.type);
    else if (name == "--width")
        ok = ParseNumber(value, 1, 4096, shape.width);
    else if (name == "--height")
        ok = ParseNumber(value, 1, 4096, shape.height);
    else if (name == "--modules")
        ok = ParseNumber(value, 0, 64, shape.modules);
    else if (name == "--module-groups")
        ok = ParseNumber(value, 1, 8, shape.moduleGroups);
    else if (name == "--pixels")
        ok = ParseNumber(value, 0, 480, shape.pixels);
    else
        return false;
    return true;
}

std::string ShapeUsage()
{
    return "  --type=CODE           card type code (default 84)\n"
           "  --width=PX            pixels across each card, 1..4096 (default 128)\n"
           "  --height=PX           pixels down each card, 1..4096 (default 128)\n"
           "  --modules=M           LED modules behind each card, 0..64 (default 4)\n"
           "  --module-groups=G     the modules in G groups of the same module indices, 1..8,\n"
           "                        each group a row of the card (default: 32 a group, side by side)\n"
           "  --pixels=N            points each card's pixel detection finds, 0..480 (default 8)\n";
}

bool ParseSilentAfter(const std::string& text, std::pair<int, int>& out)
{
    const size_t colon = text.find(':');
    return colon != std::string::npos && ParseInt(text.substr(0, colon), 0, 255, out.first)
           && ParseInt(text.substr(colon + 1), 0, 255, out.second);
}

bool FitsAlongChain(const SChainShape& shape)
{
    // With cards 4096 pixels wide, 15 of them make 61440 and fit, while 16 make 65536, one more
    // than the limit.
    return long(shape.cards) * shape.width <= 65535;
}

std::string CardSimUsage()
{
    // Adjacent literals are joined first and + then works from the left, so ShapeUsage() turns the
    // text into a std::string to which the later literals can be added.
    return "Usage: velmora_cardsim [options]\n"
           "Simulates one chain of receiving cards behind a virtual network adapter\n"
           "(\"velmora-cards-NAME\"), reachable by this user's programs only.\n"
           "  --name=NAME           chain name: letters, digits, '-' and '_' (default cards)\n"
           "  --cards=N             cards in the chain, 1..256 (default 4)\n"
         + ShapeUsage() +
           "A chain started again under the same name keeps its cards' state; the\n"
           "shape options apply to cards without saved state only.\n"
           "  --journal             write every frame that arrives, in order and as sent\n"
           "                        (before a request fault strikes it), to the file\n"
           "                        \"journal\" of the data folder (each as a 4-byte\n"
           "                        little-endian length and the frame; a new file\n"
           "                        each run, at most 256 MiB)\n"
           "Failure switches:\n"
           "  --late=MS             every answer goes out MS milliseconds late\n"
           "  --drop=KIND[,KIND]    never answer packs of these kinds (e.g. 7, 25, 38)\n"
           "  --corrupt[=KIND,...]  answer garbled (all answers, or these kinds): with a\n"
           "                        wrong frame type, or see --corrupt-where\n"
           "  --silent-from=K       cards K and later take frames but never answer\n"
           "  --silent-after=K:KIND card K falls silent at the first pack of kind KIND\n"
           "                        that reaches it (a query is kind 7): it takes that\n"
           "                        pack and every later frame, and answers none\n"
           "Faults at rates, seeded:\n"
         + FaultRateUsage("  --fault-card=K        the rates and --double strike card K alone: only the\n"
                          "                        requests that reach it and its answers; a request to\n"
                          "                        every card reaches the others as sent\n") +
           "When the faults begin:\n"
         + FaultStartUsage() +
           "What the faults struck is counted (requests lost, garbled, doubled, late;\n"
           "answers lost, garbled, doubled, late; the requests and answers of the\n"
           "--fault-card; frames taken by silent cards): as lines NAME=COUNT in the\n"
           "file \"faults\" of the data folder, written a quiet while after they\n"
           "change and at the stop, and as one line on standard error at the stop\n"
           "(\"velmora_cardsim: faults struck: requests-lost=0 ... silent-frames=0\").\n"
           "With --faults-from a last count faults-from-frame=F tells the frame that\n"
           "began them, F counted from 1 as the frames arrived (0 while they have not\n"
           "begun).\n"
           "Other failure switches (they are how the cards behave, never held back):\n" +
           "  --bad-crc=CARD:MODULE the module data images of card CARD carry a wrong\n"
           "                        CRC word for module index MODULE (0..31; repeatable)\n"
           "  --reload-queries=N    after an FPGA reload a card leaves N card queries\n"
           "                        unanswered (0..1000, default 1), then answers with\n"
           "                        status bit 2 set\n"
           "  --restore-queries=N   after the factory coefficient restore (parameter\n"
           "                        command 113) a card answers N card queries (0..1000,\n"
           "                        default 1) with status bit 2 clear, then with it set\n"
           "  --save-busy=N|never   after it kept a flash area other than a program\n"
           "                        area a card answers N card queries (0..1000,\n"
           "                        default 0; never: all) with status bit 1 (ready)\n"
           "                        clear\n"
           "  --corrupt-rows=N      the first N answers carrying module data (module\n"
           "                        page reads, module flash requests) have one byte\n"
           "                        of that data flipped (0..1000)\n"
           "  --short-reply=N       the N-th flash request's last frame is cut short\n"
           "                        (1..1000000)\n"
           "Firmware:\n"
           "  --program=START,LENGTH the cards' program area in their flash (START a\n"
           "                        multiple of 256, default 0x400000,0x20000), as their\n"
           "                        update information reports it\n"
           "  --upgrade-queries=N   card queries after a program image's end before a\n"
           "                        card reports itself ready again, 0..100000 (default 1)\n"
           "Card records:\n"
           "  --record=OFFSET:VALUE[@K]\n"
           "                        set byte OFFSET (0..371) of the information record of\n"
           "                        every card, or of card K, to VALUE at each start\n"
           "                        (repeatable; numbers decimal or 0x hex). Cards are\n"
           "                        running and ready by default (byte 0x80 = 0x03); a\n"
           "                        --record of 0x80 replaces that, e.g. 0x80:0x01@2 for\n"
           "                        a card 2 that runs but is not ready\n";
}

// Options are laid over what out already holds, and parsing stops at the first bad one. After
// false, out is partly filled and has to be dropped.
bool ParseCardSimOptions(const std::vector<std::string>& args, SCardSimOptions& out, std::string& error)
{
    for (const std::string& arg : args) {
        const size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
        // A missing '=' and an empty value look alike in value, so hasValue keeps them apart. ok
        // starts out as hasValue, which makes each branch that builds on ok refuse an option given
        // without '='.
        const bool hasValue = eq != std::string::npos;
        bool ok = hasValue;
        if (name == "--name") {
            ok = ok && hvnnic::IsValidCardSimName(value);
            out.name = value;
        } else if (name == "--cards") {
            ok = ok && ParseInt(value, 1, 256, out.shape.cards);
        } else if (ParseShapeOption(name, value, out.shape, ok)) {
            // ParseShapeOption has overwritten ok, so the demand for an '=' is made again.
            ok = ok && hasValue;
        } else if (name == "--late") {
            ok = ok && ParseInt(value, 0, 60000, out.switches.lateMs);
        } else if (name == "--drop") {
            ok = ok && ParseKinds(value, out.switches.dropKinds);
        } else if (name == "--corrupt") {
            // A bare --corrupt means every answer, while --corrupt= carries an empty list and
            // fails in ParseKinds.
            if (!hasValue) {
                out.switches.corruptAll = true;
                ok = true;
            } else {
                ok = ParseKinds(value, out.switches.corruptKinds);
            }
        } else if (name == "--journal") {
            ok = !hasValue;
            out.journal = true;
        } else if (name == "--reload-queries") {
            ok = ok && ParseInt(value, 0, 1000, out.switches.reloadQueries);
        } else if (name == "--restore-queries") {
            ok = ok && ParseInt(value, 0, 1000, out.switches.restoreQueries);
        } else if (name == "--save-busy") {
            if (value == "never")
                out.switches.saveBusy = CCardChain::kSaveBusyNever;
            else
                ok = ok && ParseInt(value, 0, 1000, out.switches.saveBusy);
        } else if (name == "--corrupt-rows") {
            ok = ok && ParseInt(value, 0, 1000, out.switches.corruptRows);
        } else if (name == "--short-reply") {
            ok = ok && ParseInt(value, 1, 1000000, out.switches.shortReply);
        } else if (name == "--silent-from") {
            // 256 is allowed although the highest possible card index is 255: it names no card, so
            // the whole chain goes on answering.
            ok = ok && ParseInt(value, 0, 256, out.switches.silentFrom);
        } else if (name == "--silent-after") {
            ok = ok && ParseSilentAfter(value, out.switches.silentAfter);
        } else if (ParseFaultRateOption(name, value, hasValue, false, out.switches.rates, ok)) {
        } else if (name == "--faults-from") {
            ok = ok && ParseFaultStart(value, out.switches.faultsFrom);
        } else if (name == "--bad-crc") {
            std::pair<int, int> bad;
            ok = ok && ParseBadCrc(value, bad);
            if (ok)
                out.switches.badCrc.insert(bad);
        } else if (name == "--program") {
            ok = ok && ParseProgramArea(value, out.program);
        } else if (name == "--upgrade-queries") {
            ok = ok && ParseInt(value, 0, 100000, out.program.upgradeQueries);
        } else if (name == "--record") {
            SRecordByte record;
            ok = ok && ParseRecordByte(value, record);
            if (ok)
                out.records.push_back(record);
        } else {
            error = "unknown option " + arg;
            return false;
        }
        if (!ok) {
            error = "bad value in " + arg;
            const std::string expected = FaultRateExpected(name);
            if (!expected.empty())
                error += " (" + expected + ")";
            return false;
        }
    }
    // Done after the loop because --cards may come behind --record. In a chain of 4 cards @3 is
    // the last one accepted and @4 is refused; a record for every card holds -1 and passes.
    for (const SRecordByte& record : out.records) {
        if (record.card >= out.shape.cards) {
            error = "--record names card " + std::to_string(record.card) + " of a chain of "
                    + std::to_string(out.shape.cards);
            return false;
        }
    }
    if (!CheckFaultRates(out.switches.rates, error))
        return false;
    // --faults-from only postpones other faults, so giving it with nothing to hold back is an
    // error and not a switch without effect.
    if (out.switches.faultsFrom.Given() && !AnyWireFault(out.switches)) {
        error = kFaultsFromAlone;
        return false;
    }
    if (out.switches.rates.faultCard >= out.shape.cards) {
        error = "--fault-card names card " + std::to_string(out.switches.rates.faultCard) + " of a chain of "
                + std::to_string(out.shape.cards);
        return false;
    }
    for (const auto& bad : out.switches.badCrc) {
        if (bad.first >= out.shape.cards) {
            error = "--bad-crc names card " + std::to_string(bad.first) + " of a chain of "
                    + std::to_string(out.shape.cards);
            return false;
        }
    }
    // Card areas are 16-bit pixel positions along the chain.
    if (!FitsAlongChain(out.shape)) {
        error = "the chain is wider than 65535 pixels (--cards times --width)";
        return false;
    }
    return true;
}

void ApplyRecordBytes(const std::vector<SRecordByte>& records, CCardChain& chain)
{
    // Going through the records on the outside lets their order decide: 0x80:1 followed by
    // 0x80:0@2 leaves 0 on card 2 and 1 on the others. The other way round, the general record
    // would overwrite card 2 as well.
    for (const SRecordByte& record : records) {
        for (int k = 0; k < chain.CardCount(); ++k) {
            if (record.card < 0 || record.card == k)
                chain.Card(k).detect.bytes[size_t(record.offset)] = static_cast<uint8_t>(record.value);
        }
    }
}

} // namespace cardsim
