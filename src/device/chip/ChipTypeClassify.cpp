// Driver-IC classification: predicates and lookup tables by chip type id.
#include "chip/ChipTypeClassify.h"

#include "chip/ChipTypeTable.h"
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/Assert.h"

#include <bitset>
#include <initializer_list>

namespace {

// Answers questions about a driver chip from constant sets and code tables keyed by chip type id.
// The ids come from the parameter set on every call: Type gives the main id, TypeEx an extended id
// that refines or overrides some answers. Most predicates are a single set lookup, while the
// numeric getters search a code table and use a default for unlisted chips. A few answers also
// depend on scan method, custom bytes or loaded vendor libraries, so they can change while the
// chip type stays the same.
struct SRange {
    int first;
    int last;
};

// A set of chip type ids 0..309; every other value is outside it.
class CChipIdSet {
public:
    // Both ends of a range belong to the set, so {33, 33} is one id and {68, 69} is two. An id
    // above 309 makes bitset::set throw, and since the sets are built at program start, that would
    // end the program before main.
    CChipIdSet(std::initializer_list<SRange> ranges)
    {
        for (const SRange& r : ranges) {
            for (int id = r.first; id <= r.last; ++id)
                m_bits.set(size_t(id));
        }
    }
    // The range check has to come first, because bitset::test throws for a position outside the
    // set. This way any int may be asked about, including negative ones.
    bool Has(int id) const { return id >= 0 && id < kIds && m_bits.test(size_t(id)); }

private:
    // One more than the highest id used in the sets. A chip with id 310 or above needs this
    // raised, as well as the upper limit in IsShowChipParamButton.
    static constexpr int kIds = 310;
    std::bitset<kIds> m_bits;
};

// The sets that back a generated predicate are named k plus the part of the predicate's name after
// Is, so renaming one side breaks the build. They are filled during static initialisation, so a
// static initialiser in another source file must not rely on them.
const CChipIdSet k1812_1804Type{{33, 33}, {68, 69}, {142, 142}, {268, 268}};
const CChipIdSet kUCSChipSerail{{72, 73}, {134, 134}, {140, 141}, {143, 143}, {290, 290}};
const CChipIdSet kShixinReducedChip{{101, 101}, {150, 152}, {156, 156}, {190, 190}, {284, 284}};
const CChipIdSet kSC6660SeriesChip{{144, 144}, {148, 148}};
const CChipIdSet kSC6618SeriesChip{{145, 146}};
const CChipIdSet kSC6618MultiChip{{96, 101}, {147, 147}, {149, 159}, {190, 190}, {284, 284}};
const CChipIdSet kSoftSyncPWMChip{{16, 16}, {19, 19}, {80, 80}, {83, 83}};
const CChipIdSet kSCL8060Chip{{21, 23}, {26, 26}, {53, 53}, {58, 59}};
const CChipIdSet kNormalChipInclueSerail{{0, 15}, {90, 90}};
const CChipIdSet kNormalChipSerail{{1, 3}};
const CChipIdSet kSupportNormalScanMethod{{4, 6}, {10, 11}, {78, 78}, {160, 161}, {164, 164}, {171, 171}};
const CChipIdSet kLS9929Series{{99, 101}, {150, 150}, {152, 152}, {156, 159}, {284, 284}};
const CChipIdSet kLS9929Type{{100, 100}, {150, 150}, {159, 159}};
const CChipIdSet kLS9935Type{{96, 100}, {157, 159}};
const CChipIdSet kLS9960Type{{148, 148}};
const CChipIdSet kLS9961Type{{151, 151}, {190, 190}};
const CChipIdSet kLS9917Series{{153, 155}};
const CChipIdSet kICN2055Series{{193, 194}, {214, 214}};
const CChipIdSet kICN2200Series{{201, 201}, {249, 249}};
const CChipIdSet kICN2053Series{{133, 133}, {206, 207}, {226, 226}};
const CChipIdSet kICN2076Series{{214, 214}};
const CChipIdSet kICND2112Type{{204, 204}};
const CChipIdSet kICND2163Type{{207, 207}};
const CChipIdSet kICND2168Series{{298, 298}, {300, 300}};
const CChipIdSet kICND2152Series{{303, 303}};
const CChipIdSet kICND2260Series{{299, 299}};
const CChipIdSet kICND2263Series{{280, 280}};
const CChipIdSet kICND3065Series{{309, 309}};
const CChipIdSet kCNS7153Type{{206, 206}, {217, 217}, {226, 226}, {302, 302}};
const CChipIdSet kDP3263Series{{116, 116}};
const CChipIdSet kDP5525Series{{229, 229}};
const CChipIdSet kHX8864Series{{71, 71}, {293, 293}};
const CChipIdSet kFM6128Series{{120, 120}};
const CChipIdSet kDM413Series{{32, 32}, {38, 38}};
const CChipIdSet kHBS1910Series{{142, 142}, {209, 209}, {213, 213}, {274, 274}};
const CChipIdSet kLampDclkSeries{{48, 48}, {89, 89}, {91, 94}, {237, 237}, {274, 274}};
const CChipIdSet kMBI5125Series{{164, 165}};
// Series may overlap: 228 is in the MBI5253, MBI5254 and MBI5264 sets, and 295 in the MBI5253,
// MBI5254 and MBI5265 sets. Code that branches on these predicates has to ask for the narrower
// series first.
const CChipIdSet kMBI5253Series{{131, 131}, {197, 197}, {200, 200}, {210, 210}, {218, 218}, {228, 228}, {295, 295}};
const CChipIdSet kMBI5254Series{{218, 218}, {223, 223}, {228, 228}, {295, 295}};
const CChipIdSet kMBI5264Series{{228, 228}};
const CChipIdSet kMBI5265Series{{295, 295}};
const CChipIdSet kMBI5353BSeries{{197, 197}};
const CChipIdSet kMBI5850Series{{205, 205}, {273, 273}};
const CChipIdSet kSM16813PSeries{{67, 67}, {211, 211}};
const CChipIdSet kSM16188PSeries{{180, 180}};
const CChipIdSet kSM16159Series{{47, 47}, {129, 129}, {132, 132}, {196, 196}};
const CChipIdSet kSM16259Series{{86, 86}, {198, 198}, {221, 222}, {253, 253}};
const CChipIdSet kSM16389Series{{187, 187}, {272, 272}, {282, 282}};
const CChipIdSet kSM16803Series{{264, 264}};
const CChipIdSet kTLC5971Series{{79, 79}};
const CChipIdSet kTLC6983Series{{232, 232}};
const CChipIdSet kSUM2028Series{{80, 80}};
const CChipIdSet kSUM2033Series{{129, 129}};
const CChipIdSet kSUM2131Series{{132, 132}};
const CChipIdSet kMY9748Series{{203, 203}};
const CChipIdSet kMY9758Series{{191, 191}};
const CChipIdSet kSCL8080Series{{26, 26}, {53, 53}, {58, 58}, {215, 215}};
const CChipIdSet kCFD555ASeries{{119, 119}};
const CChipIdSet kD8027Series{{117, 117}};
const CChipIdSet kGW6808Series{{122, 122}};
const CChipIdSet kXM11202GSeries{{114, 114}, {269, 269}};
const CChipIdSet kTM2908Series{{268, 268}};
const CChipIdSet kAXS6018Series{{263, 263}};
const CChipIdSet kNeedDestroyWndWhenUpdate{{9, 9}, {11, 11}};
const CChipIdSet kNeedDropGrayWhenCalGammaTable{{16, 16}, {46, 46}, {80, 80}, {82, 83}, {229, 229}, {281, 281}};
const CChipIdSet kNeedExChangeReg3{{47, 47}, {65, 65}, {131, 131}, {133, 133}, {196, 198}, {207, 207}};
const CChipIdSet kSpecialNotPWMType{{10, 10}, {87, 87}, {162, 162}, {192, 192}, {238, 238}};
// Also feeds IsHasGCLKRatioSetting and IsSupportColorChange, so adding an id here changes three
// answers at once.
const CChipIdSet kPWM{{16, 31}, {42, 47}, {52, 55}, {57, 59}, {64, 65}, {71, 71}, {80, 83}, {86, 86}, {96, 101}, {114, 114}, {116, 117}, {119, 119}, {122, 122}, {124, 124}, {129, 133}, {137, 137}, {139, 139}, {144, 159}, {187, 187}, {190, 191}, {193, 194}, {196, 207}, {210, 210}, {214, 215}, {218, 218}, {221, 224}, {226, 229}, {232, 232}, {242, 242}, {249, 249}, {253, 253}, {256, 258}, {260, 261}, {269, 269}, {272, 273}, {277, 277}, {280, 280}, {282, 282}, {284, 284}, {293, 293}, {295, 295}, {298, 300}, {302, 303}, {309, 309}};
// Taken away from kPWM; an id listed here has an effect only while it is in kPWM too.
const CChipIdSet kGclkExcept{{71, 71}, {187, 187}, {193, 194}, {205, 205}, {214, 214}, {228, 229}, {232, 232}, {272, 273}, {282, 282}, {293, 293}};
// Added to kPWM for the colour-change answer. None of these ids is in kPWM, so each one is needed
// here.
const CChipIdSet kColorChangeExtra{{87, 87}, {120, 120}, {162, 162}, {179, 179}, {184, 184}, {209, 209}, {211, 211}, {213, 213}, {274, 275}, {283, 283}};
// Shares no id with kPWM: a chip is a lamp chip, a PWM chip or neither.
const CChipIdSet kLamp{{33, 35}, {39, 41}, {48, 51}, {60, 60}, {67, 69}, {72, 73}, {76, 77}, {79, 79}, {89, 89}, {91, 94}, {123, 123}, {125, 125}, {134, 134}, {140, 143}, {209, 209}, {211, 211}, {213, 213}, {231, 231}, {237, 237}, {264, 264}, {267, 268}, {270, 270}, {274, 275}, {278, 278}, {281, 281}, {283, 283}, {288, 291}, {297, 297}};
const CChipIdSet kFixSerialExtra{{67, 67}, {72, 73}, {134, 134}, {140, 141}, {143, 143}, {209, 209}, {211, 211}, {213, 213}, {231, 231}, {264, 264}, {267, 267}, {274, 274}, {278, 278}, {288, 289}};
const CChipIdSet kHighRefresh{{87, 87}, {90, 90}, {120, 120}, {160, 186}, {188, 189}, {238, 239}, {259, 259}, {276, 276}};
const CChipIdSet kExReg2{{11, 11}, {19, 19}, {30, 30}, {42, 45}, {47, 47}, {52, 52}, {54, 55}, {64, 65}, {129, 133}, {137, 137}, {139, 139}, {163, 163}, {171, 171}, {176, 178}, {196, 198}, {207, 207}, {242, 242}};
// Lists the exceptions: the predicate that uses it is negated, so a new chip id gets true until it
// is added here. kNoNewColorExchange and kNotFullColorFalse work the same way.
const CChipIdSet kShixinNoDecoding{{96, 98}, {149, 149}, {151, 151}, {190, 190}};
const CChipIdSet kNoNewColorExchange{{21, 23}, {26, 26}, {29, 29}, {53, 53}, {58, 59}, {191, 191}, {202, 203}, {210, 210}, {215, 215}, {232, 232}};
const CChipIdSet kGray16Chip{{71, 71}, {94, 94}, {114, 114}, {124, 124}, {133, 133}, {187, 187}, {193, 194}, {203, 204}, {206, 207}, {214, 214}, {226, 226}, {229, 229}, {269, 269}, {272, 272}, {280, 280}, {282, 282}, {299, 299}, {303, 303}};
const CChipIdSet kGray16Ex{{230, 230}, {265, 265}};
// Matters only for ids 4 to 309, as the predicate refuses everything outside that range before it
// looks here.
const CChipIdSet kParamButtonFalse{{14, 15}, {29, 29}, {32, 32}, {34, 41}, {50, 51}, {56, 56}, {60, 63}, {66, 67}, {69, 70}, {72, 78}, {84, 85}, {88, 88}, {93, 97}, {102, 113}, {115, 115}, {118, 118}, {121, 121}, {126, 128}, {135, 136}, {138, 138}, {140, 141}, {145, 147}, {160, 161}, {166, 167}, {169, 170}, {174, 175}, {181, 181}, {185, 186}, {189, 189}, {195, 195}, {208, 208}, {212, 212}, {216, 217}, {219, 220}, {225, 225}, {230, 230}, {233, 236}, {240, 241}, {243, 248}, {250, 252}, {254, 255}, {262, 262}, {265, 266}, {270, 271}, {278, 279}, {285, 287}, {292, 292}, {294, 294}, {296, 297}, {301, 301}, {304, 308}};
const CChipIdSet kMultiRegChip{{71, 71}, {86, 86}, {114, 114}, {116, 117}, {119, 120}, {122, 122}, {124, 124}, {133, 133}, {187, 187}, {191, 191}, {193, 194}, {199, 201}, {205, 205}, {210, 210}, {214, 215}, {218, 218}, {223, 224}, {227, 229}, {232, 232}, {249, 249}, {253, 253}, {257, 257}, {263, 263}, {267, 267}, {272, 273}, {280, 280}, {282, 282}, {293, 293}, {295, 295}, {298, 298}, {300, 300}, {302, 303}};
// Consulted only when the low scan method is 2; membership alone does not make a chip
// double-buffered.
const CChipIdSet kDoubleBuf{{10, 11}, {87, 87}, {162, 163}, {171, 171}, {176, 179}, {182, 184}, {188, 188}, {192, 192}, {238, 238}, {259, 259}};

// Code tables: a chip type listed under a code gets it; every other chip
// type gets the lookup's default.
struct SCodeRow {
    int code;
    // Within a table each id should stand in one row only, since the search stops at the first row
    // that holds it.
    CChipIdSet ids;
};

// Channel counts that differ from the default 16; chip 205, for example, gives 12.
const SCodeRow kChannels[] = {
    {1, {{67, 67}, {270, 270}, {297, 297}}},
    {3, {{32, 32}, {34, 35}, {41, 41}, {50, 50}, {60, 60}, {68, 68}, {72, 72}, {76, 76}, {89, 89}, {93, 93}, {140, 142}, {209, 209}, {211, 211}, {231, 231}, {237, 237}}},
    {4, {{49, 49}}},
    {6, {{51, 51}, {192, 192}, {204, 204}}},
    {8, {{180, 180}}},
    {12, {{33, 33}, {39, 40}, {48, 48}, {69, 69}, {73, 73}, {134, 134}, {205, 205}}},
    {18, {{176, 176}, {188, 188}}},
    {24, {{201, 201}, {249, 249}}},
    {40, {{26, 26}, {53, 53}, {58, 58}}},
    {48, {{182, 182}, {203, 203}, {245, 245}}},
};
// Maximum scan values that differ from the default 64. The extended type can still replace what is
// found here.
const SCodeRow kMaxScan[] = {
    {1, {{16, 16}, {19, 19}, {22, 22}, {29, 29}, {31, 35}, {39, 41}, {44, 44}, {46, 46}, {48, 51}, {60, 60}, {67, 69}, {72, 73}, {76, 76}, {80, 83}, {89, 94}, {125, 125}, {127, 127}, {134, 134}, {137, 137}, {140, 143}, {182, 182}, {188, 189}, {192, 192}, {204, 204}, {209, 209}, {211, 211}, {231, 231}, {237, 237}, {270, 270}, {290, 291}}},
    {4, {{180, 180}}},
    {8, {{17, 18}, {20, 21}, {23, 24}, {52, 52}, {65, 65}, {122, 122}, {208, 208}}},
    {16, {{25, 27}, {30, 30}, {42, 42}, {53, 55}, {57, 58}, {64, 64}, {130, 130}, {212, 212}, {222, 222}, {233, 233}, {303, 303}}},
    {32, {{28, 28}, {43, 43}, {45, 45}, {47, 47}, {129, 129}, {131, 131}, {133, 133}, {138, 138}, {191, 191}, {193, 193}, {196, 200}, {203, 203}, {205, 206}, {210, 210}, {214, 214}, {217, 217}, {226, 226}, {234, 234}, {242, 242}}},
    {40, {{215, 215}}},
    {80, {{269, 269}}},
    {96, {{299, 299}}},
    {128, {{87, 87}, {257, 257}, {295, 295}, {298, 298}, {300, 300}, {309, 309}}},
};
// Codes 0, 1 and 2 are missing on purpose of the lookup: GetGrayLevelCalType returns them itself
// when the matching vendor library is present. Chips in no row get 29.
const SCodeRow kGrayCalType[] = {
    {3, {{133, 133}, {206, 206}, {226, 226}}},
    {4, {{207, 207}}},
    {5, {{193, 194}}},
    {6, {{201, 201}, {249, 249}}},
    {7, {{214, 214}}},
    {8, {{53, 53}}},
    {10, {{203, 203}, {215, 215}}},
    {11, {{229, 229}}},
    {12, {{187, 187}, {272, 272}, {282, 282}}},
    {13, {{129, 129}, {132, 132}}},
    {14, {{71, 71}, {293, 293}}},
    {15, {{191, 191}}},
    {16, {{277, 277}}},
    {17, {{122, 122}}},
    {18, {{114, 114}, {269, 269}}},
    {19, {{257, 257}}},
    {20, {{280, 281}, {303, 303}}},
    {21, {{204, 204}}},
    {23, {{295, 295}}},
    {24, {{299, 299}}},
    {25, {{298, 298}, {300, 300}}},
    {26, {{302, 302}}},
    {27, {{309, 309}}},
    {28, {{119, 119}}},
};
// A chip in no row, such as 7, gets 0. Code 1 is provisional, because GetChipDataSendType may turn
// it into 2 by the extended type.
const SCodeRow kDataSendType[] = {
    {3, {{33, 35}, {51, 51}, {67, 69}, {72, 73}, {76, 76}, {91, 94}, {125, 125}, {127, 127}, {134, 134}, {140, 143}, {180, 180}, {189, 189}, {192, 192}, {201, 201}, {204, 204}, {209, 209}, {211, 211}, {231, 231}, {237, 237}, {249, 249}, {270, 270}}},
    {2, {{0, 6}, {8, 13}, {20, 20}, {24, 25}, {32, 32}, {39, 41}, {48, 50}, {54, 54}, {57, 57}, {60, 60}, {64, 64}, {89, 90}, {137, 137}, {139, 139}, {162, 165}, {167, 168}, {171, 172}, {174, 179}, {181, 185}, {188, 188}, {191, 191}, {203, 203}, {238, 239}, {280, 280}, {303, 303}}},
    {1, {{16, 19}, {21, 23}, {26, 31}, {42, 47}, {52, 53}, {55, 55}, {58, 59}, {65, 65}, {71, 71}, {74, 74}, {80, 83}, {86, 86}, {118, 118}, {122, 122}, {129, 133}, {135, 135}, {138, 138}, {187, 187}, {193, 194}, {196, 200}, {205, 208}, {210, 210}, {212, 212}, {214, 215}, {217, 218}, {221, 224}, {226, 226}, {228, 229}, {232, 234}, {242, 242}, {245, 245}, {253, 253}, {293, 293}, {295, 295}, {309, 309}}},
};
const SCodeRow kRegisterType[] = {
    {1, {{142, 143}, {183, 183}, {283, 283}}},
    {2, {{6, 6}, {11, 11}, {13, 13}, {22, 22}, {90, 90}, {188, 188}, {192, 192}, {276, 276}}},
    {3, {{87, 87}, {162, 162}, {168, 168}, {171, 172}, {178, 179}, {182, 182}, {204, 204}, {222, 222}, {238, 239}, {261, 261}}},
    {4, {{47, 47}, {65, 65}, {81, 81}, {129, 129}, {136, 136}, {138, 138}, {196, 196}, {203, 203}}},
    {5, {{86, 86}, {131, 131}, {197, 198}, {221, 221}, {245, 245}, {253, 253}}},
    {6, {{116, 117}, {120, 120}, {122, 122}, {187, 187}, {193, 194}, {201, 201}, {207, 207}, {214, 214}, {223, 223}, {229, 229}, {249, 249}, {272, 272}}},
    {7, {{119, 119}, {210, 210}}},
    {8, {{133, 133}}},
    {9, {{9, 9}}},
    {10, {{85, 85}}},
    {11, {{202, 202}}},
};
// Code 0 is a real entry here, which is why the lookup uses -1 and not 0 for chips without one.
const SCodeRow kSpecialParamSet[] = {
    {0, {{10, 10}, {78, 78}, {87, 87}, {120, 120}, {162, 162}, {168, 168}, {179, 179}, {182, 182}, {184, 184}, {192, 192}, {238, 239}, {276, 276}}},
    {1, {{116, 116}, {193, 194}, {214, 214}, {219, 220}, {229, 229}, {309, 309}}},
    {2, {{22, 22}}},
    {3, {{16, 16}, {46, 46}, {82, 83}}},
    {4, {{129, 129}, {132, 132}}},
    {5, {{4, 5}}},
    {6, {{33, 33}}},
    {7, {{6, 6}, {164, 164}}},
};

// Goes through the rows in order and returns the code of the first one holding the chip. The
// fallback is returned for ids outside 0..309 as well, since no set holds them.
int LookupCode(const SCodeRow* rows, size_t count, int chipType, int fallback)
{
    for (size_t i = 0; i < count; ++i) {
        if (rows[i].ids.Has(chipType))
            return rows[i].code;
    }
    return fallback;
}

// Takes the row count from the array type, so rows can be added to a table without keeping a
// separate count in step.
template <size_t N>
int LookupCode(const SCodeRow (&rows)[N], int chipType, int fallback)
{
    return LookupCode(rows, N, chipType, fallback);
}

// The list refers to its ids without owning them. That works for rows written in place at
// namespace scope; a row built inside a function and returned would be left pointing at ids that
// are gone.
struct SPopupPage {
    int page;
    std::initializer_list<int> chipTypes;
};

// Chip-specific settings pages and the chip types they belong to.
const SPopupPage kPopupPages[] = {
    {11, {65}}, {12, {47, 196}}, {18, {80}}, {20, {129}}, {21, {132}},
    {23, {131, 197}}, {24, {133, 207}}, {26, {162}}, {28, {193}}, {31, {179}},
    {34, {203}}, {35, {194}}, {36, {200}}, {37, {206}}, {38, {210}},
    {39, {218}}, {41, {223}}, {42, {184}}, {43, {224}}, {44, {226}},
    {46, {227}}, {47, {228}}, {48, {205}}, {49, {229}}, {50, {87}},
    {52, {71}}, {53, {191}}, {54, {232}}, {55, {238}}, {57, {119}},
    {58, {120}}, {59, {116}}, {60, {256}}, {61, {261}}, {65, {263}},
    {66, {267}}, {67, {272}}, {68, {276}}, {69, {277}}, {70, {280}},
    {71, {282}}, {72, {291}}, {75, {293}}, {76, {295}}, {80, {302}},
    {81, {303}}, {128, {273}},
};

const CChipIdSet kNotFullColorFalse{{4, 6}, {10, 11}, {13, 13}, {78, 78}, {90, 90}, {120, 120},
    {160, 164}, {167, 167}, {169, 171}, {173, 173}, {176, 179}, {182, 184}, {192, 192}, {259, 259}};

} // namespace

