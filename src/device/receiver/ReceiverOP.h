#pragma once
// The receiving-card operations of one device set (IReceiverOP and
// IReceiverUpgrade, and the card ports the parameter writer and the
// calibration transfer below it call, IParamCardPort and ICaliCardPort).
// Built by the device set next to the processor operations; every pack and
// query goes through the set's command path, what detection learns goes into
// the card store of the device information, and
// long operations report into the device manager's operation table.
//
// Long operations follow one rule (CLongOperationLauncher): a kind that runs
// refuses a start with 0xE083123B; a start that asks for the worker thread
// gets it only while no long operation of any kind runs (the previous worker
// is joined first), and otherwise runs on the caller's thread. Every worker
// ends its kind with its result. The caller keeps the record it passed alive
// and untouched until the kind is idle again.
//
// The object takes no lock of its own and never takes the device manager's
// lock: the command path serialises the exchanges, the card store guards its
// lists. Callers serialise their calls on one device. Time (sleeps, pacing)
// goes through the clock seam; the replies are waited for by the command
// path.
//
// Every slot of both interfaces is built here; the table it derives from
// (CReceiverOPPending) is empty.
#include "calibration/transfer/ICaliCardPort.h"
#include "core/LongOperationLauncher.h"
#include "core/ManagerServices.h"
#include "rcvpacket/IParamCardPort.h"
#include "receiver/CardAnswerTimes.h"
#include "receiver/ReceiverInfo.h"
#include "receiver/ReceiverOPPending.h"

#include "TQHVNDevice/LateAnswers.h"
#include "TQHVNDevice/RcvDetectData.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CaliDataIO;
class CSendAndSaveRcvParam;
class ICaliCoefTransfer;
class CQuickDetectMan;
class CDeviceInfo;
class CDeviceSetIO;
class COperationTable;
class IDeviceInfo;
class IProcessorInfo;
class IProcessorOP;
class IReceiverInfo;
class IRcvLayoutManager;

class CReceiverOP : public CReceiverOPPending, public IParamCardPort, public ICaliCardPort {
public:
    // Long-operation kinds of the card operations.
    static constexpr int32_t kOpDetectAll = 3;
    static constexpr int32_t kOpLayout = 6;
    static constexpr int32_t kOpBasicParam = 7;
    static constexpr int32_t kOpCaliSend = 11;
    static constexpr int32_t kOpCaliRead = 13;
    static constexpr int32_t kOpPicture = ICaliCardPort::kOpPicture;
    static constexpr int32_t kOpSeamCoef = 8;
    static constexpr int32_t kOpFcclData = 12;
    static constexpr int32_t kOpTransfer = 18;   // also closed by ExchangeCommand
    static constexpr int32_t kOpDetectPort = 2;
    static constexpr int32_t kOpModuleMonitor = 4;
    static constexpr int32_t kOpModuleState = 5;
    static constexpr int32_t kOpModuleCabinet = 22;
    static constexpr int32_t kOpModuleMaxBright = 23;
    static constexpr int32_t kOpModuleUid = 24;
    static constexpr int32_t kOpModuleGamut = 25;
    static constexpr int32_t kOpModuleLabel = 9;
    static constexpr int32_t kOpKorvishInfo = 10;
    static constexpr int32_t kOpPixelDetect = 14;

    // Command words of the register, card-memory, seam and exchange reads.
    static constexpr uint32_t kCmdSeamRegion = 0xFF59;
    static constexpr uint32_t kCmdExchange = 0x8084;
    // Register reads: a 20 ms pause, 500 ms to answer, the bytes from 15.
    static constexpr int32_t kRegisterPauseMs = 20;
    static constexpr int32_t kRegisterTimeoutMs = 500;
    static constexpr int32_t kReadReplySize = 4096;
    static constexpr int32_t kReadDataOffset = 15;
    // Card-memory reads move four pages a time.
    static constexpr int32_t kReadChunk = 1024;

    // Command words and waits of the detection.
    static constexpr uint32_t kCmdQuickDetect = 0x8081;
    static constexpr uint32_t kCmdCardQuery = 0xFF08;
    static constexpr int32_t kCardQueryTimeoutMs = 500;
    static constexpr int32_t kQuickDetectTimeoutMs = 600;
    static constexpr int32_t kMultiDetectTimeoutMs = 60;
    static constexpr int32_t kCardQueryReplySize = 2048;
    static constexpr int32_t kQuickDetectReplySize = 65536;
    // A card query reply: the card's record from byte 13; the oldest cards
    // also give their type at 1048 and their FPGA version at 1050-1051.
    static constexpr int32_t kReplyRecordOffset = 13;
    static constexpr int32_t kReplyOldType = 1048;
    static constexpr int32_t kReplyOldFpgaMajor = 1050;
    static constexpr int32_t kReplyOldFpgaMinor = 1051;
    // Cards a card-by-card walk asks for on one port at most.
    static constexpr int32_t kMaxCardsPerPort = 1024;
    // Room the detection gives a field list.
    static constexpr int32_t kFieldListRoom = 64;

    // Built by the device set (all borrowed): the processor operations (may
    // be null), the device information (its processor information and card
    // store are taken now) and the command path. Progress goes to the device
    // manager's table.
    CReceiverOP(IProcessorOP* processorOP, CDeviceInfo* info, CDeviceSetIO* path);
    // The same from any device information, with an operation table of its
    // own (null: the device manager's) and an observer of every progress
    // value the workers report (tests).
    CReceiverOP(IProcessorOP* processorOP, IDeviceInfo* info, CDeviceSetIO* path, COperationTable* table,
                CLongOperationLauncher::ProgressObserver onProgress = {});
    // Waits for a running worker, then frees the calibration transfer object.
    ~CReceiverOP() override;
    CReceiverOP(const CReceiverOP&) = delete;
    CReceiverOP& operator=(const CReceiverOP&) = delete;

    // --- the object itself -------------------------------------------------
    int32_t CaliRelease() override;

