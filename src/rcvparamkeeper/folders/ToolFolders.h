#pragma once
// Where the tool stands and the folders it keeps beside the user's
// Documents: the configuration folder it shares with the sibling
// program's libraries and its own one for the base parameters. Without a
// Documents folder both hang below the tool's own folder.
#include <cstdint>
#include <string>

namespace rcvparamkeeper {

struct SToolPlace {
    std::string toolFolder;    // the tool's folder, with a trailing "/"
    std::string documents;     // the user's Documents folder; empty when unknown
    int32_t uiLanguageId = 0;  // the user's interface language (Windows language id)

    // The running tool's: its executable's folder, the Documents folder as
    // Qt finds it and the language of the user's locale.
    static SToolPlace OfThisProcess();
};

// The folder of the configuration file "TANDREL.cfg", created when missing.
std::string SiblingConfigFolder(const SToolPlace& place);
// The folder of the base parameter file "baseParam.rcvbp", created when
// missing.
std::string ToolConfigFolder(const SToolPlace& place);

// Whether the path names a file (a folder does not count).
bool IsExistingFile(const std::string& path);

} // namespace rcvparamkeeper
