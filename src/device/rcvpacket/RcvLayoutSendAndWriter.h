#pragma once
// The layout writer: turns one receiving-card layout into everything the
// hardware keeps of it, in the language of the processor family of the
// device set (S 1, Z 2, V 4, a bare adapter 16):
//   - card area records per card and port (RcvLayoutAreaRecords.cpp),
//   - the S sending-card block rebuilt from the layout (RcvLayoutSendingCard.cpp),
//   - backup flags, port areas and card tables of the processors
//     (RcvLayoutProcessorTables.cpp),
//   - card-area frames and per-card area packs (RcvLayoutAreaFrames.cpp),
//   - the layout image in the cards' flash area 29 and the J9 layouts
//     (RcvLayoutFlashImage.cpp).
// The sequences and the progress live in RcvLayoutSendAndWriter.cpp.
//
// A writer serves one call on its caller's thread: made, optionally put in
// direct mode, SendAndWriteLayout once, dropped. It takes no lock; the
// layout, the device information and the operation objects are borrowed.
// Every pause goes through the clock seam.
#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayout.h"
#include "TQHVNDevice/RcvLayoutSenderRecord.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CDeviceSetIO;
class COperationTable;
class CProcessorSOP;
class CSendControl;
class IDeviceInfo;
class IProcessorInfo;
class IProcessorOP;
class IProcessorSInfo;
class IProcessorVInfo;
class IProcessorVOP;
class IProcessorZInfo;
class IProcessorZOP;
class IReceiverInfo;
class IReceiverOP;
struct SZProcessorRecord;

// One card at one port, as the card tables and per-card packs carry it.
struct SRcvAreaRecord {
    int32_t sender = 0;   // layout sender index
    uint8_t port = 0;     // port the record is addressed to
    int32_t card = 0;     // position on the port, 0 nearest the sender (forward)
    uint16_t x0 = 0;      // rectangle relative to the port origin
    uint16_t y0 = 0;
    uint16_t x1 = 64;
    uint16_t y1 = 64;
    uint16_t reserved = 0;
    uint8_t region[64] = {}; // the card's output-offset bytes
};

// A rectangle as x, y, width, height.
struct SLayoutArea {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const SLayoutArea& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

class CRcvLayoutSendAndWriter {
public:
    // Long-operation kind of the layout write.
    static constexpr int32_t kOperationKind = 6;
    // Step weights and pauses (ms, and the progress weight they count).
    static constexpr int32_t kEraseWaitMs = 3000;
    static constexpr int32_t kSenderPauseMs = 10;
    static constexpr int32_t kBlockPauseMs = 5;
    static constexpr int32_t kFrameWeight = 20;
    static constexpr int32_t kPackWeight = 20;
    static constexpr int32_t kSendingCardMs = 1000;
    static constexpr int32_t kReportIntervalMs = 120;
    // Command word of every card frame.
    static constexpr uint32_t kCardCommand = 0x8082;
    // Area-table packs: 128 entries of 10 bytes behind a 4-byte head, at most
    // 8 packs a port.
    static constexpr size_t kAreaPackBytes = cardpack::kAreaTablePackSize;
    static constexpr int32_t kAreaPackEntries = int32_t(cardpack::kAreaTableEntries);
    static constexpr int32_t kAreaPacksPerPort = 8;
    static constexpr uint8_t kAreaPackKind = cardpack::kKindAreaTable;
    // Output-offset packs: kind 0x11, the card number, 64 region bytes.
    static constexpr size_t kOffsetPackBytes = cardpack::kOutputOffsetPackSize;
    static constexpr uint8_t kOffsetPackKind = cardpack::kKindOutputOffset;
    // Per-card memory payloads.
    static constexpr uint32_t kAreaAddress = 2;
    static constexpr int32_t kAreaPayload = 42;
    static constexpr uint32_t kRegionAddress = 146;
    static constexpr int32_t kRegionPayload = 32;
    // The layout image in card flash.
    static constexpr uint8_t kLayoutArea = 29;
    static constexpr size_t kImageHead = 10;
    static constexpr size_t kImageBlock = 256;
    // J9 layouts in card flash.
    static constexpr uint8_t kJ9Area = 223;
    static constexpr int32_t kCustomerJ9 = 31;
    // Empty S records kept beside the reported ones.
    static constexpr size_t kSenderRecordSlots = 15;
    static constexpr size_t kSenderRecordCopy = 505;