// Keeps the pointer and reads through it on every later call, so the parameter set must outlive
// this object. A change of chip type there shows in the next answer without any refresh.
CChipTypeClassify::CChipTypeClassify(const CHWParamRcvGeneral* param)
    : pParamRevGeneral(param)
{
    TQ_ASSERT_MSG(pParamRevGeneral, "pParamRevGeneral");
}

// Without a parameter set the object answers as chip 0, which is itself a valid id:
// IsNormalChipInclueSerail then gives true, and GetChipChannals gives its default 16.
int CChipTypeClassify::Type() const
{
    return pParamRevGeneral ? int(pParamRevGeneral->GetChipType()) : 0;
}

// The 0 given without a parameter set matches none of the extended ids tested in this file, so no
// refinement applies then.
int CChipTypeClassify::TypeEx() const
{
    return pParamRevGeneral ? int(pParamRevGeneral->GetChipTypeEx()) : 0;
}

// Pastes the argument onto both Is and k. A new plain predicate takes three things: a set named k
// plus the name, a declaration in the class and a line below.
#define TQ_CHIP_SET_PREDICATE(name) \
    bool CChipTypeClassify::Is##name() const { return k##name.Has(Type()); }

// The argument starts with a digit and becomes an identifier only once Is or k is pasted in front
// of it.
TQ_CHIP_SET_PREDICATE(1812_1804Type)
TQ_CHIP_SET_PREDICATE(UCSChipSerail)
TQ_CHIP_SET_PREDICATE(ShixinReducedChip)
TQ_CHIP_SET_PREDICATE(SC6660SeriesChip)
TQ_CHIP_SET_PREDICATE(SC6618SeriesChip)
TQ_CHIP_SET_PREDICATE(SC6618MultiChip)
TQ_CHIP_SET_PREDICATE(SoftSyncPWMChip)
TQ_CHIP_SET_PREDICATE(SCL8060Chip)
TQ_CHIP_SET_PREDICATE(NormalChipInclueSerail)
TQ_CHIP_SET_PREDICATE(NormalChipSerail)
TQ_CHIP_SET_PREDICATE(SupportNormalScanMethod)
TQ_CHIP_SET_PREDICATE(LS9929Series)
TQ_CHIP_SET_PREDICATE(LS9929Type)
TQ_CHIP_SET_PREDICATE(LS9935Type)
TQ_CHIP_SET_PREDICATE(LS9960Type)
TQ_CHIP_SET_PREDICATE(LS9961Type)
TQ_CHIP_SET_PREDICATE(LS9917Series)
TQ_CHIP_SET_PREDICATE(ICN2055Series)
TQ_CHIP_SET_PREDICATE(ICN2200Series)
TQ_CHIP_SET_PREDICATE(ICN2053Series)
TQ_CHIP_SET_PREDICATE(ICN2076Series)
TQ_CHIP_SET_PREDICATE(ICND2112Type)
TQ_CHIP_SET_PREDICATE(ICND2163Type)
TQ_CHIP_SET_PREDICATE(ICND2168Series)
TQ_CHIP_SET_PREDICATE(ICND2152Series)
TQ_CHIP_SET_PREDICATE(ICND2260Series)
TQ_CHIP_SET_PREDICATE(ICND2263Series)
TQ_CHIP_SET_PREDICATE(ICND3065Series)
TQ_CHIP_SET_PREDICATE(CNS7153Type)
TQ_CHIP_SET_PREDICATE(DP3263Series)
TQ_CHIP_SET_PREDICATE(DP5525Series)
TQ_CHIP_SET_PREDICATE(HX8864Series)
TQ_CHIP_SET_PREDICATE(FM6128Series)
TQ_CHIP_SET_PREDICATE(DM413Series)
TQ_CHIP_SET_PREDICATE(HBS1910Series)
TQ_CHIP_SET_PREDICATE(LampDclkSeries)
TQ_CHIP_SET_PREDICATE(MBI5125Series)
TQ_CHIP_SET_PREDICATE(MBI5253Series)
TQ_CHIP_SET_PREDICATE(MBI5254Series)
TQ_CHIP_SET_PREDICATE(MBI5264Series)
TQ_CHIP_SET_PREDICATE(MBI5265Series)
TQ_CHIP_SET_PREDICATE(MBI5353BSeries)
TQ_CHIP_SET_PREDICATE(MBI5850Series)
TQ_CHIP_SET_PREDICATE(SM16813PSeries)
TQ_CHIP_SET_PREDICATE(SM16188PSeries)
TQ_CHIP_SET_PREDICATE(SM16159Series)
TQ_CHIP_SET_PREDICATE(SM16259Series)
TQ_CHIP_SET_PREDICATE(SM16389Series)
TQ_CHIP_SET_PREDICATE(SM16803Series)
TQ_CHIP_SET_PREDICATE(TLC5971Series)
TQ_CHIP_SET_PREDICATE(TLC6983Series)
TQ_CHIP_SET_PREDICATE(SUM2028Series)
TQ_CHIP_SET_PREDICATE(SUM2033Series)
TQ_CHIP_SET_PREDICATE(SUM2131Series)
TQ_CHIP_SET_PREDICATE(MY9748Series)
TQ_CHIP_SET_PREDICATE(MY9758Series)
TQ_CHIP_SET_PREDICATE(SCL8080Series)
TQ_CHIP_SET_PREDICATE(CFD555ASeries)
TQ_CHIP_SET_PREDICATE(D8027Series)
TQ_CHIP_SET_PREDICATE(GW6808Series)
TQ_CHIP_SET_PREDICATE(XM11202GSeries)
TQ_CHIP_SET_PREDICATE(TM2908Series)
TQ_CHIP_SET_PREDICATE(AXS6018Series)
TQ_CHIP_SET_PREDICATE(NeedDestroyWndWhenUpdate)
TQ_CHIP_SET_PREDICATE(NeedDropGrayWhenCalGammaTable)
TQ_CHIP_SET_PREDICATE(NeedExChangeReg3)
TQ_CHIP_SET_PREDICATE(SpecialNotPWMType)

