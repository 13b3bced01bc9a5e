#pragma once
// Per-card progress of the two long receiving-card operations (firmware
// upgrade, cabinet configuration). Only InitProgressList creates entries; a
// key without an entry makes a getter answer 0 (0.0, false) and a setter
// false. Setters answer true exactly when they stored something.
//
// Phases: 0 not started, 1 running, 2 done. A progress value strictly
// between 0 and 1 makes the phase 1 (also from 2); a value within 1e-6 of 1
// makes it 2, except for the upgrade-task progress, which never raises it
// past 1.
#include <cstdint>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

class IProgressData {
public:
    // Empties the table, then gives every listed card a fresh entry.
    virtual void InitProgressList(const std::vector<SRcvCardKey>& keys) = 0;
    virtual void GetProgressList(std::vector<SRcvCardKey>& out) = 0;  // in key order
    virtual void ClearProgressList() = 0;
    virtual bool SetRcvUpgradeProgress(const SRcvCardKey* key, float progress) = 0;
    virtual float GetRcvUpgradeProgress(const SRcvCardKey* key) = 0;
    virtual bool SetRcvUpgradeState(const SRcvCardKey* key, int32_t state) = 0;
    virtual int32_t GetRcvUpgradeState(const SRcvCardKey* key) = 0;
    virtual bool SetRcvUpgradeCheckProgress(const SRcvCardKey* key, float progress) = 0;
    virtual float GetRcvUpgradeCheckProgress(const SRcvCardKey* key) = 0;
    virtual bool SetRcvUpgradeCheckState(const SRcvCardKey* key, int32_t state) = 0;
    virtual int32_t GetRcvUpgradeCheckState(const SRcvCardKey* key) = 0;
    virtual int32_t GetRcvUpgradePhase(const SRcvCardKey* key) = 0;
    virtual bool SetRcvConfigProgress(const SRcvCardKey* key, float progress) = 0;
    virtual float GetRcvConfigProgress(const SRcvCardKey* key) = 0;
    virtual bool SetRcvConfigState(const SRcvCardKey* key, int32_t state) = 0;
    virtual int32_t GetRcvConfigState(const SRcvCardKey* key) = 0;
    virtual int32_t GetRcvConfigPhase(const SRcvCardKey* key) = 0;
    virtual bool SetRcvConfigCheckProgress(const SRcvCardKey* key, float progress) = 0;
    virtual float GetRcvConfigCheckProgress(const SRcvCardKey* key) = 0;
    virtual bool SetRcvConfigCheckState(const SRcvCardKey* key, int32_t state) = 0;
    virtual int32_t GetRcvConfigCheckState(const SRcvCardKey* key) = 0;
    virtual int32_t GetRcvConfigCheckPhase(const SRcvCardKey* key) = 0;
    virtual bool SetRcvFinished(const SRcvCardKey* key, bool finished) = 0;
    virtual bool IsRcvFinished(const SRcvCardKey* key) = 0;
    virtual bool SetRcvOverallState(const SRcvCardKey* key, int32_t state) = 0;
    virtual int32_t GetRcvOverallState(const SRcvCardKey* key) = 0;
    virtual bool SetRcvResultCode(const SRcvCardKey* key, int32_t code) = 0;
    virtual int32_t GetRcvResultCode(const SRcvCardKey* key) = 0;
    virtual bool SetRcvRetryCount(const SRcvCardKey* key, int32_t count) = 0;
    virtual int32_t GetRcvRetryCount(const SRcvCardKey* key) = 0;

protected:
    ~IProgressData() = default;
};
