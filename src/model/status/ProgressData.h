/*
 * Stores a record for each receiving card in a map behind a read-write lock, with separate fields
 * for the upgrade, the configuration and their checks. Records come into being through
 * InitProgressList alone and go with ClearProgressList or the next InitProgressList. The phase
 * fields have getters but no setters: they follow from the progress values that are reported.
 */
#pragma once
// Per-card progress of long receiving-card operations; see IProgressData.
#include <map>

#include "VelmoraTQModel/IProgressData.h"
#include "lock/RWLock.h"

// The record of one card; -1 in a state, result or count: nothing reported yet.
struct SRcvProgressEntry {
    int32_t upgradeState = -1;
    float upgradeProgress = 0.0f;
    int32_t upgradeCheckState = -1;
    float upgradeCheckProgress = 0.0f;
    // 0 until progress is reported, 1 while under way, 2 when done. The upgrade and its check both
    // write it, whereas configuration and its check have a phase each.
    int32_t upgradePhase = 0;
    int32_t configState = -1;
    float configProgress = 0.0f;
    int32_t configPhase = 0;
    int32_t configCheckState = -1;
    float configCheckProgress = 0.0f;
    int32_t configCheckPhase = 0;
    int32_t overallState = -1;
    int32_t resultCode = -1;
    int32_t retryCount = -1;
    // Starts at 0 and not at -1, so a new card is simply not finished.
    int32_t finished = 0;  // 0 or 2
};

class CProgressData final : public IProgressData {
public:
    CProgressData() = default;
    CProgressData(const CProgressData&) = delete;
    CProgressData& operator=(const CProgressData&) = delete;

    void InitProgressList(const std::vector<SRcvCardKey>& keys) override;
    void GetProgressList(std::vector<SRcvCardKey>& out) override;
    void ClearProgressList() override;
    // This and the other setters accept a null key or an unknown card and then return false
    // without storing anything.
    bool SetRcvUpgradeProgress(const SRcvCardKey* key, float progress) override;
    float GetRcvUpgradeProgress(const SRcvCardKey* key) override;
    bool SetRcvUpgradeState(const SRcvCardKey* key, int32_t state) override;
    int32_t GetRcvUpgradeState(const SRcvCardKey* key) override;
    bool SetRcvUpgradeCheckProgress(const SRcvCardKey* key, float progress) override;
    float GetRcvUpgradeCheckProgress(const SRcvCardKey* key) override;
    bool SetRcvUpgradeCheckState(const SRcvCardKey* key, int32_t state) override;
    int32_t GetRcvUpgradeCheckState(const SRcvCardKey* key) override;
    int32_t GetRcvUpgradePhase(const SRcvCardKey* key) override;
    bool SetRcvConfigProgress(const SRcvCardKey* key, float progress) override;
    float GetRcvConfigProgress(const SRcvCardKey* key) override;
    bool SetRcvConfigState(const SRcvCardKey* key, int32_t state) override;
    int32_t GetRcvConfigState(const SRcvCardKey* key) override;
    int32_t GetRcvConfigPhase(const SRcvCardKey* key) override;
    bool SetRcvConfigCheckProgress(const SRcvCardKey* key, float progress) override;
    float GetRcvConfigCheckProgress(const SRcvCardKey* key) override;
    bool SetRcvConfigCheckState(const SRcvCardKey* key, int32_t state) override;
    int32_t GetRcvConfigCheckState(const SRcvCardKey* key) override;
    int32_t GetRcvConfigCheckPhase(const SRcvCardKey* key) override;
    bool SetRcvFinished(const SRcvCardKey* key, bool finished) override;
    bool IsRcvFinished(const SRcvCardKey* key) override;
    bool SetRcvOverallState(const SRcvCardKey* key, int32_t state) override;
    int32_t GetRcvOverallState(const SRcvCardKey* key) override;
    bool SetRcvResultCode(const SRcvCardKey* key, int32_t code) override;
    int32_t GetRcvResultCode(const SRcvCardKey* key) override;
    bool SetRcvRetryCount(const SRcvCardKey* key, int32_t count) override;
    int32_t GetRcvRetryCount(const SRcvCardKey* key) override;

private:
    // The pointer to member selects the field, so one function serves both the int32_t and the
    // float getters.
    template <class T>
    T Read(const SRcvCardKey* key, T SRcvProgressEntry::*field);
    bool SetInt(const SRcvCardKey* key, int32_t SRcvProgressEntry::*field, int32_t value);
    // field and phase must belong together, as a change of the first can move the second;
    // mayFinish allows phase 2.
    bool SetProgress(const SRcvCardKey* key, float SRcvProgressEntry::*field, int32_t SRcvProgressEntry::*phase,
                     float value, bool mayFinish);

    mutable CRWLock m_lock;
    // Guarded by m_lock. The set of keys is the list of cards taking part, which is why the
    // setters look up with find and not with operator[], which would add a card.
    std::map<SRcvCardKey, SRcvProgressEntry> m_entries;
};
