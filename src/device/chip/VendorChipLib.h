#pragma once
// Shared loading of a vendor chip library: the library is looked for beside
// the program (a path relative to the program folder), loaded at
// construction and released with the wrapper. A missing library leaves the
// wrapper "not loaded"; every forwarding call then answers -1.
#include <string>

class CVendorChipLib {
public:
    virtual ~CVendorChipLib();
    CVendorChipLib(const CVendorChipLib&) = delete;
    CVendorChipLib& operator=(const CVendorChipLib&) = delete;

    // True when the library was found and loaded.
    bool IsLoaded() const { return m_loaded; }
    // 0 when the library is loaded (now or earlier), E_FAIL otherwise.
    int LoadLib();
    const std::string& GetRelativePath() const { return m_relativePath; }

protected:
    explicit CVendorChipLib(std::string relativePath);
    // Address of an entry of the loaded library, or null.
    void* Entry(const char* name) const;

private:
    std::string m_relativePath;
    void* m_handle = nullptr;
    bool m_loaded = false;
};
