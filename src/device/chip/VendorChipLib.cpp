// Loading of the vendor chip libraries beside the program.
#include "chip/VendorChipLib.h"

#include "TQHVNDevice/ResultCodes.h"
#include "chiplibs/ChipLibLoader.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <utility>

CVendorChipLib::CVendorChipLib(std::string relativePath, std::vector<const char*> names,
                               std::vector<size_t> lookupOrder)
    : m_relativePath(std::move(relativePath))
    , m_names(std::move(names))
    , m_lookupOrder(std::move(lookupOrder))
    , m_entries(m_names.size(), nullptr)
{
    if (m_lookupOrder.size() != m_names.size()) {
        m_lookupOrder.clear();
        for (size_t i = 0; i < m_names.size(); ++i)
            m_lookupOrder.push_back(i);
    }
    LoadLib();
}

CVendorChipLib::~CVendorChipLib()
{
    FreeLib();
}

int CVendorChipLib::LoadLib()
{
    if (m_handle)
        return 0;
    m_handle = chiplibs::OpenLibrary(m_relativePath);
    if (!m_handle) {
        m_loaded = false;
        return E_FAIL;
    }
    for (size_t index : m_lookupOrder)
        m_entries[index] = chiplibs::FindEntry(m_handle, m_names[index]);
    m_loaded = true;
    return 0;
}

void CVendorChipLib::FreeLib()
{
    if (m_handle) {
        chiplibs::CloseLibrary(m_handle);
        m_handle = nullptr;
    }
    for (void*& e : m_entries)
        e = nullptr;
}

bool CVendorChipLib::IsEntryBound(const char* name) const
{
    for (size_t i = 0; i < m_names.size(); ++i)
        if (std::strcmp(m_names[i], name) == 0)
            return m_entries[i] != nullptr;
    return false;
}

bool SHexWordReader::Next(unsigned& value, int digits)
{
    size_t p = pos;
    // Like a scanf conversion, white space before the digits is skipped.
    while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
        ++p;
    unsigned v = 0;
    int n = 0;
    while (p < text.size() && n < digits && std::isxdigit(static_cast<unsigned char>(text[p]))) {
        const char c = text[p];
        const unsigned d = std::isdigit(static_cast<unsigned char>(c)) ? unsigned(c - '0')
                                                                         : unsigned(std::tolower(c) - 'a' + 10);
        v = (v << 4) | d;
        ++n;
        ++p;
    }
    if (n == 0)
        return false;
    value = v;
    // The comma after the word, then any white space.
    if (p < text.size() && text[p] == ',') {
        ++p;
        while (p < text.size() && std::isspace(static_cast<unsigned char>(text[p])))
            ++p;
    }
    pos = p;
    return true;
}

bool ReadChipTextFile(const std::string& path, std::string& text, size_t limit)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    text.clear();
    char buf[4096];
    while (text.size() < limit && in.read(buf, sizeof buf), in.gcount() > 0)
        text.append(buf, size_t(in.gcount()) < limit - text.size() ? size_t(in.gcount()) : limit - text.size());
    return true;
}
