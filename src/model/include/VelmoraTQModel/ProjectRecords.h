#pragma once
// The record a new project is made from, and the backup pairing of fibres
// or output ports it carries.
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/VelmoraTQModelExport.h"

struct SBackupPair {
    int32_t index = 0;         // global port index of a fibre or output port
    bool bIsBackup = false;    // this one backs up another
    int32_t primaryIndex = 0;  // the one it backs up; read only when bIsBackup is set
};

inline bool operator==(const SBackupPair& a, const SBackupPair& b)
{
    return a.index == b.index && a.bIsBackup == b.bIsBackup && a.primaryIndex == b.primaryIndex;
}
inline bool operator!=(const SBackupPair& a, const SBackupPair& b) { return !(a == b); }

struct VELMORATQMODEL_EXPORT SNewProjectParam {
    // Every member takes its default; the creation date and time are the
    // local time of construction (month 1 to 12, the year in full).
    SNewProjectParam();

    SUUID projectId;
    SUUID layerId;
    std::string layerName;
    std::string projectName;
    int32_t canvasSelectItem = 0;
    int32_t canvasWidth = 8192;
    int32_t canvasHeight = 2160;
    bool bHDREnable = false;
    int32_t failoverRole = 0;
    int32_t rkVersionMain = 0;
    int32_t rkVersionSub = 0;
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t fileSize = 0;
    bool bBackupByFiber = false;
    std::vector<SBackupPair> fiberBackupPairs;  // used when bBackupByFiber is set
    std::vector<SBackupPair> portBackupPairs;   // used otherwise
};
