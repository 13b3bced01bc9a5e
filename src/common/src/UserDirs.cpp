/*
 * Finds the user's Documents folder and the program's own folder, and creates folders. Failures
 * come back as an empty string or false, since the file system calls use error codes.
 * DocumentsDirectory prefers the entry in the user's XDG configuration and falls back to a folder
 * below HOME.
 */
#include "tqcommon/UserDirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <unistd.h>

namespace tq {
namespace {
std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    return home ? std::string(home) : std::string();
}

// Reads XDG_DOCUMENTS_DIR="$HOME/..." from user-dirs.dirs.
std::string xdgDocuments()
{
    std::string config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        config = xdg;
    else if (!homeDirectory().empty())
        config = homeDirectory() + "/.config";
    else
        return {};
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        // The first line that starts with the key decides; commented-out lines do not match
        // because they start with "#".
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        const std::string homeVar = "$HOME";
        // With HOME set to /home/u, the value $HOME/Docs becomes /home/u/Docs.
        if (value.compare(0, homeVar.size(), homeVar) == 0)
            value = homeDirectory() + value.substr(homeVar.size());
        // An entry that is only $HOME means "no Documents folder"; Qt then
        // falls back to $HOME/Documents as well.
        if (value.empty() || value == homeDirectory() || value[0] != '/')
            return {};
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        return value;
    }
    return {};
}
} // namespace

std::string DocumentsDirectory()
{
    std::string docs = xdgDocuments();
    if (!docs.empty())
        return docs;
    const std::string home = homeDirectory();
    return home.empty() ? std::string() : home + "/Documents";
}

std::string ExecutableDirectory()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    std::string dir = exe.parent_path().string();
    if (dir.empty())
        return {};
    // An executable directly in the root has the parent "/", which already ends in the separator;
    // callers can append a file name directly.
    if (dir.back() != '/')
        dir.push_back('/');
    return dir;
}

bool MakeDirectories(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return true;
    std::filesystem::create_directories(path, ec);
    // The final state decides, not the result of create_directories, which is also false when the
    // folder already existed.
    return std::filesystem::is_directory(path, ec);
}

} // namespace tq
