#pragma once
// A temporary program folder for the vendor chip-library wrappers: the
// chip-library loader is pointed at it while the object lives, and fake
// libraries (built in tests/support/chiplibs) are installed below it at the
// wrappers' relative paths. Each installed fake is held open, so its call
// record survives the wrappers that load and free it.
#include <map>
#include <string>
#include <vector>

namespace tqtest {

class FakeChipLibFolder {
public:
    FakeChipLibFolder();
    ~FakeChipLibFolder();
    FakeChipLibFolder(const FakeChipLibFolder&) = delete;
    FakeChipLibFolder& operator=(const FakeChipLibFolder&) = delete;

    // The folder standing in for the program folder, with a trailing slash.
    const std::string& Folder() const { return m_folder; }
    // Installs the fake library target `fake` (for instance "fake_sc6618")
    // at relativePath below the folder.
    void Install(const std::string& fake, const std::string& relativePath);
    // Writes a file below the folder (chip data and configuration files).
    void WriteFile(const std::string& relativePath, const std::string& content);

    // The calls an installed fake recorded, one entry per call.
    std::vector<std::string> Calls(const std::string& relativePath);
    void Reset(const std::string& relativePath);
    void SetResult(const std::string& relativePath, const char* entry, int result);
    void SetValue(const std::string& relativePath, const char* entry, double value);
    // The curve the fake's curve entries fill in (an empty curve leaves
    // their curves alone).
    void SetCurve(const std::string& relativePath, const std::vector<double>& curve);

private:
    void* Control(const std::string& relativePath, const char* name);

    std::string m_folder;
    std::map<std::string, void*> m_handles;
};

} // namespace tqtest
