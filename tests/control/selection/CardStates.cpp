/*
 * Loads and saves simulated cards as state files, and tells in words where two states of a card
 * differ. Differences goes through the record, the registers, the marks, the card memory and the
 * tagged sections in turn and gathers one list of lines, which Lines joins for a message.
 * MemoryBytes and TakeBlock work on card memory through its page keys, with the block in the high
 * byte and the page in the low byte.
 */
#include "CardStates.h"

#include <cstdio>
#include <fstream>
#include <iterator>


namespace selection {
namespace {

// Limits the lines for each compared byte area, and for written and erased pages taken together.
constexpr size_t kLinesPerPart = 4;

std::string Hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The differing bytes of two equal-sized areas, as "name at: a -> b".
template <class Area>
void CompareBytes(const char* name, const Area& a, const Area& b, std::vector<std::string>& out)
{
    // With ten differing bytes, the first four get a line each and a last line tells that 6 more
    // differ.
    size_t told = 0;
    size_t more = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (told < kLinesPerPart) {
            out.push_back(std::string(name) + " 0x" + Hex(unsigned(i), 3) + ": " + Hex(a[i], 2) + " -> " +
                          Hex(b[i], 2));
            ++told;
        } else {
            ++more;
        }
    }
    if (more)
        out.push_back(std::string(name) + ": " + std::to_string(more) + " more bytes differ");
}

std::string PageName(uint16_t key)
{
    // Key 0x0312 reads as block 0x03 page 18: the block in hex, the page in decimal.
    return "card memory block 0x" + Hex(unsigned(key >> 8), 2) + " page " + std::to_string(key & 0xFF);
}

std::string SectionName(uint32_t kind)
{
    std::string name;
    // The lowest byte comes first, so 0x44434241 reads "ABCD"; a byte outside printable ASCII
    // becomes '?'.
    for (int shift = 0; shift <= 24; shift += 8) {
        const char c = char((kind >> shift) & 0xFF);
        name += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return "section \"" + name + "\"";
}

} // namespace

// Keys that differ only in the other mask fields come out equal, so they find the same CardStates
// entry.
SRcvCardKey PlaceOf(const SRcvCardKey& key) { return PlaceKey(key.sPortMask.globalPortIndex, key.index); }

SRcvCardKey PlaceKey(int port, int card) { return SRcvCardKey{SOutputMask{0, 0, 0, port}, card}; }

std::string Place(const SRcvCardKey& key)
{
    return "port " + std::to_string(key.sPortMask.globalPortIndex) + " card " + std::to_string(key.index);
}

bool LoadStateFile(const std::string& path, cardsim::SSimCard& card)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return cardsim::LoadCard(bytes, card);
}

bool SaveStateFile(const std::string& path, const cardsim::SSimCard& card)
{
    const std::vector<uint8_t> bytes = cardsim::SaveCard(card);
    // Truncating drops the old contents, so a shorter state leaves no old bytes at the end.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return out.good();
}

std::vector<std::string> Differences(const cardsim::SSimCard& before, const cardsim::SSimCard& after)
{
    std::vector<std::string> out;
    // Copied into vectors because CompareBytes needs size(), which a plain array lacks.
    std::vector<uint8_t> recordBefore(before.detect.bytes, before.detect.bytes + sizeof before.detect.bytes);
    std::vector<uint8_t> recordAfter(after.detect.bytes, after.detect.bytes + sizeof after.detect.bytes);
    CompareBytes("record byte", recordBefore, recordAfter, out);
    CompareBytes("register", before.registers, after.registers, out);
    CompareBytes("second-area register", before.registersB, after.registersB, out);
    if (before.markNumber != after.markNumber || before.markPosition != after.markPosition)
        out.push_back("marks " + std::to_string(before.markNumber) + "/" + std::to_string(before.markPosition) +
                      " -> " + std::to_string(after.markNumber) + "/" + std::to_string(after.markPosition));
    size_t pages = 0;
    for (const auto& [key, page] : after.flash) {
        // ReadPage also answers for a key that before.flash lacks, so a page counts by its
        // contents, not by being new in the map. The counter moves only on a difference and runs
        // on past the limit, for the total below.
        if (before.ReadPage(key) != page && pages++ < kLinesPerPart)
            out.push_back(PageName(key) + " written");
    }
    // The loop above sees only pages present afterwards; this one finds those that are gone and
    // shares its counter.
    for (const auto& [key, page] : before.flash) {
        if (after.flash.find(key) == after.flash.end() && pages++ < kLinesPerPart)
            out.push_back(PageName(key) + " erased");
    }
    if (pages > kLinesPerPart)
        out.push_back(std::to_string(pages - kLinesPerPart) + " more pages of card memory differ");
    for (const auto& [kind, bytes] : after.sections) {
        const auto was = before.sections.find(kind);
        if (was == before.sections.end())
            out.push_back(SectionName(kind) + " added (" + std::to_string(bytes.size()) + " bytes)");
        else if (was->second != bytes)
            out.push_back(SectionName(kind) + " changed");
    }
    // Sections missing afterwards can only be found from the earlier state's side.
    for (const auto& [kind, bytes] : before.sections) {
        if (after.sections.find(kind) == after.sections.end())
            out.push_back(SectionName(kind) + " dropped");
    }
    return out;
}

std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

std::vector<uint8_t> MemoryBytes(const cardsim::SSimCard& card, uint8_t block, uint8_t page, size_t count)
{
    std::vector<uint8_t> bytes;
    for (size_t p = 0; bytes.size() < count; ++p) {
        // The page number wraps within its block: from page 0xFF the next read is page 0 of the
        // same block, not the next block.
        const cardsim::Page held = card.ReadPage(uint16_t(block << 8 | ((page + p) & 0xFF)));
        // The last page is cut so that exactly `count` bytes come back.
        const size_t take = std::min(held.size(), count - bytes.size());
        bytes.insert(bytes.end(), held.begin(), held.begin() + std::ptrdiff_t(take));
    }
    return bytes;
}

void TakeBlock(cardsim::SSimCard& into, const cardsim::SSimCard& from, uint8_t block)
{
    // The block is emptied first; otherwise pages that `from` does not have would stay behind in
    // `into`. erase returns the next iterator, so the loop steps forward only when it keeps a
    // page.
    for (auto it = into.flash.begin(); it != into.flash.end();) {
        if (it->first >> 8 == block)
            it = into.flash.erase(it);
        else
            ++it;
    }
    for (const auto& [key, page] : from.flash) {
        if (key >> 8 == block)
            into.flash[key] = page;
    }
}

} // namespace selection
