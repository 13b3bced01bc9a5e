#pragma once
// Recording fakes of the controls the views and the program call: the
// preference, processor-basic, processor-list, receiver, output-port,
// receiving-card operation and cabinet-library controls. Each models the few answers the views depend on
// (settable by the test) and writes every call, "Control.Operation", into
// one log shared by all of them, so a test can check the order in which a
// signal reaches several controls. Calls may come from pool threads.
// ScopedControl puts a fake into the control library's exported pointer for
// a scope.
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IOutputPortControl.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"

#include "support/TaskGate.h"
#include "support/gui/FakeCardWall.h"

#include <atomic>
#include <functional>
#include <map>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tqtest {

class ControlCallLog {
public:
    static void Add(const std::string& call);
    static std::vector<std::string> Calls();
    static int CountOf(const std::string& call);
    // Off: calls are not kept (for long runs such as benchmarks).
    static void SetRecording(bool on);
    // The calls of one control ("Receiver."), in order.
    static std::vector<std::string> CallsOf(const std::string& prefix);
    static void Clear();
};

class CFakePreferenceControl final : public IPreferenceControl {
public:
    std::atomic<bool> useEnglish{true};
    std::atomic<bool> networkMode{false};
    // The language asked for last by SetLanguage (-1 never, 0 Chinese, 1 English).
    std::atomic<int> lastLanguage{-1};
    std::atomic<bool> useFahrenheit{false};
    // The module dialogs' view side (true: from the back) and scan order.
    std::atomic<bool> showBackView{false};
    std::atomic<int> moveMode{0};

    bool GetUseEnglish() override;
    // Records the call and the language; installs nothing.
    void SetLanguage(bool english, bool keepStored) override;
    bool SetDefaultNetworkMode(bool on) override;
    bool GetDefaultNetworkMode() override;
    void OverrideNetworkModeForRun(bool on) override;
    bool GetUseFahrenheit() override;
    void SetUseFahrenheit(bool on) override;
    bool SetShowBackView(bool on) override;
    bool GetShowBackView() override;
    bool SetMoveMode(int32_t mode) override;
    int32_t GetMoveMode() override;

#include "support/gui/FakePreferenceControlOverrides.inc"

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("Preference.") + name); }
};

class CFakePrcBasicControl final : public IProcessorBasicControl {
public:
    std::atomic<bool> detectResult{true};
    std::atomic<bool> startResult{true};
    // DetectProcessors passes it: a test holds it closed to keep a
    // detection running.
    CTaskGate detectGate;

    bool DetectProcessors() override;
    bool StartSimulators(int32_t count) override;
    // The counts StartSimulators was called with, in order.
    std::vector<int32_t> SimulatorStarts() const;
    // The link record GetDeviceLinkInfo answers for a processor (an empty
    // one for the others).
    void SetLinkInfo(const QUuid& id, const SPrcNetworkParam& link);
    SPrcNetworkParam GetDeviceLinkInfo(const QUuid& id) override;

#include "support/gui/FakePrcBasicControlOverrides.inc"

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("PrcBasic.") + name); }
    mutable std::mutex m_mutex;
    std::vector<int32_t> m_starts;
    std::map<QUuid, SPrcNetworkParam> m_links;
};

class CFakePrcListControl final : public IProcessorListControl {
public:
    // The processors of the processor-mode tree (false) and of the
    // network-interface tree (true), in tree order.
    void SetTree(bool networkTree, const std::vector<SProcessorNode>& nodes);
    void GetProcessorsOfTree(bool networkTree, std::vector<SProcessorNode>& nodes) override;
    // The first node of either tree with the id.
    bool GetProcessor(const QUuid& id, SProcessorNode& node) override;

#include "support/gui/FakePrcListControlOverrides.inc"

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("PrcList.") + name); }
    std::mutex m_mutex;
    std::vector<SProcessorNode> m_trees[2];
};

