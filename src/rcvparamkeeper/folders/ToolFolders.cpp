/*
 * Gathers the process's folders and interface language into one place record, from which the two
 * configuration folders are derived. Asking for either folder also creates it.
 */
#include "folders/ToolFolders.h"

#include "language/LanguageChoice.h"

#include "tqcommon/UserDirs.h"

#include <QLocale>

#include <filesystem>
#include <system_error>

namespace rcvparamkeeper {

namespace {

// Made when missing; used as it is when that fails (the libraries then
// find no file there).
std::string Made(const std::string& folder)
{
    tq::MakeDirectories(folder);
    return folder;
}

} // namespace

SToolPlace SToolPlace::OfThisProcess()
{
    SToolPlace place;
    place.toolFolder = tq::ExecutableDirectory();
    place.documents = tq::DocumentsDirectory();
    place.uiLanguageId = WindowsLanguageId(QLocale::system());
    return place;
}

std::string SiblingConfigFolder(const SToolPlace& place)
{
    // The tool's folder already ends in "/", so the name is appended directly; the Documents path
    // gets its own slash.
    if (place.documents.empty())
        return Made(place.toolFolder + "TANDREL_Config/");
    return Made(place.documents + "/Halvane/TANDREL/TANDREL_Config/");
}

std::string ToolConfigFolder(const SToolPlace& place)
{
    if (place.documents.empty())
        return Made(place.toolFolder + "WallSetup/");
    return Made(place.documents + "/Halvane/VelmoraTQ/WallSetup/");
}

bool IsExistingFile(const std::string& path)
{
    // With the error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace rcvparamkeeper
