#pragma once
// The basic-parameter writer: delivers one receiving-card parameter set to
// the cards behind one port of one sender (or every port of every sender).
//   - SendBasicParam: a chosen set of parameter packs, applied at once and
//     stored nowhere;
//   - WriteBasicParam: the complete pack set with progress (mode 5), and in
//     mode 3 also every SPI-flash image and the EEPROM data written into the
//     cards, which are then told to save (long-operation kind 7);
//   - SendAllParam: the complete pack set into a caller's list, sent by
//     nobody here.
// Where the code lives:
//   BasicParamSendAndWriter.cpp   entries, targets, the pack queue, pauses, progress, capabilities
//   BasicParamPackSets.cpp        which packs a send builds, in which order
//   BasicParamFlashImages.cpp     image preparation and the flash-area writers
//   BasicParamEeprom.cpp          EEPROM image and items, current information, save commands
//   BasicParamWriteSequence.cpp   the save sequence and its progress total
//   BasicParamShapeTables.cpp     shaped-module and small-card tables, the timed block writer
//
// A writer serves one call: a card operation makes it on its stack over
// itself as the card port (IParamCardPort.h: the command path, the card
// commands, the card store and the progress report all come from there),
// calls one entry and drops it. It
// takes no lock. Nothing is read back from the cards: fixed pauses stand in
// for acknowledgements, all through the clock seam. Progress counts
// milliseconds of planned waiting plus 20 for every queued pack.
#include "rcvpacket/IParamCardPort.h"

#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvParamImages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class CBasicParamBuilder;
class CSendAndSaveRcvParam;
class CSendControl;
struct SRcvCardRecord;

// Every image a parameter write may put into card flash, and the EEPROM image.
struct SBasicParamImages {
    SRcvParamBufForSPIFlash param;
    SRcvParamBackupExBufForSPIFlash backupExOne;
    SRcvParamBackupExBufForSPIFlash backupExTwo;
    SRcvParamBufForEeprom eeprom;
    SRcvGammaTableBufForSPIFlash gamma;
    SRcvGammaTableBufForSPIFlash hdrGamma;
    SRcvGammaTableBufForSPIFlash hlg12Gamma;
    SRcvHLGInterpolationBufForSPIFlash hlgInterpolation;
    SRcvSC6660ParamBufForSPIFlash sc6660;
    SRcvXM11202GParamBufForSPIFlash xm11202g;
    SRcvDataRemappingSheetBufForSPIFlash dataRemapping;
    SRcvMultiModuleParamBufForSPIFlash multiModuleRoute;
    SRcvAntiPixelSequenceBufForSPIFlash antiPixelSequence;
    SRcvSC6618ParamBufForSPIFlash sc6618;
    SRcvSC6618MultiParamBufForSPIFlash sc6618Multi;
    SRcvRouteTableExBufForSPIFlash routeTableEx;
    SRcvGammaCaliBufForSPIFlash gammaCali;
    SRcvGammaCaliNewDeltaBufForSPIFlash gammaCaliNewDelta;
    SRcvShutterSyncBufForSPIFlash shutterSync;
    SRcvICND2260ParamBufForSPIFlash icnd2260;
    SRcvICND3065ParamBufForSPIFlash icnd3065;
};

// A table sent to the cards in kind-26 flash packs: opened (command 5) in its
// region with its length, data (command 1) at base | offset in pieces of at
// most 1024 bytes, completed (command 3).
struct SFlashTableBlock {
    const uint8_t* data = nullptr;
    int32_t length = 0;
    uint32_t base = 0;       // address of the first data byte
    int32_t region = 12;     // flash-pack region of the open and completion packs
    bool extended = false;   // a mapping table of the extended shaped layout
    uint8_t value = 0;       // carried in the open and completion packs
};

