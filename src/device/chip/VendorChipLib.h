#pragma once
// Shared loading of a vendor chip library. The library is looked for in the
// ChipData folder beside the program, loaded at construction and released
// with the wrapper; its entries are bound by name into a table in the
// wrapper's own order. A missing library leaves the wrapper "not loaded" and
// every entry unbound; a forwarding call to an unbound entry answers the
// wrapper's failure value and leaves its out-parameters untouched.
#include <cstddef>
#include <string>
#include <vector>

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
    // True when the named entry of the wrapper's list is bound.
    bool IsEntryBound(const char* name) const;

protected:
    // names: the wrapper's entry list, in table order. lookupOrder (optional)
    // gives the order in which the entries are looked up.
    CVendorChipLib(std::string relativePath, std::vector<const char*> names,
                   std::vector<size_t> lookupOrder = {});
    // Frees the library, nulls the handle and clears the entry table.
    void FreeLib();
    void* EntryAt(size_t index) const { return index < m_entries.size() ? m_entries[index] : nullptr; }
    bool HasHandle() const { return m_handle != nullptr; }

    // Calls entry index as int(Args...), or answers missing when unbound.
    template <class... Args>
    int Forward(size_t index, int missing, Args... args) const
    {
        using Fn = int (*)(Args...);
        auto fn = reinterpret_cast<Fn>(EntryAt(index));
        return fn ? fn(args...) : missing;
    }

private:
    std::string m_relativePath;
    std::vector<const char*> m_names;
    std::vector<size_t> m_lookupOrder;
    void* m_handle = nullptr;
    std::vector<void*> m_entries;
    bool m_loaded = false;
};

// Reads the hexadecimal words of a chip configuration text, one per line,
// each followed by a comma. The first place holding no hexadecimal digit
// ends the reading. Used by the configuration-file readers of the LS
// wrappers; digits is the most a word may have (4 or 8).
struct SHexWordReader {
    const std::string& text;
    size_t pos = 0;
    // Reads the next word into value; false (value untouched, position kept)
    // when no hexadecimal digit stands at the current place.
    bool Next(unsigned& value, int digits);
};

// The whole of a file, or false when it cannot be opened. At most limit
// bytes are read.
bool ReadChipTextFile(const std::string& path, std::string& text, size_t limit);

// Building blocks for a wrapper's entry table given as an X-macro list of
// (name, kind): an index per entry, the name table, and a forwarder named
// like the entry for kind G (entries forwarded with the caller's
// arguments). Kind E entries have typed forwarders written by hand; kind N
// entries have none.
#define TQ_CHIPLIB_INDEX(name, kind) k_##name,
#define TQ_CHIPLIB_NAME(name, kind) #name,
#define TQ_CHIPLIB_FORWARD_G(name) \
    template <class... A> \
    int name(A... a) \
    { \
        return Forward(k_##name, -1, a...); \
    }
#define TQ_CHIPLIB_FORWARD_E(name)
#define TQ_CHIPLIB_FORWARD_N(name)
#define TQ_CHIPLIB_FORWARD(name, kind) TQ_CHIPLIB_FORWARD_##kind(name)