class CFakeReceiverControl final : public IReceiverControl {
public:
    // The cards: while the wall holds any, the card queries answer from it;
    // otherwise GetRcvList answers `cardCount` plain cards (port 0, indices
    // 0 to n - 1).
    CFakeCardWall wall;
    std::atomic<int> cardCount{0};
    // The model name GetRcvTypeName answers for a card type ("Unknown" for
    // the others).
    void SetTypeName(int32_t type, const QString& name);

    int32_t GetRcvList(QList<SReceiverStatus>& list) override;
    QString GetRcvTypeName(int32_t type) override;
    int32_t GetRcvCount(int32_t port) override;
    bool GetRcvInfo(int32_t port, int32_t card, SReceiverStatus& status) override;
    // The module reads record themselves and then run the hook, if set,
    // with the read's name ("ReadModuleUIDs", "ReadModuleCurrentGains"):
    // a test changes the wall there to script what a read brings back.
    std::function<void(const std::string& read, int32_t port, int32_t card)> moduleReadHook;
    // The serial-number and current-gain reads answer for the card's valid
    // modules in the wall, less `unansweredModules`.
    std::atomic<int> unansweredModules{0};
    int32_t ReadModuleUIDs(int32_t port, int32_t card) override;
    int32_t ReadModuleCurrentGains(int32_t port, int32_t card) override;
    // The driver-chip classes, by the control's own code tables.
    bool IsFCCLChip(int32_t chipType) override;
    bool IsFCCLChipSpecial(int32_t chipType) override;
    bool IsXMChip(int32_t chipType) override;
    // One more chip type that IsXMChip answers true for (a chip that offers
    // both low-brightness options when it is an FCCL chip too).
    std::atomic<int32_t> extraXMChip{-1000};

#include "support/gui/FakeReceiverControlOverrides.inc"

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("Receiver.") + name); }
    int32_t AnsweredModules(int32_t port, int32_t card) const;
    std::mutex m_mutex;
    QMap<int32_t, QString> m_typeNames;
};

class CFakeOutputPortControl final : public IOutputPortControl {
public:
#include "support/gui/FakeOutputPortControlOverrides.inc"

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("OutputPort.") + name); }
};

class CFakeRcvOpControl final : public IRcvOperationControl {
public:
    std::atomic<bool> operationFinished{true};
    std::atomic<bool> adapterListChanged{false};
    // Both detections pass it: a test holds it closed to keep one running.
    CTaskGate detectGate;

    void SetAdapters(const std::vector<SNetAdapterInfo>& adapters);
    // The list the next RefreshNetAdapterList stores; that refresh then
    // answers whether it differs from the stored one (later refreshes
    // answer adapterListChanged again).
    void SetNextAdapters(const std::vector<SNetAdapterInfo>& adapters);

    void ApplyNetworkMode(bool on) override;
    bool RefreshNetAdapterList() override;
    void SetNetAdapterConnected(bool connected) override;
    void GetNetAdapterList(std::vector<SNetAdapterInfo>& list) override;
    void SetCurNetAdapter(const SNetAdapterInfo& adapter) override;
    void DetectReceiversDirect() override;
    bool GetCurNetAdapter(SNetAdapterInfo& adapter) override;
    void DetectReceivers(QUuid processorId, RcvStatusMap* cards, bool collectOnly) override;
    void ClearRcvStatus() override;
    bool IsOperationFinished() override;

    // The wall of cards behind the current processor (the receiver fake's):
    // ClearCableError zeroes its counters, GetPortInfo answers its port
    // records ({0, 0, 0, port} without a wall).
    void UseWall(CFakeCardWall* wall);
    void ClearCableError() override;
    SOutputMask GetPortInfo(int32_t port) override;

