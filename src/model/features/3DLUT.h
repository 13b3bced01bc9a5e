#pragma once
// The 3D look-up table with its settings; see I3DLUT. The table has a lock
// of its own; an operation that needs both takes the settings lock first.
#include <memory>
#include <vector>

#include "VelmoraTQModel/I3DLUT.h"
#include "lock/RWLock.h"

class C3DLUT {
public:
    C3DLUT() = default;
    C3DLUT(const C3DLUT&) = delete;
    C3DLUT& operator=(const C3DLUT&) = delete;

    bool Set3DLUTEnable(bool enable);
    bool Get3DLUTEnable() const;
    bool Set3DLUTStrength(double strength);
    double Get3DLUTStrength() const;
    bool Set3DLUTTable(const S3DLUTEntry* entries);
    S3DLUTEntry* Get3DLUTTable();
    bool Set3DLUTFileName(const std::string& name);
    std::string Get3DLUTFileName() const;
    bool Set3DLUTTitle(const std::string& title);
    std::string Get3DLUTTitle() const;

    // Whole-table copies under the table lock, for the .cube reader and
    // writer: out becomes the 4913 entries (zeros while there is no table);
    // StoreTable refuses a list of another length and reports a change.
    void CopyTableOut(std::vector<S3DLUTEntry>& out) const;
    bool StoreTable(const std::vector<S3DLUTEntry>& entries);

    // Settings back to their defaults and the table to zeros. The table's
    // storage stays where it is, so an address handed out by Get3DLUTTable
    // never points at freed memory.
    void Reset();

private:
    // Called with the table lock held for writing.
    void EnsureTable();
    bool StoreEntries(const S3DLUTEntry* entries);

    mutable CRWLock m_tableLock;
    mutable CRWLock m_settingsLock;
    bool m_bOnOff = false;
    double m_dStrength = 100.0;
    std::string m_fileName;
    std::string m_title;
    std::unique_ptr<S3DLUTEntry[]> m_table;
};
