#pragma once
// Operations of an S-family device set (media players included): detection
// into the S information, the settings, and the flash, EDID, sending-card
// parameter and firmware transfers. Frames go through the device set's
// command path; the S analyser wraps them.
#include <cstdint>
#include <vector>

#include "TQHVNDevice/IProcessorSOP.h"
#include "TQHVNDevice/IProcessorSUpgrade.h"
#include "core/LongOperationLauncher.h"
#include "processor/base/ProcessorOP.h"

class COperationTable;
struct SRcvLayoutSenderRecord;

class CProcessorSOP : public CProcessorOP, public IProcessorSOP, public IProcessorSUpgrade {
public:
    // `table` null: the device manager's table of long operations.
    CProcessorSOP(CDeviceInfo* info, CDeviceSetIO* io, COperationTable* table = nullptr);
    ~CProcessorSOP() override;

    IProcessorSOP* GetProcessorSOP() override { return this; }
    IProcessorSUpgrade* GetProcessorSUpgrade() override { return this; }
    using CProcessorOP::DetectAll;
    using CProcessorOP::DetectOne;
    // Sleeps the calling thread (through the clock seam).
    void InsertDelay(int32_t milliseconds) override;

    // --- detection ---
    int32_t DetectAll(const SPrcDetectFlag& param) override;
    int32_t DetectOne(int32_t id) override;

    // --- settings ---
    int32_t SetRealtimeBrightColorTemp(int32_t id, const SSRealtimeColor& param) override;
    int32_t SetScreenShowOnOrOff(int32_t id, uint8_t value) override;
    int32_t SetBanAllPortOutput(int32_t id, uint8_t value) override;
    int32_t SetScreenLocked(int32_t id, uint8_t value) override;
    int32_t SetParam8065(const int32_t* ids, int32_t count, uint8_t value) override;
    int32_t SetParam8048(const int32_t* ids, int32_t count, uint8_t value) override;
    int32_t SetParam806C(const int32_t* ids, int32_t count, uint8_t value) override;
    int32_t SetParam8037(const int32_t* ids, int32_t count, uint8_t value);
    int32_t SetParam803E(const int32_t* ids, int32_t count, uint8_t value);
    int32_t SetName(int32_t id, const uint8_t* name) override;
    // `record`: 32 bytes.
    int32_t SetParam8068(int32_t id, const uint8_t* record);
    int32_t SetSwitch8047(const int32_t* ids, int32_t count, uint8_t on) override;
    int32_t SetDMXParam(const int32_t* ids, int32_t count, const SSDmxParam& param) override;
    int32_t SetParam804E(const int32_t* ids, int32_t count, uint8_t value) override;
    int32_t SetParam8023(const int32_t* ids, int32_t count, uint8_t value) override;
    int32_t SetSwitch8069(const int32_t* ids, int32_t count, uint8_t on) override;
    int32_t SetIPAddr(const int32_t* ids, int32_t count, const SSIpAddr& param) override;
    int32_t SetLayoutFromProcessor(int32_t id, uint8_t value) override;
    int32_t SetBrightness(const int32_t* ids, int32_t count, const SSBrightness& param) override;
    int32_t SetColorTemperature(const int32_t* ids, int32_t count, const SSColorTemperature& param) override;
    int32_t SetEnablePeriodBrightAdj(const int32_t* ids, int32_t count, uint8_t value) override;
    int32_t SetPictureAdjust(const int32_t* ids, int32_t count, const SSPictureAdjust& param) override;
    int32_t SaveSettings(const int32_t* ids, int32_t count) override;
    int32_t ResetFactory(int32_t id) override;
    int32_t SetRTCBeginTime(int32_t id, const SSRtcTime& param) override;
    int32_t SetTestMode(int32_t id, const SSTestMode& param) override;
    int32_t SetParam8052(int32_t id, const SSParam8052& param);
    int32_t SetCameraCorrect(int32_t id, const uint8_t* record) override;
    // `record`: 20 bytes.
    int32_t SetParam806B(int32_t id, const uint8_t* record);
    int32_t SetSeamColorEnable(int32_t id, const SSSeamColor& param) override;
    int32_t SetSeamCrosshairsCoordinate(int32_t id, const SSSeamCrosshairs& param) override;
    int32_t SetPrcPortArea(int32_t id, const SSPortAreas& param) override;
    int32_t SetParam806A(int32_t id, uint8_t value);
    int32_t SetPeriodBrightTable(int32_t id, const SSPeriodBrightTable& param) override;
    int32_t GetPeriodBrightTable(int32_t id, SSPeriodBrightTable* param) override;
    int32_t SetTable8067(int32_t id, uint8_t value, const SSTable8067& table);

