/*
 * Leads from a user's locale to the language files in three steps that share only constant tables.
 * WindowsLanguageId turns language and country into a numeric id, LanguageNameForId turns an id
 * into a name, and LanguageFilesFor finds the files by name. What a step does not recognise ends
 * as English, so the chain yields a usable result for any locale.
 */
#include "language/LanguageChoice.h"

#include <QLocale>


namespace rcvparamkeeper {

namespace {

// Windows language ids are the primary language in the low ten bits and
// the sublanguage above them.
constexpr int32_t LanguageId(int32_t primary, int32_t sublanguage)
{
    // French in Canada: 3 << 10 is 3072, plus 0x0C gives 3084, one of the French cases in
    // LanguageNameForId.
    return (sublanguage << 10) | primary;
}

constexpr int32_t kPrimaryChinese = 0x04;
constexpr int32_t kPrimaryFrench = 0x0C;
constexpr int32_t kPrimaryJapanese = 0x11;
constexpr int32_t kPrimaryKorean = 0x12;
constexpr int32_t kPrimaryPolish = 0x15;
constexpr int32_t kPrimaryRussian = 0x19;
constexpr int32_t kPrimarySwedish = 0x1D;
constexpr int32_t kPrimaryThai = 0x1E;
constexpr int32_t kPrimarySpanish = 0x0A;
constexpr int32_t kPrimaryEnglish = 0x09;
constexpr int32_t kSubDefault = 1;
constexpr int32_t kSpanishFirstSub = 1;
constexpr int32_t kSpanishLastSub = 20;

// One row of a country table; the number is the part LanguageId shifts above the low ten bits.
struct SCountrySub {
    QLocale::Country country;
    int32_t sublanguage;
};

// The sublanguage of a country; `fallback` for a country not listed.
template <size_t N>
int32_t SublanguageOf(QLocale::Country country, const SCountrySub (&table)[N], int32_t fallback)
{
    // The array is taken by reference, so N follows the table and a row can be added without
    // changing a count. The first match wins.
    for (const SCountrySub& entry : table) {
        if (entry.country == country)
            return entry.sublanguage;
    }
    return fallback;
}

// The numbers, not the row order, carry the meaning: Taiwan gives 1028 and China 2052, which
// LanguageNameForId maps to different written forms.
const SCountrySub kChineseCountries[] = {
    {QLocale::Taiwan, 1}, {QLocale::China, 2}, {QLocale::HongKong, 3}, {QLocale::Singapore, 4}, {QLocale::Macau, 5},
};
const SCountrySub kFrenchCountries[] = {
    {QLocale::France, 1}, {QLocale::Belgium, 2}, {QLocale::Canada, 3},
    {QLocale::Switzerland, 4}, {QLocale::Luxembourg, 5}, {QLocale::Monaco, 6},
};
const SCountrySub kSpanishCountries[] = {
    {QLocale::Mexico, 2}, {QLocale::Spain, 3}, {QLocale::Guatemala, 4}, {QLocale::CostaRica, 5},
    {QLocale::Panama, 6}, {QLocale::DominicanRepublic, 7}, {QLocale::Venezuela, 8}, {QLocale::Colombia, 9},
    {QLocale::Peru, 10}, {QLocale::Argentina, 11}, {QLocale::Ecuador, 12}, {QLocale::Chile, 13},
    {QLocale::Uruguay, 14}, {QLocale::Paraguay, 15}, {QLocale::Bolivia, 16}, {QLocale::ElSalvador, 17},
    {QLocale::Honduras, 18}, {QLocale::Nicaragua, 19}, {QLocale::PuertoRico, 20}, {QLocale::UnitedStates, 21},
};
const SCountrySub kSwedishCountries[] = {{QLocale::Sweden, 1}, {QLocale::Finland, 2}};

// One language as LanguageFilesFor hands it out. The fallback is the English file except for the
// two Chinese entries, which both fall back to "Multi_chi.ini".
struct SNamedFiles {
    const char* name;
    const char* mainFile;
    const char* fallbackFile;
    int32_t id;
};

// Tested in this order.
const SNamedFiles kLanguageFiles[] = {
    {"Chinese", "Multi_chi.ini", "Multi_chi.ini", 1},
    {"Chinese_BIG5", "Multi_chi_fanti.ini", "Multi_chi.ini", 2},
    {"English", "Multi_eng.ini", "Multi_eng.ini", 3},
    {"French", "Multi_French.ini", "Multi_eng.ini", 4},
    {"Japanese", "Multi_Japanese.ini", "Multi_eng.ini", 5},
    {"Korean", "Multi_Korean.ini", "Multi_eng.ini", 6},
    {"Russian", "Multi_Russian.ini", "Multi_eng.ini", 7},
    {"Thai", "Multi_Thai.ini", "Multi_eng.ini", 8},
    {"Spanish", "Multi_Spanish.ini", "Multi_eng.ini", 9},
    {"Polish", "Multi_Polish.ini", "Multi_eng.ini", 10},
    {"Swedish", "Multi_Swedish.ini", "Multi_eng.ini", 11},
    {"Portuguese", "Multi_Portuguese.ini", "Multi_eng.ini", 12},
};

} // namespace

std::string LanguageNameForId(int32_t languageId)
{
    // The ids are the decimal results of LanguageId, so a case here must agree with the country
    // tables: 2077 is 2 << 10 plus 0x1D, Swedish in Finland. "Portuguese" is not returned here;
    // its files are reached only by giving the name itself.
    switch (languageId) {
    case 2052: return "Chinese";
    case 1028:
    case 3076:
    case 4100: return "Chinese_BIG5";
    case 1036:
    case 2060:
    case 3084:
    case 4108:
    case 5132: return "French";
    case 1041: return "Japanese";
    case 1042: return "Korean";
    case 1045: return "Polish";
    case 1049: return "Russian";
    case 1053:
    case 2077: return "Swedish";
    case 1054: return "Thai";
    default: break;
    }
    // Spanish with any of its first twenty sublanguages.
    if ((languageId & 0x3FF) == kPrimarySpanish) {
        // For 3082 the low ten bits are 10 and the sublanguage is 3, so it is Spanish. A bare 10
        // has sublanguage 0 and goes on to English.
        const int32_t sub = languageId >> 10;
        if (sub >= kSpanishFirstSub && sub <= kSpanishLastSub)
            return "Spanish";
    }
    return kEnglishLanguage;
}

SLanguageFiles LanguageFilesFor(const std::string& name)
{
    // "Auto" has no entry and would end as English here, so it has to be replaced by a real
    // language name before the call.
    for (const SNamedFiles& entry : kLanguageFiles) {
        if (name == entry.name)
            return SLanguageFiles{entry.name, entry.mainFile, entry.fallbackFile, entry.id};
    }
    return SLanguageFiles{kEnglishLanguage, kEnglishFile, kEnglishFile, kEnglishId};
}

int32_t WindowsLanguageId(const QLocale& locale)
{
    const QLocale::Country country = locale.country();
    switch (locale.language()) {
    case QLocale::Chinese: {
        // Without a country the script tells the two written forms apart.
        const int32_t fallback = locale.script() == QLocale::TraditionalChineseScript ? 1 : 2;
        // A listed country decides alone, whatever the script says. The script counts only for a
        // country outside the table: traditional then gives 1028, anything else 2052.
        return LanguageId(kPrimaryChinese, SublanguageOf(country, kChineseCountries, fallback));
    }
    case QLocale::French: return LanguageId(kPrimaryFrench, SublanguageOf(country, kFrenchCountries, kSubDefault));
    // An unlisted country is treated as Spain, sublanguage 3, and not as kSubDefault like French
    // and Swedish.
    case QLocale::Spanish: return LanguageId(kPrimarySpanish, SublanguageOf(country, kSpanishCountries, 3));
    case QLocale::Swedish: return LanguageId(kPrimarySwedish, SublanguageOf(country, kSwedishCountries, kSubDefault));
    case QLocale::Japanese: return LanguageId(kPrimaryJapanese, kSubDefault);
    case QLocale::Korean: return LanguageId(kPrimaryKorean, kSubDefault);
    case QLocale::Polish: return LanguageId(kPrimaryPolish, kSubDefault);
    case QLocale::Russian: return LanguageId(kPrimaryRussian, kSubDefault);
    case QLocale::Thai: return LanguageId(kPrimaryThai, kSubDefault);
    // This gives 1033, which has no case in LanguageNameForId and reaches "English" through its
    // final return, just as 0 does.
    case QLocale::English: return LanguageId(kPrimaryEnglish, kSubDefault);
    default: return 0;
    }
}

} // namespace rcvparamkeeper
