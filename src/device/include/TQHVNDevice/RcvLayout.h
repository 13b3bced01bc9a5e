#pragma once
// CRcvLayout: where every receiving card of a screen sits in the picture and
// which sender and output port feeds it. A layout is either a simple grid
// (columns by rows; a column shares one width, a row one height) or a free
// list of card rectangles (complex style). Beside the regions it keeps the
// sender table with the port areas and backup relations.
#include "TQHVNDevice/IModify.h"
#include "TQHVNDevice/IRcvMaxSize.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CJ9MappingDataManager;

class TQHVNDEVICE_EXPORT CRcvLayout : public IModify, public IRcvMaxSize {
public:
    static constexpr int kHeaderSize = 64;

    explicit CRcvLayout(IModify* owner = nullptr);
    CRcvLayout(const CRcvLayout& other);
    CRcvLayout& operator=(const CRcvLayout& other);

    // IModify: forwarded to the owner when there is one.
    bool IsModified() override;
    void SetModified(bool modified) override;
    ~CRcvLayout() override;
    // IRcvMaxSize: the largest width and height over the in-use regions.
    uint16_t GetRcvMaxWidth() override { return maxWidth(); }
    uint16_t GetRcvMaxHeight() override { return maxHeight(); }

    void Reset();
    uint16_t GetValidRcvMaxWidth() const { return maxWidth(); }
    uint16_t GetValidRcvMaxHeight() const { return maxHeight(); }

    // ---- Style and grid ----
    bool IsSimpleStyle() const { return m_bSimpleStyle; }
    uint16_t GetColCount() const { return m_colCount; }
    uint16_t GetRowCount() const { return m_rowCount; }
    uint16_t GetTotalCount() const { return uint16_t(m_regions.size()); }
    void SetSimpleStyle(bool simple);
    // 0 done, 1 too many cards, 2 widths overflow, 3 heights overflow, 4 not simple style.
    int ChangeColRowCount(uint16_t cols, uint16_t rows);
    // 0 done (or complex style), 2 widths overflow, 3 heights overflow.
    int ReCalSimpleTopLeft();
    bool AddCol();
    bool AddRow();
    bool InsertCol(int col);
    bool InsertRow(int row);
    bool RemoveCol(int col);
    bool RemoveRow(int row);
    bool RemoveCol();
    bool RemoveRow();
    void MoveInitedRcvToPrev();
    void GetRidOfVoidCard();
    void ReArraneByIndex();

    // ---- Complex-style table ----
    bool ChangeTotalCount(uint16_t count);
    bool AddRegion2Right(uint16_t count);
    bool Remove();
    bool Remove(int pos);

    // ---- Region access ----
    SRcvRegionData* GetRcvRegion(uint16_t pos);
    SRcvRegionData* GetRcvRegion(uint16_t col, uint16_t row);
    const SRcvRegionData* GetRcvRegion(uint16_t pos) const;
    bool GetRcvRegion(uint16_t pos, SRcvRegionData& out) const;
    bool GetRcvRegion(uint16_t col, uint16_t row, SRcvRegionData& out) const;
    bool SetRcvRegion(uint16_t pos, const SRcvRegionData& data);
    bool SetRcvRegion(uint16_t col, uint16_t row, const SRcvRegionData& data);
    bool GetRcvShowRect(uint16_t pos, SRcvShowRect& out) const;
    bool GetRcvShowRect(uint16_t col, uint16_t row, SRcvShowRect& out) const;
    bool SetRcvRegionWidth(uint16_t pos, int width, bool wholeColumn);
    bool SetRcvRegionWidth(uint16_t col, uint16_t row, int width, bool wholeColumn);
    bool SetRcvRegionHeight(uint16_t pos, int height, bool wholeRow);
    bool SetRcvRegionHeight(uint16_t col, uint16_t row, int height, bool wholeRow);
    bool SetRcvRegionStartX(uint16_t pos, int x);
    bool SetRcvRegionStartY(uint16_t pos, int y);
    void SetXOffset(uint16_t offset);
    void SetYOffset(uint16_t offset);
    int16_t GetXOffset() const { return 0; }
    int16_t GetYOffset() const { return 0; }
    // Smallest x (y) of the in-use regions, or of the inited regions of one
    // sender and port; 0 when there is none.
    int GetValidRcvMinX() const;
    int GetValidRcvMinY() const;
    int GetValidRcvMinX(int sender, int port) const;
    int GetValidRcvMinY(int sender, int port) const;