class CBasicParamSendAndWriter {
public:
    static constexpr int32_t kOperationKind = 7;
    static constexpr uint32_t kCardCommand = 0x8082;
    static constexpr int32_t kEveryCard = 0xFFFF;
    static constexpr uint8_t kEveryPort = 0xFF;
    static constexpr uint32_t kModeSendAndSave = 3;
    static constexpr uint32_t kModeSendOnly = 5;
    // Progress units charged for each queued pack sent; reports at most one
    // per interval unless forced.
    static constexpr int32_t kPackWeight = 20;
    static constexpr int32_t kReportIntervalMs = 120;
    // Pauses (ms).
    static constexpr int32_t kEraseWaits = 20;
    static constexpr int32_t kEraseWaitMs = 150;   // twenty of them after every erase
    static constexpr int32_t kPageWaitMs = 10;     // after each page (every card), after each round (listed cards)
    static constexpr int32_t kCardWaitMs = 5;      // after each card's erase, page or save
    static constexpr int32_t kEepromWaitMs = 100;  // after each EEPROM and register write
    static constexpr int32_t kStepPauseMs = 10;    // after each step of the save sequence
    static constexpr int32_t kBeforeSaveMs = 350;
    static constexpr int32_t kSaveWaitMs = 100;
    static constexpr int32_t kExtraCommandWaitMs = 100;
    static constexpr int32_t kImmediateSendWaitMs = 200;
    static constexpr int32_t kPollMs = 200;        // the timed block writer's polls
    static constexpr int32_t kPageBytes = 256;
    static constexpr int32_t kFlashPiece = 1024;
    // Customers with steps of their own.
    static constexpr int32_t kCustomerExtraEeprom = 25;
    static constexpr int32_t kCustomerSmallCards = 31;
    static constexpr int32_t kCustomerShutterSync = 35;
    // Card-memory block of the parameter set and where it goes.
    static constexpr uint8_t kCardMemoryArea = 0x93;
    static constexpr uint8_t kCardMemoryCopyPage = 32;
    static constexpr uint8_t kCardMemoryPage = 48;
    // Bytes of the parameter file the first card keeps: the main image's
    // share, with the first backup, with both.
    static constexpr int32_t kFileInMainImage = 28668;
    static constexpr int32_t kFileWithBackupOne = 94200;
    static constexpr int32_t kFileWithBothBackups = 159732;
    // The SC6618 multi-register packs a buffer holds.
    static constexpr int32_t kSC6618MultiPacks = 16;

    // The flash images written by the shared flash-area pattern.
    enum class EFlashImage {
        Gamma,
        HdrGamma,
        Hlg12Gamma,
        HlgInterpolation,
        RouteTableEx,
        SC6660,
        SC6618,
        SC6618Multi,
        XM11202G,
        ICND2260,
        ICND3065,
        DataRemapping,
        AntiPixelSequence,
        ShutterSync,
        GammaCali,
        GammaCaliNewDelta,
        BackupExOne,
        BackupExTwo,
        MultiModuleRoute,
    };

    // The owner is borrowed for the writer's life.
    explicit CBasicParamSendAndWriter(IParamCardPort* owner);
    ~CBasicParamSendAndWriter();
    CBasicParamSendAndWriter(const CBasicParamSendAndWriter&) = delete;
    CBasicParamSendAndWriter& operator=(const CBasicParamSendAndWriter&) = delete;

    // --- entries (BasicParamSendAndWriter.cpp) ----------------------------------
    // The packs the selection mask picks, to sender -1 (every sender) or to
    // every port of one sender; nothing stored. A single port is refused with
    // 0xE0830000 (no pack would reach it), as is an empty card list.
    int32_t SendBasicParam(CHWParamRcvGeneral* param, int32_t selection, int32_t sender, int32_t port,
                           const int32_t* cards, int32_t cardCount);
    // The write the watcher's mode asks for (3 send and save, 5 send only).
    // A single port takes the listed cards in mode 3 only.
    int32_t WriteBasicParam(CHWParamRcvGeneral* param, SProgressRange* watcher, int32_t sender, int32_t port,
                            const int32_t* cards, int32_t cardCount, uint8_t extra);

    // --- pack sets (BasicParamPackSets.cpp) -------------------------------------
    // The complete pack set appended to `packs` (owned by the caller) for
    // the sender and port: 0 or the first builder failure.
    int32_t SendAllParam(CHWParamRcvGeneral* param, std::vector<CSendControl*>& packs, int32_t sender, uint8_t port,
                         bool withCardArea);
    int32_t BuildSendPacks(int32_t selection);
    int32_t BuildCardAreaPack(int32_t maxWidth, int32_t maxHeight, std::vector<CSendControl*>& packs, int32_t sender,
                              uint8_t port);
    int32_t BuildRemapAndAntiPixelPacks(CHWParamRcvGeneral* param, std::vector<CSendControl*>& packs, int32_t sender,
                                        uint8_t port);

    // --- card capabilities (of the first listed card's record) ------------------
    bool SupportsParamBackupEx();
    bool SupportsParamBackupExTwo();   // false whenever the first backup is not supported
    bool SupportsDataRemapping();
    bool SupportsMultiModuleRoute();
    bool SupportsShapeLayoutEx();
    bool SupportsCurrentExchange();
    // Entries the data-remapping sheet may hold: 0, 16 .. 512, 640 .. 1664.
    int32_t GetDataRemappingCapacity();
    static int32_t DataRemappingCapacity(uint8_t remappingByte);
    int32_t GetMaxCardIndex() const;

