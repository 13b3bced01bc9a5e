#pragma once
// The receiving-card parameter keeper (see TQHVNDevice/IRcvParamKeeper.h):
// the kept parameter set with its shutter-sync table, its command manager
// and its frame-rate retuning, all owned. The card operations and the card
// store are the current device's, borrowed from the device manager for each
// call. The keeper takes no lock; calls on it must not overlap.
#include "TQHVNDevice/IRcvParamKeeper.h"
#include "TQHVNDevice/ReceiverRecords.h"

#include <cstdint>
#include <memory>

class CFrameRateRetuner;
class CHWParamRcvGeneral;
class CRcvCommandManager;
class CShutterSyncManager;
class IDeviceManager;
class IReceiverOP;
struct SChipCustomPlus;

// The basic values of a parameter set as the keeper hands them out; a split
// code it does not know leaves the caller's value.
void FillRcvBasicParam(CHWParamRcvGeneral& set, SRcvBasicParamInfo& info);

class CRcvParamKeeper : public IRcvParamKeeper {
public:
    // Room a card read takes: the parameter record and two extended backups.
    static constexpr int32_t kParamRecordBytes = 28672;
    static constexpr int32_t kBackupBytes = 65536;
    static constexpr int32_t kCardReadBytes = kParamRecordBytes + 2 * kBackupBytes;
    // Entries of the save list a command file is made of.
    static constexpr int32_t kCommandFileEntries = 2048;
    static constexpr const char* kFrameRateFile = "FrameRateParam.cfg";

    // The manager is borrowed; a null one is reported as an internal fault
    // (the card operations then answer as without a device).
    explicit CRcvParamKeeper(IDeviceManager* deviceManager);
    ~CRcvParamKeeper() override;
    CRcvParamKeeper(const CRcvParamKeeper&) = delete;
    CRcvParamKeeper& operator=(const CRcvParamKeeper&) = delete;

    int32_t LoadFromFile(const char* path) override;
    int32_t RcvParamInitFromRcv(int32_t sender, int32_t port, int32_t card) override;
    int32_t SaveToFile(const char* path) override;
    int32_t GetShowChipTypeName(char* buffer, int32_t size) override;
    int32_t GetShowDecodingTypeName(char* buffer, int32_t size) override;
    uint8_t GetScanMode() override;
    uint16_t GetMaxWidth() override;
    uint16_t GetMaxHeight() override;
    double GetShowDclk() override;
    uint32_t GetShowRefreshFreq() override;
    int32_t GetShowGrayValue() override;
    float GetShowBrightEffic() override;
    int32_t GetRcvBasicParam(SRcvBasicParamInfo* info) override;
    int32_t SetCabinetSettingParam(const SCabinetSettingParam* param) override;
    int32_t EnableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card, SSmartSwapSetting setting) override;
    int32_t DisableSmartSettingDataSwap(int32_t sender, int32_t port, int32_t card) override;
    int32_t RcvParamInitFromFile(const char* path) override;
    int32_t InitParamFromShutterSyncFile(const SShutterSyncInitParam* param) override;
    int32_t RcvParamSetResistance(int32_t red, int32_t green, int32_t blue) override;
    int32_t RcvParamSaveToDevice(int32_t sender, int32_t port, const int32_t* cards, int32_t count,
                                 uint8_t sendOnly) override;
    int32_t GetCommandFromFile(const char* paramPath, const char* commandPath) override;
    int32_t GetShutterSyncData(SShutterSyncDataParam* param) override;
    int32_t GetSendCMDData(SRcvCommandPackList* list) override;
    int32_t GetSaveCMDData(SRcvSaveCmdRequest* request) override;
    int32_t GetCaliSwitchCMDData(SRcvSwitchCmdRequest* request) override;
    int32_t GetGammaCaliCMDData(SRcvSwitchCmdRequest* request) override;
    int32_t GetGradixSwitchCMDData(SRcvSwitchCmdRequest* request) override;
    int32_t GetSeamSwitchCMDData(SRcvSwitchCmdRequest* request) override;
    int32_t SetGammaSeperateFlag(bool separate) override;
    int32_t GetShutterSyncSwitchCMDData(SRcvShutterSyncSwitchRequest* request) override;
    int32_t CalMaxFrameRate() override;
    int32_t ReadbackModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA, uint8_t moduleB,
                                      SModuleCurrentGain* gain) override;
    int32_t SendModuleCurrentGain(int32_t sender, int32_t port, int32_t card, uint8_t moduleA, uint8_t moduleB,
                                  SModuleCurrentGain* gain) override;
    int32_t GetColorBlockCMDData(SRcvColorBlockRequest* request) override;
    int32_t GetModuleColorBlockCMDData(SRcvModuleColorBlockRequest* request) override;
    int32_t GetGammaAdjustFlags(uint8_t* flags) override;
    int32_t ApplyVideoFrameRate(int32_t frameRate) override;

    // --- the steps, public for their tests -------------------------------------
    CHWParamRcvGeneral& Param() { return *m_pParam; }
    CShutterSyncManager& ShutterSync() { return *m_pShutterSync; }
    bool IsShutterFileLoaded() const { return m_shutterFileLoaded != 0; }
    // Whether the kept set was loaded whole from a file or a card; a new
    // keeper holds the default set only.
    bool HoldsLoadedSet() const { return m_holdsLoadedSet; }

    // The module-data conversions a set needs after a load from a file.
    int32_t ConvertModuleDataAfterLoad();
    // Loads the folder's frame-rate table and the parameter file it names
    // for the lookup rate; E_FAIL without a folder, table or match.
    int32_t LoadShutterSyncParamFile(const char* folder, float rate, float angle, bool useAngle);
    // The rate a shutter-sync lookup asks the table for.
    static float ShutterLookupRate(float rate, float angle, bool useAngle);
    // Frames per second that D bytes per data group, S scan lines and Q
    // register groups allow at serial clock setting `clock` (0 when the
    // clock or the data amount is 0).
    static int32_t MaxFrameRate(uint32_t clock, int32_t groupLength, int32_t scan, int32_t sendRegisters,
                                uint32_t chipType, int32_t serialType);
    // The DP5525 current registers of the custom-plus block for LED
    // resistances in ohms (all greater than 0); the block is left alone for
    // the DP3264 and DP3256 secondary chips.
    static void CalCurrentByResistance(SChipCustomPlus& block, uint16_t chipTypeEx, int32_t red, int32_t green,
                                       int32_t blue);
    // The smart-setting records of a set, switched on and off.
    static void FillSmartSwapRecord(CHWParamRcvGeneral& param, const SSmartSwapSetting& setting,
                                    SRcvSettingParam& record);
    static void FillSmartSwapOffRecord(const CHWParamRcvGeneral& param, SRcvSettingParam& record);

private:
    IReceiverOP* CardOperations() const;
    bool HasParamBackupEx(int32_t sender, int32_t port, int32_t card, bool second) const;
    int32_t SendSmartSwapRecord(int32_t sender, int32_t port, int32_t card, const SSmartSwapSetting* setting);
    void RefreshGammaTables();

    IDeviceManager* m_pDeviceManager;
    std::unique_ptr<CHWParamRcvGeneral> m_pParam;
    std::unique_ptr<CShutterSyncManager> m_pShutterSync;
    std::unique_ptr<CRcvCommandManager> m_pCommands;
    std::unique_ptr<CFrameRateRetuner> m_pRetuner;
    uint8_t m_shutterFileLoaded = 0;
    bool m_holdsLoadedSet = false;
};
