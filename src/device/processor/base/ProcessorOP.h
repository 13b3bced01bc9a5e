#pragma once
// Base of the processor operations objects of every family: the device's
// objects it works with, the family views (null here; a family overrides its
// own), the detection dispatch by processor type, and the multi-target send
// whose per-processor replies fold into one result.
#include <cstdint>

#include "TQHVNDevice/IProcessorOP.h"
#include "core/ManagerServices.h"

class CDeviceInfo;
class CDeviceSetIO;
class CProcessorSInfo;
class IProcessorInfo;

class CProcessorOP : public IProcessorOP {
public:
    // Both borrowed from the device set and never freed here.
    CProcessorOP(CDeviceInfo* info, CDeviceSetIO* io);

    IProcessorSOP* GetProcessorSOP() override { return nullptr; }
    IProcessorZOP* GetProcessorZOP() override { return nullptr; }
    IProcessorVOP* GetProcessorVOP() override { return nullptr; }
    IProcessorSUpgrade* GetProcessorSUpgrade() override { return nullptr; }
    IProcessorZUpgrade* GetProcessorZUpgrade() override { return nullptr; }
    IProcessorVUpgrade* GetProcessorVUpgrade() override { return nullptr; }
    // By processor type: 1 S, 2 Z, 4 V through the family view (0xE0830001
    // when it is missing), 16 nothing to detect (0), others 0xE0830001.
    int32_t DetectAll(uint8_t flag) override;
    // As DetectAll; raw Ethernet has nothing to refresh (0xE0830001).
    int32_t DetectOne(int32_t id) override;

    ~CProcessorOP() override = default;

    void InsertDelay(int32_t) override {}
    int32_t LockScreen(uint8_t value, const int32_t* ids, int32_t count) override;
    int32_t ShowScreen(uint8_t value, const int32_t* ids, int32_t count) override;

    // One command to a list of processors. The single id 0xFFFFFFFF goes out
    // as a broadcast (flags bit 0 cleared); any other list is sent as given
    // with flags bit 0 set. 0xE0830021 when the command path refuses it;
    // otherwise 0 when no target failed, 0xE0831239 when some failed and
    // some succeeded, E_FAIL when all failed.
    int32_t SendCommand(uint32_t cmd, const void* data, int32_t length, const int32_t* ids, int32_t count,
                        uint8_t flags);
    // As SendCommand, with a sub-code.
    int32_t SendCommandEx(uint32_t cmd, uint8_t subCode, const void* data, int32_t length, const int32_t* ids,
                          int32_t count, uint8_t flags);
    // The 8-bit sum of every byte but the last; 0 below two bytes.
    static uint8_t CalcCheckSum(const uint8_t* data, int32_t length);

    // The device manager's services, handed over by the factory that made
    // this object (none: the process-wide manager's).
    void SetManagerServices(IManagerServices* services) { m_pServices = services; }
    IManagerServices& ManagerServices() const { return m_pServices ? *m_pServices : ProcessManagerServices(); }

protected:
    CDeviceInfo* m_pDeviceInfo = nullptr;
    IReceiverInfo* m_pReceiverInfo = nullptr;
    IFuncCardInfo* m_pFuncCardInfo = nullptr;
    CDeviceSetIO* m_pIO = nullptr;
    IProcessorInfo* m_pProcessorInfo = nullptr;
    CProcessorSInfo* m_pSInfo = nullptr;
    IProcessorZInfo* m_pZInfo = nullptr;
    IProcessorVInfo* m_pVInfo = nullptr;
    IManagerServices* m_pServices = nullptr;
};
