#pragma once
// Working data of the VRAX seam correction; see IVRAX. Nothing here marks
// the device modified or goes into a project.
#include "VelmoraTQModel/IVRAX.h"
#include "lock/RWLock.h"

class CVRAX {
public:
    CVRAX() = default;
    CVRAX(const CVRAX&) = delete;
    CVRAX& operator=(const CVRAX&) = delete;

    bool GetVRAXStatus() const;
    bool SetVRAXStatus(bool status);
    int32_t GetCalibrationType() const;
    bool SetCalibrationType(int32_t type);
    int32_t GetScreenShowInfo() const;
    bool SetScreenShowInfo(int32_t info);
    // Classifies the seam against the crossing seams of the same card and
    // stores it; a new entry gets the largest stored id plus 1.
    bool SetSeamRealData(const SSeamRealData& data);
    bool RemoveSeamRealData(const SSeamArea& area);
    bool ClearSeamRealData();
    bool GetSeamRealDataMap(SeamRealDataMap& out) const;
    // One record per id, in increasing id order, appended to out.
    bool GetSeamRealDataList(std::vector<SSeamRealData>& out) const;
    // Type 1 a falling ramp, type 2 a rising ramp, any other a flat step of 255 x amount.
    bool AdjustSeamRealData(int32_t type, double amount);
    bool FillSeamValues(int32_t unused, int32_t value);
    bool FillSeamDelta(const SSeamArea& area, int32_t value);
    // Appends one plain point per strip value and marks the line ends.
    bool SetSeamDeltaData(const SSeamDeltaData& data);
    bool RemoveSeamDeltaData(const SSeamArea& area);
    bool ClearSeamDeltaData();
    bool GetSeamDeltaDataMap(SeamDeltaDataMap& out) const;
    bool AdjustSeamDeltaData(int32_t type, double amount);

private:
    mutable CRWLock m_lock;
    bool m_bStatus = false;
    int32_t m_calibrationType = 0;
    int32_t m_showInfo = 0;
    SeamRealDataMap m_realData;
    SeamDeltaDataMap m_deltaData;
};
