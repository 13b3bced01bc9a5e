/*
 * Holds the look-up table and its settings behind two reader-writer locks. Setters compare and
 * store under one write lock and return true only when something changed. The table is allocated
 * on first need and afterwards overwritten in place, with both Set3DLUTTable and StoreTable ending
 * in StoreEntries. Get3DLUTTable and Reset take both locks, settings first; the reverse order
 * elsewhere could deadlock.
 */
#include "features/3DLUT.h"

#include <cstring>

bool C3DLUT::Set3DLUTEnable(bool enable)
{
    CWriteLockGuard guard(&m_settingsLock);
    if (m_bOnOff == enable)
        return false;
    m_bOnOff = enable;
    return true;
}

bool C3DLUT::Get3DLUTEnable() const
{
    CReadLockGuard guard(&m_settingsLock);
    return m_bOnOff;
}

bool C3DLUT::Set3DLUTStrength(double strength)
{
    CWriteLockGuard guard(&m_settingsLock);
    // Exact comparison: a NaN always counts as a change.
    if (m_dStrength == strength)
        return false;
    m_dStrength = strength;
    return true;
}

double C3DLUT::Get3DLUTStrength() const
{
    CReadLockGuard guard(&m_settingsLock);
    return m_dStrength;
}

void C3DLUT::EnsureTable()
{
    // make_unique value-initialises the array. An existing table is kept, so pointers already
    // handed out stay valid.
    if (!m_table)
        m_table = std::make_unique<S3DLUTEntry[]>(size_t(k3DLUTEntryCount));
}

bool C3DLUT::StoreEntries(const S3DLUTEntry* entries)
{
    EnsureTable();
    const size_t bytes = sizeof(S3DLUTEntry) * size_t(k3DLUTEntryCount);
    // Compared byte for byte. A first store is compared with the fresh table, so entries identical
    // to that report no change.
    if (std::memcmp(m_table.get(), entries, bytes) == 0)
        return false;
    std::memcpy(m_table.get(), entries, bytes);
    return true;
}

bool C3DLUT::Set3DLUTTable(const S3DLUTEntry* entries)
{
    // Only null is caught; the caller must supply k3DLUTEntryCount entries, as that many are read.
    if (!entries)
        return false;
    CWriteLockGuard guard(&m_tableLock);
    return StoreEntries(entries);
}

S3DLUTEntry* C3DLUT::Get3DLUTTable()
{
    CReadLockGuard settings(&m_settingsLock);
    // A write lock even for a getter, because EnsureTable may allocate. Both locks end on return
    // and do not cover later access through the pointer.
    CWriteLockGuard table(&m_tableLock);
    EnsureTable();
    return m_table.get();
}

bool C3DLUT::Set3DLUTFileName(const std::string& name)
{
    CWriteLockGuard guard(&m_settingsLock);
    if (m_fileName == name)
        return false;
    m_fileName = name;
    return true;
}

std::string C3DLUT::Get3DLUTFileName() const
{
    CReadLockGuard guard(&m_settingsLock);
    return m_fileName;
}

bool C3DLUT::Set3DLUTTitle(const std::string& title)
{
    CWriteLockGuard guard(&m_settingsLock);
    if (m_title == title)
        return false;
    m_title = title;
    return true;
}

std::string C3DLUT::Get3DLUTTitle() const
{
    CReadLockGuard guard(&m_settingsLock);
    return m_title;
}

void C3DLUT::CopyTableOut(std::vector<S3DLUTEntry>& out) const
{
    CReadLockGuard guard(&m_tableLock);
    if (m_table)
        out.assign(m_table.get(), m_table.get() + k3DLUTEntryCount);
    else
        out.assign(size_t(k3DLUTEntryCount), S3DLUTEntry());
}

bool C3DLUT::StoreTable(const std::vector<S3DLUTEntry>& entries)
{
    // Looks only at the argument, so it can refuse before locking.
    if (entries.size() != size_t(k3DLUTEntryCount))
        return false;
    CWriteLockGuard guard(&m_tableLock);
    return StoreEntries(entries.data());
}

void C3DLUT::Reset()
{
    CWriteLockGuard settings(&m_settingsLock);
    CWriteLockGuard table(&m_tableLock);
    m_bOnOff = false;
    m_dStrength = 100.0;
    m_fileName.clear();
    m_title.clear();
    if (m_table)
        std::memset(static_cast<void*>(m_table.get()), 0, sizeof(S3DLUTEntry) * size_t(k3DLUTEntryCount));
}
