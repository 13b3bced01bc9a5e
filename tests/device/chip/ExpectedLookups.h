// Expected lookup results, written from the descriptions of the driver-IC
// table and of the lookup tables. Chips are named by their display name and
// resolved through the driver-IC table when the test runs; ids without a
// record are given as numbers.
#pragma once
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace expected {

// A chip named by its table name, or by id when it has no record.
struct Chip {
    // Converts implicitly, so a row can hold a display name as it stands. The id stays -1, and the
    // name has to match the table's spelling exactly: FindChipName is case-sensitive and finds
    // nothing for a part of a name such as "ICN205".
    Chip(const char* n) : name(n) {}
    // Picked for integer literals, including Chip(0): 0 could also convert to a null const char*,
    // but int is the exact match and wins overload resolution. The name then stays empty.
    Chip(int i) : id(i) {}
    // Empty for a chip given by number. Chip names can be replaced for the whole process through
    // InitChipName, so a test that renames a record has to put the name back before these rows are
    // resolved; the name test does that for "ICN2053".
    std::string name;
    // -1 marks a chip given by name. It can't clash with a real chip, since table ids run from 0
    // to 309 and FindClipType(-1) finds no record.
    int id = -1;
};

// One row of a lookup table: every chip listed shares the one result. A chip found in no row takes
// the default stated above the table; the rows don't hold that default, so code that walks them
// has to supply it.
struct NamedRow {
    // The lookup result itself. Its meaning depends on the table: a plain quantity for channels
    // and scan lines, a type number for grey calculation, data sending and register images.
    int code;
    std::vector<Chip> chips;
};

// Maps each family code to the chip ids that belong to it, by number and not by name. That lets it
// include ids without a table record, such as 7 under code 3 or 144 to 147 under code 4.
inline const std::map<int, std::set<int>>& FamilyCodes()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Because the function is inline, all sources that include this header share the one
    // object. No id stands under two codes, and there is no code 13. Some ids have no code at all,
    // for example 66 and 67, so a test over all ids must also cover the case where nothing is
    // listed.
    static const std::map<int, std::set<int>> codes = {
        {0, {4, 5, 6, 8, 13, 16, 17, 18, 27, 28, 31, 36, 37, 38, 39, 40, 41, 42, 44, 46, 47, 52, 65, 81, 82, 83, 121, 124, 131, 164, 165, 197, 199, 200, 205, 208, 210, 212, 218, 223, 224, 228, 233, 234, 258, 273, 275, 295, 308}},
        {1, {74, 78, 133, 162, 168, 174, 175, 181, 185, 192, 193, 194, 201, 204, 207, 214, 241, 246, 249, 279, 280, 281, 292, 294, 296, 298, 299, 300, 303, 309}},
        {2, {21, 22, 23, 26, 53, 58, 59, 61, 215, 219, 220, 260}},
        {3, {7, 9, 12, 30, 43, 45, 55, 80, 85, 129, 130, 132, 135, 136, 163, 177, 242}},
        {4, {96, 97, 98, 99, 100, 101, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 190, 284}},
        {5, {29, 86, 118, 138, 160, 161, 169, 170, 171, 172, 173, 178, 180, 183, 187, 198, 211, 221, 222, 253, 264, 272, 277, 282, 285}},
        {6, {10, 11, 19, 20, 24, 25, 48, 49, 50, 54, 57, 64, 89, 139, 176, 191, 203}},
        {7, {62, 63, 120, 179, 182, 184, 186, 196, 225, 235, 244, 247, 248, 250, 259, 262}},
        {8, {206, 226, 266, 302}},
        {9, {71, 217, 237, 293}},
        {10, {87, 88, 95, 115, 116, 167, 229, 271, 286, 301, 305, 307}},
        {11, {33, 68, 69, 93, 142, 268}},
        {12, {72, 73, 134, 140, 141, 143, 290}},
        {14, {0, 1, 2, 3}},
        {15, {14, 15, 240}},
    };
    return codes;
}

