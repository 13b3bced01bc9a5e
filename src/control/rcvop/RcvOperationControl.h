#pragma once
// The receiving-card operation control. Two operating modes: processor
// mode, where the cards are reached through a detected processor, and
// network-interface mode, where the PC's adapter drives the sending card
// over raw Ethernet and a placeholder processor ("temp processor") stands in
// the models so every card view works unchanged.
//
// The construction, the adapters and the mode live in RcvOperationControl.cpp
// and NetAdapters.cpp, the detections in CardDetection.cpp and
// GamutDetection.cpp, the writes to one card, to listed cards and to
// modules in CardWrites.cpp, ListWrites.cpp and ModuleWrites.cpp, the
// colour-gamut files in GamutFiles.cpp, the per-card progress of the two
// long operations in RcvProgress.cpp, the firmware upgrade in
// FirmwareUpgrade.cpp and UpgradeWorker.cpp, the cabinet configuration in
// CabinetConfig.cpp and ConfigWorker.cpp, the coefficient-file probes and
// the driver-chip type in CoefProbes.cpp, the coefficient-file transfers in
// CoefTransfers.cpp.
//
// Locks: the control's own recursive mutex guards its flags and
// records. The device manager's lock, where an operation takes it, comes
// first; nothing waits for the manager's lock (Refresh included) while
// holding the control's.
//
// The two long operations run on Qt's global thread pool, one at a time;
// the control waits for a running one before it goes.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>


#include "VelmoraTQControl/IRcvOperationControl.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/SentCardPage.h"
#include "base/InterfaceControl.h"
#include "rcvop/CardWriteTarget.h"
#include "rcvop/ConfigModuleCheck.h"
#include "rcvop/ConfigReadBack.h"
#include "rcvop/ProcessorWatch.h"
#include "rcvop/RcvCardResult.h"
#include "tqcommon/Guid.h"

class CCaliOperationData;
class CColorCorrectCoef;
class CCNewBrightCorrectCoef;
class CCNewChromaCorrectCoef;
class IProgressData;
class IRcvStatusData;

class CRcvOperationControl final : public IRcvOperationControl, public CInterfaceControl {
public:
    CRcvOperationControl();
    ~CRcvOperationControl();
    CRcvOperationControl(const CRcvOperationControl&) = delete;
    CRcvOperationControl& operator=(const CRcvOperationControl&) = delete;

    // Adapters and the mode.
    void ApplyNetworkMode(bool on) override;
    bool RefreshNetAdapterList() override;
    void SetNetAdapterConnected(bool connected) override;
    void GetNetAdapterList(std::vector<SNetAdapterInfo>& adapters) override;
    void SetCurNetAdapter(const SNetAdapterInfo& adapter) override;
    bool GetCurNetAdapter(SNetAdapterInfo& adapter) override;

    // Detection.
    void DetectReceiversDirect() override;
    bool DetectOneReceiver(int32_t port, int32_t card) override;
    void ClearCableError() override;
    void DetectReceivers(QUuid processorId, RcvStatusMap* cards, bool collectOnly) override;
    int32_t DetectColorGamut() override;
    bool DetectCabinetColorGamut(const SRcvCardKey& card) override;
    void ClearRcvStatus() override;

    // Firmware upgrade and cabinet configuration.
    int32_t CheckRcvUpgrade(uint32_t& imageSize) override;
    std::string GetRcvFirmwarePath(uint32_t typeKey, const QUuid& packId) override;
    std::string GetRcvParamPackPath(uint32_t typeKey, const QUuid& packId) override;
    void StartRcvUpgrade(const uint8_t* image, uint32_t size) override;
    int32_t SendRcvPreUpgradePack(int32_t linkId, uint16_t target) override;
    void StartCabinetConfig(const SCabinetParam& cabinet, bool sendParamAndLayout) override;