    // All borrowed. `table` null: the device manager's table of long
    // operations. The family views are taken from the processor objects.
    CRcvLayoutSendAndWriter(IProcessorOP* processorOP, IReceiverOP* receiverOP, IDeviceInfo* info, CDeviceSetIO* io,
                            COperationTable* table = nullptr);
    ~CRcvLayoutSendAndWriter();
    CRcvLayoutSendAndWriter(const CRcvLayoutSendAndWriter&) = delete;
    CRcvLayoutSendAndWriter& operator=(const CRcvLayoutSendAndWriter&) = delete;

    // Empties the sender records and the image, takes the layout and forgets
    // what an earlier call built.
    void ResetSenderRecords(CRcvLayout* layout);
    int32_t GetProcessorModel() const;
    void SetDirectMode(bool on) { m_directMode = on; }
    // Only these cards of the layout take the packs that name a card, each
    // by its own index (also card 0, which the write otherwise reaches
    // with every card of its port): their area and region records, the
    // layout image and its save. Empty (as made): the Part's sends. The
    // port's area table goes to every card of the chain either way.
    void SetAddressedCards(std::vector<int32_t> cards) { m_addressed = std::move(cards); }

    // Writes the layout: 0 or the first failure. senderCount: senders whose
    // processor card tables are sent.
    int32_t SendAndWriteLayout(CRcvLayout* layout, SProgressRange* watcher, int32_t senderCount, bool sendPortAreas,
                               bool sendOnly, bool buildFrames);

    // --- card area records (RcvLayoutAreaRecords.cpp) -----------------------
    int32_t CountCardRecords();
    int32_t BuildCardRecords();
    int32_t BuildCardRecordsZ();
    int32_t BuildCardRecordsV();
    int32_t BuildBackupCardRecords();
    int32_t BuildBackupCardRecordsZ();
    int32_t BuildBackupCardRecordsV();
    using PortList = std::vector<std::pair<int32_t, int32_t>>;
    void ResolveAutoMultiCount(PortList& changed);
    void ApplyMultiCount(int32_t sender, int32_t port, int32_t detected, int32_t listed, PortList& changed);
    void RestoreAutoMultiCount(const PortList& changed);
    int32_t GetFirstSenderPortCount();
    // Largest port width and height of a sender (0xFFFF: no limit).
    void GetMaxPortSize(int32_t sender, int32_t* width, int32_t* height);
    int32_t GetMaxPixelCapacity(int32_t sender);
    int32_t CheckLayoutLimits();
    int32_t CheckCardsDetected(bool required);

    // --- sending-card block (RcvLayoutSendingCard.cpp) ----------------------
    int32_t FillSendingCardParam(bool sendPortAreas);

    // --- processor tables (RcvLayoutProcessorTables.cpp) --------------------
    int32_t SendBackupPortFlags();
    int32_t SendMirrorPortFlagsZ();
    int32_t SendCardTableS(int32_t sender);
    int32_t SendBackupCardTableS(int32_t sender);
    int32_t SendCardTableZ(int32_t sender);
    int32_t SendBackupCardTableZ(int32_t sender);
    int32_t SendCardTableV(int32_t sender);
    int32_t SendBackupCardTableV(int32_t sender);
    int32_t SendPortAreas();
    int32_t SendAllPortAreasZ();
    int32_t SendPortAreasZSender(int32_t sender, int32_t backupSrc, const SenderPortRcvList* list);
    void SendPortAreasV();
    int32_t SendPortAreasIf(bool send) { return send ? SendPortAreas() : 0; }
    int32_t SendPortAreasVIf(bool send)
    {
        if (send)
            SendPortAreasV();
        return 0;
    }
    void GetDefaultPortArea(SLayoutArea& area, int32_t sender, int32_t port);
    void IsPortOverloaded(bool& overloaded, int32_t sender, const SLayoutArea& area);