#undef TQ_CHIP_SET_PREDICATE

bool CChipTypeClassify::IsPWMChip() const
{
    return kPWM.Has(Type());
}

bool CChipTypeClassify::IsHasGCLKRatioSetting() const
{
    // Chip 16 gives true. Chip 71 is a PWM chip too, but it is listed as an exception and gives
    // false.
    return IsPWMChip() && !kGclkExcept.Has(Type());
}

bool CChipTypeClassify::IsSupportColorChange() const
{
    return IsPWMChip() || kColorChangeExtra.Has(Type());
}

bool CChipTypeClassify::IsLampChip() const
{
    return kLamp.Has(Type());
}

bool CChipTypeClassify::IsFixationSerialFrequency() const
{
    // The two sets share no id, so a change to k1812_1804Type alters this answer for chips such as
    // 68 as well.
    return Is1812_1804Type() || kFixSerialExtra.Has(Type());
}

bool CChipTypeClassify::IsHighRefreshValid() const
{
    const int t = Type();
    if (kHighRefresh.Has(t))
        return true;
    // For ids 0 to 15 the answer depends on the configured scan method: a low part of 0 means no,
    // anything else yes. Without a parameter set it is no.
    if ((t >= 0 && t <= 15) || t == 90)
        return pParamRevGeneral && pParamRevGeneral->GetScanMethod_Low() != 0;
    return false;
}