// Pairs of chip ids, the chip asked about first and the chip it is compatible with second. The
// direction matters: {247, 133} leads from FM6356 to ICN2053, and there is no pair back.
inline const std::vector<std::pair<int, int>>& CompatibleChips()
{
    // Each first id occurs once, so a look-up has one answer, while many chips may share a second
    // id, as 133 shows. No second id is also a first id, so one step reaches the end and there are
    // no chains to follow. A pair doesn't imply the same family: 247 has family code 7 and 133 has
    // code 1. When adding a pair, keep the first ids unique.
    static const std::vector<std::pair<int, int>> pairs = {
        {61, 53}, {219, 53}, {220, 53}, {62, 10}, {78, 10}, {95, 10}, {307, 10}, {63, 11}, {161, 11}, {167, 11}, {173, 11}, {66, 67}, {113, 67}, {70, 211}, {74, 194}, {248, 194}, {251, 194}, {262, 194}, {292, 194}, {294, 194}, {82, 46}, {85, 9}, {88, 229}, {115, 229}, {286, 229}, {301, 229}, {305, 229}, {118, 86}, {121, 228}, {135, 129}, {230, 129}, {265, 129}, {136, 132}, {138, 47}, {212, 47}, {258, 47}, {160, 6}, {169, 13}, {170, 13}, {174, 162}, {181, 162}, {185, 162}, {175, 168}, {186, 184}, {189, 91}, {287, 91}, {208, 200}, {216, 133}, {217, 133}, {235, 133}, {241, 133}, {244, 133}, {246, 133}, {247, 133}, {279, 133}, {225, 193}, {233, 218}, {234, 218}, {243, 207}, {250, 207}, {252, 207}, {260, 215}, {266, 226}, {271, 87}, {285, 253}, {296, 280}, {308, 224}
    };
    return pairs;
}

// Output channels (16 for every other chip type)
inline const std::vector<NamedRow>& ChannelRows()
{
    // The code is the channel count itself. ICN2053 is in no row and so counts as 16, while
    // MBI5850 gives 12. A chip with 16 channels needs no row here.
    static const std::vector<NamedRow> rows = {
        {1, {Chip("WS2813"), Chip("SK9813"), Chip("LC8812B")}},
        {3, {Chip("DM413"), Chip("LPD6803"), Chip("TLS3001"), Chip("MBI6030"), Chip("MY9231"), Chip("P9813"), Chip("TM1804"), Chip("UCS1903"), Chip("WS2801"), Chip("MY9235"), Chip("TM1905"), Chip("UCS8903"), Chip("UCS1903B"), Chip("TM1916"), Chip("HBS1920/1923"), Chip("SM16813P/SCICT2023"), Chip("RT7920"), Chip("HX5031")}},
        {4, {Chip("MY9291")}},
        {6, {Chip("LPD8806"), Chip("ICND2100"), Chip("ICND2112")}},
        {8, {Chip("SM16188")}},
        {12, {Chip("TM1812"), Chip("MBI6023"), Chip("MBI6024"), Chip("MY9221"), Chip("TM1826"), Chip("UCS1912"), Chip("UCS9812"), Chip("MBI5850")}},
        {18, {Chip("MY9866"), Chip("D2618")}},
        {24, {Chip("ICN2200"), Chip("ICND2210")}},
        {40, {Chip("SCL8080"), Chip("SCL8080A3"), Chip("SCL8080A2")}},
        {48, {Chip("F6648"), Chip("MY9748"), Chip("APE5054")}},
    };
    return rows;
}

