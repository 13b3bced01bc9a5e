/*
 * Keeps one progress record per receiving card and lets callers update or read single fields of it
 * by card key. InitProgressList decides which cards exist; the setters change known cards only and
 * do not add new ones. The public accessors pass a pointer to member to Read, SetInt or
 * SetProgress, which do the null check, the locking and the lookup in one place. Setters return
 * true only when the stored value changed, so a caller can tell whether there is something new to
 * show.
 */
#include "status/ProgressData.h"

#include <cmath>

// Starts over: earlier records are dropped, and the new ones hold the defaults of
// SRcvProgressEntry. A key given twice yields one record.
void CProgressData::InitProgressList(const std::vector<SRcvCardKey>& keys)
{
    CWriteLockGuard guard(&m_lock);
    m_entries.clear();
    for (const auto& key : keys)
        m_entries[key] = SRcvProgressEntry();
}

// Lists the cards in the order of the map's keys, which need not be the order given to
// InitProgressList.
void CProgressData::GetProgressList(std::vector<SRcvCardKey>& out)
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    out.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        out.push_back(entry.first);
}

void CProgressData::ClearProgressList()
{
    CWriteLockGuard guard(&m_lock);
    m_entries.clear();
}

// A null key or an unknown card reads as T(), that is 0. A known card without a report reads -1 in
// its state fields, so the two cases can be told apart there.
template <class T>
T CProgressData::Read(const SRcvCardKey* key, T SRcvProgressEntry::*field)
{
    if (!key)
        return T();
    CReadLockGuard guard(&m_lock);
    const auto it = m_entries.find(*key);
    return it == m_entries.end() ? T() : it->second.*field;
}

// False covers a null key, an unknown card and a value equal to the stored one.
bool CProgressData::SetInt(const SRcvCardKey* key, int32_t SRcvProgressEntry::*field, int32_t value)
{
    if (!key)
        return false;
    CWriteLockGuard guard(&m_lock);
    const auto it = m_entries.find(*key);
    if (it == m_entries.end() || it->second.*field == value)
        return false;
    it->second.*field = value;
    return true;
}

// Stores a progress value and moves the phase that goes with it. Phase 1 means under way and 2
// means done; 2 is set only with mayFinish. From 0.5 to 1.0 the phase goes from 1 to 2 with
// mayFinish, and stays 1 without it.
bool CProgressData::SetProgress(const SRcvCardKey* key, float SRcvProgressEntry::*field,
                                int32_t SRcvProgressEntry::*phase, float value, bool mayFinish)
{
    if (!key)
        return false;
    CWriteLockGuard guard(&m_lock);
    const auto it = m_entries.find(*key);
    if (it == m_entries.end())
        return false;
    SRcvProgressEntry& entry = it->second;
    // The difference in single precision, compared in double.
    const float difference = entry.*field - value;
    // Steps of up to 1e-6 are ignored and leave the phase alone too. Reporting 0.0 on a new record
    // therefore returns false and keeps phase 0.
    if (double(std::fabs(difference)) <= 1e-6)
        return false;
    entry.*field = value;
    // Exactly 0 or 1 does not set phase 1, so going back to 0 keeps the phase as it was.
    if (value > 0.0f && value < 1.0f)
        entry.*phase = 1;
    // Runs after the test above and can override it: 0.9999999 is below 1, so it first sets phase
    // 1 and then, being within 1e-6 of 1, phase 2.
    if (mayFinish && std::fabs(1.0 - double(value)) < 1e-6)
        entry.*phase = 2;
    return true;
}

bool CProgressData::SetRcvUpgradeProgress(const SRcvCardKey* key, float progress)
{
    // The whole task's progress never marks a card done.
    return SetProgress(key, &SRcvProgressEntry::upgradeProgress, &SRcvProgressEntry::upgradePhase, progress, false);
}

float CProgressData::GetRcvUpgradeProgress(const SRcvCardKey* key)
{
    return Read(key, &SRcvProgressEntry::upgradeProgress);
}

bool CProgressData::SetRcvUpgradeState(const SRcvCardKey* key, int32_t state)
{
    return SetInt(key, &SRcvProgressEntry::upgradeState, state);
}