bool CChipTypeClassify::IsNeedExChangeReg2() const
{
    return kExReg2.Has(Type());
}

bool CChipTypeClassify::IsShixinHasDecoding() const
{
    // True for every id not listed, whatever its family, and also for the 0 of a missing parameter
    // set. A true answer therefore does not show that the chip belongs to the Shixin sets.
    return !kShixinNoDecoding.Has(Type());
}

bool CChipTypeClassify::IsSupportNewColorExchange() const
{
    return !kNoNewColorExchange.Has(Type());
}

bool CChipTypeClassify::IsNormalChip() const
{
    // Holds for every chip, so it cannot be used to tell chips apart.
    return true;
}

bool CChipTypeClassify::IsFM6356Series() const
{
    // Looks at the extended id alone; the main chip type has no say. The FM6565, FM6363 and DP5125
    // tests below follow the same pattern.
    const int ex = TypeEx();
    return ex == 235 || ex == 247;
}

bool CChipTypeClassify::IsFM6565Series() const
{
    const int ex = TypeEx();
    return ex == 248 || ex == 251 || ex == 262;
}

bool CChipTypeClassify::IsFM6363Series() const
{
    const int ex = TypeEx();
    return ex == 250 || ex == 252;
}

bool CChipTypeClassify::IsDP5125SeriesCLKMode() const
{
    return TypeEx() == 307;
}

