#pragma once
// The function-card records of one device set, in insertion order. No lock:
// the device manager's callers serialise detections and reads.
#include "TQHVNDevice/IFuncCardInfo.h"

#include <vector>

class CFuncCardInfo : public IFuncCardInfo {
public:
    CFuncCardInfo() = default;
    CFuncCardInfo(const CFuncCardInfo&) = delete;
    CFuncCardInfo& operator=(const CFuncCardInfo&) = delete;
    virtual ~CFuncCardInfo();

    SFuncCardInfo* GetInfo(int32_t index) override;
    SFuncCardInfo* GetInfoEx(int32_t processor, int32_t port, int32_t card) override;
    int32_t GetCount() override;

    // Takes ownership. A null record returns 0; otherwise the records with the
    // same processor index, port and card index are deleted, the record is
    // appended, and the result is 1.
    int32_t AddInfo(SFuncCardInfo* record);
    // Deletes every record matching the key (processor -1 or 0xFFFF, port or
    // card -1, 0xFF or 0xFFFF match everything); 1 when something was removed.
    int32_t RemoveInfos(int32_t processor, int32_t port, int32_t card);
    // Deletes every record; 1.
    int32_t ClearInfos();

private:
    std::vector<SFuncCardInfo*> m_infos;
};
