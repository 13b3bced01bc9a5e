#pragma once
// How the tool picks the language of the adapter's texts: a language name
// (from the argument line, or the user's own for "Auto") chooses the
// language file, a fallback file and the adapter's language id.
#include <cstdint>
#include <string>

class QLocale;

namespace rcvparamkeeper {

constexpr const char* kAutoLanguage = "Auto";
constexpr const char* kEnglishLanguage = "English";
constexpr const char* kEnglishFile = "Multi_eng.ini";
constexpr int32_t kEnglishId = 3;

struct SLanguageFiles {
    std::string name;          // the name in use ("English" for a name not known)
    std::string mainFile;      // file names, below the tool's "Language/" folder
    std::string fallbackFile;
    int32_t id = kEnglishId;   // the adapter's language id, 1 to 12
};

// The name a user interface language stands for, by its Windows language
// id (primary language and sublanguage): "English" for any not named.
std::string LanguageNameForId(int32_t languageId);

// The files and id of a language name (exact, case-sensitive).
SLanguageFiles LanguageFilesFor(const std::string& name);

// The Windows language id of a locale's language and country, for the
// languages the tool names; 0 for the others.
int32_t WindowsLanguageId(const QLocale& locale);

} // namespace rcvparamkeeper