bool CChipTypeClassify::IsSM16388Series() const
{
    // Either id is enough: extended id 118 makes any main type count, and main type 277 counts
    // with any extended id.
    return TypeEx() == 118 || Type() == 277;
}

bool CChipTypeClassify::IsNeed16BitGrayWhenSend() const
{
    // The two sets are keyed by different ids, one by the main type and the other by the extended
    // type, and must not be merged.
    return kGray16Chip.Has(Type()) || kGray16Ex.Has(TypeEx());
}

bool CChipTypeClassify::IsShowChipParamButton() const
{
    const int t = Type();
    if (t < 4 || t > 309 || kParamButtonFalse.Has(t))
        return false;
    const int ex = TypeEx();
    // The extended type withdraws the button from chips that otherwise have it: type 6 with
    // extended type 160 gives false, and type 6 with 0 gives true. Type 11 has its own pair of
    // extended ids.
    if ((t == 6 || t == 13) && (ex == 160 || ex == 169 || ex == 170))
        return false;
    if (t == 11 && (ex == 161 || ex == 167))
        return false;
    return true;
}

bool CChipTypeClassify::IsMultiRegisterChip() const
{
    // Any one of these flags settles the answer whatever the chip type; the id checks come into
    // play only when none is set.
    if (pParamRevGeneral) {
        const CHWParamRcvGeneral& p = *pParamRevGeneral;
        if (p.IsHasSL9739() || p.IsHasSL9737() || p.IsHasFM7261() || p.IsHasTC7239() || p.IsHasSL9736()
            || p.IsHasSL9735() || p.IsHasMBI5988() || p.IsHasSL9737_1())
            return true;
    }
    return IsFM6363Series() || IsFM6356Series() || kMultiRegChip.Has(Type());
}