    // Progress of the long operations.
    bool IsOperationFinished() override;
    bool UpdateUpgradeProgress() override;
    bool UpdateConfigProgress() override;
    void SetRcvProgressList(const std::vector<SRcvCardKey>& cards) override;
    void GetRcvProgressList(std::vector<SRcvCardKey>& cards) override;
    float GetRcvProgressValue(const SRcvCardKey& card) override;
    int32_t GetRcvOperationResult(const SRcvCardKey& card) override;
    int32_t GetOperationState() override;

    // Writes.
    int32_t WriteCabinetSN(int32_t port, int32_t card, const QString& serial) override;
    bool WriteCabinetColorGamut(int32_t port, int32_t card, const SPColorGamutInfo& origin,
                                const SPColorGamutInfo& after) override;
    int32_t WriteCabinetParamId(int32_t port, int32_t card, const SCabinetParam& cabinet, bool zazZero,
                                int32_t step) override;
    int32_t WriteCabinetLuminance(int32_t port, int32_t card, uint16_t luminance, int32_t step) override;
    int32_t SetOneRcvTestMode(int32_t port, int32_t card, ERcvTestMode mode, float frameRate) override;
    int32_t SetOneBeaconEnable(int32_t port, int32_t card, bool on) override;
    int32_t SetOneColorCorrect(int32_t port, int32_t card, bool on) override;
    int32_t SetOneCurBrightness(int32_t port, int32_t card, float ratio) override;
    int32_t SendCabinetRcvParam(int32_t port, const int32_t* cards, int32_t count,
                                const SCabinetPackKey& key) override;
    int32_t SendCabinetRcvLayout(int32_t port, const int32_t* cards, int32_t count,
                                 const SCabinetPackKey& key) override;
    int32_t SetRcvTestMode(const std::vector<SRcvCardKey>& cards, int32_t mode, float frameRate) override;
    int32_t SetBeaconEnable(const std::vector<SRcvCardKey>& cards, bool on) override;
    bool SetRcvCaliMode(const std::vector<SRcvCardKey>& cards, ERcvCaliMode mode, uint8_t source) override;
    int32_t SetColorCorrect(const std::vector<SRcvCardKey>& cards, bool on) override;
    int32_t SetCurBrightness(const std::vector<SRcvCardKey>& cards, float ratio) override;
    bool WriteModuleUID(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex, const QString& serial) override;
    bool WriteModuleColorGamut(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                               const SPModuleInfo& module) override;
    int32_t SendLinkCommand(int32_t linkId, void* argument) override;
    int32_t WriteModuleParamId(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                               const SCabinetParam& cabinet, int32_t step) override;
    bool WriteModuleCurrentGain(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                const SPModuleGain& gain) override;
    bool WriteAllModuleCurrentGain(int32_t port, int32_t card, const SPModuleGain& gain) override;

    // Progress records, ports, files.
    void InitRcvProgress() override;
    SOutputMask GetPortInfo(int32_t port) override;
    bool ImportColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after) override;
    bool ExportColorGamut(const QString& path, const SPColorGamutInfo& origin, const SPColorGamutInfo& after) override;
    int32_t GetCoefFileType(const QString& path) override;
    QString GetCoefFileSN(const QString& path) override;
    int32_t GetCoefFileArea(const QString& path, bool chroma, int32_t& width, int32_t& height) override;
    int32_t GetConfigStep() override;
    int32_t ReadRcvChipType() override;
    int32_t ReadCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                const SCaliCoefFileOption& option, double progressSpan) override;
    int32_t ReadModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                               const SModuleCoefRegion& module, const SCaliCoefFileOption& option,
                               double progressSpan) override;
    int32_t WriteCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& source,
                                 const SCaliCoefFileOption& option, double progressSpan) override;
    int32_t WriteModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QList<SModuleCoefFile>& modules,
                                const SCaliCoefFileOption& option, double progressSpan) override;
    bool ImportWholeColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after) override;
    int32_t GetGamutImportFault() override;
    int32_t GetDetectionFault() override;
    void GetDetectionAnswerFaults(int32_t& late, int32_t& garbled) override;
    void GetDetectionGaps(std::vector<SRcvCardKey>& silent, int32_t& unanswered) override;
    int32_t GetConfigPackageFault() override;
    int32_t CheckConfigPackage(const SCabinetParam& cabinet) override;
    bool GetParamPackageCardSize(const SCabinetParam& cabinet, int32_t& width, int32_t& height) override;
    int32_t GetConfigCardFault(const SRcvCardKey& card) override;
    void GetBrightnessFaults(int32_t& refused, int32_t& unanswered, int32_t& different) override;
    void GetCardWriteFaults(SCardWriteFaults& faults) override;
    int32_t ReadBackBrightness(const std::vector<SRcvCardKey>& cards) override;
    bool GetUnconnectedCard(SRcvCardKey& card) override;
    int32_t GetUpgradeCardFault(const SRcvCardKey& card) override;

    // State, read under the control's lock.
    bool IsNetworkMode() const;
    bool IsAdapterConnected() const;
    bool CardsChanged() const;
    // Set by the upgrade and configuration workers while they run; a
    // detection reports no progress meanwhile.
    void SetUpgrading(bool on);
    void SetConfiguring(bool on);
    // Waits until no long operation of this control runs, at most
    // `timeoutMs` (negative: as long as it takes). True when none runs.
    bool WaitForWorkers(int timeoutMs = -1);