// Largest scan (64 for every other chip type)
inline const std::vector<NamedRow>& MaxScanRows()
{
    // The code is the scan limit itself. Compatibility doesn't carry over: ICN2053 is listed with
    // 32, but FM6356, which is paired with it, is in no row and so takes 64. Chip(127) is given by
    // number because that id has no record and therefore no name to resolve.
    static const std::vector<NamedRow> rows = {
        {1, {Chip("MBI5041/5042"), Chip("MY9262"), Chip("SCL8032"), Chip("SM16136"), Chip("MBI5040"), Chip("DM413"), Chip("TM1812"), Chip("LPD6803"), Chip("TLS3001"), Chip("MBI6023"), Chip("MBI6024"), Chip("MBI6030"), Chip("MBI5030"), Chip("MBI5041B/5045"), Chip("MY9221"), Chip("MY9291"), Chip("MY9231"), Chip("LPD8806"), Chip("P9813"), Chip("WS2813"), Chip("TM1804"), Chip("TM1826"), Chip("UCS1903"), Chip("UCS1912"), Chip("WS2801"), Chip("SUM2028"), Chip("MBIA043"), Chip("MBI5043"), Chip("MBI5049"), Chip("MY9235"), Chip("TLC5929"), Chip("GW6803"), Chip("C12020"), Chip("TM1905"), Chip("TX1812"), Chip("TX1816ZC"), Chip(127), Chip("UCS9812"), Chip("TLC5946"), Chip("UCS8903"), Chip("UCS1903B"), Chip("TM1916"), Chip("UCS5603A"), Chip("F6648"), Chip("D2618"), Chip("MT1868"), Chip("ICND2100"), Chip("ICND2112"), Chip("HBS1920/1923"), Chip("SM16813P/SCICT2023"), Chip("RT7920"), Chip("HX5031"), Chip("SK9813"), Chip("UCS8603"), Chip("HB200B")}},
        {4, {Chip("SM16188")}},
        {8, {Chip("MBI5050"), Chip("MBI5051"), Chip("MY9268"), Chip("SCL8060A2"), Chip("SCL8060A7"), Chip("MY9269"), Chip("MBI5151"), Chip("MBI5051B"), Chip("GW6808"), Chip("MBI5251")}},
        {16, {Chip("MY9266"), Chip("SCL8080"), Chip("MBI5052"), Chip("SUM2030"), Chip("MBI5152"), Chip("SCL8080A3"), Chip("MY9366"), Chip("SUM2031"), Chip("MY9266B"), Chip("SCL8080A2"), Chip("MY9376"), Chip("SUM2130"), Chip("MBI5252"), Chip("SM16169S"), Chip("MBI5252B"), Chip("ICND2152")}},
        {32, {Chip("MBI5053"), Chip("SUM2032"), Chip("SUM2032D131"), Chip("MBI5153"), Chip("SUM2033"), Chip("MBI5353"), Chip("ICN2053"), Chip("SM16159"), Chip("MY9758"), Chip("ICN2055"), Chip("FM6153/6253"), Chip("MBI5353B"), Chip("SM16259"), Chip("MBI5359"), Chip("MBI5253"), Chip("MY9748"), Chip("MBI5850"), Chip("CNS7153"), Chip("MBI5759"), Chip("ICN2076"), Chip("HX8055"), Chip("CNS7253"), Chip("MBI5253B"), Chip("SUM2032D141")}},
        {40, {Chip("SCL8081")}},
        {80, {Chip("XM10480G")}},
        {96, {Chip("ICND2260")}},
        {128, {Chip("DP3246"), Chip("RT5967"), Chip("MBI5265"), Chip("ICND2168"), Chip("ICND2169"), Chip("ICND3065")}},
    };
    return rows;
}

// Grey-level calculation type (29 for every other chip type)
inline const std::vector<NamedRow>& GrayCalRows()
{
    // Here the codes are type numbers and not amounts, so their order says nothing about grey
    // depth. They have gaps: 9 and 22 have no row, and neither have 0 to 2. ICN2053 gives 3 and
    // ICND3065 gives 27, while a chip such as FM6356, in no row, gives 29.
    static const std::vector<NamedRow> rows = {
        {3, {Chip("ICN2053"), Chip("CNS7153"), Chip("CNS7253")}},
        {4, {Chip("ICND2163")}},
        {5, {Chip("ICN2055"), Chip("ICN2065")}},
        {6, {Chip("ICN2200"), Chip("ICND2210")}},
        {7, {Chip("ICN2076")}},
        {8, {Chip("SCL8080A3")}},
        {10, {Chip("MY9748"), Chip("SCL8081")}},
        {11, {Chip("DP5525")}},
        {12, {Chip("SM16389"), Chip("SM16509/SM16389SF"), Chip("SM16609")}},
        {13, {Chip("SUM2033"), Chip("SUM2131")}},
        {14, {Chip("HX8864"), Chip("HX8863/HX8865")}},
        {15, {Chip("MY9758")}},
        {16, {Chip("SM16219")}},
        {17, {Chip("GW6808")}},
        {18, {Chip("XM11202G"), Chip("XM10480G")}},
        {19, {Chip("RT5967")}},
        {20, {Chip("ICND2263"), Chip("ICND3100"), Chip("ICND2152")}},
        {21, {Chip("ICND2112")}},
        {23, {Chip("MBI5265")}},
        {24, {Chip("ICND2260")}},
        {25, {Chip("ICND2168"), Chip("ICND2169")}},
        {26, {Chip("CNS7363")}},
        {27, {Chip("ICND3065")}},
        {28, {Chip("CFD555A")}},
    };
    return rows;
}

