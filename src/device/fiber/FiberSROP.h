#pragma once
// Operations on the fibre send/receive converters of one device set: reading
// a converter's information, a control command, the preparation patterns and
// the firmware write (erase, page writes, a closing pack with length and
// CRC-32) under long operation kind 18. Requests go through the device set's
// command path as kind-212 fibre packs. No lock of its own.
#include "TQHVNDevice/IFiberSROP.h"
#include "TQHVNDevice/IFiberSRUpgrade.h"
#include "core/LongOperationLauncher.h"

#include <vector>

class CDeviceInfo;
class CDeviceSetIO;
class COperationTable;
class IProcessorOP;

class CFiberSROP : public IFiberSROP, public IFiberSRUpgrade {
public:
    static constexpr uint32_t kCmdSend = 0x8082;
    static constexpr uint32_t kCmdQuery = 0xFFD4;
    static constexpr int32_t kQueryTimeoutMs = 500;
    static constexpr int32_t kReplySize = 2048;
    // The closing pack carries the image length in 24 bits.
    static constexpr uint32_t kMaxImageLength = 0xFFFFFF;

    // Built from the same borrowed objects as the function-card operations; only the command path is used.
    CFiberSROP(IProcessorOP* processorOP, CDeviceInfo* info, CDeviceSetIO* path);
    // `table` null is the device manager's table.
    explicit CFiberSROP(CDeviceSetIO* path, COperationTable* table = nullptr);
    ~CFiberSROP() override;
    CFiberSROP(const CFiberSROP&) = delete;
    CFiberSROP& operator=(const CFiberSROP&) = delete;

    // IFiberSROP
    int32_t GetConverterInfo(int32_t target, uint16_t port, SFiberQuery* query) override;
    int32_t SendCommand9(int32_t target, uint8_t port, const SFiberQuery* query) override;

    // IFiberSRUpgrade
    int32_t PrepareUpgrade(int32_t target, const SFiberPatternParam* param) override;
    int32_t UpgradeFirmware(uint32_t target, SUpgradeFiber& param) override;
    int32_t UpgradeFirmwareMulti(uint32_t target, SUpgradeFiber& param) override;

    // The bodies the two upgrades run inline or on the worker thread.
    virtual int32_t RunUpgrade(uint32_t target, SUpgradeFiber& param);
    virtual int32_t RunUpgradeMulti(uint32_t target, SUpgradeFiber& param);

    // 0 when the record can be written: data for its length, a length that fits
    // the closing pack, sectors and pages within their address fields, and the
    // ports the form needs. Else 0xE0830000.
    static int32_t CheckUpgrade(const SUpgradeFiber& param, bool multi);

    // Waits for the upgrade worker, if one runs.
    void JoinWorker() { m_launcher.Join(); }

private:
    int32_t Run(uint32_t target, SUpgradeFiber& param, bool multi);
    // Sends one pack to every port; single form: the result of the send;
    // multi form: E_FAIL when any port failed, else 0.
    int32_t SendToPorts(uint32_t target, const std::vector<uint8_t>& ports, bool multi, const uint8_t* pack,
                        int32_t length);

    CDeviceSetIO* m_pIO;
    CLongOperationLauncher m_launcher; // last: its worker is joined before the rest goes
};