    bool IsInited(uint16_t pos) const;
    bool IsInited(uint16_t col, uint16_t row) const;
    bool IsNoUse(uint16_t pos) const;
    bool IsNoUse(uint16_t col, uint16_t row) const;
    bool IsRcvRegionSelected(uint16_t pos) const;
    bool IsRcvRegionSelected(uint16_t col, uint16_t row) const;
    bool IsRcvRegionOutOffset(uint16_t pos) const;
    bool IsRcvRegionOutOffset(uint16_t col, uint16_t row) const;
    bool SelectRcvRegion(uint16_t pos, bool select);
    bool SelectRcvRegion(uint16_t col, uint16_t row, bool select);

    int GetCurSender() const { return m_curSender; }
    void SetCurSender(int sender) { m_curSender = sender; }
    int GetCurPort() const { return m_curPort; }
    void SetCurPort(int port) { m_curPort = port; }
    void SetAutoCalPortArea(bool on) { m_header[1] = on ? 1 : 0; }
    bool GetAutoCalPortArea() const { return m_header[1] != 0; }
    const uint8_t* GetHeaderBlock() const { return m_header; }

    // ---- Queries ----
    uint16_t GetValidRcvCount() const;
    uint16_t GetInitedCount() const;
    uint16_t GetValidRcvCount(int sender, int port) const;
    uint16_t GetInitedCount(int sender, int port) const;
    uint16_t GetSelectedCount() const;
    uint16_t GetNoUseCount() const;
    uint16_t GetValidMarkedCount() const;
    uint16_t GetOutOffsetCount() const;
    uint16_t GetCurPortRcvCount() const;
    uint16_t GetCurSenderRcvCount() const;
    uint16_t GetSenderRcvCount(int sender) const;
    bool IsAllUninit() const;
    bool IsAllSelected() const;
    bool GetValidRcvRegion(uint16_t n, SRcvRegionData& out) const;
    bool GetValidRcvShowRect(uint16_t n, SRcvShowRect& out) const;
    bool GetValidRcvShowRect(uint16_t n, SRcvShowRect* out) const;
    bool GetValidRcvRegion(int sender, int port, uint16_t n, SRcvRegionData& out) const;
    bool GetValidRcvShowRect(int sender, int port, uint16_t n, SRcvShowRect& out) const;
    int FindByCardIndex(int sender, int port, int index) const;
    int FindByCardIndexInCurPort(int index) const;
    SRcvRegionData* GetRcvRgnData(int sender, int port, int index);
    int GetMaxInitedIndex(int sender, int port) const;
    int GetCurPortMaxInitedIndex() const;
    int GetMaxRcvIndex(int port) const;
    int GetMaxscIndex() const;
    int GetCurPortLastOne() const;
    int GetFirstSelect() const;
    int GetFirstSelect(int sender, int port) const;
    int GetTopLeftSelect() const;
    bool IsInSameColOrRow(int a, int b) const;
    SRect GetBound() const;
    SRect GetBoundEx() const { return GetBound(); }
    SRect GetInitedBound() const;
    SRect GetInitedSenderBound(int sender) const;
    SRect GetInitedPortBound(int sender, int port) const;

    // ---- Selection marks and lists ----
    void GetSelectedRectRegion(int& row0, int& col0, int& row1, int& col1) const;
    int GetSameColOrRowRcvList(int a, int b, std::vector<int>& out) const;
    void SetLastSelColRow(int col, int row);
    void SetLastSelIndex(int pos);
    void GetLastSelColRow(int& col, int& row) const;
    uint16_t GetLastSelIndex() const { return m_lastSelIndex; }
    void RoundAreaByModuleSize(int moduleWidth, int moduleHeight);