bool CChipTypeClassify::IsMultiRegisterDecodingChip() const
{
    if (!pParamRevGeneral)
        return false;
    // These three flags are among the eight tested by IsMultiRegisterChip, so whatever is true
    // here is true there as well.
    return pParamRevGeneral->IsHasSL9736() || pParamRevGeneral->IsHasSL9737_1() || pParamRevGeneral->IsHasSL9737();
}

bool CChipTypeClassify::IsSerialChipEx() const
{
    const int t = Type();
    const uint8_t serial = pParamRevGeneral ? pParamRevGeneral->serialType : 0;
    // The tests run upwards and each relies on the earlier ones having returned: 0 is never serial
    // and 1 to 3 are always serial.
    if (t == 0)
        return false;
    if (t <= 3)
        return true;
    // Types 4 to 15 use bits 4 to 6 of the serial byte, and higher types use bit 0. A byte of 0x10
    // makes chip 4 serial but not chip 16; 0x01 does the reverse.
    if (t <= 15)
        return (serial & 0x70) != 0;
    return (serial & 0x01) != 0;
}

bool CChipTypeClassify::IsMBI5124Scan() const
{
    const int t = Type();
    const bool chip = t == 4 || t == 5 || t == 6 || t == 164;
    // True only while the normal scan method is switched off, and false without a parameter set.
    return chip && pParamRevGeneral && !pParamRevGeneral->IsNormalScanMethodOn();
}