private:
    // How the cabinet type's parameter package loads, and whether it is for
    // the type's cards (EConfigPackageFault).
    int32_t ConfigPackageFault(const SCabinetParam& cabinet);
    // Starts `work` on the global thread pool unless a worker already runs
    // or `prepare`, run first under the control's lock, refuses;
    // false when refused.
    bool StartWorker(const std::function<bool()>& prepare, std::function<void()> work);
    bool WorkerRunning() const;
    // Whether the link to the cards is still usable: in network-interface
    // mode while the adapter has its link, in processor mode unless the
    // running operation's watch has heard nothing of the processor for its
    // time.
    bool LinkUsable() const;
    // The worker's record of a card (the caller holds the control's lock); a card
    // the records were not prepared for gets one.
    tqctl::SRcvCardResult& CardResult(const SRcvCardKey& key);

    // Firmware upgrade (UpgradeWorker.cpp). The worker holds the device
    // manager's lock for its whole run.
    struct SUpgradeJob;
    struct SUpgradePass;
    void UpgradeWorker();
    void RunUpgrade(IReceiverOP* op, IReceiverUpgrade* upgrade, SUpgradeJob& job);
    // The image to the pass's cards: the broadcasts of wholly chosen ports,
    // then a pass of its own to each card addressed.
    int32_t TransferImage(IReceiverUpgrade* upgrade, const SUpgradeJob& job, const SUpgradePass& pass);
    int32_t SendUpgradeItemPack(IReceiverOP* op, const SUpgradeJob& job, const SUpgradePass& pass, bool finish,
                                uint32_t crc);
    int32_t FinishRcvUpgrade(IReceiverOP* op, IReceiverUpgrade* upgrade, const SUpgradeJob& job,
                             const SUpgradePass& pass);
    // What one look at a card after its finish pack found.
    enum class ECardUpgrade { Confirmed, NotRunning, ImageDifferent, ReadUnanswered, Silent };
    ECardUpgrade LookAtUpgradedCard(IReceiverOP* op, IReceiverUpgrade* upgrade, const SUpgradeJob& job,
                                    const SRcvCardKey& key);
    // The cards' upgrade result and its reason (EUpgradeCardFault); the
    // progress stays what the cards confirmed.
    void SetAllUpgradeChecks(const std::vector<SRcvCardKey>& keys, int32_t state, int32_t fault);

    // Cabinet configuration (ConfigWorker.cpp).
    struct SPortGroup;
    static std::vector<SPortGroup> PortGroups(const std::vector<SRcvCardKey>& keys);
    void ConfigWorker();
    bool RunConfiguration();
    bool SendTypeToCards(const std::vector<SPortGroup>& groups, const SCabinetPackKey& package, bool allCards,
                         bool network);
    // Every card's configuration fault (EConfigCardFault) becomes `fault`.
    void TellEveryCard(const std::vector<SRcvCardKey>& keys, int32_t fault);
    static std::vector<tqctl::SConfigModule> CardModules(const std::vector<tqctl::SConfigModule>& table,
                                                         const SReceiverStatus* card);
    // What the card was sent, for its read-back.
    std::vector<tqctl::SSentSpan> SentSpans(const tqctl::SCardWriteTarget& t, const SRcvCardKey& key,
                                            const SCabinetParam& cabinet, bool zazZero, uint16_t luminance,
                                            const std::vector<SSentCardPage>& pages);
    // Starts watching the selected V processor (nothing for another family
    // or in network-interface mode); the watch ends with the worker.
    void WatchProcessor(int32_t link);
    // In network-interface mode, asks the cards of the port after a send
    // (m_cardAnswers counts their answers).
    void AskCards(int32_t port, bool network);
    // The configuration worker enters a step of ERcvConfigStep.
    void EnterConfigStep(int32_t step);
    // Whose cards are listed now: the processor selected (or, in
    // network-interface mode, the adapter in use). Read without the
    // control's lock.
    tqctl::SCardsOwner ListedCardsOwner() const;
    // Whether the progress records are of the cards listed now.
    bool RecordsOfListedCards() const;
    // Whether the card's records read as a failed configuration (the
    // caller holds the control's lock).
    bool ConfigurationFailed(IProgressData& records, const SRcvCardKey& card) const;
    // The sends' fractions as far as they were heard: the values given are
    // taken when the processor answered since the last call (or, without a
    // watch, while the link is usable); else the last ones taken stay (the
    // caller holds the control's lock).
    void HeardSendPhases(double& paramPhase, double& layoutPhase);

    // The placeholder processor of network-interface mode, made current.
    void CreatePlaceholderProcessor();
    // One detection of the cards on the current adapter (CardDetection.cpp);
    // false when the adapter changed meanwhile, whose cards it then keeps
    // none of.
    bool DetectOnAdapter();
    // Clears m_bCardsChanged under the control's lock.
    void ClearCardsChanged();
    // Whether a detection may report progress (no upgrade or configuration runs).
    bool MayReportProgress() const;
    // A progress record: of a detection (type 6, not while an upgrade or a
    // configuration runs) or of a gamut read (type 8).
    void Report(int32_t type, int32_t state, int32_t value) const;
    // Polls the manager's table until `kind` is idle or the last value
    // passed 99, reporting base + the kind's progress x span each time
    // (10 ms between polls). True when the operation finished.
    bool FollowPhase(IDeviceManager* manager, int32_t kind, double base, double span, int32_t& last) const;

    // Coefficient-file transfers (CoefTransfers.cpp). A cabinet read takes
    // the whole card as its area and no module.
    int32_t ReadCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                     const SModuleCoefRegion* module, const SModuleCoefRegion& area,
                     const SCaliCoefFileOption& option, double progressSpan);
    int32_t FollowCoefTransfer(IDeviceManager* manager, int32_t kind, double span) const;
    CColorCorrectCoef* CoefStore(bool chroma) const;
    // The upgrade check's answer for a selected card it cannot reach; the
    // card is kept for GetUnconnectedCard.
    int32_t Unconnected(const SRcvCardKey& card);

    // Update records of the cards chosen for an upgrade, their count and the
    // reference index (zero until an upgrade check fills them).
    std::unique_ptr<SRcvUpdateInfo[]> m_upgradeCards;
    uint32_t m_upgradeCount = 0;
    uint32_t m_upgradeReference = 0;
    // Per output port: whether every selected card on it takes the flash
    // start before the data.
    std::map<int32_t, bool> m_portUpgradeModes;
    // How long the last check's slowest port took to answer (ms): the
    // upgrade holds each image's end pack back this long after its data.
    int64_t m_upgradeAnswerMs = 0;
    // Whether the running or last upgrade's first transfer has ended, what
    // it reached and its result (what the cards' bars show of the transfer
    // from then on).
    bool m_upgradeTransferEnded = false;
    float m_upgradeTransferProgress = 0.0f;
    int32_t m_upgradeTransferResult = 0;
    // The upgrade worker's alone: by card, the 1 KiB blocks of the image its
    // program area was read back holding since the image last went to it.
    std::map<SRcvCardKey, std::vector<bool>> m_upgradeHeldBlocks;
    // The card the last upgrade check found unconnected, when it named one.
    bool m_bUnconnectedCard = false;
    SRcvCardKey m_unconnectedCard{};
    std::shared_ptr<const std::vector<uint8_t>> m_pFirmwareImage;
    SCabinetParam m_cabinetConfig;
    // While a configuration runs in processor mode: whether the processor
    // still answers. The sends' progress shown is what they had reached at
    // the last answer (or, in network-interface mode, while the adapter had
    // its link), with the watch's answers counted then.
    std::unique_ptr<tqctl::CProcessorWatch> m_processorWatch;
    uint64_t m_heardAnswers = 0;
    uint64_t m_cardAnswers = 0;
    double m_heardParamPhase = 0.0;
    double m_heardLayoutPhase = 0.0;
    // A standard mutex, which the thread checker sees (Qt's locks it cannot).
    mutable std::recursive_mutex m_lock;
    bool m_bSendParamAndLayout = false;
    // Why the running or last configuration's parameter package did not load.
    int32_t m_configPackageFault = enPackageLoaded;
    // The processor whose last card detection found no card because it did
    // not answer in time (null: none).
    QUuid m_unansweredProcessor;
    // The answers the last detection could not use, and the processor it
    // ran on (null in network-interface mode).
    int32_t m_detectionLate = 0;
    int32_t m_detectionGarbled = 0;
    QUuid m_detectionProcessor;
    // What the last detection's card search could not settle: the
    // positions it looked past, and the card queries left unanswered by
    // cards that answered another.
    std::vector<SRcvCardKey> m_detectionSilent;
    int32_t m_detectionUnanswered = 0;
    // The workers' own per-card results, the ports whose layout and
    // parameter sends were issued, and the smoothing of the parameter
    // phase's progress.
    std::map<SRcvCardKey, tqctl::SRcvCardResult> m_cardResults;
    // The cards the records and results were made for.
    tqctl::SCardsOwner m_resultsOwner;
    std::vector<SOutputMask> m_layoutPortsDone;
    std::vector<SOutputMask> m_paramPortsDone;
    int32_t m_portCounter = 0;
    bool m_bCounterArmed = false;
    bool m_bAdapterConnected = true;
    bool m_bUpgrading = false;
    bool m_bConfiguring = false;
    // The configuration worker's step after the sends (ERcvConfigStep).
    int32_t m_configStep = enConfigSending;
    bool m_bLastWasUpgrade = false;
    bool m_bCardsChanged = false;
    // Working coefficient stores of the coefficient-file transfers, which
    // run one at a time under m_coefLock.
    std::mutex m_coefLock;
    std::unique_ptr<CCaliOperationData> m_caliOperations;
    std::unique_ptr<CCNewBrightCorrectCoef> m_brightCoef;
    std::unique_ptr<CCNewChromaCorrectCoef> m_chromaCoef;
    bool m_bNetworkMode = false;
    // Whether the current adapter had a link at the previous adapter
    // refresh (only RefreshNetAdapterList, on the GUI thread, touches it).
    bool m_bAdapterLinkUp = false;
    // Counts the sender's moves to another adapter. A direct detection keeps
    // its cards only when it reads the same count at its end as at its
    // start; the check and the keeping happen under m_adapterTurnLock, and
    // so does a whole move (the count, the sender's stop and its start on
    // the other adapter, the clearing of the cards).
    std::mutex m_adapterTurnLock;
    uint64_t m_uAdapterTurn = 0;
    // Running long operations (0 or 1).
    mutable std::mutex m_workerMutex;
    std::condition_variable m_workerDone;
    int m_workers = 0;
};