// Data send type (0 for every other chip type)
inline const std::vector<NamedRow>& DataSendRows()
{
    // The rows run 3, 2, 1, but no chip is in two of them, so the order of the search doesn't
    // change the result. Keep it so when adding a chip, or the answer will depend on which row is
    // tried first. Ids 0 to 3 are given by number although they do have records, whereas 127 has
    // none.
    static const std::vector<NamedRow> rows = {
        {3, {Chip("TM1812"), Chip("LPD6803"), Chip("TLS3001"), Chip("LPD8806"), Chip("WS2813"), Chip("TM1804"), Chip("TM1826"), Chip("UCS1903"), Chip("UCS1912"), Chip("WS2801"), Chip("GW6803"), Chip("C12020"), Chip("TM1905"), Chip("TX1812"), Chip("TX1816ZC"), Chip(127), Chip("UCS9812"), Chip("UCS8903"), Chip("UCS1903B"), Chip("TM1916"), Chip("UCS5603A"), Chip("SM16188"), Chip("MT1868"), Chip("ICND2100"), Chip("ICN2200"), Chip("ICND2112"), Chip("HBS1920/1923"), Chip("SM16813P/SCICT2023"), Chip("RT7920"), Chip("HX5031"), Chip("ICND2210"), Chip("SK9813")}},
        {2, {Chip(0), Chip(1), Chip(2), Chip(3), Chip("MBI5166"), Chip("MBI5266"), Chip("MBI5124"), Chip("MBI5034"), Chip("SUM2017"), Chip("MY9868"), Chip("MY9862"), Chip("SUM2019"), Chip("MBI5124N"), Chip("MY9268"), Chip("MY9269"), Chip("MY9266"), Chip("DM413"), Chip("MBI6023"), Chip("MBI6024"), Chip("MBI6030"), Chip("MY9221"), Chip("MY9291"), Chip("MY9231"), Chip("MY9366"), Chip("MY9266B"), Chip("P9813"), Chip("MY9376"), Chip("MY9235"), Chip("TLC5929"), Chip("TLC5946"), Chip("MY9373"), Chip("ICN2038S"), Chip("SUM2117"), Chip("MBI5125"), Chip("MBI5125N"), Chip("DP5220X"), Chip("ICN2038SN"), Chip("SM16237S"), Chip("SM16237N"), Chip("ICN2045"), Chip("ICN2045N"), Chip("MY9866"), Chip("SUM2017TD"), Chip("SM16237DS"), Chip("FM6126"), Chip("ICND2046"), Chip("F6648"), Chip("SM16218N"), Chip("FM6127"), Chip("ICND2047"), Chip("D2618"), Chip("MY9758"), Chip("MY9748"), Chip("CS2017"), Chip("CS2017N"), Chip("ICND2263"), Chip("ICND2152")}},
        {1, {Chip("MBI5041/5042"), Chip("MBI5050"), Chip("MBI5051"), Chip("MY9262"), Chip("SCL8060A2"), Chip("SCL8032"), Chip("SCL8060A7"), Chip("SCL8080"), Chip("MBI5052"), Chip("MBI5053"), Chip("SM16136"), Chip("SUM2030"), Chip("MBI5040"), Chip("MBI5152"), Chip("SUM2032"), Chip("MBI5030"), Chip("SUM2032D131"), Chip("MBI5041B/5045"), Chip("MBI5153"), Chip("MBI5151"), Chip("SCL8080A3"), Chip("SUM2031"), Chip("SCL8080A2"), Chip("SCL8061A3"), Chip("MBI5051B"), Chip("HX8864"), Chip("ICN2069"), Chip("SUM2028"), Chip("MBIA043"), Chip("MBI5043"), Chip("MBI5049"), Chip("SM16369S"), Chip("SM16388"), Chip("GW6808"), Chip("SUM2033"), Chip("SUM2130"), Chip("MBI5353"), Chip("SUM2131"), Chip("ICN2053"), Chip("SUM2035"), Chip("SM16159"), Chip("SM16389"), Chip("ICN2055"), Chip("ICN2065"), Chip("FM6153/6253"), Chip("MBI5353B"), Chip("SM16259"), Chip("MBI5359"), Chip("MBI5253"), Chip("MBI5850"), Chip("CNS7153"), Chip("ICND2163"), Chip("MBI5251"), Chip("MBI5759"), Chip("MBI5252"), Chip("ICN2076"), Chip("SCL8081"), Chip("HX8055"), Chip("MBI5254"), Chip("SM16359"), Chip("SM16169S"), Chip("MBI5353C/5354"), Chip("MBI5754"), Chip("CNS7253"), Chip("MBI5264"), Chip("DP5525"), Chip("TLC6983"), Chip("MBI5252B"), Chip("MBI5253B"), Chip("SUM2032D141"), Chip("APE5054"), Chip("SM16380"), Chip("HX8863/HX8865"), Chip("MBI5265"), Chip("ICND3065")}},
    };
    return rows;
}

