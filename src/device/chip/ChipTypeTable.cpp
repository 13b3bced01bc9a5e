// Driver-IC table, family codes and compatible chips.
#include "chip/ChipTypeTable.h"

#include "TQHVNDevice/ChipTypeNames.h"
#include "tqcommon/ByteWriter.h"

#include <cstring>
#include <initializer_list>

namespace chiptable {
namespace {

// The records in table order (grouped by maker, not sorted by id).
const SChipTypeEntry kInitialItems[kChipTypeCount] = {
    {0, u"Conventional chip"},
    {1, u"Conventional serial(RGB)"},
    {2, u"Conventional serial(R8G8B8)"},
    {3, u"Conventional serial(R16G16B16)"},
    {9, u"SUM2017"},
    {85, u"SUM2017T"},
    {177, u"SUM2017TD"},
    {12, u"SUM2019"},
    {163, u"SUM2117"},
    {14, u"Single & Double Color"},
    {15, u"Auto Test"},
    {240, u"Intelligent Setting"},
    {44, u"MBI5030"},
    {8, u"MBI5034"},
    {31, u"MBI5040"},
    {16, u"MBI5041/5042"},
    {46, u"MBI5041B/5045"},
    {82, u"MBI5043"},
    {83, u"MBI5049"},
    {17, u"MBI5050"},
    {18, u"MBI5051"},
    {65, u"MBI5051B"},
    {27, u"MBI5052"},
    {28, u"MBI5053"},
    {6, u"MBI5124"},
    {13, u"MBI5124N"},
    {164, u"MBI5125"},
    {165, u"MBI5125N"},
    {52, u"MBI5151"},
    {42, u"MBI5152"},
    {47, u"MBI5153"},
    {258, u"MBI5155"},
    {4, u"MBI5166"},
    {208, u"MBI5251"},
    {212, u"MBI5252"},
    {233, u"MBI5252B"},
    {200, u"MBI5253"},
    {234, u"MBI5253B"},
    {218, u"MBI5254"},
    {228, u"MBI5264"},
    {295, u"MBI5265"},
    {5, u"MBI5266"},
    {121, u"MBI5268"},
    {131, u"MBI5353"},
    {197, u"MBI5353B"},
    {223, u"MBI5353C/5354"},
    {199, u"MBI5359"},
    {224, u"MBI5754"},
    {308, u"MBI5754B"},
    {210, u"MBI5759"},
    {205, u"MBI5850"},
    {273, u"MBI5850B"},
    {39, u"MBI6023"},
    {40, u"MBI6024"},
    {41, u"MBI6030"},
    {275, u"MBI6033"},
    {124, u"MBI6328"},
    {81, u"MBIA043"},
    {78, u"ICN2038"},
    {162, u"ICN2038S"},
    {168, u"ICN2038SN"},
    {174, u"ICN2045"},
    {175, u"ICN2045N"},
    {133, u"ICN2053"},
    {193, u"ICN2055"},
    {294, u"ICN2055S"},
    {194, u"ICN2065"},
    {74, u"ICN2069"},
    {214, u"ICN2076"},
    {201, u"ICN2200"},
    {296, u"ICND1063"},
    {181, u"ICND2046"},
    {185, u"ICND2047"},
    {192, u"ICND2100"},
    {204, u"ICND2112"},
    {246, u"ICND2150"},
    {303, u"ICND2152"},
    {241, u"ICND2153"},
    {279, u"ICND2153P/ICND2159"},
    {207, u"ICND2163"},
    {292, u"ICND2165"},
    {298, u"ICND2168"},
    {300, u"ICND2169"},
    {249, u"ICND2210"},
    {299, u"ICND2260"},
    {280, u"ICND2263"},
    {309, u"ICND3065"},
    {281, u"ICND3100"},
    {22, u"SCL8032"},
    {21, u"SCL8060A2"},
    {23, u"SCL8060A7"},
    {59, u"SCL8061A3"},
    {26, u"SCL8080"},
    {58, u"SCL8080A2"},
    {53, u"SCL8080A3"},
    {61, u"SCL8080B2"},
    {219, u"SCL8080B3S"},
    {220, u"SCL8080B6S"},
    {215, u"SCL8081"},
    {260, u"SCL8081B"},
    {98, u"LS9004"},
    {190, u"LS9806"},
    {96, u"LS9901"},
    {97, u"LS9903"},
    {154, u"LS9917"},
    {149, u"LS9918"},
    {153, u"LS9919"},
    {155, u"LS9920"},
    {156, u"LS9926"},
    {159, u"LS9928"},
    {150, u"LS9929"},
    {101, u"LS9929C"},
    {152, u"LS9930"},
    {100, u"LS9931"},
    {284, u"LS9933"},
    {157, u"LS9935"},
    {158, u"LS9935B"},
    {99, u"LS9936"},
    {148, u"LS9960"},
    {151, u"LS9961"},
    {160, u"SM16017"},
    {169, u"SM16017N"},
    {29, u"SM16136"},
    {138, u"SM16159"},
    {222, u"SM16169S"},
    {180, u"SM16188"},
    {161, u"SM16207"},
    {170, u"SM16207N"},
    {183, u"SM16218N"},
    {277, u"SM16219"},
    {173, u"SM16227"},
    {171, u"SM16237S"},
    {172, u"SM16237N"},
    {178, u"SM16237DS"},
    {198, u"SM16259"},
    {221, u"SM16359"},
    {86, u"SM16369S"},
    {253, u"SM16380"},
    {285, u"SM16382"},
    {118, u"SM16388"},
    {187, u"SM16389"},
    {272, u"SM16509/SM16389SF"},
    {282, u"SM16609"},
    {264, u"SM16803"},
    {211, u"SM16813P/SCICT2023"},
    {80, u"SUM2028"},
    {30, u"SUM2030"},
    {55, u"SUM2031"},
    {43, u"SUM2032"},
    {45, u"SUM2032D131"},
    {242, u"SUM2032D141"},
    {129, u"SUM2033"},
    {135, u"SUM2035"},
    {130, u"SUM2130"},
    {132, u"SUM2131"},
    {136, u"SUM2135"},
    {186, u"FM6047"},
    {62, u"FM6124/6125"},
    {179, u"FM6126"},
    {184, u"FM6127"},
    {120, u"FM6128"},
    {259, u"FM6129"},
    {196, u"FM6153/6253"},
    {63, u"FM6182"},
    {244, u"FM6353"},
    {247, u"FM6356"},
    {235, u"FM6356B"},
    {250, u"FM6363"},
    {225, u"FM6555"},
    {248, u"FM6565/FM6569"},
    {262, u"FM6565CE"},
    {182, u"F6648"},
    {216, u"A5055"},
    {245, u"APE5054"},
    {263, u"AXS6018"},
    {92, u"C12020"},
    {276, u"CFD135A"},
    {265, u"CFD435A"},
    {261, u"CFD455A"},
    {119, u"CFD555A"},
    {238, u"CS2017"},
    {239, u"CS2017N"},
    {230, u"CS2033"},
    {206, u"CNS7153"},
    {226, u"CNS7253"},
    {266, u"CNS7263"},
    {302, u"CNS7363"},
    {188, u"D2618"},
    {117, u"D8027"},
    {32, u"DM413"},
    {87, u"DP3246"},
    {271, u"DP3246N"},
    {286, u"DP3256"},
    {116, u"DP3263"},
    {88, u"DP3264"},
    {115, u"DP3265"},
    {301, u"DP3265I"},
    {305, u"DP3269"},
    {95, u"DP5125"},
    {307, u"DP5125H"},
    {167, u"DP5220X"},
    {229, u"DP5525"},
    {123, u"GS8208"},
    {287, u"GW6606"},
    {91, u"GW6803"},
    {122, u"GW6808"},
    {283, u"HKA5831"},
    {291, u"HB200B"},
    {213, u"HBS1510E"},
    {209, u"HBS1920/1923"},
    {274, u"HBS2918"},
    {237, u"HX5031"},
    {217, u"HX8055"},
    {71, u"HX8864"},
    {293, u"HX8863/HX8865"},
    {297, u"LC8812B"},
    {278, u"LD1512"},
    {34, u"LPD6803"},
    {51, u"LPD8806"},
    {288, u"MT1836A"},
    {189, u"MT1868"},
    {60, u"P9813"},
    {256, u"RT5965"},
    {257, u"RT5967"},
    {231, u"RT7920"},
    {70, u"SK9810"},
    {270, u"SK9813"},
    {289, u"SK9814"},
    {90, u"TLC5929"},
    {137, u"TLC5946"},
    {79, u"TLC5971"},
    {232, u"TLC6983"},
    {35, u"TLS3001"},
    {68, u"TM1804"},
    {33, u"TM1812"},
    {69, u"TM1826"},
    {93, u"TM1905"},
    {142, u"TM1916"},
    {268, u"TM2908"},
    {94, u"TX1812"},
    {125, u"TX1816ZC"},
    {72, u"UCS1903"},
    {141, u"UCS1903B"},
    {73, u"UCS1912"},
    {143, u"UCS5603A"},
    {290, u"UCS8603"},
    {140, u"UCS8903"},
    {134, u"UCS9812"},
    {243, u"VOD5153AP"},
    {252, u"VOD5153GP"},
    {251, u"VOD5264GP"},
    {267, u"WDL3600A"},
    {76, u"WS2801"},
    {113, u"WS2812B"},
    {67, u"WS2813"},
    {66, u"WS2816"},
    {114, u"XM11202G"},
    {269, u"XM10480G"},
    {48, u"MY9221"},
    {50, u"MY9231"},
    {89, u"MY9235"},
    {19, u"MY9262"},
    {25, u"MY9266"},
    {57, u"MY9266B"},
    {20, u"MY9268"},
    {24, u"MY9269"},
    {49, u"MY9291"},
    {54, u"MY9366"},
    {139, u"MY9373"},
    {64, u"MY9376"},
    {203, u"MY9748"},
    {191, u"MY9758"},
    {11, u"MY9862"},
    {176, u"MY9866"},
    {10, u"MY9868"},
};

struct STable {
    SChipTypeItem items[kChipTypeCount];
    STable()
    {
        std::memset(items, 0, sizeof(items));
        for (int i = 0; i < kChipTypeCount; ++i) {
            items[i].id = kInitialItems[i].id;
            const char16_t* name = kInitialItems[i].name;
            for (int k = 0; k < kMaxNameUnits && name[k] != 0; ++k)
                items[i].name[k] = name[k];
        }
    }
};

STable& Table()
{
    static STable table;
    return table;
}

struct SRange {
    int first;
    int last;
};

struct SFamilyRow {
    int code;
    std::initializer_list<SRange> ranges;
};

// Ids 0..309 not listed here have no family (-1).
const SFamilyRow kFamilies[] = {
    {0, {{4, 6}, {8, 8}, {13, 13}, {16, 18}, {27, 28}, {31, 31}, {36, 42}, {44, 44}, {46, 47}, {52, 52}, {65, 65}, {81, 83}, {121, 121}, {124, 124}, {131, 131}, {164, 165}, {197, 197}, {199, 200}, {205, 205}, {208, 208}, {210, 210}, {212, 212}, {218, 218}, {223, 224}, {228, 228}, {233, 234}, {258, 258}, {273, 273}, {275, 275}, {295, 295}, {308, 308}}},
    {1, {{74, 74}, {78, 78}, {133, 133}, {162, 162}, {168, 168}, {174, 175}, {181, 181}, {185, 185}, {192, 194}, {201, 201}, {204, 204}, {207, 207}, {214, 214}, {241, 241}, {246, 246}, {249, 249}, {279, 281}, {292, 292}, {294, 294}, {296, 296}, {298, 300}, {303, 303}, {309, 309}}},
    {2, {{21, 23}, {26, 26}, {53, 53}, {58, 59}, {61, 61}, {215, 215}, {219, 220}, {260, 260}}},
    {3, {{7, 7}, {9, 9}, {12, 12}, {30, 30}, {43, 43}, {45, 45}, {55, 55}, {80, 80}, {85, 85}, {129, 130}, {132, 132}, {135, 136}, {163, 163}, {177, 177}, {242, 242}}},
    {4, {{96, 101}, {144, 159}, {190, 190}, {284, 284}}},
    {5, {{29, 29}, {86, 86}, {118, 118}, {138, 138}, {160, 161}, {169, 173}, {178, 178}, {180, 180}, {183, 183}, {187, 187}, {198, 198}, {211, 211}, {221, 222}, {253, 253}, {264, 264}, {272, 272}, {277, 277}, {282, 282}, {285, 285}}},
    {6, {{10, 11}, {19, 20}, {24, 25}, {48, 50}, {54, 54}, {57, 57}, {64, 64}, {89, 89}, {139, 139}, {176, 176}, {191, 191}, {203, 203}}},
    {7, {{62, 63}, {120, 120}, {179, 179}, {182, 182}, {184, 184}, {186, 186}, {196, 196}, {225, 225}, {235, 235}, {244, 244}, {247, 248}, {250, 250}, {259, 259}, {262, 262}}},
    {8, {{206, 206}, {226, 226}, {266, 266}, {302, 302}}},
    {9, {{71, 71}, {217, 217}, {237, 237}, {293, 293}}},
    {10, {{87, 88}, {95, 95}, {115, 116}, {167, 167}, {229, 229}, {271, 271}, {286, 286}, {301, 301}, {305, 305}, {307, 307}}},
    {11, {{33, 33}, {68, 69}, {93, 93}, {142, 142}, {268, 268}}},
    {12, {{72, 73}, {134, 134}, {140, 141}, {143, 143}, {290, 290}}},
    {14, {{0, 3}}},
    {15, {{14, 15}, {240, 240}}},
};

struct SCompatible {
    uint16_t real;
    uint16_t base;
};

// Real chip (held as the extended chip type) -> the base chip it is driven as.
const SCompatible kCompatible[] = {
    {61, 53},
    {219, 53},
    {220, 53},
    {62, 10},
    {78, 10},
    {95, 10},
    {307, 10},
    {63, 11},
    {161, 11},
    {167, 11},
    {173, 11},
    {66, 67},
    {113, 67},
    {70, 211},
    {74, 194},
    {248, 194},
    {251, 194},
    {262, 194},
    {292, 194},
    {294, 194},
    {82, 46},
    {85, 9},
    {88, 229},
    {115, 229},
    {286, 229},
    {301, 229},
    {305, 229},
    {118, 86},
    {121, 228},
    {135, 129},
    {230, 129},
    {265, 129},
    {136, 132},
    {138, 47},
    {212, 47},
    {258, 47},
    {160, 6},
    {169, 13},
    {170, 13},
    {174, 162},
    {181, 162},
    {185, 162},
    {175, 168},
    {186, 184},
    {189, 91},
    {287, 91},
    {208, 200},
    {216, 133},
    {217, 133},
    {235, 133},
    {241, 133},
    {244, 133},
    {246, 133},
    {247, 133},
    {279, 133},
    {225, 193},
    {233, 218},
    {234, 218},
    {243, 207},
    {250, 207},
    {252, 207},
    {260, 215},
    {266, 226},
    {271, 87},
    {285, 253},
    {296, 280},
    {308, 224},
};

} // namespace

SChipTypeItem* ItemAt(int index)
{
    if (index < 0 || index >= kChipTypeCount)
        return nullptr;
    return &Table().items[index];
}

int FindById(int id)
{
    STable& table = Table();
    for (int i = 0; i < kChipTypeCount; ++i) {
        if (table.items[i].id == id)
            return i;
    }
    return -1;
}

std::u16string NameOfItem(const SChipTypeItem& item)
{
    size_t n = 0;
    while (n < size_t(kNameUnits) && item.name[n] != 0)
        ++n;
    return std::u16string(item.name, n);
}

int FindByName(const std::u16string& name)
{
    STable& table = Table();
    for (int i = 0; i < kChipTypeCount; ++i) {
        if (NameOfItem(table.items[i]) == name)
            return i;
    }
    return -1;
}

void SetName(int index, const std::u16string& name)
{
    SChipTypeItem* item = ItemAt(index);
    if (!item)
        return;
    std::memset(item->name, 0, sizeof(item->name));
    if (name.size() > size_t(kMaxNameUnits))
        return;
    std::memcpy(item->name, name.data(), name.size() * sizeof(char16_t));
}

std::string NameUtf8ById(int id)
{
    const int index = FindById(id);
    if (index < 0)
        return std::string();
    return tq::Utf16ToUtf8(NameOfItem(Table().items[index]));
}

int FamilyCode(int id)
{
    if (id < 0 || id > kLargestChipId)
        return -1;
    for (const SFamilyRow& row : kFamilies) {
        for (const SRange& r : row.ranges) {
            if (id >= r.first && id <= r.last)
                return row.code;
        }
    }
    return -1;
}

int CompatibleBaseChip(int chipTypeEx)
{
    for (const SCompatible& c : kCompatible) {
        if (c.real == chipTypeEx)
            return c.base;
    }
    return -1;
}

} // namespace chiptable

SChipTypeEntries GetChipTypeEntries() { return SChipTypeEntries{chiptable::kInitialItems, size_t(chiptable::kChipTypeCount)}; }