    // --- transfers ---
    int32_t SendEDIDParam(int32_t id, const SSEdidParam& param) override;
    int32_t SendSendingCardParam(int32_t id, const SSSendingCardParam& param) override;
    int32_t ReservedOpA(int32_t) override { return 0; }
    void* ReservedOpB(int32_t) override { return nullptr; }
    int32_t RestoreDefaultConfig(int32_t id) override;
    int32_t ReservedOpC(int32_t) override { return 0; }
    // Closes an image area with its CRC and asks the processor to confirm.
    int32_t FinishFlashUpgrade(int32_t id, const SSCloseParam& param);

    // --- upgrade ---
    int32_t SetUpgradeParam8091(int32_t id, const SSUpgradeParam8091& param) override;
    int32_t SetUpgradeParam8092(int32_t id, uint32_t valueA, uint32_t valueB) override;
    int32_t ProgramFlash(int32_t id, const SSFlashParam& param) override;
    int32_t ProgramFlashArea(int32_t id, const SSFlashParam& param) override;
    int32_t UpgradeFirmware(int32_t id, const SSImageParam& param) override;
    int32_t ReadUpgradeArea(int32_t id, const SSImageParam& param) override;
    int32_t UpgradeFlashImage(int32_t id, const SSImageParam& param) override;
    int32_t WriteMarkerBlock(int32_t id, const SSFlashParam& param) override;

    // One command to a list of processors, flags 0; {255}, {0xFFFF} and
    // {0xFFFFFFFF} go out as the broadcast {0xFFFFFFFF}. E_FAIL when the
    // command path refuses, else the folded result of the replies.
    int32_t SendToProcessors(uint32_t cmd, const void* data, int32_t length, const int32_t* ids, int32_t count);

    // The byte that names the target in most S frames: `all` for every
    // processor, 0 on a link that reaches one processor, else id << 4.
    uint8_t TargetByte(int32_t id, uint8_t all) const;
    // The id itself (0 on a one-processor link, `all` for every processor).
    uint8_t TargetId(int32_t id, uint8_t all) const;
    static bool IsAllProcessors(int32_t id) { return id == -1 || id == 0xFFFF || id == 255; }

    // Flash frame address forms.
    enum class EAddress { Sector, Page, Block };
    // A 262-byte flash frame; `data` may be null (zeros).
    std::vector<uint8_t> FlashFrame(int32_t id, uint8_t opcode, EAddress form, bool extended, uint32_t base,
                                    uint32_t number, const uint8_t* data, int32_t length) const;
    // Sends a flash frame: to all without a reply, else confirmed by reply byte 1.
    int32_t SendFlashFrame(int32_t id, const std::vector<uint8_t>& frame);

private:
    int32_t SendSingle(int32_t id, uint32_t cmd, const uint8_t* data, int32_t length);
    int32_t SendByte(const int32_t* ids, int32_t count, uint32_t cmd, uint8_t value);
    int32_t ScreenCommand(int32_t id, uint32_t cmd, uint8_t kind, uint8_t value);
    // Detection query of processor i into a parsed default record (null on failure; *result set).
    SRcvLayoutSenderRecord* QueryRecord(int32_t id, int32_t* result);
    void ClearCardData();

    // Flash helpers.
    int32_t CheckFlashRange(uint32_t base, uint32_t length, bool extended) const;
    int32_t WriteBlock(int32_t id, uint32_t base, const uint8_t* data, int32_t length);
    std::vector<uint8_t> AreaFrame(int32_t id, uint8_t function, uint32_t base, uint32_t number,
                                   const uint8_t* data) const;
    int32_t AreaErase(int32_t id, uint32_t base, uint32_t sector);
    int32_t AreaWrite(int32_t id, uint32_t base, uint32_t page, const uint8_t* data);
    std::vector<uint8_t> UpgradeFrame(int32_t id, uint8_t function, int32_t length) const;
    // Counts records 0 .. c-1 whose stage flag (A or B) is set.
    bool StageDone(uint32_t processors, bool stageB);
    void SetStatus(const SSImageParam& param, uint16_t status);

    int32_t ProgramFlashWorker(int32_t id, SSFlashParam param);
    int32_t ProgramFlashAreaWorker(int32_t id, SSFlashParam param, uint32_t base);
    int32_t UpgradeFirmwareWorker(int32_t id, SSImageParam param);
    int32_t UpgradeFlashImageWorker(int32_t id, SSImageParam param);
    void Progress(float fraction);

    COperationTable* m_pTable;
    CLongOperationLauncher m_launcher; // last: joined before the rest goes
};
