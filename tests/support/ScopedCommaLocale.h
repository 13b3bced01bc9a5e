#pragma once
// Switches the process to a locale whose decimal separator is a comma for
// one scope (C library and C++ global locale), and back at its end. Tests
// only: the program itself never changes the process locale.
#include <clocale>
#include <locale>
#include <string>

namespace tqtest {

class ScopedCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    ScopedCommaLocale()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        m_old = old ? old : "C";
        m_ok = std::setlocale(LC_ALL, kName) != nullptr;
        if (m_ok) {
            try {
                m_oldGlobal = std::locale::global(std::locale(kName));
                m_global = true;
            } catch (const std::exception&) {
            }
        }
    }
    ~ScopedCommaLocale()
    {
        std::setlocale(LC_ALL, m_old.c_str());
        if (m_global)
            std::locale::global(m_oldGlobal);
    }
    ScopedCommaLocale(const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator=(const ScopedCommaLocale&) = delete;

    // False when the locale is not generated on this machine.
    bool Ok() const { return m_ok; }

private:
    std::string m_old;
    std::locale m_oldGlobal;
    bool m_ok = false;
    bool m_global = false;
};

} // namespace tqtest