    // Progress of a long operation: the cards with a record, each with its
    // progress (0 to 1) and result; GetOperationState answers `operationState`.
    std::atomic<int> operationState{2};
    void SetProgress(const SRcvCardKey& card, float value, int32_t result);
    void ClearProgress();
    void GetRcvProgressList(std::vector<SRcvCardKey>& cards) override;
    float GetRcvProgressValue(const SRcvCardKey& card) override;
    int32_t GetRcvOperationResult(const SRcvCardKey& card) override;
    int32_t GetOperationState() override;
    // GetConfigPackageFault answers `configPackageFault`.
    std::atomic<int32_t> configPackageFault{0};
    int32_t GetConfigPackageFault() override;
    // GetConfigStep answers `configStep`.
    std::atomic<int32_t> configStep{0};
    int32_t GetConfigStep() override;
    // CheckConfigPackage answers `checkedPackageFault`.
    std::atomic<int32_t> checkedPackageFault{0};
    int32_t CheckConfigPackage(const SCabinetParam& cabinet) override;
    // GetParamPackageCardSize answers `packageCardSize` (width, height),
    // false when either is 0.
    std::pair<int32_t, int32_t> packageCardSize{0, 0};
    bool GetParamPackageCardSize(const SCabinetParam& cabinet, int32_t& width, int32_t& height) override;
    // GetConfigCardFault answers the fault set for the card (0 unless set;
    // ClearProgress clears them). Not recorded.
    void SetConfigCardFault(const SRcvCardKey& card, int32_t fault);
    int32_t GetConfigCardFault(const SRcvCardKey& card) override;
    // GetUpgradeCardFault likewise.
    void SetUpgradeCardFault(const SRcvCardKey& card, int32_t fault);
    int32_t GetUpgradeCardFault(const SRcvCardKey& card) override;

    // Module writes land in the wall's module records (matched by jx and
    // in index) and are kept in order; WriteAllModuleCurrentGain writes
    // each module of the card's record in key order (jx index -1 in the
    // list when the card has none). Each module write takes moduleWriteMs
    // of real time; the one numbered failModuleWrite (0 the first since
    // ClearModuleWrites) answers false and changes nothing.
    struct SModuleWrite {
        int32_t port = 0;
        int32_t card = 0;
        int32_t jxIndex = -1;
        int32_t inIndex = -1;
        QString serial;     // S/N writes
        SPModuleGain gain;  // gain writes
        bool all = false;   // part of WriteAllModuleCurrentGain
    };
    std::atomic<int> moduleWriteMs{0};
    std::atomic<int> failModuleWrite{-1};
    std::vector<SModuleWrite> ModuleWrites() const;
    void ClearModuleWrites();
    bool WriteModuleUID(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex, const QString& serial) override;
    bool WriteModuleCurrentGain(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                const SPModuleGain& gain) override;
    bool WriteAllModuleCurrentGain(int32_t port, int32_t card, const SPModuleGain& gain) override;
    // Coefficient reads. ReadRcvChipType answers chipType. Each read is kept
    // with its arguments and takes coefReadMs of real time; it answers
    // coefReadResult with the read's number (0 the first since
    // ClearCoefReads) when that is set, else 0, and a read answering 0 or
    // more writes a small file at its target (the option's serial number
    // and a line of the flags; a target that cannot be written answers -1).
    struct SCoefRead {
        bool module = false;
        SRcvCardKey card;
        uint64_t cardSize = 0;
        QString target;
        SModuleCoefRegion region;
        SCaliCoefFileOption option;
        double step = 0.0;
        bool guiThread = false;  // made on the application's thread
    };
    std::atomic<int32_t> chipType{-1};
    std::atomic<int> coefReadMs{0};
    // Set before the reads start.
    std::function<int32_t(int number, const SCoefRead& read)> coefReadResult;
    std::vector<SCoefRead> CoefReads() const;
    void ClearCoefReads();
    int32_t ReadRcvChipType() override;
    int32_t ReadCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                const SCaliCoefFileOption& option, double progressSpan) override;
    int32_t ReadModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                               const SModuleCoefRegion& module, const SCaliCoefFileOption& option,
                               double progressSpan) override;
