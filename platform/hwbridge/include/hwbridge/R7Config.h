#pragma once
// The configuration the receiver-parameter tool shares with its adapter:
// the interface language, kept in the configuration file with whatever
// other settings the file holds.
#include "hwbridge/R7CommonExport.h"

#include <string>
#include <utility>
#include <vector>

class R7COMMON_EXPORT CR7Config {
public:
    // The language until one is read or set: the user's own.
    static constexpr const char* kDefaultLanguage = "Auto";

    CR7Config();
    ~CR7Config();
    CR7Config(const CR7Config&) = delete;
    CR7Config& operator=(const CR7Config&) = delete;

    // Reads the configuration file (UTF-8 path); later changes are written
    // there. False when the file is missing (the first change makes it),
    // or too large or unreadable: the settings then stay as they were, and
    // such a file is not written over.
    bool Init(const std::string& path);
    // Stores the language name and writes the file (beside it first, then
    // renamed over it); the name is kept also when the file cannot be
    // written.
    void SetLanguage(const std::string& name);
    // The language name last set or read.
    std::string GetLanguage() const;

private:
    using Entries = std::vector<std::pair<std::string, std::string>>;
    void Save() const;

    std::string m_path;
    Entries m_entries;  // in file order; the language is one of them
};
