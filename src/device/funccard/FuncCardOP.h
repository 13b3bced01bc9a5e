#pragma once
// Operations on the function cards of one device set: detection, read-backs,
// the parameter setters, the factory reset (long operation kind 15) and the
// firmware write (progress under kind 17). Every request goes through the
// device set's command path as a function-card control pack; the processor
// relays the card's answers. No lock of its own: the command path serialises
// requests.
#include "TQHVNDevice/IFuncCardOP.h"
#include "TQHVNDevice/IFuncCardUpgrade.h"
#include "core/LongOperationLauncher.h"

#include <ctime>
#include <functional>

class CDeviceInfo;
class CDeviceSetIO;
class CFuncCardInfo;
class COperationTable;
class IProcessorInfo;
class IProcessorOP;

class CFuncCardOP : public IFuncCardOP, public IFuncCardUpgrade {
public:
    // Command codes and pacing.
    static constexpr uint32_t kCmdSend = 0x8082;
    static constexpr uint32_t kCmdDetect = 0xFFF2;
    static constexpr uint32_t kCmdReadback = 0xFFF4;
    static constexpr int32_t kDetectTimeoutMs = 500;
    static constexpr int32_t kReadbackTimeoutMs = 60;
    static constexpr int32_t kDetectReplySize = 4096;
    static constexpr int32_t kReadbackReplySize = 2048;
    static constexpr int32_t kMaxCardsPerPort = 64;

    // Built by the device set from its objects (all borrowed): the processor
    // operations (may be null), the information object (processor family,
    // processor information and the function-card records, taken now) and the
    // command path. Progress goes to the device manager's table.
    CFuncCardOP(IProcessorOP* processorOP, CDeviceInfo* info, CDeviceSetIO* path);
    // The same from the parts; `table` null is the device manager's table.
    CFuncCardOP(IProcessorOP* processorOP, int32_t processorType, int32_t subType, IProcessorInfo* processorInfo,
                CFuncCardInfo* cards, CDeviceSetIO* path, COperationTable* table = nullptr);
    virtual ~CFuncCardOP();
    CFuncCardOP(const CFuncCardOP&) = delete;
    CFuncCardOP& operator=(const CFuncCardOP&) = delete;

    // IFuncCardOP
    int32_t DetectAll(int32_t processorId, uint8_t port) override;
    int32_t DetectOne(int32_t processorId, uint8_t port, int32_t card) override;
    int32_t ReadbackRelayTimingCtrlCmd(int32_t processor, uint8_t port, int32_t card, int32_t width) override;
    int32_t ReadbackRelayNameInfo(int32_t processor, uint8_t port, int32_t card) override;
    int32_t SaveFuncCardParam(int32_t processor, uint8_t port, int32_t card, const uint8_t* selector) override;
    int32_t SetBrightCurveParam(int32_t processor, uint8_t port, int32_t card, const void* curve) override;
    int32_t SetLuxmeterTable(int32_t processor, uint8_t port, int32_t card, const void* table) override;
    int32_t SetRelayAutoCtrlCondition(int32_t processor, uint8_t port, int32_t card,
                                      const SRelayAutoCtrlCondition* condition) override;
    int32_t SetRelayManually(int32_t processor, uint8_t port, int32_t card, const void* command) override;
    int32_t SetRelayTimingCtrlCmd(int32_t processor, uint8_t port, int32_t card,
                                  const SRelayTimingGroup* group) override;
    int32_t SetRelayNameInfo(int32_t processor, uint8_t port, int32_t card, const void* names) override;
    int32_t SetFuncCardTime(int32_t processor, uint8_t port, int32_t card, const SFuncCardTime* time) override;
    int32_t ResetFactory(uint32_t processor, uint8_t port, int32_t card, SResetFactoryParam& param) override;

    // Reads firmware back from a card: not offered by the cards (0xE0830000).
    virtual int32_t ReadbackUpgradeData(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data);

    // IFuncCardUpgrade
    int32_t PrepareUpgrade(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data) override;
    int32_t UpgradeFirmware(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data) override;
    int32_t VerifyFirmware(int32_t processor, uint8_t port, int32_t card, SFuncCardUpgradeData* data) override;

    // The wall clock the factory reset sets the card clock from (tests fix it).
    void SetWallClock(std::function<std::time_t()> clock) { m_wallClock = std::move(clock); }
    // The card clock record for a moment, in local time (weekday Monday 1 .. Sunday 7).
    static SFuncCardTime MakeCardTime(std::time_t moment);

    // Waits for the factory-reset worker, if one runs.
    void JoinWorker() { m_launcher.Join(); }

private:
    int32_t Detect(int32_t processorId, uint8_t port, int32_t card, bool onlyOne);
    // Wraps a payload in the parameter pack and sends it.
    int32_t SendParam(int32_t processor, uint8_t port, int32_t card, uint8_t subKind, const void* payload,
                      int32_t length);
    int32_t SendPack(int32_t processor, uint8_t port, uint8_t option, uint8_t* pack, int32_t length);
    int32_t RunFactoryReset(uint32_t processor, uint8_t port, int32_t card, SResetFactoryParam param);

    IProcessorOP* m_pProcessorOP;
    int32_t m_processorType;
    int32_t m_subType;
    IProcessorInfo* m_pProcessorInfo;
    CFuncCardInfo* m_pCards;
    CDeviceSetIO* m_pIO;
    COperationTable* m_pTable;
    std::function<std::time_t()> m_wallClock;
    CLongOperationLauncher m_launcher; // last: its worker is joined before the rest goes
};
