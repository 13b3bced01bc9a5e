// The register default sets, chip by chip. Rows marked "values open" are
// chips whose recommended register bytes we do not have: they carry what is
// known of the set (scan field, control bytes, members, serial type) and no
// constant bytes.
#include "ChipDefaultSets.h"

#include <algorithm>
#include <initializer_list>

namespace chipdefaults {

namespace {

using Bytes = std::vector<uint8_t>;

constexpr ERecord Custom = ERecord::Custom;
constexpr ERecord Run = ERecord::Run;
constexpr ERecord Plus = ERecord::Plus;
constexpr ERecord Control = ERecord::Control;

constexpr EScan NoScan = EScan::None;
constexpr EScan RegScan = EScan::ChipRegScan;

// One big-endian register word for each of the three colours.
Bytes Same3(uint8_t hi, uint8_t lo)
{
    return {hi, lo, hi, lo, hi, lo};
}

// A register-address entry: address, then the red, green and blue values.
struct SEntry {
    uint8_t address;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

SEntry Each(uint8_t address, uint8_t value)
{
    return {address, value, value, value};
}

Bytes Entries(std::initializer_list<SEntry> entries)
{
    Bytes out;
    for (const SEntry& e : entries)
        out.insert(out.end(), {e.address, e.red, e.green, e.blue});
    return out;
}

// The bytes followed by zeros up to length.
Bytes Padded(Bytes bytes, size_t length)
{
    bytes.resize(length, 0);
    return bytes;
}

Bytes Zeros(size_t length)
{
    return Bytes(length, 0);
}

// Entry {02, ...} of the DP5525 family carries the scan field; the scan
// write fills its three value bytes.
Bytes DP5525(std::initializer_list<SEntry> entries)
{
    return Padded(Entries(entries), 250);
}

const std::vector<SDefaultSet> kSets = {
    // Conventional serial chips: the serial word formats RGB, R8G8B8 and
    // R16G16B16.
    {{1}, {}, {}, NoScan, 0x11},
    {{2}, {}, {}, NoScan, 0x21},
    {{3}, {}, {}, NoScan, 0x31},

    {{4, 5, 6, 13}, {160, 169}, {{Run, kA, {0xF3, 0x00, 0xFF, 0x84, 0xFF, 0x84}}}},
    {{4, 5, 6, 13}, {170}, {{Run, kA, {0xA0, 0x41, 0xB8, 0xC5, 0xB0, 0xC5}}}},
    {{4, 5, 6, 13}, {}, {{Run, kA, {0x00, 0x00, 0xC0, 0x00, 0xC0, 0x00}}}},
    {{7}, {}, {}, NoScan, 0}, // values open
    {{8, 16}, {}, {{Run, kA, Same3(0x86, 0xB0)}}},
    {{9}, {}, {}, NoScan, 0},  // values open, also of the SUM2017T variant
    {{10}, {}, {}, NoScan, 0}, // values open, also of its two variants
    {{11}, {}, {}},            // values open, also of its four variants
    {{12}, {}, {}, NoScan, 0}, // values open

    // Chips whose scan field holds a fixed value: values open.
    {{17}, {}, {}},
    {{18}, {}, {}},
    {{19}, {}, {}}, // values open
    {{20}, {}, {}, NoScan, -1, {}, ERule::CurrentMY9268},
    {{21, 23}, {}, {}},
    {{22}, {}, {}}, // values open
    {{24}, {}, {}},
    {{25, 57}, {}, {}},
    {{26}, {}, {}},
    {{27}, {}, {}},
    {{28}, {}, {}},
    {{30, 43}, {}, {}},
    {{31}, {}, {}, NoScan, -1, {}, ERule::ResetMBI5040},
    // Two timing words in C0..C3 instead of a DCLK word.
    {{33, 68}, {}, {{Custom, 0, {0x01, 0xF4, 0x03, 0x20}}}},
    {{42}, {}, {}},
    {{44}, {}, {}, NoScan, -1, {}, ERule::CurrentMBI5030},
    {{45}, {}, {}},
    {{46, 82}, {}, {}}, // values open
    {{47},
     {138},
     {{Run, kA, Same3(0x60, 0xF9)}, {Run, kB, {0xC4, 0x03, 0x44, 0x03, 0xC4, 0x03}}, {Run, kC, Same3(0x79, 0x00)}},
     RegScan},
    {{47},
     {},
     {{Run, kA, Same3(0xDF, 0x2B)}, {Run, kB, {0x42, 0x00, 0x62, 0x00, 0x62, 0x00}}, {Run, kC, Same3(0x00, 0x21)}}},
    {{48, 49, 211, 264, 290}, {}, {}}, // values open
    {{52}, {}, {}},
    {{53, 58}, {}, {}},
    {{54}, {}, {}},
    {{55}, {}, {}},
    {{59}, {}, {}},
    {{64}, {}, {}},
    {{65}, {}, {}},
    // The scan entry {00, ...} is fixed at 3F.
    {{71},
     {},
     {{Plus, 0,
       Entries({Each(0x00, 0x3F), Each(0x01, 0x0F), Each(0x02, 0x01), Each(0x03, 0xBF), Each(0x04, 0x64),
                Each(0x05, 0x17), Each(0x06, 0x20), Each(0x07, 0x21), Each(0x08, 0x3D), Each(0x09, 0x00),
                Each(0x0A, 0x04), Each(0x0B, 0x08), Each(0x0C, 0x00), Each(0x0D, 0x56), Each(0x0E, 0x00)})}}},
    {{79}, {}, {}}, // values open
    {{80}, {}, {}}, // values open
    {{83}, {}, {}}, // values open
    {{86},
     {},
     {{Run, kA, Same3(0x80, 0x39)},
      {Run, kB, {0x00, 0x03, 0x10, 0x03, 0x10, 0x03}},
      {Run, kC, {0x66, 0x83, 0x61, 0xE3, 0x5D, 0xE3}},
      {Plus, 0, {0x8A, 0xE0, 0x8A, 0x80, 0x8A, 0x80, 0x00, 0x01, 0x00, 0x14, 0x00, 0x19, 0, 0, 0, 0, 0, 0}},
      {Run, kG, {0x11, 0x00, 0x11, 0x03, 0x11, 0x03}}},
     RegScan},
    {{87}, {}, {}, NoScan, 0}, // values open
    {{89}, {}, {}},            // values open
    {{90}, {}, {}},            // values open
    {{91}, {}, {}},            // values open, also of the GW6606 variant
    {{92}, {}, {}},            // values open
    {{114}, {}, {}, NoScan, -1, {}, ERule::ListXM11202G},
    {{116},
     {},
     {{Plus, 0,
       Padded(Entries({Each(0x00, 0xAA), Each(0x01, 0x00), Each(0x02, 0x7F), Each(0x03, 0x30), {0x04, 0x08, 0x16, 0x1A},
                       {0x05, 0x28, 0x2B, 0x31}, Each(0x06, 0x07)}),
              256)}},
     NoScan,
     -1,
     {{EMember::SumChipCurrent, 32}, {EMember::GrayLevel, 12}}},
    {{117}, {}, {}, NoScan, -1, {}, ERule::GreyD8027},
    {{119},
     {},
     {{Run, kA, Same3(0x20, 0x3F)},
      {Run, kB, {0xFC, 0x1E, 0xE4, 0x1E, 0xF8, 0x1E}},
      {Plus, 0,
       Padded({0x4C, 0x61, 0x4C, 0x61, 0x4C, 0x61, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x10, 0x1C, 0x10, 0x1C, 0x10, 0x1C},
              256)},
      {Run, kG, Same3(0x87, 0xC7)}},
     RegScan,
     -1,
     {},
     ERule::GreyCFD555A},
    {{120}, {}, {}, RegScan, 0}, // Plus image open
    {{122}, {}, {}},             // values open
    {{123}, {}, {{Run, kA, {0x03, 0x00, 0x00, 0x00, 0x00, 0x00}}}, NoScan, -1, {{EMember::SckFrequency, 157}}},
    {{124}, {}, {}}, // fixed scan field, Plus image open
    {{125}, {}, {{Custom, 0, {0x00, 0xC8, 0x01, 0x90, 0x21, 0x08}}}, NoScan, -1, {{EMember::SckFrequency, 95}}},
    {{129}, {}, {}, RegScan}, // values open, also the global config of two variants
    {{130}, {}, {}},
    {{131}, {}, {}},
    {{132}, {}, {}},
    // ICN2053 and ICND2163 share their variants for the compatible chips.
    {{133, 207},
     {241, 279},
     {{Run, kA, Same3(0x00, 0x70)},
      {Run, kB, {0x7F, 0x9B, 0x73, 0x9B, 0x5F, 0x9B}},
      {Run, kC, Same3(0x42, 0x07)},
      {Run, kG, Same3(0x00, 0x40)}},
     EScan::Min32Low5},
    {{133, 207},
     {244},
     {{Run, kA, Same3(0x1F, 0xB8)},
      {Run, kB, {0x53, 0x9C, 0x4B, 0x9C, 0x43, 0x9C}},
      {Run, kC, {0x68, 0xB6, 0x68, 0xB6, 0x68, 0x86}},
      {Run, kG, {0x0E, 0x00, 0x0E, 0x70, 0x0E, 0x70}}}},
    {{133, 207},
     {247},
     {{Run, kA, Same3(0x1F, 0xB8)},
      {Run, kB, {0x53, 0x9C, 0x4B, 0x9C, 0x43, 0x9C}},
      {Run, kC, {0x68, 0xB6, 0x68, 0xB6, 0x68, 0x86}},
      {Run, kG, {0x0E, 0x00, 0x0E, 0x70, 0x0E, 0x70}},
      {Plus, 0, Padded({0x00, 0x00, 0x00, 0x00, 0x00, 0x80}, 256)}}},
    {{133, 207},
     {235},
     {{Run, kA, Same3(0x1F, 0xB8)},
      {Run, kB, {0x73, 0x9C, 0x67, 0x9C, 0x57, 0x9C}},
      {Run, kC, Same3(0x60, 0xB6)},
      {Run, kG, {0x1A, 0x00, 0x1A, 0x70, 0x1A, 0x70}},
      {Plus, 0, Padded(Same3(0x7E, 0x08), 256)}}},
    {{133},
     {},
     {{Run, kA, Same3(0x00, 0x70)},
      {Run, kB, {0x7F, 0x9B, 0x73, 0x9B, 0x5F, 0x9B}},
      {Run, kC, Same3(0x40, 0x07)},
      {Run, kG, Same3(0x00, 0x40)}},
     RegScan},
    {{207},
     {250},
     {{Run, kA, Same3(0x00, 0x70)},
      {Run, kB, {0xFF, 0x9B, 0xF3, 0x9B, 0xDF, 0x9B}},
      {Run, kC, Same3(0x40, 0x07)},
      {Run, kG, Same3(0x00, 0x40)}},
     EScan::Clamp33To64},
    {{207},
     {},
     {{Run, kA, Same3(0x00, 0x70)},
      {Run, kB, {0x7F, 0x9B, 0x73, 0x9B, 0x5F, 0x9B}},
      {Run, kC, Same3(0x40, 0x07)},
      {Run, kG, Same3(0x00, 0x40)}},
     EScan::Clamp33To64},
    {{134, 231, 288, 289}, {}, {}}, // values open
    {{137}, {}, {}},                // values open
    {{139}, {}, {}, RegScan},       // values open
    {{142}, {}, {{Run, kA, Same3(0x00, 0x7F)}}, NoScan, -1, {{EMember::SckFrequency, 104}}},
    {{143}, {}, {}},                  // values open
    {{162, 168}, {}, {}, NoScan, 0},  // values open
    {{163}, {}, {}},                  // values open
    {{164, 165}, {}, {}, NoScan, -1, {}, ERule::CurrentMBI5125},
    {{171, 172}, {}, {}, RegScan},    // values open
    {{176}, {}, {}},                  // values open
    {{177}, {}, {}},                  // values open
    {{178}, {}, {}, RegScan},         // values open
    {{179}, {}, {}, NoScan, 0},       // values open
    {{180}, {}, {}, NoScan, -1, {{EMember::SumChipCurrent, 3}}}, // values open
    {{182},
     {},
     {{Run, kA, {0x8F, 0xFF, 0xEF, 0x7F, 0xFF, 0xFF}},
      {Run, kB, {0x38, 0x69, 0x38, 0x18, 0x38, 0x15}},
      {Control, 16, {0x00, 0x00, 0x00}}},
     NoScan,
     0},
    {{183}, {}, {}}, // values open
    {{184}, {}, {}, NoScan, 0, {{EMember::SumChipCurrent, 63}}}, // fixed scan field; values open
    {{187}, {}, {}, RegScan, -1, {{EMember::SumChipCurrent, 32}}}, // Plus image open
    {{188, 275}, {}, {}},                                          // values open
    {{191}, {}, {}, RegScan},                                      // values open
    {{192}, {}, {}, NoScan, 0},                                    // values open
    {{193, 194}, {}, {{Control, 7, {0x7D, 0x7D, 0x7D}}}, RegScan}, // Plus images open
    {{196}, {}, {}},
    {{197}, {}, {}},
    {{198}, {}, {}, RegScan}, // values open
    {{199}, {}, {}, RegScan}, // Plus image open
    {{200}, {208}, {{Control, 7, {0x40, 0x40, 0x40}}}, EScan::Low5}, // values open
    {{200}, {}, {{Control, 7, {0x40, 0x40, 0x40}}}, RegScan},        // values open
    {{201}, {}, {}},                                                 // values open
    {{202}, {}, {}},                                                 // values open
    {{203},
     {},
     {{Custom, 2, {0x01, 0x3F, 0x00, 0x3F, 0x00, 0x3F, 0x00, 0xC2, 0x01, 0xC1, 0x02, 0xC0, 0x41, 0x00}},
      {Run, kC + 2, {0x00, 0x20, 0x00, 0x40}},
      {Control, 1, {0x01}}},
     RegScan,
     -1,
     {{EMember::CloseEnable4051, 25},
      {EMember::CloseSwitch, 125},
      {EMember::CloseDisable4051, 125},
      {EMember::CloseEnd, 62}}},
    {{204}, {}, {}, EScan::Min8Bits3To5}, // values open
    // The two differ in where the scan field sits; the rest of their Plus
    // images is open.
    {{205, 273}, {}, {{Plus, 49, {0x01}}}, RegScan, -1, {}, ERule::ChipCountMBI5850},
    {{206}, {}, {}},
    {{209, 213, 274}, {}, {{Run, kA, Same3(0x00, 0x10)}}, NoScan, -1, {{EMember::SckFrequency, 104}}},
    {{210}, {}, {{Control, 7, {0x40, 0x40, 0x40}}}, RegScan, -1, {{EMember::ShiftTime, 16}}}, // Plus image open
    {{214}, {}, {}, EScan::Plus2Low6, -1, {}, ERule::ChecksICN2076}, // configuration words open
    {{215}, {}, {}},                                                 // values open
    {{218}, {}, {{Control, 7, {0x40, 0x40, 0x40}}, {Control, 14, {0x40}}}, RegScan}, // values open
    {{221}, {}, {}},
    {{222}, {}, {}, RegScan}, // values open
    {{223}, {}, {{Control, 7, {0x40, 0x40, 0x40}}, {Control, 14, {0x40}}}, RegScan}, // Plus image open
    {{224}, {}, {{Control, 7, {0x40, 0x40, 0x40}}, {Control, 14, {0x40}}}, RegScan, -1, {{EMember::ShiftTime, 20}}},
    {{226}, {}, {}},
    {{227}, {}, {{Plus, 0, Zeros(256)}}}, // otherwise as 202
    {{228}, {}, {}, RegScan, -1, {{EMember::ShiftTime, 20}}}, // values open
    {{229},
     {88, 286},
     {{Plus, 0,
       DP5525({Each(0x02, 0x00), Each(0x03, 0x3F), Each(0x04, 0x1F), {0x05, 0x05, 0x04, 0x04}, Each(0x06, 0x42),
               Each(0x07, 0x00), Each(0x08, 0xBF), Each(0x09, 0x60), Each(0x0A, 0xBE), {0x0B, 0x28, 0x2B, 0x31},
               Each(0x0C, 0x8C), {0x0D, 0x08, 0x12, 0x18}, Each(0x11, 0x00)})},
      {Control, 7, {0x7F, 0x7F, 0x7F}}},
     RegScan},
    {{229},
     {115},
     {{Plus, 0,
       DP5525({Each(0x02, 0x00), Each(0x03, 0x3F), Each(0x04, 0x3F), Each(0x05, 0x04), Each(0x06, 0x42),
               Each(0x07, 0x00), Each(0x08, 0xAA), Each(0x09, 0x60), Each(0x0A, 0xBF), {0x0B, 0x88, 0x8B, 0x91},
               Each(0x0C, 0x98), {0x0D, 0x48, 0x52, 0x58}, Each(0x11, 0x00)})},
      {Control, 7, {0x7F, 0x7F, 0x7F}}},
     RegScan},
    {{229},
     {305},
     {{Plus, 0,
       DP5525({Each(0x02, 0x00), Each(0x03, 0x3F), Each(0x04, 0x3F), Each(0x05, 0x04), Each(0x06, 0x42),
               Each(0x07, 0x00), Each(0x08, 0xAA), Each(0x09, 0x60), Each(0x0A, 0xBF), {0x0B, 0x88, 0x8B, 0x91},
               Each(0x0C, 0x98), {0x0D, 0x48, 0x52, 0x58}, Each(0x0E, 0x00), Each(0x11, 0x00)})},
      {Control, 7, {0x7F, 0x7F, 0x7F}}},
     RegScan,
     -1,
     {},
     ERule::LockRefreshDP3269},
    {{229},
     {301},
     {{Plus, 0,
       DP5525({Each(0x02, 0x00), Each(0x03, 0xBF), Each(0x04, 0x1F), {0x05, 0x05, 0x04, 0x04}, Each(0x06, 0x42),
               Each(0x07, 0x00), {0x08, 0x84, 0x42, 0x28}, Each(0x09, 0x60), Each(0x0A, 0xBF),
               {0x0B, 0x68, 0x6B, 0x71}, Each(0x0C, 0x88), {0x0D, 0x48, 0x52, 0x58}, Each(0x11, 0x0B)})},
      {Control, 7, {0x84, 0x42, 0x28}}},
     RegScan,
     -1,
     {{EMember::OhmR, 5000}, {EMember::OhmG, 10000}, {EMember::OhmB, 15000}}},
    {{229},
     {},
     {{Plus, 0,
       DP5525({Each(0x02, 0x00), Each(0x03, 0x3F), Each(0x04, 0x3F), Each(0x05, 0x04), Each(0x06, 0x42),
               {0x07, 0x08, 0x09, 0x09}, Each(0x08, 0xC8), Each(0x09, 0x01), Each(0x0A, 0xBE),
               {0x0B, 0x28, 0x2B, 0x31}, Each(0x0C, 0x98), {0x0D, 0x28, 0x12, 0x18}, Each(0x11, 0x00)})},
      {Control, 7, {0xC8, 0xC8, 0xC8}}},
     RegScan},
    {{232}, {}, {}, RegScan},       // values open
    {{237}, {}, {}},                // values open
    {{238, 239}, {}, {}, NoScan, 0}, // values open
    {{242}, {}, {}},
    {{245}, {}, {}},          // values open
    {{249}, {}, {}},          // values open
    {{253}, {}, {}, RegScan}, // values open
    {{256},
     {},
     {{Run, kA, Same3(0x00, 0xE0)}, {Run, kB, {0x80, 0x89, 0x81, 0x09, 0x81, 0x89}}, {Run, kC, Same3(0x00, 0x09)}},
     RegScan,
     -1,
     {},
     ERule::GreyRT5965},
    {{257}, {}, {}, RegScan}, // values open
    {{259}, {}, {}},          // values open
    {{260}, {}, {}},          // values open
    {{261},
     {},
     {{Run, kA, Same3(0xF0, 0x3F)}, {Run, kC, Same3(0x1C, 0x61)}, {Run, kG, Same3(0x18, 0x9E)}},
     RegScan,
     -1,
     {},
     ERule::GreyCFD455A},
    {{263},
     {},
     {{Plus, 0, Zeros(256)},
      {Plus, 0, {0x01, 0x01, 0x08, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x06, 0x05, 0x03, 0x03}},
      {Plus, 45, {0x0A, 0x06, 0x01, 0xFF, 0x32, 0xFF, 0xFF, 0xFF}}},
     NoScan,
     -1,
     {},
     ERule::LibraryAXS6018},
    {{267}, {}, {}}, // values open
    {{268}, {}, {}}, // values open
    {{269}, {}, {}, NoScan, -1, {}, ERule::ListXM10480G},
    {{272}, {}, {}, RegScan, -1, {{EMember::SumChipCurrent, 32}}}, // Plus image open
    {{276}, {}, {}},                                               // values open
    {{277}, {}, {}, RegScan, -1, {{EMember::SumChipCurrent, 24}}}, // values open
    {{280}, {}, {}, RegScan},                                      // Plus image open
    {{281}, {}, {}},                                               // values open
    {{282}, {}, {}, RegScan, -1, {{EMember::SumChipCurrent, 32}}}, // Plus image open
    {{283}, {}, {}, NoScan, -1, {{EMember::SckFrequency, 157}, {EMember::ChipVersion, 0}}},
    {{291}, {}, {}},          // values open
    {{293}, {}, {}, RegScan}, // Plus image open
    {{295},
     {},
     {{Run, kA, Same3(0x00, 0x28)}, {Run, kB, Same3(0x00, 0xA8)}, {Run, kC, Same3(0x00, 0xA8)}, {Run, kG, Zeros(6)}},
     RegScan,
     -1,
     {{EMember::ShiftTime, 0},
      {EMember::SumChipCurrent, 22},
      {EMember::DecodingFlags2, 23},
      {EMember::LockRefresh, 24}}}, // Plus image open
    // Address entries from C2 on; entry {02, ...} carries the scan field.
    {{298},
     {},
     {{Run, 0, {0x02}},
      {Run, 4, {0x03, 0x00, 0x00, 0x00, 0x04, 0x02, 0x02, 0x02, 0x05, 0x08,
                0x08, 0x08, 0x06, 0x02, 0x02, 0x02, 0x07, 0x20, 0x20, 0x20}},
      {Plus, 0, {0x0C, 0x20, 0x1E, 0x1D}},
      {Control, 7, {0x7D, 0x7D, 0x7D}}},
     RegScan}, // entries past {0C, ...} open
    {{299}, {}, {}, NoScan, -1, {}, ERule::ListICND2260},
    {{300}, {}, {{Control, 7, {0x7D, 0x7D, 0x7D}}}, RegScan}, // values open
    {{302},
     {},
     {{Run, kB, Same3(0x00, 0x24)},
      {Run, kG, Same3(0x00, 0x01)},
      {Plus, 0,
       Padded({0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x1D, 0x01, 0x19, 0x01, 0x17, 0x00, 0x01, 0x00, 0x01,
               0x00, 0x01, 0x01, 0x00, 0x01, 0x40, 0x02, 0x00, 0x40, 0x00, 0x40, 0x00, 0x40, 0x00, 0x85, 0x1F,
               0x86, 0x1F, 0x86, 0x1F, 0x7F, 0x0A, 0x7F, 0x0A, 0x7F, 0x0A, 0x00, 0x02, 0x00, 0x02, 0x00, 0x02},
              256)}},
     RegScan,
     -1,
     {},
     ERule::GreyCNS7363},
    {{303}, {}, {}, RegScan}, // Plus image open
    {{309}, {}, {{Control, 7, {0x32, 0x32, 0x32}}}, NoScan, -1, {}, ERule::ListICND3065},
};

} // namespace

const std::vector<SDefaultSet>& DefaultSets()
{
    return kSets;
}

const SDefaultSet* FindDefaultSet(int type, int typeEx)
{
    for (const SDefaultSet& set : kSets) {
        if (std::find(set.ids.begin(), set.ids.end(), type) == set.ids.end())
            continue;
        if (set.exIn.empty() || std::find(set.exIn.begin(), set.exIn.end(), typeEx) != set.exIn.end())
            return &set;
    }
    return nullptr;
}

} // namespace chipdefaults
