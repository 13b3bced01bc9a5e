#pragma once
// The receiving cards of the current processor as the views and dialogs
// reach them: the PC's network adapters and the network-interface mode,
// detection of the cards, writes to cards and modules, firmware upgrade,
// cabinet configuration, per-card progress, and the coefficient and
// colour-gamut files. The control keeps no observer list; callers poll the
// progress operations or read the models after an operation returns.
//
// Cards are named by their output port's global index and their index on
// that port; a module by its jx and in index. Operations with an int result
// give the card operations' result code (negative on failure) or -1 when no
// single processor is selected or the device interfaces cannot be had.
//
// The order of the operations is the contract with the GUI libraries: do
// not reorder. The control is never deleted through this interface.
#include <cstdint>
#include <string>
#include <vector>

#include <QList>
#include <QString>
#include <QUuid>

#include "VelmoraTQControl/RcvOperationRecords.h"
#include "VelmoraTQModel/CabinetRecords.h"
#include "VelmoraTQModel/INetAdapterData.h"
#include "VelmoraTQModel/IRcvStatusData.h"
#include "tqcommon/DevicesDataDefine.h"

class IRcvOperationControl {
public:
    // --- network adapters and the mode ---------------------------------------
    // Network-interface mode on or off: resets the device manager's search
    // mode and clears the processors of the models; into network-interface
    // mode a new stand-in processor is made current at once. Nothing when
    // unchanged.
    virtual void ApplyNetworkMode(bool on) = 0;                                                        //  0
    // Rereads the adapters into the adapter model and restarts the sender
    // when the link came up; true when the list changed.
    virtual bool RefreshNetAdapterList() = 0;                                                          //  1
    // Whether the current adapter has a link; running card workers stop when not.
    virtual void SetNetAdapterConnected(bool connected) = 0;                                           //  2
    // The adapter model's list as the last refresh stored it.
    virtual void GetNetAdapterList(std::vector<SNetAdapterInfo>& adapters) = 0;                        //  3
    // Makes the adapter current and moves the sender to it when it differs.
    virtual void SetCurNetAdapter(const SNetAdapterInfo& adapter) = 0;                                 //  4
    // The current adapter; false when none was chosen or it is no longer listed.
    virtual bool GetCurNetAdapter(SNetAdapterInfo& adapter) = 0;                                       //  5

    // --- detection ------------------------------------------------------------
    // Network-interface mode: detects the cards reachable on the current
    // adapter (a placeholder processor stands in when none is current).
    virtual void DetectReceiversDirect() = 0;                                                          //  6
    // Detects one card again (port at most 255, card at most 1023); true
    // when the card answered and its new record is stored (a card that did
    // not keeps the record it had).
    virtual bool DetectOneReceiver(int32_t port, int32_t card) = 0;                                    //  7
    // Clears the cable error counters of every card of the selected processor.
    virtual void ClearCableError() = 0;                                                                //  8
    // Detects the cards behind the processor. With `collectOnly` the records
    // go into `cards` (cleared first) and nothing else happens; otherwise the
    // models are refreshed, module states read and `cards` left empty.
    virtual void DetectReceivers(QUuid processorId, RcvStatusMap* cards, bool collectOnly) = 0;       //  9
    // Reads the module gamuts of the selected cards into the model; gives
    // how many of them did not answer (0: every card was read). A card that
    // did not answer keeps the gamuts the model had of it.
    virtual int32_t DetectColorGamut() = 0;                                                            // 10
    // The same for one card: true when it answered.
    virtual bool DetectCabinetColorGamut(const SRcvCardKey& card) = 0;                                 // 11
    // Clears the receiver-status model of the current processor.
    virtual void ClearRcvStatus() = 0;                                                                 // 12

    // --- firmware upgrade and cabinet configuration -------------------------------
    // 0 ready; 1 to 4 why not (see the upgrade). `imageSize` the size the
    // image must have.
    virtual int32_t CheckRcvUpgrade(uint32_t& imageSize) = 0;                                          // 13
    // Paths inside the cabinet library (UTF-8); empty when unknown.
    virtual std::string GetRcvFirmwarePath(uint32_t typeKey, const QUuid& packId) = 0;                 // 14
    virtual std::string GetRcvParamPackPath(uint32_t typeKey, const QUuid& packId) = 0;                // 15
    virtual void StartRcvUpgrade(const uint8_t* image, uint32_t size) = 0;                             // 16
    // `target` 0xFFFF: every card.
    virtual int32_t SendRcvPreUpgradePack(int32_t linkId, uint16_t target) = 0;                        // 17
    virtual void StartCabinetConfig(const SCabinetParam& cabinet, bool sendParamAndLayout) = 0;        // 18