    // --- calibration coefficients (ReceiverOPCaliCoef.cpp) -------------------
    // Thin forwarders to the calibration transfer, made anew when released;
    // the eight transfer and read-back launchers (kinds 11 and 13) never
    // make it: without it their result is 0xE0830001.
    int32_t CaliAttachCoef(int32_t deviceNumber, CColorCorrectCoef* coef) override;
    int32_t CaliSetCoefOrigin(int32_t x, int32_t y) override;
    int32_t CaliSetUseCoefOrigin(bool use) override;
    int32_t GetAnswerFaultCounts(uint64_t& late, uint64_t& garbled) override;
    // The garbled count of GetAnswerFaultCounts.
    uint64_t GarbledCount();
    // The late count of GetAnswerFaultCounts.
    uint64_t LateCount();
    int32_t CaliSetTransferOption(uint8_t option) override;
    int32_t CaliSelectDevice(int32_t deviceNumber) override;
    int32_t RunCaliCoefTransfer(const int32_t* ports, const int32_t* cards, int32_t count,
                                SSendOrSaveCaliCoefParam& param) override;
    int32_t RunCaliCoefTransferByRcv(const int32_t* port, const int32_t* card, int32_t count,
                                     SSendOrSaveCaliCoefParam& param) override;
    int32_t RunCaliCoefTransferByList(const int32_t* ports, const int32_t* cards, const uint16_t* values,
                                      int32_t count, SSendOrSaveCaliCoefParam& param) override;
    int32_t RunCaliCoefTransferByListEx(const int32_t* ports, const int32_t* cards, const uint16_t* values,
                                        int32_t count, SSendOrSaveCaliCoefParam& param) override;
    int32_t ReadbackCaliCoef(const int32_t* port, const int32_t* card, int32_t count,
                             SReadCaliCoefParamEx& param) override;
    int32_t ReadbackCaliCoefOfCard(const int32_t* port, const int32_t* card, int32_t count,
                                   SReadCaliCoefParam& param) override;
    int32_t ReadbackCaliCoefByList(const int32_t* port, const int32_t* card, const uint16_t* value,
                                   int32_t modeCount, SReadCaliCoefParam& param) override;
    int32_t ReadbackCaliCoefByListEx(const int32_t* port, const int32_t* card, const uint16_t* value,
                                     int32_t modeCount, SReadCaliCoefParam& param) override;
    int32_t CaliInit(int32_t deviceNumber, int32_t width, int32_t height, bool chroma, bool virtualPixel) override;
    int32_t SendOrSaveCaliCoef(int32_t x, int32_t y, int32_t width, int32_t height, const void* coef) override;
    int32_t CaliGetSizeFromCoefFile(const char* path, uint8_t chroma, int32_t* width, int32_t* height) override;
    int32_t CaliLoadCoefFromFile(const char* path, int32_t width, int32_t height, uint8_t chroma,
                                 void* buffer) override;
    int32_t CaliSaveCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y,
                               int32_t width, int32_t height, uint8_t chroma, const void* buffer) override;
    int32_t SendOrSaveModuleCaliCoef(int32_t port, int32_t card, SSendOrSaveCaliCoefParam& param) override;
    int32_t ReadbackModuleCaliCoef(int32_t port, int32_t card, SReadCaliCoefParam& param) override;
    int32_t SendOrSaveVirtualCaliCoef(int32_t x, int32_t y, int32_t width, int32_t height, const void* coef) override;
    int32_t CaliGetSizeFromVirtualCoefFile(const char* path, uint8_t chroma, int32_t* width, int32_t* height) override;
    int32_t CaliLoadVirtualChromaCoefFromFile(const char* path, int32_t width, int32_t height, void* buffer) override;
    int32_t CaliLoadVirtualBrightCoefFromFile(const char* path, int32_t width, int32_t height, void* buffer) override;
    int32_t CaliSaveVirtualChromaCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                            int32_t y, int32_t width, int32_t height, const void* buffer) override;
    int32_t CaliSaveVirtualBrightCoefToFile(const char* path, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                            int32_t y, int32_t width, int32_t height, const void* buffer) override;
    // Up to three 260-byte parameter packs of a parameter set, sent on the
    // caller's thread; no calibration transfer involved.
    int32_t SendBasicParamPacks(int32_t scIndex, uint8_t portIndex, int32_t ignored,
                                const SRcvParamPackSelect* select) override;

    // --- marks, test mode and control packs (ReceiverOPMarks.cpp) ----------
    int32_t SetColorGamutCoef2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                               const SGamutCoefRecord* record) override;
    // Module index 0..127, or -1 (0xFFFF) for every module.
    int32_t SetModuleBrightRatio(int32_t scIndex, int32_t portIndex, int32_t moduleIndex, float ratio) override;
    int32_t SendKind47Pack(int32_t scIndex, uint8_t portIndex, int32_t ignored, const SKind47Record* record) override;
    int32_t WriteKorVishAutoOrder(int32_t scIndex, int32_t portIndex, uint16_t index, const uint16_t* value) override;
    int32_t MarkNumberEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) override;
    int32_t MarkPositionEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t flag) override;
    // A rate of 0 or less (or NaN) is refused with 0xE0830251.
    int32_t SetRcvTestMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                           const SRcvTestModeParam* param) override;
    int32_t SetMarkArea(int32_t scIndex, uint8_t portIndex, int32_t rcvIndex, const SMarkAreaParam* param) override;
    int32_t SendKind124Pack(int32_t scIndex, int32_t portIndex, int32_t ignored, const uint8_t* record) override;
    int32_t SendKind128Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint16_t* value) override;
    int32_t WriteKorVishParamToModule(int32_t scIndex, int32_t portIndex, int32_t ignored,
                                      const uint8_t* record) override;
    int32_t SendKind133Pack(int32_t scIndex, int32_t portIndex, uint16_t index, const SKind133Record* record) override;
    int32_t SendKind99Pack(int32_t scIndex, int32_t portIndex, int32_t unused1, int32_t unused2,
                           int32_t unused3) override;
    int32_t ReadModuleParamRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                  uint8_t moduleB, uint8_t* record) override;
    int32_t Delay20() override;
    int32_t ModuleSwitchOn(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                           uint8_t moduleB) override;
    int32_t Delay50() override;
    int32_t ModuleSwitchOff(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                            uint8_t moduleB) override;
    int32_t WriteModuleParamRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                   uint8_t moduleB, const uint8_t* record) override;
    int32_t WritePortAreaRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                const SPortAreaRecord* record) override;
    int32_t ReadFlashChunk(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SFlashChunkRead* read) override;
    int32_t SendKind234Packs(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                             const uint8_t* value) override;
    int32_t ReadModuleMemory(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t param1, uint8_t param2,
                             uint8_t addressHigh, uint8_t addressLow, uint8_t* destination, int32_t length,
                             uint8_t packKind) override;
    // Data counts above 64 are refused with 0xE0830251.
    int32_t SavePortArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SPortAreaParam* area) override;
    // Long operation of kind 7: the parameter writer's send and save.
    int32_t SendSaveBasicParam(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                               SSendSaveBasicParam& param) override;
    int32_t NoOperation236() override { return 0; }
    int32_t NoOperation237() override { return 0; }
    // Long operation of kind 18: the load command, then up to 20 s for the
    // cards to come back, detected every second.
    int32_t ReloadRcvFpga(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                          STransparentSendLoadRcvFpga& param) override;

    // --- setting pack (ReceiverOPSettingPack.cpp) ---------------------------
    // The 69-byte setting pack of a 105-byte record; scIndex -1 goes to every
    // sending card at once and answers the first reply's result.
    int32_t SendRcvSettingPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                               const SRcvSettingParam* param) override;
    // The whole parameter set of a receiving card (its pack set with the
    // card area, then the layout frames) to the cards of one sending card;
    // the sends stop at the first failure.
    int32_t SendRcvParamFrames(int32_t scIndex, const SRcvParamHolder* holder) override;
    // The setting pack of a record (69 bytes), as it goes out.
    static void BuildSettingPack(const SRcvSettingParam& param, int32_t rcvIndex, uint8_t* pack69);

    // --- module labels (ReceiverOPModuleLabels.cpp) --------------------------
    // Long operations of kind 9; a null list is refused with 0xE0830000
    // before the kind begins.
    int32_t SendModuleLabel(const SModuleLable* entries, int32_t count, SModuleLableOPParam& param) override;
    int32_t ClearModuleLabel(const SModuleLable* entries, int32_t count, SModuleLableOPParam& param) override;

    // --- Korvish modules (ReceiverOPKorvish.cpp) -----------------------------
    // The parameter packs go to every card of the port; a null record is
    // refused with 0xE0830000.
    int32_t WriteKorVishReadModuleParam(int32_t scIndex, int32_t portIndex, int32_t ignored,
                                        const uint8_t* flag) override;
    int32_t WriteKorVishDataGroupParam(int32_t scIndex, int32_t portIndex, int32_t ignored,
                                       const SKorvishDataGroup* group) override;
    int32_t WriteKorVishParamFinish(int32_t scIndex, int32_t portIndex, int32_t ignored, const uint8_t* flag) override;
    // Long operations of kind 10; a null list is refused with 0xE0830000.
    int32_t SendKorvishModuleInfo(const SKorvishModuleInfo* entries, int32_t count,
                                  SModuleLableOPParam* param) override;
    int32_t ClearKorvishModuleInfo(const SKorvishModuleInfo* entries, int32_t count,
                                   SModuleLableOPParam* param) override;

    // --- factory restores and pixel detection ----------------------------------
    // Long operation of kind 11 (ReceiverOPFactoryCoef.cpp): the restore
    // command, then a detection a second until the addressed cards show the
    // done bit; E_FAIL when the time their type needs passed first.
    int32_t RestoreFactoryCaliCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SRestoreFactoryCalibrationCoef& param) override;
    // 0 when every selected card's stored record has status bit 2, else E_FAIL.
    int32_t IsRestoreDone(int32_t scIndex, int32_t portIndex, int32_t rcvIndex);
    // Long operation of kind 14 (ReceiverOPPixelDetect.cpp); a null record,
    // or no point array with room for points, is refused with 0xE0830000.
    // Given one card, only that card's points are read.
    int32_t DetectPixels(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPixelDetectInfoParam* param) override;
    // Long operation of kind 7: command 112 to the cards, then 3.8 s.
    int32_t RestoreFactoryParam(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                SRestoreFactoryParam* param) override;

    // --- parameters and layouts from files (ReceiverOPFromFile.cpp) --------
    // The file's parameter set (empty gamma tables calculated) sent to the
    // cards and kept there; 0xE0830001 for a null path or card list.
    int32_t SaveBasicParamFromFile(const char* path, int32_t scIndex, int32_t portIndex, const int32_t* cards,
                                   int32_t count) override;
    // The file's layout sent, and kept on the cards when `save` is 1.
    int32_t SaveRcvLayoutFromFile(const char* path, uint8_t save, uint8_t sendPortAreas) override;
    // The card's kept set: the load's result; a failed read leaves `info`
    // untouched.
    int32_t ReadbackRcvBasicParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  SRcvBasicParamInfoEx* info) override;

    // --- cabinet summary (ReceiverOPCabinetSummary.cpp) ---------------------
    // Detects every card, then an entry per card of the layout the first
    // card keeps; 0xE0830000 for a count below 1 or null arrays, 0xE0830040
    // without a card or a layout manager.
    int32_t GetCabinetSummary(int32_t* count, SRcvCabinetSummary* entries) override;
    // Where the summary takes its layout manager (tests; empty: the device
    // manager's).
    using LayoutManagerSource = std::function<IRcvLayoutManager*()>;
    void SetLayoutManagerSource(LayoutManagerSource source);
    // The device manager's services (the layout manager, the host type),
    // handed over by the factory that made this object (none: the
    // process-wide manager's).
    void SetManagerServices(IManagerServices* services) { m_pServices = services; }
    IManagerServices& ManagerServices() const { return m_pServices ? *m_pServices : ProcessManagerServices(); }

    // --- parameter, layout and picture transfers (ReceiverOPTransfers.cpp) --
    // The parameter writer's immediate send, on the caller's thread.
    int32_t SendBasicParamImmediate(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                    const SBasicParamImmediate* param) override;
    // The frames of a parameter set appended to `frames` (the caller owns
    // and frees them): 0 or the first failure; 0xE0830001 (reported) without
    // a parameter set.
    int32_t BuildRcvParamFrames(std::vector<CSendControl*>& frames, int32_t scIndex, int32_t portIndex,
                                CHWParamReceiver* receiver, int32_t flag) override;
    // Long operation of kind 6 through the layout writer.
    int32_t SaveRcvLayoutToDevice(SSetLayoutParam* param) override;
    // Long operations of kind 16. Picture sizes whose byte length does not
    // fit 31 bits are refused with 0xE0830251.
    int32_t SavePictureEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParamEx& param) override;
    int32_t PreviewPicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPreviewPictureParam& param) override;
    int32_t SavePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param) override;

    // --- gamma, area-frame and table writes (ReceiverOPTables.cpp) ----------
    int32_t WriteTableBlocks(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                             const SRcvTableBlockParam* table) override;
    int32_t SendKind97Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* bytes2) override;
    int32_t SendGammaTables(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                            const SGammaTablesParam* param) override;
    int32_t WriteModulePage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                            uint8_t sector, uint8_t page, const uint8_t* data, int32_t length,
                            uint8_t packKind) override;
    int32_t BuildRcvLayoutFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, int32_t scIndex,
                                 int32_t flag, CHWParamReceiver* receiver) override;

    // --- detection -----------------------------------------------------------
    int32_t DetectOne(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record) override;
    int32_t DetectOneAgain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvCardRecord** record) override;
    int32_t DetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param) override;
    int32_t GetQuickDetectFieldIds(int32_t type, int32_t* ids, int32_t* count) override;

    // --- module access through the card (ReceiverOPModulePath.cpp) ---------
    int32_t SendSwitchCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                              int32_t on) override;
    int32_t EraseModuleSector243(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                 uint8_t moduleB) override;
    int32_t SendModuleSectorCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, uint8_t sector) override;
    int32_t EraseModuleSector(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                              uint8_t sector) override;
    int32_t WriteModuleSector(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                              uint8_t sector, const uint8_t* data, int32_t length) override;
    int32_t ReadModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                            int32_t ignored, int32_t length, uint8_t* buffer) override;
    int32_t WriteModuleParam137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleB,
                                uint8_t command, uint8_t offset, int32_t length, const uint8_t* data) override;
    int32_t WriteModuleParam138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleB,
                                uint8_t command, uint8_t offset, int32_t length, const uint8_t* data) override;
    int32_t WriteModuleParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                             uint32_t address, int32_t length, const uint8_t* data) override;

    // --- module reads, lists and pixel points (ReceiverOPModuleReads.cpp) ----
    int32_t ReadModuleListPages(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SModuleListQuery* query) override;
    int32_t QueryKind103List(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SKind103Query* query) override;
    int32_t QueryKind103ListEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SKind103QueryEx* query) override;
    int32_t ReadPixelDetectPoints(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t item,
                                  SPixelDetectPoint* points, int32_t* count, CHWParamRcvGeneral* general) override;
    int32_t ReadModuleMonitor(int32_t scIndex, int32_t portIndex, uint8_t selectorC, uint8_t selectorD) override;
    int32_t QuickDetectPortModuleInfo(int32_t scIndex, int32_t portIndex, uint8_t body1, uint8_t body2,
                                      int32_t selector, const int32_t* ids, int32_t idCount, uint8_t* records,
                                      int32_t* count) override;
    int32_t ReadModuleCabinetBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                   uint8_t* destination) override;
    int32_t ReadModuleCabinetBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                     uint8_t* destination) override;
    int32_t ReadModuleMaxBrightBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                     uint8_t* destination) override;
    int32_t ReadModuleMaxBrightBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                       uint8_t* destination) override;
    int32_t ReadModuleUIDBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                               uint8_t* destination) override;
    int32_t ReadModuleUIDBlockEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half,
                                 uint8_t* destination) override;

    // Module packs, waits and replies.
    static constexpr uint32_t kCmdMemoryRead = 0xFF09;
    static constexpr uint32_t kCmdPixelPoints = 0xFF0D;
    static constexpr uint32_t kCmdListQuery = 0xFF68;
    static constexpr uint32_t kCmdModuleInfo = 0x8085;
    static constexpr uint8_t kModuleErase = 237;       // erases the 16 pages holding (sector, page)
    static constexpr uint8_t kModuleEraseSector = 35;  // erases the 256-page sector
    static constexpr uint8_t kModulePageWrite = 133;
    static constexpr uint8_t kModuleParamRead = 69;
    static constexpr uint8_t kModuleParamWrite = 136;
    static constexpr uint32_t kModuleParamAddress = 0xF50000;
    static constexpr uint8_t kSector243 = 243;
    static constexpr int32_t kModulePageSize = 256;
    static constexpr int32_t kModuleParamTimeoutMs = 500;
    static constexpr int32_t kModuleParamReplySize = 4096;
    static constexpr int32_t kModuleParamCopyMax = 64;
    static constexpr int32_t kModuleImageSize = 872;
    static constexpr int32_t kModuleImageTimeoutMs = 600;
    static constexpr int32_t kModuleImageReplySize = 128 * 1024;
    static constexpr int32_t kListTimeoutMs = 200;
    static constexpr int32_t kListReplySize = 2048;
    static constexpr int32_t kListEntriesAt = 20;
    static constexpr int32_t kListPagePauseMs = 200;
    static constexpr int32_t kKind103ReplySize = 2048;
    static constexpr int32_t kKind103EntriesAt = 23;
    static constexpr int32_t kPixelTimeoutMs = 2000;
    static constexpr int32_t kPixelReplySize = 2048;
    static constexpr int32_t kPixelEntriesAt = 15;
    static constexpr int32_t kModuleInfoFrame = 1024;
    static constexpr int32_t kModuleInfoRecordAt = 13;
    static constexpr int32_t kModuleInfoRecordSize = 41;
    static constexpr int32_t kModuleInfoTimeoutMs = 200;
    static constexpr int32_t kModuleInfoQuickTimeoutMs = 500;
    static constexpr int32_t kModuleMonitorEntries = 2048;
    static constexpr int32_t kMonitorRecordSize = 39;
    static constexpr int32_t kProcessorTypeRaw = 16;

    // The pixel entries of a point reply (bytes from 13: a big-endian count,
    // then 3-byte entries) placed on the screen: the card's record gives its
    // size and place, the port's area its origin. Only entries the reply
    // holds count, at most 480. Tests and fuzzing reach it directly.
    static int32_t DecodePixelPoints(const uint8_t* reply, int32_t replyLength, CHWParamRcvGeneral& general,
                                     const SRcvCardRecord& card, int32_t originX, int32_t originY, int32_t scIndex,
                                     int32_t portIndex, int32_t rcvIndex, SPixelDetectPoint* points);
    // One 41-byte module-information entry made into the 39-byte monitor
    // record, with the selectors at bytes 2 and 3.
    static void DecodeMonitorEntry(const uint8_t* entry, uint8_t selectorC, uint8_t selectorD, uint8_t* record);
    // A list-page reply: entries of page `page` copied into the query's
    // entries; false when the reply ends the read (bytes 14-15 zero).
    static bool TakeListPage(const uint8_t* reply, int32_t replyLength, int32_t page, SModuleListQuery& query);
    // --- module data blocks (ReceiverOPModuleBlocks.cpp) ---------------------
    int32_t ReadbackModuleCurrentGain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                      uint8_t moduleB, SModuleCurrentGain* gain) override;
    int32_t SendModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                              const SModuleCabinetRecord* record) override;
    int32_t Wait200() override;
    int32_t SendModuleCabinetNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                     uint8_t moduleB, const SModuleCabinetRecord* record) override;
    int32_t SendModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                uint8_t moduleB, uint16_t value) override;
    int32_t SendModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                          const uint8_t* uid) override;
    int32_t SendOriginColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                 uint8_t moduleB, const SModuleGamutRecord* record) override;
    int32_t SendAfterColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                uint8_t moduleB, const SModuleGamutRecord* record) override;
    int32_t SendModuleCurrentGain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                  uint8_t moduleB, const SModuleCurrentGain* gain) override;
    int32_t ReadCardModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadCardModuleCabinetEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadCardModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadCardModuleMaxBrightEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadCardModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadCardModuleUIDEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadCardModuleGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) override;
    int32_t ReadModuleGamutImage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half, int32_t kind,
                                 uint8_t* buffer) override;
    int32_t ReadCardModuleGamutEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) override;
    int32_t ReadModuleGamutImageEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t half, int32_t kind,
                                   uint8_t* buffer) override;

    // The 32-byte current-gain block of a gain record, and the record (with
    // its valid flags) of a block.
    static void MakeCurrentGainBlock(const SModuleCurrentGain& gain, uint8_t* block);
    static void DecodeCurrentGainBlock(const uint8_t* block, SModuleCurrentGain& gain);
    // The two 872-byte half images of one kind decoded into a store record:
    // its count is every presence bit of half 0's map, its data one entry a
    // present module position (half 0's modules first). Tests and fuzzing
    // reach it directly.
    static void DecodeModuleHalves(EModuleBlockItem kind, const uint8_t* half0, const uint8_t* half1,
                                   SRcvModuleDataRecord& record);

    // --- module state per port (ReceiverOPModuleState.cpp) -------------------
    int32_t ReadPortModuleState(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param) override;
    int32_t ReadPortModuleStateEx(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param) override;
    int32_t KorvishReadPortModuleState(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param) override;
    int32_t KorvishDetectModuleStateInfos(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param) override;
    // One card's module-state entries from its module table (1024 bytes, the
    // first 768 read) and its 40-byte module-state record; the Korvish form
    // takes no table and gives all 256 positions. Tests and fuzzing reach it
    // directly.
    static void FillModuleStateEntries(const uint8_t* table, const uint8_t* record, bool korvish,
                                       SRcvModuleStateRecord& state);

    // --- module data detection (ReceiverOPModuleDetect.cpp) ------------------
    int32_t DetectPortReceivers(int32_t scIndex, int32_t portIndex, SDetectPortRcvParam& param) override;
    int32_t DetectModuleMonitorInfo(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SQuickDetectModuleMonitorParam& param) override;
    int32_t DetectModuleStateInfos(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param) override;
    int32_t DetectColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                             SQuickDetectModuleColorGamutParam& param) override;
    int32_t DetectModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  SQuickDetectModuleMaxBrightParam& param) override;
    int32_t DetectModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                SQuickDetectModuleCabinetParam& param) override;
    int32_t DetectModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                            SQuickDetectModuleUIDParam& param) override;
    int32_t GetColorGamutCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, float* coef) override;
    int32_t ReadPortModuleMonitor(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleCabinet(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleCabinetEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleMaxBright(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleMaxBrightEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleUID(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleUIDEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadPortModuleGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) override;
    int32_t ReadPortModuleGamutEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t kind) override;
    // --- registers and the save (ReceiverOPRegisters.cpp) ---
    int32_t SaveToFlash(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* flag) override;
    int32_t GetRegister0(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t* value) override;
    int32_t SetRegister0(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) override;
    int32_t SetColorGamutCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const float* coef) override;
    int32_t GetRegister62(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool* value) override;
    int32_t SetRegister62(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetEnableCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetEnableCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister65(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t GetRegister66(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool* value) override;
    int32_t GetRegister67(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value3) override;
    int32_t SetRegister67(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value3) override;
    int32_t GetCaliCoefFrom(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool* value) override;
    int32_t SetCaliCoefFrom(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetEnableSeamCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetEnableSeamCorrect(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister86(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value3) override;
    int32_t SetRegister89(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetName(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, char* name) override;
    int32_t SetName(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const char* name) override;
    int32_t GetRegister110(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetRegister110(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t SetGammaCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t VirtualCaliSetShowMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t mode) override;
    int32_t VirtualCaliGetShowMode(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* mode) override;
    int32_t GetRegister119(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRegister119Record** record) override;
    int32_t SetRegister119(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value8) override;
    int32_t GetRegister124(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetRegister124(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetLowBrightCompensationCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetLowBrightCompensationCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetDoubleCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetDoubleCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister127Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRegister127Record* record) override;
    int32_t SetRegister127Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRegister127Record* record) override;
    int32_t SetRegister146(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value32) override;
    int32_t GetRegister178(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetRegister178(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetChipLowBrightCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetChipLowBrightCaliEnable(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister180(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value3) override;
    int32_t SetRegister180(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value3) override;
    int32_t GetRegister193(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value12) override;
    int32_t SetRegister193(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* value12) override;
    int32_t GetRegister200(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetRegister200(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister225(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetRegister225(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister244(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t* value) override;
    int32_t SetRegister244(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) override;
    int32_t GetRegister246(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t SetRegister246(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetRegister247(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t* value) override;
    int32_t SetRegister247(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) override;
    int32_t SetRegister250(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t SetGradixSwitch(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t GetGradixSwitch(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* value) override;
    int32_t GetRegister280Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRegister280Record* record) override;
    int32_t SetRegister280Record(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRegister280Record* record) override;
    int32_t ReadRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address, int32_t count, uint8_t* buffer) override;
    int32_t WriteRegisters(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address, const uint8_t* bytes, int32_t count) override;
    int32_t WriteRegisters134(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address, const uint8_t* bytes, int32_t count) override;
    int32_t SendCommand135(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t WriteRegisters137(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t address, const uint8_t* bytes, int32_t count) override;
    int32_t SendCommand138(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;

    // --- single control packs (ReceiverOPControlPacks.cpp) ---
    int32_t SendCommand102(int32_t scIndex, int32_t portIndex, uint8_t value) override;
    int32_t SendCommand102To(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t value) override;
    int32_t SendItemListPack129(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SItemListParam129* param) override;
    int32_t SendItemListPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SItemListParam* param) override;
    int32_t QueryPortWord(int32_t scIndex, int32_t portIndex, int32_t ignored, uint16_t* result) override;
    int32_t ClearCableError(int32_t scIndex, int32_t portIndex) override;
    int32_t SendItemListPackEx129(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byteA, uint8_t byteB, const SItemListParamEx* param) override;
    int32_t SendItemListPackEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byteA, uint8_t byteB, const SItemListParamEx* param) override;
    int32_t SendCardMask(int32_t scIndex, int32_t portIndex, const SCardMaskParam* mask) override;
    int32_t SendKind117Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* bytes4) override;
    int32_t SendParamCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t subIndex, uint8_t command) override;
    int32_t SendParamBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t subIndex, uint8_t value, const uint8_t* data, uint8_t command) override;
    int32_t ExchangeCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SCommandExchange* exchange) override;
    int32_t SendKind6ItemList(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command, uint8_t mark, int32_t count, const uint64_t* items, uint32_t value) override;
    int32_t SendCommandPack38(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t p, uint8_t q, uint8_t r, uint8_t s, uint8_t t, const uint8_t* body, int32_t bodyLength, uint8_t command) override;

    // --- card memory (ReceiverOPCardMemory.cpp) ---
    int32_t WriteColorBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SColorBlockRecord* record) override;
    int32_t WriteColorBlockNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SColorBlockRecord* record) override;
    int32_t SendLinkCommand(int32_t linkAddress) override;
    int32_t EraseRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page) override;
    int32_t SendBlockCommand35(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block) override;
    int32_t WriteRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page, const uint8_t* data) override;
    int32_t ReadRcvBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page, int32_t length, uint8_t* destination) override;
    int32_t ReadRcvBlockWithCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page, int32_t length, uint8_t* destination, uint8_t command) override;
    int32_t ReadStoredLayout(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SStoredRecordBuffer* buffer) override;
    int32_t ReadStoredParam(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SStoredRecordBuffer* buffer) override;
    int32_t ReadStoredParamPart2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SStoredRecordBuffer* buffer) override;
    int32_t ReadStoredParamPart3(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SStoredRecordBuffer* buffer) override;
    int32_t ReadStoredLayoutEx(int32_t rcvIndex, int32_t portIndex, int32_t scIndex, uint8_t* data, int32_t* length) override;
    int32_t WriteBlock30Page96(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data) override;

    // --- card flash blocks (ReceiverOPFlashBlocks.cpp) ---
    int32_t ReadParamArea32(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer) override;
    int32_t ReadRecord213(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* buffer) override;
    int32_t ReadLargeArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer) override;
    int32_t ReadParamArea16(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvAreaBuffer* buffer) override;
    int32_t WriteParamArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRcvParamAreaData* data) override;
    int32_t WriteBroadcastRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* record) override;
    int32_t EraseColorBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t WaitAfterErase() override;
    int32_t SendCabinetSN(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SCabinetSerialRecord* serial) override;
    int32_t WriteBlock241Value(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) override;
    int32_t EraseColorBlock2(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t WaitAfterErase2() override;
    int32_t WriteBlock241ValueNoErase(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value) override;
    int32_t WriteCabinetColorGamut(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SPColorGamutInfo* origin, const SPColorGamutInfo* target) override;
    int32_t WriteParamArea16(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRcvParamAreaData* data) override;
    int32_t WriteParamHeader(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SRcvParamHeader* header) override;
    int32_t ReadParamHeader(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvParamHeader* header) override;
    int32_t ReadRecord30(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t* record) override;
    int32_t WriteParamAreaEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* data, int32_t length, uint8_t copyFlag) override;
    int32_t WriteFcclData(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvFCCLParam& param) override;

    // --- seam coefficients (ReceiverOPSeams.cpp) ---
    int32_t EraseSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t ReadbackSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data) override;
    int32_t ReadbackRegionSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamRegionData* region) override;
    int32_t SetSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data) override;
    int32_t SetRegionSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SSeamRegionData* region) override;
    int32_t SaveSeamCoef(int32_t scIndex, int32_t portIndex, int32_t rcvIndex) override;
    int32_t SetSeamValues(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const uint8_t* values2) override;
    int32_t SeamCoefToBytes(float* values, uint8_t* bytes, int32_t count) override;
    int32_t BytesToSeamCoef(const uint8_t* bytes, float* values, int32_t count) override;
    int32_t SplitSeamBlocks(int32_t width, int32_t height, int32_t* blockWidth, int32_t* blocksAcross, int32_t* rowsPerBlock, int32_t* blocksDown) override;

    // --- firmware upgrade and read-backs (ReceiverOPFirmwareUpgrade.cpp) ---
    int32_t DetectUpdateInfo(int32_t scIndex, int32_t portIndex, SRcvUpdateQuery& query) override;
    int32_t QuickUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                            SQuickUpgradeRcvParam& param) override;
    int32_t SlowUpgradeRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSlowUpgradeRcvParam& param) override;
    int32_t QuickReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                       SQuickReadRcvUpgradeProgramParam& param) override;
    int32_t ReadRcvUpgradeProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                  SReadRcvUpgradeProgramParam& param) override;
    // One pass of the fast upgrade's image to one port: the start pack, the
    // 1 KiB data packs 3 ms apart, the end pack; or the data packs first.
    // `units` grows by 3 a data pack (progress against `total`). The phases
    // are `holdMs` apart (1 ms when less), so that the cards take the packs
    // of one phase before those of the next where the network holds packs
    // back up to that long.
    // With `commands`, the start and end packs go to each (port, card) it
    // names instead, the data packs still to (portIndex, rcvIndex).
    using FlashCommandTargets = std::vector<std::pair<int32_t, int32_t>>;
    int32_t WriteFlashImageStartFirst(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t flags,
                                      const uint8_t* image, uint32_t length, int64_t& units, int64_t total,
                                      int32_t holdMs = 0, const FlashCommandTargets* commands = nullptr);
    int32_t WriteFlashImageDataFirst(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint32_t flags,
                                     const uint8_t* image, uint32_t length, int64_t& units, int64_t total,
                                     int32_t holdMs = 0, const FlashCommandTargets* commands = nullptr);
    int32_t SendFlashCommand(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                             const FlashCommandTargets* commands, uint8_t command, int area, uint32_t length);
    // Upgrade mode of the addressed cards on or off (kind 35).
    int32_t SendKind35Pack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, bool on);

    // Long-operation kind of the upgrade and the loaders.
    static constexpr int32_t kOpUpgrade = kOpTransfer;
    // The update read: the raw path's gathering read, a 2048-byte frame a
    // card with its update reply at byte 13, within a 2 MiB reply.
    static constexpr uint32_t kCmdUpdateInfo = 0x8086;
    static constexpr int32_t kUpdateFrameSize = 2048;
    static constexpr int32_t kUpdateReplyAt = 13;
    static constexpr int32_t kUpdateReplySize = 2 << 20;
    static constexpr int32_t kUpdateTimeoutMs = int32_t(hvn::kUpdateReadWaitMs);
    // The program read-back through one flash request.
    static constexpr uint32_t kCmdFlashRead = 0x8083;
    static constexpr int32_t kFlashReadTimeoutMs = 500;
    static constexpr int32_t kProgramReadTimeoutMs = 1000;
    // Flash and card-memory addresses are 24 bits wide.
    static constexpr uint32_t kAddressSpace = 1u << 24;

    // The raw path's update frames (`replyLength` bytes) into `entries`:
    // frame i fills entry i (scIndex, port 0, position i) when its card
    // reply carries the present bit and is left as it was otherwise. The
    // entries counted: whole frames, at most `room`. Tests and fuzzing reach
    // it directly.
    static int32_t TakeUpdateFrames(const uint8_t* reply, int32_t replyLength, int32_t scIndex,
                                    SRcvUpdateInfo* entries, int32_t room);
    // One entry from a card's 27-byte update reply.
    static void FillUpdateInfo(const uint8_t* reply, int32_t scIndex, int32_t portIndex, int32_t position,
                               SRcvUpdateInfo& entry);
    // The trailer of a program read back (`length` bytes): at the end of its
    // last whole 256-byte block the marker 1 and the big-endian CRC-32 of
    // what precedes the CRC, or (for a length of whole blocks) of what
    // precedes the marker. 0 when it matches or there is no trailer to
    // check (less than 256 bytes, no marker), else 0xE0830037.
    static int32_t CheckProgramTrailer(const uint8_t* data, uint32_t length);

    // --- program and data loaders (ReceiverOPProgramLoaders.cpp) ------------
    int32_t UpgradeModuleProgram(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                 uint8_t moduleB, SUpgradeModuleProgramParam& param) override;
    int32_t WriteFontToRcv(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SWriteFontToRcvParam& param) override;
    int32_t WriteFontOrLogoToRcvLcd(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SWriteFontOrLogoToRcvLcdParam& param) override;
    int32_t OtherRcvFirmwareUpgrade(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                    SOtherRcvFirmwareUpgradeParam& param) override;
    // The first card-memory block of a font.
    static constexpr uint8_t kFontBlock = 48;

    // The detection worker on the caller's thread (the operations that
    // refresh the store before they go on run it so). Ends kind 3 with its
    // result like every worker; the caller has begun the kind or does not
    // use the table's state for it.
    int32_t RunDetectAll(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);

    // A card query reply (the caller's buffer of `replyLength` bytes) made
    // into the card's record as it is stored: the type decided, the bytes
    // beyond the record's valid length cleared, the oldest cards' versions
    // taken over. 0xE0830030, `record` untouched, when the reply is too short
    // for what the record needs.
    static int32_t NormaliseCardReply(const uint8_t* reply, int32_t replyLength, int32_t rcvIndex,
                                      SRcvDetectData& record);

    // The calibration transfer object (null after CaliRelease until a
    // calibration operation makes a new one, and while a test's factory makes
    // the transfer).
    CaliDataIO* GetCaliDataIO() const { return m_pCaliDataIO; }
    // The calibration transfer object, made anew when released.
    CaliDataIO* EnsureCaliDataIO();
    // The calibration transfer the operations call (null after CaliRelease).
    ICaliCoefTransfer* GetCaliTransfer() const { return m_pCali.get(); }
    // How the calibration transfer is made: CaliDataIO, unless a test has
    // installed a factory of its own (an empty one restores CaliDataIO). It
    // applies to the transfers made while it is installed.
    using CaliTransferFactory = std::function<std::unique_ptr<ICaliCoefTransfer>(CReceiverOP&)>;
    static void SetCaliTransferFactory(CaliTransferFactory factory);
    COperationTable* OperationTable() const { return m_pTable; }

    // What the writers an operation makes on its stack borrow: the command
    // path, the card store, and the progress report of a kind (stored in the
    // operation table and told to the progress observer).
    CDeviceSetIO* DeviceSetIO() const override { return m_pIO; }
    IReceiverInfo* ReceiverInfo() const override { return m_pReceiverInfo; }
    void ReportKindProgress(int32_t kind, float fraction) override { m_launcher.ReportProgress(kind, fraction); }
    void NoteSentPage(uint8_t block, uint8_t page, const uint8_t* bytes) override;
    int32_t TakeSentParamPages(std::vector<SSentCardPage>& pages) override;

    // Waits for the worker of the last asynchronous start, if any.
    void JoinWorker() { m_launcher.Join(); }