// Register-image type (0 for every other chip type)
inline const std::vector<NamedRow>& RegisterTypeRows()
{
    // A chip with a register list of its own need not be here: ICND3065, XM11202G and ICND2260 are
    // in no row and take 0. Chip(202) has to be a number, since that id has no record. Similar
    // names can differ in type, as ICN2053 gives 8 but ICN2055 gives 6.
    static const std::vector<NamedRow> rows = {
        {1, {Chip("TM1916"), Chip("UCS5603A"), Chip("SM16218N"), Chip("HKA5831")}},
        {2, {Chip("MBI5124"), Chip("MY9862"), Chip("MBI5124N"), Chip("SCL8032"), Chip("TLC5929"), Chip("D2618"), Chip("ICND2100"), Chip("CFD135A")}},
        {3, {Chip("DP3246"), Chip("ICN2038S"), Chip("ICN2038SN"), Chip("SM16237S"), Chip("SM16237N"), Chip("SM16237DS"), Chip("FM6126"), Chip("F6648"), Chip("ICND2112"), Chip("SM16169S"), Chip("CS2017"), Chip("CS2017N"), Chip("CFD455A")}},
        {4, {Chip("MBI5153"), Chip("MBI5051B"), Chip("MBIA043"), Chip("SUM2033"), Chip("SUM2135"), Chip("SM16159"), Chip("FM6153/6253"), Chip("MY9748")}},
        {5, {Chip("SM16369S"), Chip("MBI5353"), Chip("MBI5353B"), Chip("SM16259"), Chip("SM16359"), Chip("APE5054"), Chip("SM16380")}},
        {6, {Chip("DP3263"), Chip("D8027"), Chip("FM6128"), Chip("GW6808"), Chip("SM16389"), Chip("ICN2055"), Chip("ICN2065"), Chip("ICN2200"), Chip("ICND2163"), Chip("ICN2076"), Chip("MBI5353C/5354"), Chip("DP5525"), Chip("ICND2210"), Chip("SM16509/SM16389SF")}},
        {7, {Chip("CFD555A"), Chip("MBI5759")}},
        {8, {Chip("ICN2053")}},
        {9, {Chip("SUM2017")}},
        {10, {Chip("SUM2017T")}},
        {11, {Chip(202)}},
    };
    return rows;
}
} // namespace expected