    // --- per-card progress of the two long operations ---------------------------
    // True when no firmware upgrade and no cabinet configuration runs, or
    // every card of the running one has finished.
    virtual bool IsOperationFinished() = 0;                                                            // 19
    virtual bool UpdateUpgradeProgress() = 0;                                                          // 20
    virtual bool UpdateConfigProgress() = 0;                                                           // 21
    virtual void SetRcvProgressList(const std::vector<SRcvCardKey>& cards) = 0;                        // 22
    virtual void GetRcvProgressList(std::vector<SRcvCardKey>& cards) = 0;                              // 23
    // 0..1.
    virtual float GetRcvProgressValue(const SRcvCardKey& card) = 0;                                    // 24
    // 0 success or still running, -1 failure.
    virtual int32_t GetRcvOperationResult(const SRcvCardKey& card) = 0;                                // 25
    // 1 while an upgrade or a configuration runs, else 2.
    virtual int32_t GetOperationState() = 0;                                                           // 26

    // --- writes to one card -------------------------------------------------------
    virtual int32_t WriteCabinetSN(int32_t port, int32_t card, const QString& serial) = 0;              // 27
    virtual bool WriteCabinetColorGamut(int32_t port, int32_t card, const SPColorGamutInfo& origin,
                                        const SPColorGamutInfo& after) = 0;                            // 28
    virtual int32_t WriteCabinetParamId(int32_t port, int32_t card, const SCabinetParam& cabinet, bool zazZero,
                                        int32_t step) = 0;                                             // 29
    virtual int32_t WriteCabinetLuminance(int32_t port, int32_t card, uint16_t luminance, int32_t step) = 0; // 30
    virtual int32_t SetOneRcvTestMode(int32_t port, int32_t card, ERcvTestMode mode, float frameRate) = 0; // 31
    virtual int32_t SetOneBeaconEnable(int32_t port, int32_t card, bool on) = 0;                        // 32
    virtual int32_t SetOneColorCorrect(int32_t port, int32_t card, bool on) = 0;                        // 33
    virtual int32_t SetOneCurBrightness(int32_t port, int32_t card, float ratio) = 0;                   // 34
    // Parameter package and layout of a cabinet type to a port (0xFFFF: every port).
    virtual int32_t SendCabinetRcvParam(int32_t port, const int32_t* cards, int32_t count,
                                        const SCabinetPackKey& key) = 0;                               // 35
    virtual int32_t SendCabinetRcvLayout(int32_t port, const int32_t* cards, int32_t count,
                                         const SCabinetPackKey& key) = 0;                              // 36

    // --- writes to listed cards ---------------------------------------------------
    // `mode` in the numbering of the views' test-pattern list.
    virtual int32_t SetRcvTestMode(const std::vector<SRcvCardKey>& cards, int32_t mode, float frameRate) = 0; // 37
    virtual int32_t SetBeaconEnable(const std::vector<SRcvCardKey>& cards, bool on) = 0;               // 38
    virtual bool SetRcvCaliMode(const std::vector<SRcvCardKey>& cards, ERcvCaliMode mode, uint8_t source) = 0; // 39
    virtual int32_t SetColorCorrect(const std::vector<SRcvCardKey>& cards, bool on) = 0;               // 40
    virtual int32_t SetCurBrightness(const std::vector<SRcvCardKey>& cards, float ratio) = 0;          // 41

    // --- writes to modules ----------------------------------------------------------
    virtual bool WriteModuleUID(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                const QString& serial) = 0;                                            // 42
    virtual bool WriteModuleColorGamut(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                       const SPModuleInfo& module) = 0;                                // 43
    // The link command after gamut writes; `argument` goes to the card
    // operations unchanged.
    virtual int32_t SendLinkCommand(int32_t linkId, void* argument) = 0;                               // 44
    virtual int32_t WriteModuleParamId(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                       const SCabinetParam& cabinet, int32_t step) = 0;                // 45
    virtual bool WriteModuleCurrentGain(int32_t port, int32_t card, int32_t jxIndex, int32_t inIndex,
                                        const SPModuleGain& gain) = 0;                                 // 46
    virtual bool WriteAllModuleCurrentGain(int32_t port, int32_t card, const SPModuleGain& gain) = 0;   // 47