protected:
    // Builds a pack (the builder hands out a new[] array and its length),
    // sends it with command word 0x8082 and frees it: the send's result, or
    // the builder's failure with nothing sent.
    int32_t SendPack(int32_t scIndex, int32_t portIndex, uint8_t mode,
                     const std::function<int32_t(int*, uint8_t**)>& build);

    // Sends a pack the caller holds with command word 0x8082 (the third
    // argument of the send is `option`).
    int32_t SendPackBytes(int32_t scIndex, int32_t portIndex, uint8_t mode, const uint8_t* pack, int32_t length,
                          uint8_t option = 0);
    // The pack builder over a parameter set the parameter packs and the
    // gamma tables are made with (tests put a failing one in its place).
    virtual std::unique_ptr<CSendAndSaveRcvParam> MakePackBuilder(CHWParamRcvGeneral* param);

    CLongOperationLauncher& Launcher() { return m_launcher; }
    void ReportProgress(int32_t kind, float fraction) { m_launcher.ReportProgress(kind, fraction); }
    // Stores the kind's result and marks it idle (workers that are not run
    // by the launcher).
    int32_t EndOperation(int32_t kind, int32_t result);

private:
    // --- helpers of the register, memory, flash-block and seam operations ---
    // A register read (command 68 or 69): 20 ms pause, the query, then
    // `outBytes` bytes from reply byte 15 into `out` (zeros where the reply
    // gave none, also after a failed query). A builder refusal returns
    // before `out` is touched.
    int32_t ReadRegisterBytes(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command,
                              uint32_t address, int32_t count, uint8_t* out, int32_t outBytes);
    // A register write (or a data-less register command) of `count` bytes.
    int32_t WriteRegisterBytes(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command,
                               uint32_t address, const uint8_t* bytes, int32_t count);
    // Whether a reply buffer handed to QueryPack is to be cleared or holds
    // zeros already.
    enum class ReplyState { kToClear, kZeroed };
    // Builds a query pack, sends it with `cmd` and waits for the reply in
    // `reply` (`capacity` bytes, cleared first unless `state` says they are
    // zero); `replyLength` the bytes that came.
    int32_t QueryPack(int32_t scIndex, int32_t portIndex, uint32_t cmd, uint8_t mode, int32_t timeoutMs,
                      const std::function<int32_t(int*, uint8_t**)>& build, uint8_t* reply, int32_t capacity,
                      int32_t* replyLength, ReplyState state = ReplyState::kToClear);
    // Erase of (block, page), 200 ms, then the 256-byte page written.
    // A page written and read back: written again while it does not read
    // back as sent (kCheckedWrites times in all), then given back what it
    // read before the write; E_CHECK_FAILED when it never read back as
    // sent. The erase and the write go out unanswered, so a datagram lost
    // on the way would otherwise leave the page erased. A card that answers
    // neither the reads before the first write nor those after it is not
    // written again: the read's error is returned.
    static constexpr int32_t kCheckedWrites = 4;
    static constexpr int32_t kCheckReads = 3;
    int32_t WriteCheckedPage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                             const uint8_t* page256);
    // `readBack` (when given) takes the result of the read after the
    // write: 0 when the page was read (or the write itself failed).
    bool WriteAndCheckPage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                           const uint8_t* page256, int32_t* readBack = nullptr);
    // One page read, asked again (kCheckReads times in all) while unanswered.
    int32_t ReadPageAgain(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                          uint8_t* page256);
    int32_t EraseWaitWrite(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                           const uint8_t* page256);
    // The parameter-area write at `firstPage` of block 0x93: erase, 200 ms,
    // the data in 256-byte pages 15 ms apart, 350 ms; the last page's result.
    int32_t WriteParamPages(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t firstPage,
                            const uint8_t* data, int32_t length);
    // Card-memory reads in exchanges of four pages: the plain read (command
    // 68, mode 0, 1 ms apart, stops at a failure) or the paced one (the
    // caller's command, mode 2, 20 ms inserted, goes on past a failure).
    int32_t ReadChunks(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                       int32_t length, uint8_t* destination, uint8_t command, bool paced);
    // A stored record at (block, page) whose data follows a header of
    // `header` bytes holding its 32-bit length (at `header` - 4); the layout
    // record also starts with its marker.
    int32_t ReadStoredRecord(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t block, uint8_t page,
                             bool layout, uint8_t* data, int32_t* length);
    int32_t SetSeamCoefWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data);
    int32_t ReadbackSeamCoefWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSeamCoefFloatData& data);
    // Width and height of a card as the store holds it, after the checks both
    // whole-card seam transfers make.
    int32_t SeamCardArea(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SSeamCoefFloatData& data,
                         int32_t& width, int32_t& height);
    int32_t WriteFcclWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SRcvFCCLParam& param);

    // --- helpers of the transfers, the reload and the coefficient launchers ---
    // Makes the calibration transfer (CaliDataIO or the test's).
    void MakeCaliTransfer();
    // Runs a coefficient transfer or read-back as a long operation of `kind`:
    // 0xE0830001 when the transfer is gone. It holds the card store while it
    // runs (HoldCardRecords).
    int32_t LaunchCali(int32_t kind, const SProgressRange* progress,
                       const std::function<int32_t(ICaliCoefTransfer&)>& call);
    // The transfers work on the store's card and module-state records for
    // their whole run, holding the store (no hold for a store of another
    // kind). A transfer takes the hold only while no detection of these
    // operations runs, and a detection begins only while no transfer of
    // another thread holds it; so each waits for the other before it begins,
    // and a transfer's own re-detections (on its thread) pass. Any other call
    // that deletes records waits for the hold in the store.
    std::unique_ptr<CReceiverInfo::CRecordsHold> HoldCardRecords();
    // Counts a detection as running from its start until the token goes (the
    // detection's body holds it; it goes with the body, run or refused).
    class CRunningDetection;
    std::shared_ptr<CRunningDetection> BeginDetection();
    void EndDetection();
    int32_t ReloadRcvFpgaWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                STransparentSendLoadRcvFpga& param);
    // True when every entry's card is in the store and one of them says it
    // has reloaded.
    bool AreReloadedCardsBack(int32_t scIndex, const STransparentSendLoadRcvFpga& param);
    int32_t SaveRcvLayoutWorker(SSetLayoutParam& param, SProgressRange* watcher);
    int32_t SavePictureExWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int64_t length,
                                const SPictureSaveParamEx& param);
    int32_t PreviewPictureWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                 const SPreviewPictureParam& param);

    // --- workers of the upgrade and the loaders ---
    int32_t QuickUpgradeWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SQuickUpgradeRcvParam& param);
    int32_t SlowUpgradeWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SSlowUpgradeRcvParam& param);
    int32_t QuickReadProgramWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                   SQuickReadRcvUpgradeProgramParam& param);
    // Entries of the card list whose cards a fresh detection reports ready;
    // `answering` the entries whose cards it finds at all.
    int32_t CountReadyCards(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SQuickUpgradeRcvParam& param,
                            int32_t& answering);
    int32_t SendFlashPack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t command, int region,
                          uint32_t offset, const uint8_t* data, int32_t dataLength);
    int32_t ModuleProgramWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA,
                                uint8_t moduleB, SUpgradeModuleProgramParam& param);
    int32_t FontWorker(int32_t scIndex, int32_t portIndex, SWriteFontToRcvParam& param);
    int32_t FontOrLogoWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                             SWriteFontOrLogoToRcvLcdParam& param);
    int32_t OtherFirmwareWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                SOtherRcvFirmwareUpgradeParam& param);
    // Progress of the upgrade kind: units of a total (none for a total of 0).
    void ReportUnits(int64_t units, int64_t total);
    // Waits `ms` in steps of at most `stepMs`, one unit a millisecond,
    // reporting after every step (or, with `everyMs`, when the time waited
    // passes a multiple of it).
    void WaitCounted(int32_t ms, int32_t stepMs, int64_t& units, int64_t total, int32_t everyMs = 0);

    // The detection worker: the path by device class.
    int32_t DetectAllWorker(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    // The three paths of the detection worker.
    int32_t DetectByQuickQuery(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    int32_t DetectCardByCard(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    int32_t DetectByMultiQuery(int32_t scIndex, int32_t portIndex, SQuickDetectRcvsParam& param);
    // Parses a quick-detection reply with the parser that built its request
    // and stores one record per card under (scIndex, portIndex, k), handing
    // them out through the block.
    void StoreQuickReply(CQuickDetectMan& parser, int32_t scIndex, int32_t portIndex, const uint8_t* reply,
                         int32_t replyLength, SQuickDetectRcvsParam& param, int32_t& found, int32_t entries);

    // Module access: the paced delay of the processor operations (none
    // without them), one module pack sent, the switch sequence.
    void Delay(int32_t milliseconds);
    int32_t SendModulePack(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                           uint8_t command, uint8_t sector, uint8_t page, const uint8_t* body, int32_t bodyLength);
    int32_t ReadModuleImage(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t item, int32_t half,
                            uint8_t* destination);
    int32_t WriteModuleParamEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t byte7, uint8_t moduleB,
                               uint8_t command, uint8_t offset, int32_t length, const uint8_t* data);
    int32_t QueryKind103(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint16_t value, uint8_t byteX,
                         uint8_t byteY, int32_t entries, size_t entrySize, std::vector<uint8_t>& reply,
                         int32_t& replyLength);

    int32_t RestoreFactoryCaliCoefWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex);
    int32_t DetectPixelsWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPixelDetectInfoParam& param);
    int32_t RestoreFactoryParamWorker(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count);

    IRcvLayoutManager* CabinetLayoutManager();

    // --- helpers of the label and Korvish operations ---
    // The saved page 16 of each listed module, one 2048-byte reply slot per
    // entry; a reply without the whole page counts as a failed read.
    int32_t ReadModuleBlocks(const SModuleLable* entries, int32_t n, uint8_t* buffer);
    int32_t RestoreModuleBlocks(const SModuleLable* entries, int32_t n, const uint8_t* buffer);
    // Saves page 16 (normal area), clears the label sectors and waits 3 s;
    // `readFailed` when the save failed and nothing was cleared.
    int32_t ClearLabelSectors(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param,
                              std::vector<uint8_t>& saved, bool& readFailed);
    int32_t EraseModuleLabels(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param);
    int32_t WriteModuleLabels(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param);
    int32_t ModuleLabelWorker(const SModuleLable* entries, int32_t n, const SModuleLableOPParam& param, bool write);
    int32_t SendKorvishPack(int32_t scIndex, int32_t portIndex, const uint8_t* pack);
    int32_t KorvishInfoWorker(const SKorvishModuleInfo* entries, int32_t count, const SModuleLableOPParam* param,
                              bool write);

    // --- helpers of the module data operations ---
    // A module data block (record, zeros, CRC) through the sector write.
    int32_t WriteModuleBlock(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, uint8_t moduleA, uint8_t moduleB,
                             uint8_t block, const void* record, size_t size);
    // A per-card reader: both half images, then the store's record of the kind.
    int32_t ReadCardModuleData(int32_t rcvIndex, bool checkIndex, EModuleBlockItem kind,
                               const std::function<int32_t(int32_t, uint8_t*)>& readHalf,
                               const std::function<SRcvModuleDataRecord*()>& find);
    enum class EModuleStateReader { Plain, Ex, Korvish };
    int32_t ReadPortModuleStateCommon(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam* param,
                                      EModuleStateReader reader);
    // The 40-byte records of the port's cards (`found` of them).
    int32_t CollectModuleStates(int32_t scIndex, int32_t portIndex, uint8_t mode, int32_t cards,
                                int32_t quickTimeoutMs, std::vector<uint8_t>& records, int32_t& found);
    // The store operations of one per-port reader.
    using StoreRemove = int32_t (IReceiverInfo::*)(int32_t, int32_t, int32_t);
    using StoreAdd = int32_t (IReceiverInfo::*)(SRcvModuleDataRecord*);
    struct SPortDataOps {
        bool exact = false;              // the card count with -1 as the only wildcard
        StoreRemove remove = nullptr;    // null: no list of this kind
        StoreRemove removeStates = nullptr; // also cleared when the port has no card
        StoreAdd add = nullptr;
        bool cardMinus1 = false;         // a whole port's records carry card -1
        std::function<int32_t(int32_t)> readCard;
    };
    int32_t ReadPortModuleData(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, const SPortDataOps& ops);
    // The walk of a selection: the per-port reader for each selected port;
    // `senderNumbers` passes the sending card's number instead of its place.
    int32_t RunModuleSelection(int32_t kind, int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                               const SProgressRange* range, bool senderNumbers,
                               const std::function<int32_t(int32_t, int32_t, int32_t)>& reader);
    int32_t ModuleStateWorker(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param, bool korvish);
    int32_t ReadModuleLabel(int32_t scIndex, int32_t portIndex, SDetectModuleStateParam& param);
    int32_t DetectPortReceiversWorker(int32_t scIndex, int32_t portIndex, SDetectPortRcvParam& param);
    // The card query of DetectOne, waiting `waitMs` for its answer.
    int32_t QueryCard(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int32_t waitMs, SRcvCardRecord** record);
    // One past the last place of a port that the set holds a card at, under
    // the sending card's position or its identifier (before a walk of the
    // port: what its quick detection or the last detection found).
    int32_t PlacesHeld(int32_t position, int32_t sender, int32_t portIndex);
    // The card query of a walk of a port in chain order (the card-by-card
    // detection, the port search) at `rcvIndex`, the walk having found
    // every card before it. Up to the places the set held cards at before
    // the walk (`held`), and while nothing is held, it waits a card query's
    // own time-out; past them it waits as long as the cards' answers take
    // (DetectOneAgain), which is most often the end of the cable asked,
    // unless the link counted a late answer since the walk began
    // (`lateAtStart`).
    int32_t WalkQuery(int32_t sender, int32_t portIndex, int32_t rcvIndex, int32_t held, uint64_t lateAtStart,
                      SRcvCardRecord** record);

    CDeviceSetIO* m_pIO;
    // Card answers whose records could not be read (quick-detection replies
    // and card queries).
    std::atomic<uint64_t> m_garbledRecords{0};
    // Card-query answers that named another card than the one asked (an
    // answer that came after its own query was given up): counted late.
    std::atomic<uint64_t> m_otherCardAnswers{0};
    // How long the card queries' answers took (DetectOneAgain's wait).
    CCardAnswerTimes m_cardAnswers;
    IDeviceInfo* m_pDeviceInfo;
    IProcessorOP* m_pProcessorOP;
    IProcessorInfo* m_pProcessorInfo;
    IReceiverInfo* m_pReceiverInfo;
    // The same store when it is the device library's own, else null.
    CReceiverInfo* m_pCardStore;
    // Detections running (BeginDetection), under their mutex.
    std::mutex m_detectionsMutex;
    // The flash-image pages parameter sends put out (NoteSentPage), by
    // block << 8 | page, under their mutex.
    std::mutex m_sentPagesMutex;
    std::map<uint16_t, std::array<uint8_t, 256>> m_sentPages;
    std::condition_variable m_detectionsDone;
    int32_t m_detections = 0;
    // The calibration transfer: owned, made at construction. The product
    // object is CaliDataIO (m_pCaliDataIO, freed after m_pCali); a test's
    // factory leaves m_pCaliDataIO null.
    CaliDataIO* m_pCaliDataIO = nullptr;
    std::unique_ptr<ICaliCoefTransfer> m_pCali;
    COperationTable* m_pTable;
    LayoutManagerSource m_layoutManagerSource;
    IManagerServices* m_pServices = nullptr;
    CLongOperationLauncher m_launcher; // last: its worker is joined before the rest goes
};