    // --- card-area frames and per-card packs (RcvLayoutAreaFrames.cpp) ------
    // packs: room for *count packs of kAreaPackBytes; *count: packs used out.
    int32_t BuildAreaTablePacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender, int32_t port);
    int32_t BuildAreaTablePacksMulti(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender,
                                     int32_t port);
    int32_t BuildBackupAreaTablePacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender,
                                      int32_t port);
    int32_t BuildBackupAreaTablePacksMulti(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender,
                                           int32_t port);
    // packs: room for *count packs of kOffsetPackBytes; *count: packs filled out.
    int32_t BuildOutputOffsetPacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender, int32_t port);
    int32_t BuildBackupOutputOffsetPacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender,
                                         int32_t port);
    int32_t BuildAreaFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly);
    int32_t BuildRcvBackupAreaFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly);
    int32_t BuildBackupAreaFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly);
    int32_t BuildMirrorAreaFramesZ(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly);
    int32_t BuildMirrorAreaFramesV(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly);
    int32_t BuildAreaFrames() { return BuildAreaFrames(m_pLayout, m_frames, m_sendOnly); }
    int32_t BuildRcvBackupAreaFrames() { return BuildRcvBackupAreaFrames(m_pLayout, m_frames, m_sendOnly); }
    int32_t BuildBackupAreaFrames() { return BuildBackupAreaFrames(m_pLayout, m_frames, m_sendOnly); }
    int32_t BuildMirrorAreaFramesZ() { return BuildMirrorAreaFramesZ(m_pLayout, m_frames, m_sendOnly); }
    int32_t BuildMirrorAreaFramesV() { return BuildMirrorAreaFramesV(m_pLayout, m_frames, m_sendOnly); }
    int32_t SendAreaFrames();
    int32_t SendCardAreaPacks();
    int32_t SendBackupCardAreaPacks();

    // --- layout image and J9 layouts (RcvLayoutFlashImage.cpp) --------------
    void BuildFlashImage();
    // Bytes of the image of a layout block of `blockLength` bytes: head and
    // block rounded up to whole 256-byte blocks.
    static size_t FlashImageSize(int32_t blockLength);
    int32_t WriteLayoutToFlash();
    int32_t WriteLayoutToBackupFlash();
    int32_t PrepareJ9Layouts();
    int32_t WriteJ9Layouts();
    int32_t WriteJ9LayoutToCard(int32_t sender, int32_t port, int32_t card, const uint8_t* bytes, int32_t length);
    int32_t GetJ9WriteWeight();

    // --- progress ------------------------------------------------------------
    void ComputeProgressTotal();
    void ReportLayoutProgress(bool force);

    // --- what a call built (tests, benchmarks) -------------------------------
    const std::vector<SRcvAreaRecord>& ForwardRecords() const { return m_forward; }
    const std::vector<SRcvAreaRecord>& BackupRecords() const { return m_backup; }
    int32_t ForwardCount() const { return m_forwardCount; }
    int32_t BackupCount() const { return m_backupCount; }
    bool PortOverflow() const { return m_portOverflow; }
    bool HasBackup() const { return m_hasBackup; }
    const std::vector<uint8_t>& FlashImage() const { return m_image; }
    const std::vector<CSendControl*>& Frames() const { return m_frames; }
    float TotalWeight() const { return m_total; }
    float DoneWeight() const { return m_done; }
    int32_t UsedPortCount() const { return m_usedPorts; }
    CRcvLayout* WorkingLayout() const { return m_pLayout; }
    // Prepares the lists, counts and sender records of a layout without
    // sending anything (what SendAndWriteLayout does before its sequence).
    void PrepareLayout(CRcvLayout* layout, bool sendOnly, bool buildFrames);
    void SetSendOnly(bool on) { m_sendOnly = on; }

    // True for the families' mirrored-port models.
    bool IsMirrorPortModelZ();
    bool IsMirrorPortModelV();