bool CChipTypeClassify::IsDoubleBufScan() const
{
    // The extended type decides first: 271 rules double buffering out, while 95 and 307 confirm it
    // whatever the scan settings are.
    const int ex = TypeEx();
    if (ex == 271)
        return false;
    if (ex == 95 || ex == 307)
        return true;
    // A missing parameter set reads as extended type 0 and passes both tests above, so it has to
    // be stopped before the dereferences below.
    if (!pParamRevGeneral)
        return false;
    const int t = Type();
    // For a listed chip with scan method 2 this is final, and switching the normal scan method on
    // turns the answer to false.
    if (pParamRevGeneral->GetScanMethod_Low() == 2 && kDoubleBuf.Has(t))
        return !pParamRevGeneral->IsNormalScanMethodOn();
    // Chip 276 is not in kDoubleBuf, so it gets here with any scan method. Its flag is inverted:
    // bit 2 of custom byte 2 clear means double-buffered.
    if (t == 276)
        return (pParamRevGeneral->GetChipCustom().bytes[2] & 0x04) == 0;
    return false;
}

bool CChipTypeClassify::IsMBI5754SeriesDLLMode() const
{
    if (Type() != 224 || !pParamRevGeneral)
        return false;
    // Compares the whole two-bit field, not a single flag: 0x06 has 2 in its low bits and matches,
    // 0x03 does not.
    return (pParamRevGeneral->GetChipCustomPlus().bytes[0] & 0x03) == 2;
}