    // --- images (BasicParamFlashImages.cpp) -------------------------------------
    int32_t PrepareFlashImages();
    // Tells the watcher's sink (value 10) and standard error when the
    // parameter file is longer than the first card keeps; 0.
    int32_t NotifyWatcher();
    int32_t WriteFlashImage(EFlashImage image);
    float EstimateFlashImageTime(EFlashImage image);
    int32_t WriteGammaImage() { return WriteFlashImage(EFlashImage::Gamma); }
    int32_t WriteHDRGammaImage() { return WriteFlashImage(EFlashImage::HdrGamma); }
    int32_t WriteHLG12BitGammaImage() { return WriteFlashImage(EFlashImage::Hlg12Gamma); }
    int32_t WriteHLGInterpolationImage() { return WriteFlashImage(EFlashImage::HlgInterpolation); }
    int32_t WriteRouteTableExImage() { return WriteFlashImage(EFlashImage::RouteTableEx); }
    int32_t WriteSC6660ParamImage() { return WriteFlashImage(EFlashImage::SC6660); }
    int32_t WriteSC6618ParamImage() { return WriteFlashImage(EFlashImage::SC6618); }
    int32_t WriteSC6618MultiParamImage() { return WriteFlashImage(EFlashImage::SC6618Multi); }
    int32_t WriteXM11202GParamImage() { return WriteFlashImage(EFlashImage::XM11202G); }
    int32_t WriteICND2260ParamImage() { return WriteFlashImage(EFlashImage::ICND2260); }
    int32_t WriteICND3065ParamImage() { return WriteFlashImage(EFlashImage::ICND3065); }
    int32_t WriteDataRemappingImage() { return WriteFlashImage(EFlashImage::DataRemapping); }
    int32_t WriteAntiPixelSequenceImage() { return WriteFlashImage(EFlashImage::AntiPixelSequence); }
    int32_t WriteShutterSyncImage() { return WriteFlashImage(EFlashImage::ShutterSync); }
    int32_t WriteGammaCaliImage() { return WriteFlashImage(EFlashImage::GammaCali); }
    int32_t WriteGammaCaliNewDeltaImage() { return WriteFlashImage(EFlashImage::GammaCaliNewDelta); }
    int32_t WriteParamBackupExOneImage() { return WriteFlashImage(EFlashImage::BackupExOne); }
    int32_t WriteParamBackupExTwoImage() { return WriteFlashImage(EFlashImage::BackupExTwo); }
    int32_t WriteMultiModuleRouteImage() { return WriteFlashImage(EFlashImage::MultiModuleRoute); }
    float EstimateICND2260ParamTime() { return EstimateFlashImageTime(EFlashImage::ICND2260); }
    float EstimateICND3065ParamTime() { return EstimateFlashImageTime(EFlashImage::ICND3065); }
    // The main image: the pages its section table lists, into area 7.
    int32_t WriteParamImage();
    float EstimateParamImageTime();
    std::vector<uint8_t> ParamImagePages();

    // --- EEPROM and save (BasicParamEeprom.cpp) ---------------------------------
    // EEPROM image bytes into card registers 64 and 75.
    int32_t WriteEepromImage();
    float EstimateEepromImageTime();
    // The EEPROM items by address, then the commit.
    int32_t WriteEepromItems();
    float EstimateEepromItemsTime();
    // Current (256) and thermal (295) information, then the commit.
    int32_t WriteEepromCurrentInfo();
    float EstimateEepromCurrentInfoTime();
    int32_t SendSaveCommand(uint8_t selection);
    float EstimateSaveCommandTime();

    // --- the save sequence (BasicParamWriteSequence.cpp) ------------------------
    int32_t WriteImagesToFlash();
    int32_t EstimateWriteTime();

    // --- shaped-module and small-card tables (BasicParamShapeTables.cpp) --------
    int32_t PrepareShapeModuleData();
    int32_t RefreshSC6618MultiParam();
    int32_t RegenSC6618MultiParam();
    int32_t BroadcastShapeTables();
    int32_t BroadcastFlashBlock(const SFlashTableBlock& block);
    int32_t WriteShapeTables();
    int32_t WriteShapeMapTable();
    int32_t WriteShapeMapTableEx();
    int32_t WriteShapeIndexTableEx();
    // One stored table: the timed block write, then U seconds for the
    // cards to keep it (twenty counted pauses).
    int32_t WriteShapeTable(const SFlashTableBlock& block);
    float EstimateShapeTableTime();
    int32_t WriteSmallCardData();
    float EstimateSmallCardDataTime();
    // The paced block writer: open, data and completion to each target, the
    // completion once the block has settled in a card's flash.
    int32_t WriteFlashBlockTimed(const SFlashTableBlock& block);