int32_t CProgressData::GetRcvUpgradeState(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::upgradeState); }

// Shares upgradePhase with SetRcvUpgradeProgress, but is the one of the two that can set it to 2.
// A later task progress between 0 and 1 puts the phase back to 1.
bool CProgressData::SetRcvUpgradeCheckProgress(const SRcvCardKey* key, float progress)
{
    return SetProgress(key, &SRcvProgressEntry::upgradeCheckProgress, &SRcvProgressEntry::upgradePhase, progress,
                       true);
}

float CProgressData::GetRcvUpgradeCheckProgress(const SRcvCardKey* key)
{
    return Read(key, &SRcvProgressEntry::upgradeCheckProgress);
}

bool CProgressData::SetRcvUpgradeCheckState(const SRcvCardKey* key, int32_t state)
{
    return SetInt(key, &SRcvProgressEntry::upgradeCheckState, state);
}

int32_t CProgressData::GetRcvUpgradeCheckState(const SRcvCardKey* key)
{
    return Read(key, &SRcvProgressEntry::upgradeCheckState);
}

int32_t CProgressData::GetRcvUpgradePhase(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::upgradePhase); }

bool CProgressData::SetRcvConfigProgress(const SRcvCardKey* key, float progress)
{
    return SetProgress(key, &SRcvProgressEntry::configProgress, &SRcvProgressEntry::configPhase, progress, true);
}

float CProgressData::GetRcvConfigProgress(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::configProgress); }

bool CProgressData::SetRcvConfigState(const SRcvCardKey* key, int32_t state)
{
    return SetInt(key, &SRcvProgressEntry::configState, state);
}

int32_t CProgressData::GetRcvConfigState(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::configState); }

int32_t CProgressData::GetRcvConfigPhase(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::configPhase); }

// Unlike the upgrade check, this check has a phase of its own, so configPhase is not touched.
bool CProgressData::SetRcvConfigCheckProgress(const SRcvCardKey* key, float progress)
{
    return SetProgress(key, &SRcvProgressEntry::configCheckProgress, &SRcvProgressEntry::configCheckPhase, progress,
                       true);
}

float CProgressData::GetRcvConfigCheckProgress(const SRcvCardKey* key)
{
    return Read(key, &SRcvProgressEntry::configCheckProgress);
}

bool CProgressData::SetRcvConfigCheckState(const SRcvCardKey* key, int32_t state)
{
    return SetInt(key, &SRcvProgressEntry::configCheckState, state);
}

int32_t CProgressData::GetRcvConfigCheckState(const SRcvCardKey* key)
{
    return Read(key, &SRcvProgressEntry::configCheckState);
}

int32_t CProgressData::GetRcvConfigCheckPhase(const SRcvCardKey* key)
{
    return Read(key, &SRcvProgressEntry::configCheckPhase);
}

// Stored as 2 or 0 to fit SetInt. Clearing the mark on a new record returns false, since the field
// starts at 0.
bool CProgressData::SetRcvFinished(const SRcvCardKey* key, bool finished)
{
    return SetInt(key, &SRcvProgressEntry::finished, finished ? 2 : 0);
}

// An unknown card reads as 0 and so counts as not finished.
bool CProgressData::IsRcvFinished(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::finished) == 2; }

bool CProgressData::SetRcvOverallState(const SRcvCardKey* key, int32_t state)
{
    return SetInt(key, &SRcvProgressEntry::overallState, state);
}

int32_t CProgressData::GetRcvOverallState(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::overallState); }

bool CProgressData::SetRcvResultCode(const SRcvCardKey* key, int32_t code)
{
    return SetInt(key, &SRcvProgressEntry::resultCode, code);
}

int32_t CProgressData::GetRcvResultCode(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::resultCode); }

bool CProgressData::SetRcvRetryCount(const SRcvCardKey* key, int32_t count)
{
    return SetInt(key, &SRcvProgressEntry::retryCount, count);
}

int32_t CProgressData::GetRcvRetryCount(const SRcvCardKey* key) { return Read(key, &SRcvProgressEntry::retryCount); }