#include "support/gui/FakeRcvOpControlOverrides.inc"

    // Coefficient files and their writes. The header probes answer from the
    // files the test describes (kind 1 a module file, 0 a cabinet file, and
    // the serial in the header); any other path answers 255 and no serial.
    // Every probe counts as one header read. The writes are kept with
    // their arguments and answer
    // `coefWriteResult` or the result set for their card; each takes
    // coefWriteMs of real time.
    struct SCoefWrite {
        bool module = false;  // WriteModuleCaliCoef, else WriteCabinetCaliCoef
        SRcvCardKey card;
        uint64_t cardSize = 0;
        QString source;                  // cabinet writes
        QList<SModuleCoefFile> modules;  // module writes
        SCaliCoefFileOption option;
        double progressStep = 0.0;
    };
    std::atomic<int32_t> coefWriteResult{0};
    std::atomic<int> coefWriteMs{0};
    void SetCoefFile(const QString& path, int32_t kind, const QString& serial);
    // What the area probe answers for a file described above (0 and an
    // area of 0 x 0 unless set here); any other path cannot be opened.
    void SetCoefFileArea(const QString& path, int32_t result, int32_t width, int32_t height);
    void SetCoefWriteResult(int32_t port, int32_t card, int32_t result);
    int HeaderReads() const;
    void ClearHeaderReads();
    std::vector<SCoefWrite> CoefWrites() const;
    void ClearCoefWrites();
    int32_t GetCoefFileType(const QString& path) override;
    QString GetCoefFileSN(const QString& path) override;
    int32_t GetCoefFileArea(const QString& path, bool chroma, int32_t& width, int32_t& height) override;
    int32_t WriteCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& source,
                                 const SCaliCoefFileOption& option, double progressSpan) override;
    int32_t WriteModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QList<SModuleCoefFile>& modules,
                                const SCaliCoefFileOption& option, double progressSpan) override;

    // The side panel's card commands and long operations, each recorded
    // with its arguments in order. Where the control records the new state
    // in the card's status, the wall's cards take it: the test mode as the
    // control stores a pattern number (13 and 22 as 13, 14 to 21 one
    // higher), the beacon, the calibration mode, the brightness ratio and
    // the serial number (or `serialReadBack` when set).
    struct SCardCommand {
        std::string name;
        std::vector<SRcvCardKey> cards;
        double value = 0.0;
        double extra = 0.0;
        std::string text;
    };
    std::vector<SCardCommand> CardCommands() const;
    void ClearCardCommands();
    static int32_t RecordedTestMode(int32_t pattern);
    // CheckRcvUpgrade answers these; GetRcvFirmwarePath answers the path.
    std::atomic<int32_t> checkResult{0};
    std::atomic<uint32_t> checkSize{0};
    void SetFirmwarePath(const std::string& path);
    // GetUnconnectedCard answers this card when it is set.
    void SetUnconnectedCard(const std::optional<SRcvCardKey>& card);
    bool GetUnconnectedCard(SRcvCardKey& card) override;
    // WriteCabinetSN answers serialResult; a card then reads back
    // serialReadBack when it is not empty, else the text written.
    std::atomic<int32_t> serialResult{0};
    void SetSerialReadBack(const std::string& serial);
    // What both progress updates answer.
    std::atomic<bool> progressChanged{true};

    // Colour gamuts on the wall. The gamut writes store the records in the
    // card or module they name and answer `gamutWriteResult` (a card or
    // module the wall does not hold answers false); a module listed by
    // DistortModuleWrite keeps a red x 0.001 off the one sent, as a module
    // that took the write wrongly; one listed by LoseModuleWrite keeps what
    // it held and answers false, as a module whose write was lost on the
    // way and not confirmed. The gamut detection passes `gamutGate`,
    // each module gamut write `moduleWriteGate`.
    // Imports answer `importResult` with `importOrigin` and `importAfter` (a
    // refused one still overwrites the origin's red x, as a half-read file
    // does); a whole-file import also needs `wholeImportResult`, false for a
    // file that only the lenient read takes (a field missing or no number);
    // exports answer `exportResult`.
    struct SFileCall {
        QString path;
        SPColorGamutInfo origin;
        SPColorGamutInfo after;
        bool whole = false;  // an import through ImportWholeColorGamut
    };
    std::atomic<bool> gamutWriteResult{true};
    std::atomic<bool> importResult{true};
    std::atomic<bool> wholeImportResult{true};
    std::atomic<bool> exportResult{true};
    // GetGamutImportFault answers `gamutImportFault`.
    std::atomic<int32_t> gamutImportFault{0};
    // GetDetectionFault answers `detectionFault`.
    std::atomic<int32_t> detectionFault{0};
    // GetDetectionAnswerFaults answers these.
    std::atomic<int32_t> detectionLate{0};
    std::atomic<int32_t> detectionGarbled{0};
    // GetDetectionGaps answers these (SetDetectionGaps, from any thread).
    void SetDetectionGaps(const std::vector<SRcvCardKey>& silent, int32_t unanswered);
    SPColorGamutInfo importOrigin;
    SPColorGamutInfo importAfter;
    CTaskGate gamutGate;
    CTaskGate moduleWriteGate;
    void DistortModuleWrite(int port, int card, int jxIndex);
    void LoseModuleWrite(int port, int card, int jxIndex);
    std::vector<SFileCall> imports() const;
    std::vector<SFileCall> exports() const;
    int gamutDetections() const;
    // The card commands of one name, in order.
    std::vector<SCardCommand> CardCommandsNamed(const std::string& name) const;

    // The gamut detection answers `gamutReadUnanswered` (how many cards did
    // not answer it), the one-card read `gamutReadAnswers`.
    std::atomic<int32_t> gamutReadUnanswered{0};
    std::atomic<bool> gamutReadAnswers{true};
    int32_t DetectColorGamut() override;
    bool DetectCabinetColorGamut(const SRcvCardKey& card) override;
    bool WriteCabinetColorGamut(int32_t port, int32_t card, const SPColorGamutInfo& origin,
                                const SPColorGamutInfo& after) override;
    bool WriteModuleColorGamut(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                               const SPModuleInfo& module) override;
    int32_t SendLinkCommand(int32_t linkId, void* argument) override;
    bool ImportColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after) override;
    bool ImportWholeColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after) override;
    int32_t GetGamutImportFault() override;
    int32_t GetDetectionFault() override;
    void GetDetectionAnswerFaults(int32_t& late, int32_t& garbled) override;
    void GetDetectionGaps(std::vector<SRcvCardKey>& silent, int32_t& unanswered) override;
    bool ExportColorGamut(const QString& path, const SPColorGamutInfo& origin, const SPColorGamutInfo& after) override;

    // What DetectOneReceiver answers (a card that answered).
    std::atomic<bool> detectOneAnswers{true};
    // How many DetectOneReceiver calls, from the next one on, go unanswered
    // before it answers as detectOneAnswers says (answers lost on the way).
    std::atomic<int> detectOneLost{0};
    bool DetectOneReceiver(int32_t port, int32_t card) override;
    int32_t CheckRcvUpgrade(uint32_t& imageSize) override;
    std::string GetRcvFirmwarePath(uint32_t typeKey, const QUuid& packId) override;
    void StartRcvUpgrade(const uint8_t* image, uint32_t size) override;
    int32_t SendRcvPreUpgradePack(int32_t linkId, uint16_t target) override;
    void StartCabinetConfig(const SCabinetParam& cabinet, bool sendParamAndLayout) override;
    bool UpdateUpgradeProgress() override;
    bool UpdateConfigProgress() override;
    int32_t WriteCabinetSN(int32_t port, int32_t card, const QString& serial) override;
    // What SetRcvTestMode, SetBeaconEnable and SetRcvCaliMode answer (0 or
    // true unless negative); the cards take the setting unless it is
    // negative. They pass settingGate first.
    std::atomic<int32_t> settingResult{0};
    CTaskGate settingGate;
    int32_t SetRcvTestMode(const std::vector<SRcvCardKey>& cards, int32_t mode, float frameRate) override;
    int32_t SetBeaconEnable(const std::vector<SRcvCardKey>& cards, bool on) override;
    bool SetRcvCaliMode(const std::vector<SRcvCardKey>& cards, ERcvCaliMode mode, uint8_t source) override;
    // What SetCurBrightness answers; the cards take the ratio unless it is
    // negative, when with brightnessLeftUnknown their brightness is not
    // known (NaN) after it. It passes brightnessGate first (a test holds it
    // closed to keep one running); GetBrightnessFaults answers
    // brightnessFaults (refused, unanswered, different).
    std::atomic<int32_t> brightnessResult{0};
    std::atomic<bool> brightnessLeftUnknown{false};
    CTaskGate brightnessGate;
    std::atomic<int32_t> brightnessFaults[3] = {{0}, {0}, {0}};
    int32_t SetCurBrightness(const std::vector<SRcvCardKey>& cards, float ratio) override;
    void GetBrightnessFaults(int32_t& refused, int32_t& unanswered, int32_t& different) override;
    // GetCardWriteFaults answers writeFaults, with the card count of the
    // last setting or brightness call.
    void SetWriteFaults(const SCardWriteFaults& faults);
    void GetCardWriteFaults(SCardWriteFaults& faults) override;
    // ReadBackBrightness: while readBackAnswers, each listed card whose
    // brightness is not known takes readBackRatio; counted in readBacks.
    std::atomic<bool> readBackAnswers{false};
    std::atomic<float> readBackRatio{0.5f};
    std::atomic<int> readBacks{0};
    int32_t ReadBackBrightness(const std::vector<SRcvCardKey>& cards) override;
    void InitRcvProgress() override;

    // Arguments seen last.
    std::vector<bool> appliedModes() const;
    std::vector<bool> connectedReports() const;
    QUuid lastDetectedProcessor() const;
    SNetAdapterInfo currentAdapter() const;
    // Names of the adapters made current, in order; detections of either
    // kind made so far.
    std::vector<std::string> currentAdapterNames() const;
    int detections() const;

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("RcvOp.") + name); }
    mutable std::mutex m_mutex;
    SCardWriteFaults m_writeFaults;
    int32_t m_lastWriteCards = 0;
    std::vector<SNetAdapterInfo> m_adapters;
    SNetAdapterInfo m_current;
    bool m_hasCurrent = false;
    std::vector<SNetAdapterInfo> m_next;
    bool m_hasNext = false;
    std::vector<std::string> m_currentNames;
    int m_detections = 0;
    std::vector<bool> m_modes;
    std::vector<bool> m_connected;
    QUuid m_lastProcessor;
    CFakeCardWall* m_pWall = nullptr;
    struct SProgress {
        float value = 0.0f;
        int32_t result = 0;
    };
    std::vector<SRcvCardKey> m_progressCards;  // in the order first set
    std::vector<SRcvCardKey> m_detectionSilent;
    int32_t m_detectionUnanswered = 0;
    std::map<SRcvCardKey, SProgress> m_progress;
    std::map<SRcvCardKey, int32_t> m_cardFaults;
    std::map<SRcvCardKey, int32_t> m_upgradeFaults;
    std::vector<SCardCommand> m_commands;
    std::vector<std::vector<int>> m_distorted;  // {port, card, jx}
    std::vector<std::vector<int>> m_lost;       // {port, card, jx}
    std::vector<SFileCall> m_imports;
    std::vector<SFileCall> m_exports;
    int m_gamutDetections = 0;
    bool Import(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after, bool whole);
    std::string m_firmwarePath;
    std::optional<SRcvCardKey> m_unconnected;
    std::string m_serialReadBack;
    void AddCommand(SCardCommand command);
    // Changes the wall's selected cards.
    void EditCards(const std::vector<SRcvCardKey>& cards, const std::function<void(SReceiverStatus&)>& change);
    // settingResult, with the card count kept for GetCardWriteFaults.
    int32_t TakeSettingResult(const std::vector<SRcvCardKey>& cards);
    // One module write: recorded, timed, failed when its number says so,
    // else applied to the wall's module.
    bool ModuleWrite(SModuleWrite write);
    std::vector<SModuleWrite> m_moduleWrites;
    int32_t CoefRead(SCoefRead read);
    std::vector<SCoefRead> m_coefReads;
    struct SCoefFile {
        int32_t kind = 255;
        QString serial;
        int32_t areaResult = 0;
        int32_t width = 0;
        int32_t height = 0;
    };
    std::map<QString, SCoefFile> m_coefFiles;
    std::map<std::pair<int32_t, int32_t>, int32_t> m_coefResults;  // {port, card}
    std::vector<SCoefWrite> m_coefWrites;
    int m_headerReads = 0;
    int32_t CoefWrite(SCoefWrite write);
};

