#pragma once
// Points HOME (and XDG_CONFIG_HOME) at a fresh temporary folder for the
// lifetime of a test, so per-user folders are created there.
#include <string>

namespace tqtest {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_oldHome;
    std::string m_oldXdg;
    bool m_hadHome = false;
    bool m_hadXdg = false;
};

// A fresh temporary folder removed with its contents at the end of a scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace tqtest