    // ---- Sender table ----
    bool ChangeSenderInfoV2(uint16_t count);
    int ClearSenderInfoV2();
    void ChangeSenderPort(uint16_t portCount);
    uint16_t GetSenderInfoCount() const { return uint16_t(m_senders.size()); }
    int GetPortCount(int sender) const;
    SSenderInfo* GetSenderInfoV2(uint16_t sender);
    SSenderPortInfo* GetSenderInfo(int sender, int port);
    const SSenderPortInfo* GetSenderInfo(int sender, int port) const;
    bool GetSenderInfo(int sender, int port, SSenderPortInfo& out) const;
    bool SetSenderInfo(int sender, int port, SSenderPortInfo& entry);
    bool SetSenderInfo(int sender, int port, SSenderPortInfo* entry);
    int ClearInvalidSenderInfoV2();
    void SetSenderIndexIPList(std::vector<unsigned long>& ids);
    uint32_t GetSenderIDByIndex(int index) const;
    // Fixed sender: when the flag is non-zero, the sender id given here
    // replaces every mapped sender id when the layout is written to devices.
    void SetFixedSender(uint8_t flag, uint32_t senderId);
    uint8_t GetFixedSenderFlag() const { return m_fixedSenderFlag; }
    uint32_t GetFixedSenderID() const { return m_fixedSenderId; }
    // The J9 mapping-data manager of this screen (borrowed, may be null).
    void SetJ9MappingManager(CJ9MappingDataManager* manager) { m_pJ9MappingManager = manager; }
    CJ9MappingDataManager* GetJ9MappingManager() const { return m_pJ9MappingManager; }
    // Attaches a manager the layout then owns (freed with the layout or when
    // another is adopted); a copy of the layout does not take it along.
    void AdoptJ9MappingManager(std::unique_ptr<CJ9MappingDataManager> manager);

    // Per-port show count.
    void SetPortMultiCntShow(int sender, int port, int value);
    int GetPortMultiCntShow(int sender, int port) const;
    void ClearPortMultiCntShow(int sender, int port);
    void ClearSendMuliCntShow(int sender);
    void ClearPortMultiCntShow();

    // Port backup.
    int GetBackupSrcPort(int sender, int port) const;
    int GetBackupDestPort(int sender, int port) const;
    bool GetBackupSrcSendAndPort(int sender, int port, int* srcSender, int* srcPort) const;
    bool SetBackupPort(int sender, int srcPort, int destPort);
    void CancelBackupBySrc(int sender, int port);
    void CancelBackupByDest(int sender, int port);
    void CancleAllBackupInfo();

    // Sender backup.
    int GetBackupSrcSender(int sender) const;
    int GetBackupDestSender(int sender) const;
    bool SetBackupSender(int srcSender, int destSender);
    void CancelBackupBySrcSender(int sender);
    int CancelBackupByDestSender(int sender);

    // Card-level backup.
    int GetBackupSrcPort_Rcv(int sender, int port) const;
    int GetBackupDestPort_Rcv(int sender, int port) const;
    bool SetBackupPort_Rcv(int sender, int srcPort, int destPort);
    bool GetBackupSrcSendAndPort_Rcv(int sender, int port, int* srcSender, int* srcPort) const;

    int GetMaxPortIndex() const;
    int GetMaxShowScIndex() const;

    // Card lists by sender and port (inited regions, table order).
    void GetInitedSenderList(std::vector<int>& out) const;
    int GetInitedSenderCount() const;
    void GetInitedPortList(int sender, std::vector<int>& out) const;
    int GetInitedPortCount(int sender) const;
    void GetInitedSenderPortRcvList(int sender, int port, std::vector<int>& out) const;
    void GetInitedSenderPortRcvCount(std::vector<SenderPortRcvCount>& out) const;
    void GetInitedSenderPortRcvCountEx(std::vector<SenderPortRcvCount>& out) const;
    // The caller owns the lists left in the vector.
    void GetInitedSenderPortRcvList(std::vector<SenderPortRcvList*>& out) const;
    void ResetRealMV260Layout();

    // ---- Card editing ----
    bool InitRcv(uint16_t pos, int width, int height, bool useBackup);
    bool InitRcv(uint16_t col, uint16_t row, int width, int height, bool useBackup);
    bool SetRcvRegionInfo(int pos, SRcvRegionEx& info, bool wholeLine);
    bool SetIsInited(uint16_t pos, bool inited);
    bool SetIsInited(uint16_t col, uint16_t row, bool inited);
    bool SetNoUse(uint16_t pos, bool noUse);
    bool SetSelectedRcvRegionInfo(SRcvRegionEx& info, bool wholeLine);
    bool GetSelectedRcvRegionInfo(SRcvRegionEx& info) const;
    bool RemoveSel();
    bool DeletePort(int sender, int port);
    bool DeleteCurPort();
    bool DeleteAllPort();
    void ResetIndex();
    void ResetNoUse();
    bool AddRcvToCurPort(int count);
    bool RemoveRcvFromCurPort(int count);
    bool RemoveRcvFromCurSender(int count);
    bool AddBatchRcvToCurPort(int rows, int cols, int x0, int y0, int width, int height, int order);
    bool InsertBatchRcvToCurPort(int before, int rows, int cols, int x0, int y0, int width, int height,
                                 int order);
    // Offset in the chain of card j of a rows x cols block in one of the
    // eight wiring orders (0 for any other order).
    static int WiringOffset(int order, int rows, int cols, int j);