// The cabinet library as a list of packages and one of cabinet types, both
// set by the test. Queries answer from them (the preferred record of a type
// is its bFirstUse one, else the first listed); SetFirstPack, DeletePack,
// MovePack and RestoreDefaultPack change them as the library would when
// changeResult is set; imports and exports only record their arguments and
// answer changeResult (a refused one leaves importFault as the fault).
// ReadPackManifest reads nothing and answers false.
class CFakeCabinetLibControl final : public ICabinetLibraryControl {
public:
    std::atomic<bool> changeResult{true};

    void SetPackages(const QList<SCabinetPackInfo>& packs);
    void SetTypes(const QList<SCabinetParam>& types);
    QList<SCabinetPackInfo> Packages() const;
    // Arguments of the imports ({path, keep}) and exports ({id, destination}) so far.
    std::vector<std::pair<QString, bool>> Imports() const;
    std::vector<std::pair<SUUID, QString>> Exports() const;

    bool GetPackList(QList<SCabinetPackInfo>& packs) override;
    bool GetPackMap(QMap<int32_t, SCabinetPackInfo>& packs) override;
    SCabinetPackInfo GetPack(const SUUID& packId) override;
    bool GetCabinetTypeMap(QMap<uint32_t, SCabinetParam>& types) override;
    bool GetCabinetParamList(QList<SCabinetParam>& types) override;
    bool GetCabinetTypeList(CabinetTypesByMaker& types) override;
    bool GetPackCabinetTypes(const SUUID& packId, CabinetTypesByMaker& types) override;
    SCabinetParam GetCabinetType(uint32_t typeKey) override;
    SCabinetParam GetTypePack(uint32_t typeKey, const SUUID& packId) override;
    bool GetPackListOfType(uint32_t typeKey, QList<SCabinetPackInfo>& packs) override;
    bool SetFirstPack(uint32_t typeKey, const SUUID& packId) override;
    bool DeletePack(const SUUID& packId) override;
    bool ImportPackFile(const QString& path, bool keepUnpacked) override;
    bool ImportPack(const SUUID& processorId, const QString& path, bool keepUnpacked) override;
    bool ExportPack(const SUUID& packId, const QString& destination) override;
    bool MovePack(const SUUID& packId, bool towardFront) override;
    bool RestoreDefaultPack() override;
    bool ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack) override;
    bool SupportsCardType(uint32_t typeKey, int32_t cardType) override;
    // importFault while changeResult is false, else enImportDone.
    int32_t GetImportFault() override;
    std::atomic<int32_t> importFault{ICabinetLibraryControl::enImportNotStored};
    // importFieldFault while GetImportFault answers enImportOutOfRange.
    bool GetImportFieldFault(SPackFieldFault& fault) override;
    SPackFieldFault importFieldFault;
    bool GetImportCardSizeFault(SPackCardSizeFault& fault) override;
    SPackCardSizeFault importCardSizeFault;

private:
    static void Record(const char* name) { ControlCallLog::Add(std::string("CabinetLib.") + name); }
    SCabinetParam PreferredLocked(uint32_t typeKey) const;
    mutable std::mutex m_mutex;
    QList<SCabinetPackInfo> m_packs;
    QList<SCabinetParam> m_types;
    std::vector<std::pair<QString, bool>> m_imports;
    std::vector<std::pair<SUUID, QString>> m_exports;
};

// Puts a control into one of the exported pointers for a scope and restores
// the previous one.
template <typename T>
class ScopedControl {
public:
    ScopedControl(T*& slot, T* control) : m_slot(slot), m_previous(slot) { m_slot = control; }
    ~ScopedControl() { m_slot = m_previous; }
    ScopedControl(const ScopedControl&) = delete;
    ScopedControl& operator=(const ScopedControl&) = delete;

private:
    T*& m_slot;
    T* m_previous;
};

} // namespace tqtest