    // --- progress records, ports, files -------------------------------------------
    virtual void InitRcvProgress() = 0;                                                                // 48
    // The current processor's port of that global index; {0, 0, 0, index}
    // without a current processor.
    virtual SOutputMask GetPortInfo(int32_t port) = 0;                                                 // 49
    virtual bool ImportColorGamut(const QString& path, SPColorGamutInfo& origin, SPColorGamutInfo& after) = 0; // 50
    virtual bool ExportColorGamut(const QString& path, const SPColorGamutInfo& origin,
                                  const SPColorGamutInfo& after) = 0;                                  // 51
    // From the file header: 1 a module file, 0 a cabinet file, 255 unreadable.
    virtual int32_t GetCoefFileType(const QString& path) = 0;                                          // 52
    virtual QString GetCoefFileSN(const QString& path) = 0;                                            // 53
    // The driver-chip type of the first card, -1 on failure.
    virtual int32_t ReadRcvChipType() = 0;                                                             // 54
    // `cardSize`: width in the low 32 bits, height in the high 32 bits.
    virtual int32_t ReadCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                        const SCaliCoefFileOption& option, double progressSpan) = 0;   // 55
    virtual int32_t ReadModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                       const SModuleCoefRegion& module, const SCaliCoefFileOption& option,
                                       double progressSpan) = 0;                                       // 56
    virtual int32_t WriteCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& source,
                                         const SCaliCoefFileOption& option, double progressSpan) = 0;  // 57
    virtual int32_t WriteModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize,
                                        const QList<SModuleCoefFile>& modules,
                                        const SCaliCoefFileOption& option, double progressSpan) = 0;   // 58

    // --- added after the operations above --------------------------------------
    // As ImportColorGamut, but a file with a field missing or one that is not
    // a single finite number is refused as well (ImportColorGamut reads such
    // a field as 0). Both records stay untouched on false.
    virtual bool ImportWholeColorGamut(const QString& path, SPColorGamutInfo& origin,
                                       SPColorGamutInfo& after) = 0;                                   // 59
    // Why the last cabinet configuration with the parameter sends could not
    // send the cabinet type's receiving-card parameter package: one of
    // EConfigPackageFault (none while one runs, or when it loaded or no
    // sends were asked for). enPackageCardSize: it loads, but is for cards
    // of another size than the type's pixels across and down.
    enum EConfigPackageFault {
        enPackageLoaded = 0,
        enPackageMissing = 1,
        enPackageUnreadable = 2,
        enPackageInvalid = 3,
        enPackageCardSize = 4,
    };
    virtual int32_t GetConfigPackageFault() = 0;                                                       // 60
    // The selected card for which the last upgrade check answered 2 (an
    // unconnected cabinet): the first one that gave no update information,
    // or that the card list does not hold. False when that check passed,
    // refused for another reason, or could name no card (no processor, no
    // selection).
    virtual bool GetUnconnectedCard(SRcvCardKey& card) = 0;                                             // 61
    // Why the last ImportColorGamut or ImportWholeColorGamut of the calling
    // thread refused its file; enGamutImportDone after one that took it or
    // before any.
    enum EGamutImportFault {
        enGamutImportDone = 0,
        enGamutImportUnreadable = 1,   // no such file, or it cannot be read
        enGamutImportNoGamut = 2,      // no XML, no "Origin" or "After", or far larger than a gamut file
        enGamutImportCutShort = 3,     // XML that breaks off or is damaged
        enGamutImportMissing = 4,      // a field of a gamut is not there (whole reads)
        enGamutImportNotNumber = 5,    // a field holds no single finite number (whole reads)
    };
    virtual int32_t GetGamutImportFault() = 0;                                                         // 62
    // The pixel area the coefficient file at `path` says it holds (its
    // header alone), read as a file of its type (the suffix) for the
    // brightness or the chroma store: 0 and the area; 0xE0831234 and the
    // area as the header gives it when no card or module has an area of
    // that size; 0xE0830011 when the file cannot be opened; 0xE0830010 when
    // it is no coefficient file of that type or is shorter than its header;
    // 0x80000008 for a type of the other kind, or none.
    virtual int32_t GetCoefFileArea(const QString& path, bool chroma, int32_t& width, int32_t& height) = 0; // 63
    // How the cabinet type's receiving-card parameter package would load
    // for a configuration with the parameter sends, checked before anything
    // starts: one of EConfigPackageFault. Nothing is sent and no record of
    // an earlier operation changes.
    virtual int32_t CheckConfigPackage(const SCabinetParam& cabinet) = 0;                              // 64
    // Whether the last card detection of the processor selected alone found
    // no card because the processor, though listed, did not answer in time:
    // it described none of its ports, or none of the ports it gave as
    // holding cards answered its card query. enDetectionAnswered for
    // anything else (cards found, a port that answered with none, another
    // processor selected since, network-interface mode).
    enum EDetectionFault { enDetectionAnswered = 0, enDetectionUnanswered = 1 };
    virtual int32_t GetDetectionFault() = 0;                                                           // 65

    // What a running configuration does once the parameters and layouts
    // are out, where every card it has not finished stands at the same
    // value: the cards restart with their new parameters, are detected
    // again, take the cabinet's records (luminance, parameter id into the
    // modules and the card), are read back one by one. enConfigSending
    // before that, and whenever no configuration runs.
    enum ERcvConfigStep {
        enConfigSending = 0,
        enConfigRestarting = 1,
        enConfigDetecting = 2,
        enConfigWriting = 3,
        enConfigChecking = 4,
    };
    virtual int32_t GetConfigStep() = 0;                                                               // 66
    // The card size the cabinet type's receiving-card parameter package is
    // for (its widest and tallest card); false when it does not load.
    virtual bool GetParamPackageCardSize(const SCabinetParam& cabinet, int32_t& width, int32_t& height) = 0; // 67
    // The card answers the last card detection met that it could not use:
    // `late`, those that came after their request was given up; `garbled`,
    // those that could not be read. Both 0 once another processor is
    // selected, and before any detection.
    virtual void GetDetectionAnswerFaults(int32_t& late, int32_t& garbled) = 0;                       // 68
    // Why the last configuration did not configure the card, as its
    // read-back found: enCardConfigured for a card it configured, while one
    // runs, after an upgrade, and for a card it was not run on. A card the
    // configuration never came to (the link was gone before it) did not
    // answer.
    enum EConfigCardFault {
        enCardConfigured = 0,
        enCardUnanswered = 1,         // no sound answer to its read-back: what it holds is not known
        enCardRefused = 2,            // a write to it was refused before it went out
        enCardReadBackDifferent = 3,  // it answered, holding none of what was sent
        enCardHalfWritten = 4,        // it holds part of what was sent, not all
    };
    virtual int32_t GetConfigCardFault(const SRcvCardKey& card) = 0;                                   // 69
    // The selected cards the last SetCurBrightness or SetOneCurBrightness
    // of the calling thread did not confirm (all 0 after one that every card
    // confirmed, and before any): `refused`, a command to their port was
    // refused before it went out; `unanswered`, the card query reading the
    // brightness back was not answered (asked twice until a card of the
    // call answered neither, then once; what they hold is not known); `different`, they read back another brightness, which the
    // model then holds. A card is confirmed when it reads back the step sent.
    virtual void GetBrightnessFaults(int32_t& refused, int32_t& unanswered, int32_t& different) = 0;   // 70
    // What became of the cards of the calling thread's last write to listed
    // cards that no card answers (SetRcvTestMode, SetBeaconEnable,
    // SetColorCorrect, SetRcvCaliMode, SetCurBrightness and their one-card
    // forms; all 0 before any). Such a write succeeds only when every chosen
    // card read back what was sent and no card beside them was left changed.
    virtual void GetCardWriteFaults(SCardWriteFaults& faults) = 0;                                     // 71
    // Reads back, once each, the brightness of those of the cards whose
    // brightness is not known (a set whose read-back went unanswered); the
    // model then holds what they hold. The number of the cards still not
    // known.
    virtual int32_t ReadBackBrightness(const std::vector<SRcvCardKey>& cards) = 0;                    // 72
    // What the last card detection could not settle, told of the same
    // processor as GetDetectionAnswerFaults (none once another is selected,
    // and before any detection): `silent`, the positions that answered none
    // of their card queries while a card after them on the same port
    // answered (the search looked past them), in key order, less those the
    // receiver-status model holds now and those with no card after them in
    // it; `unanswered`, the card queries left unanswered by cards that
    // answered another, on ports whose end no clean count of the cards
    // confirmed: cards may be missing after the last one listed.
    virtual void GetDetectionGaps(std::vector<SRcvCardKey>& silent, int32_t& unanswered) = 0;             // 73
    // Why the last firmware update did not tell the card updated: one of
    // EUpgradeCardFault; enUpgradeDone for a card it updated, for one it
    // was not run on, while one runs and after a configuration.
    enum EUpgradeCardFault {
        enUpgradeDone = 0,
        enUpgradeUnanswered = 1,   // it did not answer after the image went out: what it runs is not known
        enUpgradeRefused = 2,      // a send to it was refused before it went out
        enUpgradeNotRunning = 3,   // it answers, but does not run its program
        enUpgradeNotHeld = 4,      // it runs, but its program area does not read back the image
        enUpgradeNotSent = 5,      // the image failed its test and was not sent
    };
    virtual int32_t GetUpgradeCardFault(const SRcvCardKey& card) = 0;                                  // 74

protected:
    ~IRcvOperationControl() = default;
};