    // --- progress -----------------------------------------------------------------
    void ReportProgress(bool force);

    // --- state, for the entries' callers, tests and benchmarks ---------------------
    void SetParamSet(CHWParamRcvGeneral* param) { m_pParam = param; }
    void SetTarget(int32_t sender, uint8_t port, std::vector<int32_t> cards);
    void SetMode(uint32_t mode) { m_mode = mode; }
    // The watcher: mode, tag, the progress window and the sink; borrowed.
    void SetWatcher(SProgressRange* watcher);
    void SetProgress(float total, float done)
    {
        m_total = total;
        m_done = done;
    }
    float ProgressTotal() const { return m_total; }
    float ProgressDone() const { return m_done; }
    const std::vector<int32_t>& Cards() const { return m_cards; }
    SBasicParamImages& Images() { return *m_images; }
    std::vector<CSendControl*>& PackQueue() { return m_packs; }

private:
    struct SFlashImageRow;
    // The pack and image builder of the writer's parameter set (made anew
    // for another set).
    CSendAndSaveRcvParam& Builder();
    // Forgets what the builder computed: an entry starts from the set as it is.
    void ForgetBuilt();
    static const SFlashImageRow& Row(EFlashImage image);
    const uint8_t* ImageData(EFlashImage image) const;
    uint16_t ImagePages(EFlashImage image) const;

    // Sleeps, adds the pause to the progress done and reports (not forced).
    void Wait(int32_t ms);
    // Sleeps without counting.
    void Pause(int32_t ms);
    // The record the capabilities are read from (null: none).
    const SRcvCardRecord* FirstCardRecord();
    bool EveryCard() const { return !m_cards.empty() && (m_cards.front() == kEveryCard || m_cards.front() == -1); }
    int32_t CardCount() const { return EveryCard() ? 1 : int32_t(m_cards.size()); }
    // Targets of a per-card loop: 0xFFFF once, or each listed card.
    std::vector<int32_t> Targets() const;
    // Sends one pack with command word 0x8082 and mode 0.
    int32_t SendPackBytes(int32_t sender, uint8_t port, const uint8_t* pack, int32_t length);
    // Builds a pack with `build` (a control-pack builder), sends it to the
    // writer's sender and port, frees it: the send's result, or the
    // builder's refusal with `built` false and nothing sent.
    using PackBuilder = std::function<int32_t(int*, uint8_t**)>;
    int32_t SendBuilt(const PackBuilder& build, bool& built);
    // The shared flash-area pattern over an image's pages.
    // `stopEveryCard` / `stopListed`: a failed page send ends the writer at
    // once; otherwise the traffic goes on and the first failure is returned.
    int32_t WritePages(const uint8_t* data, const std::vector<uint8_t>& pages, uint8_t area, bool stopEveryCard,
                       bool stopListed);
    float EstimatePages(int32_t pages) const;
    int32_t SetTargetFromArguments(int32_t sender, int32_t port, const int32_t* cards, int32_t cardCount,
                                   bool everyCardForAllPorts);
    int32_t SendPackQueue();
    void WriteCardMemoryBlock(int32_t sender, int32_t port, uint8_t copyFlag);
    void WriteCardMemoryBlockTo(int32_t sender, int32_t port, int32_t card, uint8_t copyFlag);
    int32_t BuildShapeTableBlock(int32_t which, std::vector<uint8_t>& table, SFlashTableBlock& block);

    IParamCardPort* m_pOwner;
    SProgressRange* m_pWatcher = nullptr;
    IProgressSink* m_pSink = nullptr;
    uint32_t m_mode = 0;
    uint32_t m_tag = 0;
    int32_t m_startPercent = 0;
    int32_t m_endPercent = 100;
    int32_t m_sender = 0;
    uint8_t m_port = 0;
    std::vector<int32_t> m_cards;
    int64_t m_lastReportMs = 0;
    CHWParamRcvGeneral* m_pParam = nullptr;
    std::unique_ptr<CBasicParamBuilder> m_builder;
    // Zeroed memory from calloc: pages of images a write never builds are
    // never touched.
    struct SFreeImages {
        void operator()(SBasicParamImages* images) const;
    };
    std::unique_ptr<SBasicParamImages, SFreeImages> m_images;
    int32_t m_packWeight = kPackWeight;
    std::vector<CSendControl*> m_packs;
    float m_total = 0.0f;
    float m_done = 0.0f;
};