private:
    friend struct SRcvLayoutWriterAccess;

    int32_t RunStandardSequence(int32_t senderCount, bool sendPortAreas);
    int32_t RunMirrorSequenceZ(int32_t senderCount);
    int32_t RunMirrorSequenceV(int32_t senderCount, bool sendPortAreas);
    int32_t SendCardTables(int32_t senderCount);
    void Finish();
    void ClearBuilt();

    // Device sender id of a layout sender index.
    int32_t SenderId(int32_t sender) const;
    // Output ports of a sender: the detected count of a media player, else
    // the processor's count for the sender's id.
    int32_t SenderPortCount(int32_t sender);
    // The S record of a sender index (the empty record beyond the reported ones).
    const SRcvLayoutSenderRecord& SenderRecord(int32_t sender) const;
    SZProcessorRecord* ZRecord(int32_t sender);
    // Port card list of a sender (null when the layout lists none).
    const SenderPortRcvList* ListOf(int32_t sender) const;
    int32_t PortCardCount(int32_t sender, int32_t port) const;
    bool ListHasCards(const SenderPortRcvList& list) const;
    // Multi-count of a port (0 and a missing entry count 1).
    int32_t MultiCount(int32_t sender, int32_t port) const;
    // Origin of a port's rectangles: the inited bound, or the manual origin.
    void PortOrigin(CRcvLayout* layout, bool manual, int32_t infoSender, int32_t infoPort, int32_t cardSender,
                    int32_t cardPort, bool boundOnly, int32_t& x, int32_t& y) const;
    // Appends the records of one card list repeated m times.
    int32_t AppendRecords(std::vector<SRcvAreaRecord>& out, int32_t capacity, const std::vector<int>& cards,
                          int32_t multi, int32_t sender, int32_t port, int32_t originX, int32_t originY, bool backup);
    // Port area helpers.
    SLayoutArea ManualArea(int32_t sender, int32_t port, const SLayoutArea& unchanged) const;
    SLayoutArea BoundArea(int32_t sender, int32_t port) const;
    static SLayoutArea MinimumArea(const SLayoutArea& area);
    int32_t BuildTablePacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender, int32_t port,
                            bool backup, bool multi);
    int32_t BuildOffsetPacks(CRcvLayout* layout, uint8_t* packs, int32_t* count, int32_t sender, int32_t port,
                             bool backup);
    int32_t AppendPortFrames(CRcvLayout* layout, std::vector<CSendControl*>& frames, bool sendOnly,
                             int32_t sourceSender, int32_t sourcePort, int32_t targetSender, int32_t targetPort,
                             bool backup);
    int32_t SendCardPacks(const std::vector<const SRcvAreaRecord*>& records);
    int32_t SendCardTableSFrom(int32_t sender, bool backup);
    int32_t SendCardTableZFrom(int32_t sender, bool backup);
    int32_t SendCardTableVFrom(int32_t sender, bool backup);
    int32_t WriteImageBlocks(const std::vector<std::pair<int32_t, int32_t>>& targets,
                             const std::vector<int32_t>& targetSenderOf, uint8_t mode);
    void Pause(int32_t ms) const;
    void Step(float weight, int32_t pauseMs = 0);
    int32_t ImageBlocks() const { return int32_t(m_image.size() / kImageBlock); }
    int32_t Family() const { return m_family; }

    IProcessorOP* m_pProcessorOP;
    IReceiverOP* m_pReceiverOP;
    IDeviceInfo* m_pDeviceInfo;
    CDeviceSetIO* m_pIO;
    COperationTable* m_pTable;
    IProcessorInfo* m_pProcessorInfo = nullptr;
    IReceiverInfo* m_pReceiverInfo = nullptr;
    CProcessorSOP* m_pSOP = nullptr;
    IProcessorSInfo* m_pSInfo = nullptr;
    IProcessorZOP* m_pZOP = nullptr;
    IProcessorZInfo* m_pZInfo = nullptr;
    IProcessorVOP* m_pVOP = nullptr;
    IProcessorVInfo* m_pVInfo = nullptr;
    int32_t m_family = 0;

    bool m_useSenderId = false;
    bool m_portOverflow = false;
    int32_t m_startPercent = 0;
    int32_t m_endPercent = 100;
    bool m_sendOnly = false;
    bool m_buildFrames = true;
    int64_t m_lastReportMs = 0;
    bool m_manualPortArea = false;
    bool m_hasBackup = false;
    bool m_directMode = false;
    std::vector<int32_t> m_addressed;
    bool Addressed(int32_t card) const;
    // The cards the layout image and the saves of a port go to: every card
    // at once, or the addressed cards one by one.
    std::vector<int32_t> ImageCards() const;
    CRcvLayout* m_pLayout = nullptr;
    CRcvLayout* m_pCallerLayout = nullptr;
    std::unique_ptr<CRcvLayout> m_privateLayout;
    std::vector<SRcvLayoutSenderRecord> m_senderRecords;
    std::vector<SRcvAreaRecord> m_forward;
    std::vector<SRcvAreaRecord> m_backup;
    int32_t m_forwardCount = 0;
    int32_t m_backupCount = 0;
    int32_t m_usedPorts = 0;
    std::vector<uint8_t> m_image;
    std::vector<CSendControl*> m_frames;
    float m_total = 0.0f;
    float m_done = 0.0f;
    std::vector<SenderPortRcvCount> m_portCounts;
    std::vector<std::unique_ptr<SenderPortRcvList>> m_lists;
};