bool CChipTypeClassify::IsMBI5759SeriesDLLMode() const
{
    if (Type() != 210 || !pParamRevGeneral)
        return false;
    // Both bits 4 and 5 must be clear, so 0x0F matches and 0x10 does not. A zeroed byte therefore
    // counts as this mode.
    return (pParamRevGeneral->GetChipCustomPlus().bytes[4] & 0x30) == 0;
}

bool CChipTypeClassify::IsChipSupportInsertBlack() const
{
    const int t = Type();
    if (t == 228 || t == 295)
        return false;
    // The two modes belong to chips 224 and 210. Every other chip passes here, so the default for
    // an unlisted chip is true.
    return !IsMBI5754SeriesDLLMode() && !IsMBI5759SeriesDLLMode();
}

bool CChipTypeClassify::IsSuppotNotFullColor(int chipType) const
{
    // Judges the id passed in, not the one in the parameter set, so it can be asked about a chip
    // that is not configured.
    return !kNotFullColorFalse.Has(chipType);
}

bool CChipTypeClassify::IsNeedMovePopupDlg(int page) const
{
    // These pages have no row in kPopupPages, and without this test they would end at the final
    // false. They are to be moved for every chip.
    if (page == 22 || page == 25 || page == 30 || page == 32 || page == 51)
        return true;
    const int t = Type();
    for (const SPopupPage& p : kPopupPages) {
        if (p.page != page)
            continue;
        // Page 44 is owned by chip 226, but extended type 266 keeps it in place under any main
        // type.
        if (page == 44 && TypeEx() == 266)
            return false;
        for (int owner : p.chipTypes) {
            if (owner == t)
                return false;
        }
        // The page is known but belongs to other chips. Page 11, for instance, stays for chip 65
        // and is moved for all others; a page in no row is never moved.
        return true;
    }
    return false;
}

int CChipTypeClassify::GetChipBaseType(int chipType) const
{
    return chiptable::FamilyCode(chipType);
}

int CChipTypeClassify::GetChipChannals() const
{
    return LookupCode(kChannels, Type(), 16);
}

int CChipTypeClassify::GetChipMaxScanMode() const
{
    const int base = LookupCode(kMaxScan, Type(), 64);
    // A listed extended type replaces the table value outright, up or down: chip 16 has 1 from the
    // table, but gets 128 with extended type 121 and 64 with 113.
    switch (TypeEx()) {
    case 63:
        return 1;
    case 121:
        return 128;
    case 208:
        return 8;
    case 212:
    case 233:
        return 16;
    case 113:
    case 135:
    case 225:
    case 246:
    case 258:
    case 260:
    case 265:
    case 266:
    case 279:
    case 287:
        return 64;
    default:
        return base;
    }
}

int CChipTypeClassify::GetGrayLevelCalType() const
{
    // The library answers come before the table and need both the chip and a loaded library. Chip
    // 145 gives 1 with its library; without it the call falls through to 29, or to 16 when the
    // extended type is 118.
    if (pParamRevGeneral) {
        if (IsSC6660SeriesChip() && pParamRevGeneral->GetSC6660Lib())
            return 0;
        if (IsSC6618SeriesChip() && pParamRevGeneral->GetSC6618Lib())
            return 1;
        if (IsSC6618MultiChip() && pParamRevGeneral->GetSC6618MultiLib())
            return 2;
    }
    if (IsSM16388Series())
        return 16;
    return LookupCode(kGrayCalType, Type(), 29);
}

int CChipTypeClassify::GetChipDataSendType() const
{
    const int t = Type();
    const int code = LookupCode(kDataSendType, t, 0);
    // Only code 1 is refined; a chip with code 0, 2 or 3 keeps it whatever its extended type.
    if (code == 1) {
        const int ex = TypeEx();
        if (ex == 230 || ex == 87)
            return 2;
    }
    return code;
}

int CChipTypeClassify::GetChipRegisterType() const
{
    const int code = LookupCode(kRegisterType, Type(), 0);
    // Each extended id counts only together with its own table code: 63 turns 2 into 3 and 258
    // turns 4 into 3, but 63 leaves a 4 unchanged.
    if (code == 2 && TypeEx() == 63)
        return 3;
    if (code == 4 && TypeEx() == 258)
        return 3;
    return code;
}

int CChipTypeClassify::GetChipSerialType() const
{
    switch (Type()) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
    case 131:
    case 197:
    case 199:
        return 3;
    default:
        return 0;
    }
}

int CChipTypeClassify::GetISSpecialParamSetType() const
{
    return LookupCode(kSpecialParamSet, Type(), -1);
}

int CChipTypeClassify::GetDoubleBufRegCount() const
{
    // The counts cover three chips only. A 0 does not mean that IsDoubleBufScan is false, since
    // that test accepts other chips too.
    switch (Type()) {
    case 184:
        return 3;
    case 162:
    case 238:
        return 2;
    default:
        return 0;
    }
}

int CChipTypeClassify::GetChipTypeExPosition(int chipTypeEx, int& index) const
{
    const int base = chiptable::CompatibleBaseChip(chipTypeEx);
    // index is an in-out argument: without a compatible base chip it keeps the caller's value,
    // which is then also returned, so the caller should set it beforehand.
    if (base >= 0)
        index = chiptable::FindById(base);
    return index;
}
