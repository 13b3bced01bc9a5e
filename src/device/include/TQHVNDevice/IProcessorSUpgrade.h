#pragma once
// Flash and firmware transfers of the S family. The transfers run as long
// operations of kind 18: on a worker thread (result 0 at once; progress and
// result in the device manager's table) when the record asks for progress
// and nothing else runs, else on the caller's thread. The caller keeps the
// record's data alive until kind 18 is idle again.
#include <cstdint>

#include "TQHVNDevice/ProcessorSRecords.h"

class IProcessorSUpgrade {
public:
    virtual int32_t SetUpgradeParam8091(int32_t id, const SSUpgradeParam8091& param) = 0;
    virtual int32_t SetUpgradeParam8092(int32_t id, uint32_t valueA, uint32_t valueB) = 0;
    virtual int32_t ProgramFlash(int32_t id, const SSFlashParam& param) = 0;
    virtual int32_t ProgramFlashArea(int32_t id, const SSFlashParam& param) = 0;
    virtual int32_t UpgradeFirmware(int32_t id, const SSImageParam& param) = 0;
    virtual int32_t ReadUpgradeArea(int32_t id, const SSImageParam& param) = 0;
    virtual int32_t UpgradeFlashImage(int32_t id, const SSImageParam& param) = 0;
    virtual int32_t WriteMarkerBlock(int32_t id, const SSFlashParam& param) = 0;

protected:
    ~IProcessorSUpgrade() = default;
};