    // Selection, alignment and sorting.
    bool SelectNone();
    void SelectAll();
    void SelectCol(int col);
    void SelectRow(int row);
    bool SelectPort(int sender, int port);
    bool SelectCurPort();
    bool SelectRcvByRect(SRect rect);
    bool SetSelectedRcvRegionStartX(int dx);
    bool SetSelectedRcvRegionStartY(int dy);
    bool IsAllInited(std::vector<int>& positions) const;
    bool IsAllNoUse(std::vector<int>& positions) const;
    bool IsAllInUse(std::vector<int>& positions) const;
    bool SelectedRcvLeftAlign();
    bool SelectedRcvRightAlign();
    bool SelectedRcvTopAlign();
    bool SelectedRcvBottomAlign();
    bool SelectedRcvHorizontalSort();
    bool SelectedRcvVerticalSort();

    // Turns a complex layout into a grid when its cards tile one; stores the
    // row and column counts. False (layout unchanged) when they cannot.
    bool Complex2SimpleStyle(uint16_t* rows, uint16_t* cols);

    // ---- Layout block and file ----
    // Length of the layout body.
    int GetSaveNeedBufLen() const;
    // Writes the body (at most len bytes) and answers the bytes written; 0 for a null buffer.
    int SaveToBuffer(uint8_t* body, int len) const;
    // Room a caller gives SaveToBufferEx: the body plus 40 (container) or 4.
    int GetFileLength(bool withHeader) const;
    // Writes the compressed container (or only its zlib data without header);
    // len is the room on entry and the bytes written on success.
    int SaveToBufferEx(uint8_t* dst, int& len, bool withHeader) const;
    int SaveToFile(const char* path) const;
    // Loads one container; a refused container or body leaves the layout as it was.
    int LoadFromBufferEx(const uint8_t* data, unsigned long len);
    int LoadFromFile(const char* path);
    // The current and the older body loaders: the body bytes consumed, or -1
    // (then the layout is left as it was).
    int LoadFromBufferV2(const uint8_t* body, int len, unsigned long version);
    int LoadFromBuffer(const uint8_t* body, int len, unsigned long version);

private:
    void releaseCard(size_t pos);
    bool growForCards(int count);
    bool sortSelected(bool horizontal);
    template <typename Test> bool allListed(const std::vector<int>& positions, Test test) const;
    int loadBodyV2(const uint8_t* body, int len, unsigned long version);
    int loadBodyOld(const uint8_t* body, int len, unsigned long version);
    bool setUpLoadedTable(bool simple, uint16_t count, uint16_t cols, uint16_t rows);
    uint16_t maxWidth() const;
    uint16_t maxHeight() const;
    static bool isInited(const SRcvRegionData& r);
    static bool isInUse(const SRcvRegionData& r);
    SRcvRegionData* cell(int col, int row);
    const SRcvRegionData* cell(int col, int row) const;
    int cellPos(uint16_t col, uint16_t row) const;
    SRcvShowRect showRect(int pos) const;
    template <typename Pred> SRect boundOf(Pred pred) const;
    template <typename Pred> uint16_t countOf(Pred pred) const;
    bool growGrid(int cols, int rows);
    SSenderPortInfo* entry(int sender, int port);
    const SSenderPortInfo* entry(int sender, int port) const;
    bool checkSenderForShowCount(int sender, int line) const;

    IModify* m_pOwner = nullptr;
    uint8_t m_header[kHeaderSize] = {};
    std::vector<SSenderInfo> m_senders;
    bool m_bModified = false;
    bool m_bSimpleStyle = true;
    uint16_t m_colCount = 0;
    uint16_t m_rowCount = 0;
    std::vector<SRcvRegionData> m_regions;
    int16_t m_xOffset = 0;
    int16_t m_yOffset = 0;
    int m_curSender = 0;
    int m_curPort = 0;
    uint16_t m_lastSelCol = 0xFFFF;
    uint16_t m_lastSelRow = 0xFFFF;
    uint16_t m_lastSelIndex = 0xFFFF;
    std::vector<uint32_t> m_senderIdList;
    CJ9MappingDataManager* m_pJ9MappingManager = nullptr;
    std::unique_ptr<CJ9MappingDataManager> m_ownedJ9Manager;
    uint8_t m_fixedSenderFlag = 0;
    uint32_t m_fixedSenderId = 0;
};
