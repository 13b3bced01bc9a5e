#pragma once
// The calibration transfer object of one card operations object: it holds
// the coefficient object of the running calibration (made here, or a caller's
// object borrowed), cuts the screen into items that fit each card's memory,
// reports the transfer's progress into the operation table and waits for the
// cards after a flash save.
//
// Set-up comes first (CaliInit or AttachBrightCoef, then the region setters);
// the transfer routines then fill the card and module lists of the card in
// hand and read the items, limits and capability tests made here.
//
// No lock: the owner runs one routine at a time, on the caller's thread or on
// its one worker. Progress and cancellation go through the operation table,
// which has its own mutex. Time (ticks, sleeps, the report throttle) goes
// through the clock seam.
#include "calibration/transfer/CoefItemList.h"
#include "calibration/transfer/ICaliCardPort.h"
#include "calibration/transfer/ModulePairSet.h"

#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/MassiveBuf.h"

#include <cstdint>
#include <functional>
#include <vector>

class CCaliOperationData;
class CColorCorrectCoef;
class CDeviceSetIO;
class COperationTable;
class IDeviceInfo;
class IProcessorInfo;
class IProcessorOP;
class IProcessorSInfo;
class IProcessorSOP;
class IProcessorVInfo;
class IProcessorVOP;
class IProcessorZInfo;
class IProcessorZOP;
class IProgressSink;
class IReceiverInfo;
struct S3WordCoef;
struct S4WordCoef;
struct S9WordCoef;
struct S12WordCoef;
struct SCoefBufPair;
struct SFactoryCaliCoefData;
struct SPictureSaveParam;
struct SProgressRange;
struct SRcvCardRecord;
struct SRcvModuleStateRecord;

class CaliDataIO {
public:
    // Most pixels of one card, and of one module.
    static constexpr int64_t ONE_RCV_COEF_PIXEL_MAX_COUNT = 0x80000;
    // Chunk size of the screen grid (2^18 cells of 18 bytes).
    static constexpr int32_t kGridChunkSize = 0x480000;
    // Operation-data entries made by the first set-up.
    static constexpr int32_t kOperationDataCount = 65536;
    // Kinds the transfer reports into: coefficient sends and read-backs.
    static constexpr int32_t kOpSendCoef = 11;
    static constexpr int32_t kOpReadCoef = 13;
    // The kind the factory coefficient restore reports into.
    static constexpr int32_t kOpFactoryCoef = 16;
    // Readings of one 1 KiB block of card memory at most while no two agree
    // (its answer carries no check of its bytes): with a quarter of the
    // answers damaged on the way, about one block in two hundred ends its
    // read so.
    static constexpr int kBlockReadings = 6;
    // Least time between two unforced progress reports.
    static constexpr int64_t kReportIntervalMs = 120;

    // All handles borrowed. The owner runs the re-detections of the waits;
    // the table is where progress goes and cancellation is read (null: the
    // device manager's).
    CaliDataIO(ICaliCardPort* owner, IProcessorOP* processorOP, IDeviceInfo* info, CDeviceSetIO* io,
               COperationTable* table = nullptr);
    ~CaliDataIO();
    CaliDataIO(const CaliDataIO&) = delete;
    CaliDataIO& operator=(const CaliDataIO&) = delete;

    // Frees the coefficient object and the operation data when owned, and
    // empties every list (card items, module pairs, pending ports, records);
    // the grid goes back to empty.
    void Reset();

    // --- set-up -------------------------------------------------------------
    // The sending unit (kept even when refused), then a new coefficient object
    // of the class the two flags choose, sized width x height (16-bit each);
    // the operation data is made once and kept. 0xE0830000, nothing made or
    // destroyed, when the processor has not 1..255 units; else SetSize's
    // result.
    int32_t CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool isChroma, bool isVirtual);
    // Borrows the caller's coefficient object (it stays the caller's).
    int32_t AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef);
    // Only the sending unit and its port count.
    int32_t SetSenderIndex(int32_t senderIndex);
    int32_t SetCoefOrigin(int32_t x, int32_t y);
    // Whether the coefficient object covers the screen (set, the default): a
    // card's rectangle then starts at its place on the screen, its place in
    // its port plus the port's origin plus the coefficient origin. Clear, the
    // object holds the one card in hand and its rectangle starts at (0, 0);
    // a module's rectangle is then its place inside the card.
    void SetUseCoefOrigin(bool use) { m_useCoefOrigin = use; }
    bool UsesCoefOrigin() const { return m_useCoefOrigin; }
    int32_t SetTransferOption(uint8_t option);
    // Width x height 3x3 float matrices, row by row, into the coefficient
    // object at (x, y). 0xE0830000 bad arguments, 0xE0830001 no coefficient
    // object, else the coefficient object's result.
    int32_t SetCaliCoefRegion(const float* data, int32_t x, int32_t y, int32_t width, int32_t height);
    // The same with raw 12-word virtual-pixel records.
    int32_t SetVirtualCaliCoefRegion(const void* data, int32_t x, int32_t y, int32_t width, int32_t height);
    int32_t SetCoefSize(int32_t width, int32_t height);
    // The coefficient object from a grid of 36-byte cells (3x3 floats) read
    // from (x, y); values scaled by 65535 and held to 0..0xFFFF.
    int32_t SetCaliCoefRegionFromGrid(const CMassiveBuf* grid, int32_t x, int32_t y, int32_t gridWidth,
                                      int32_t gridHeight);
    // An RGB byte image (stride pixels a row) from (x, y) into the grid as
    // diagonal matrices of the byte values; the senders then read the grid.
    int32_t SetGridFromRgbImage(const uint8_t* image, int32_t x, int32_t y, int32_t stride, int32_t rows,
                                uint8_t option);
    // The 64-byte kind-36 pack to (port, card) of the sending unit.
    int32_t SendKind36Command(int32_t port, int32_t card, uint8_t b5, uint8_t b10, uint8_t b11);

    // --- item lists -----------------------------------------------------------
    int32_t ClearItems();
    int32_t ClearAllItems();
    int32_t ClearRcvLists();
    // Module items of 8 bytes a pixel (byteCount counts 18-byte source
    // records): length byteCount / 18 x 8 + height x 4; the second form adds
    // to both lists; the 4-byte form takes up to 589841.
    int32_t AddModuleCoefItem(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                              int32_t height, const SRect& rect, int32_t byteCount);
    int32_t AddModuleCoefItemBoth(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                  int32_t height, const SRect& rect, int32_t byteCount);
    int32_t AddModuleCoefItemBoth4(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                   int32_t height, const SRect& rect, int32_t byteCount);
    // Old-format module item: 8 bytes a pixel on word-format cards, else 4.
    int32_t AddOldFormatModuleItem(int32_t port, int32_t card, int32_t idHigh, int32_t idLow, int32_t width,
                                   int32_t height, const SRect& rect, int32_t byteCount);

    // The card in hand: its port and card index, and the store's card
    // records and module records of (sending unit, port, card) (wildcards
    // as the store takes them).
    void SelectCards(int32_t port, int32_t card);
    // A port of the cards prepared for a module-level transfer (kept
    // ascending, each once).
    void AddPendingPort(int32_t port);
    // Where the rectangle of card `r` starts in the coefficient object (see
    // SetUseCoefOrigin); the port's origin is that of `sender`'s port.
    void CardCoefPlace(const SRcvCardRecord& r, int32_t sender, int64_t& x, int64_t& y) const;
    // The placement rule every way reads a card by: where card `r`'s
    // rectangle (its width x height) starts in the coefficient object.
    // (0, 0) with the origin flag clear (the object holds the card in hand),
    // and for an object of the card's own size (that card's coefficients);
    // a larger object holds the screen, and the card is read at its screen
    // place (CardCoefPlace, with its own sending unit's port). 0xE0830001
    // without an object, 0xE0830000 for a card without pixels, 0xE0831246
    // when the object is smaller than the card or the rectangle at that
    // place is not wholly inside it: a way refuses then, before it sends.
    int32_t CardReadPlace(const SRcvCardRecord& r, int64_t& x, int64_t& y) const;
    // Where the items of card `r` are read: CardReadPlace, or without an
    // object (nothing to read yet) the card's screen place; as the
    // rectangle read (right and bottom exclusive).
    int32_t ItemPlace(const SRcvCardRecord& r, int64_t& x, int64_t& y) const;
    int32_t CardReadRect(const SRcvCardRecord& r, SRect& source) const;

    // --- capability tests (false for an empty card list) ----------------------
    bool AreRcvsFlashReadCapable() const;
    bool IsProcessorFlashReadCapable() const;
    bool IsFlashReadAvailable() const;
    bool IsNewCoefFormat() const;
    bool IsHighCoefArea() const;
    bool IsHighModuleAddress() const;
    bool IsWordCoefFormat() const;
    bool IsLargeCoefMemory() const;
    // Every card lays its shaped modules out from the extended start index.
    bool IsAllExtendedModuleLayout() const;
    bool IsType45Card(int32_t sender, int32_t port, int32_t card) const;
    bool AreAllType45Cards() const;

    // --- card memory limits and preparations ------------------------------------
    void GetTypeCoefLimits(int32_t& first, int32_t& second) const;
    void GetCardCoefLimits(int32_t& first, int32_t& second) const;
    void GetDefaultCardCoefLimits(int32_t& first, int32_t& second) const;
    // Card items of the cards in hand, each read where CardReadPlace puts
    // it; a card it refuses ends the preparation with its code.
    int32_t PrepareWordCardItems(bool chroma);
    int32_t PrepareByteCardItems(bool chroma);
    int32_t PrepareStoreCardItems(bool byteForm);
    int32_t PrepareModuleArea(bool chroma, bool newFormat, int32_t port, int32_t card, int32_t moduleId);

    // --- progress and cancellation -----------------------------------------------
    // done / total (0 for a total of 0) in the caller's window, held to 0..1,
    // for kinds 11 and 13; at most one unforced report per 120 ms.
    void ReportProgress(bool force);
    // Kind 11's cancel request while it runs, else kind 13's while it runs.
    bool IsTransferCancelled() const;
    bool IsReadbackCancelled() const;
    // The caller's own cancel flag behind the progress window.
    bool IsRangeCancelled() const;
    // That flag: a pointer to a byte another thread sets (non-zero: stop),
    // kept in the first eight reserved bytes of the window; read with an
    // acquire load. Null: the caller cannot cancel this way.
    static void SetRangeCancelFlag(SProgressRange& range, uint8_t* flag);
    static uint8_t* RangeCancelFlag(const SProgressRange& range);
    static bool IsTransferCancelled(COperationTable& table);
    static bool IsReadbackCancelled(COperationTable& table);
    int32_t EstimateReadUnits(bool isChroma, int64_t pixelCount);
    int32_t EstimateModuleReadUnits(bool isChroma);
    int32_t EstimateModuleSendUnits(bool twoLists);
    int32_t BeginModuleSendProgress(bool twoLists, bool preset);
    // The caller's progress window (and its sink) for the next routine.
    void SetProgressRange(SProgressRange* range);

    // --- waiting for the cards after a save ----------------------------------------
    // The polls detect the cards again, which replaces the store's records:
    // the card records in hand are then taken anew for the card in hand.
    bool AreSavedCardsBack(bool useList, const CCCoefData* list);
    int32_t WaitCardsBack(int32_t waitMs, bool useList, const CCCoefData* list);
    int32_t WaitCardsAfterSave(int64_t dataSize, int32_t seconds, bool bySize, const CCCoefData* list);
    int32_t WaitCardsAfterSaveToTotal(bool longWait, int32_t waitMs);
    // Every card item of the list answers again and reports itself ready
    // (the detection and the test of AreSavedCardsBack over the list).
    bool AreListedCardsBack();
    // After a card-level store: waitMs in 200 ms sleeps moving the progress
    // toward the total, then a poll every second for up to 43.2 s; 0, or
    // 0xE0830034 when the cards do not come back. The progress ends on the
    // total either way.
    int32_t WaitForCardsBack(int32_t waitMs);

    // --- the answer check of the sends that expect no answer (CaliDataIOAnswers.cpp) ---
    // One register read of card (sender, port, card), at most three times:
    // 0 once it answers, else the last read's code (the card noted as the
    // failing card).
    int32_t ConfirmCardAnswers(int32_t sender, int32_t port, int32_t card);
    // `sent` when it failed, else after every card item of `items` answered
    // its read; the first silent card's code otherwise.
    int32_t ConfirmListAnswers(int32_t sent, const CCCoefData& items);

    // --- paced byte-pack sends (CaliDataIOBytePacks.cpp) -------------------------------
    // The card images of the listed items in 256-byte parameter packs: an
    // erase of every 64 KiB region of the card memory the largest image
    // covers, each pass followed by the erase wait, then every 256-byte
    // chunk of the largest image to every card (a card's bytes past its own
    // image are zero), then command 102 to every pending port (whose last
    // result is the send's result), then the answer check of every card
    // (a card that answers none of its reads: the read's code). Byte forms
    // go to the cards' byte regions, word forms to the linear regions from
    // 64 (second chroma image from 111). Nothing to send: 0xE0830000 (byte
    // forms) or E_FAIL (word forms); cancelled after the erases or after a
    // data pack: 0xE0831021; a failing build or send ends the send with its
    // code.
    int32_t SendBrightBytePacks();
    int32_t SendChromaBytePacks();
    int32_t SendBrightWordPacks();
    int32_t SendChromaWordPacks();
    // The progress total of the send to come (and the pack delay of the
    // byte packs: max(0, 6 - cards)); a flash send counts 100, or 800 on
    // cards of the large memory. 0xE0830000 for an empty list, or a chroma
    // send whose second list does not match.
    int32_t EstimateByteSendUnits(bool chroma, bool flash);

    // --- paced flash sends (CaliDataIOFlashPacks.cpp) ------------------------------------
    // One sequence for all: per card an erase pack, the card's image in
    // 1 KiB data packs, a save pack once one second per started 64 KiB of
    // the largest image has passed since the first erase; then a wait on the
    // time since the last erase, the saves not sent yet, and a wait for the
    // cards to store. A module-path send switches every module of the
    // sending unit on before and off after; once on, any failure switches
    // them off again and the first failure is returned. Nothing to send:
    // 0xE0830000 before any pack.
    //
    // Card-level store of the card images (3 bytes a pixel, 8 on word-format
    // cards); cards larger than the limit get only their save pack.
    int32_t SendCardCoefToFlash(bool chroma, bool sixBit, bool shifted);
    // Brightness word images (virtual-pixel images on a virtual-pixel
    // object), or their half-length fixed-point form.
    int32_t SendCardCoefToFlashEx(bool modulePath, bool halfLength, int32_t d, int32_t e);
    int32_t SendBrightCoefToFlash(bool modulePath, int32_t e);
    int32_t SendMarkedCoefToFlash(bool modulePath, bool sixBit, bool shifted);
    // Both chroma byte images: the first to the item's card, the second to
    // the card of the same index in the second list.
    int32_t SendChromaCoefToFlash(bool modulePath, int32_t e);
    int32_t SendChromaCoefToFlash2(bool modulePath);
    // The chroma word images (virtual-pixel images on a virtual-pixel
    // object) of the items of `list`: both in one area, the first image
    // alone, or the second alone. `size` is the largest image's byte count,
    // width x height the largest item's area. No switch and no final wait:
    // the caller runs both. An empty list: 0 at once.
    int32_t FlashChromaImages(const CCCoefData& list, int32_t size, int32_t width, int32_t height, bool modulePath,
                              int32_t d, int32_t e);
    int32_t FlashChromaFirstImage(const CCCoefData& list, int32_t size, int32_t width, int32_t height,
                                  bool modulePath, int32_t d, int32_t e);
    int32_t FlashChromaSecondImage(const CCCoefData& list, int32_t size, int32_t width, int32_t height,
                                   bool modulePath, int32_t d, int32_t e);
    // The card-level send: by flash packs on cards that serve flash reads,
    // else by byte packs.
    int32_t SendCoefToFlash(bool chroma, bool flashCapable, int32_t e);
    // The module switch (command 52 on, 51 off) to `card` of `port` through
    // sending unit `chain`; 255, 0xFFFF, 255, 255 is every module.
    int32_t SendSwitchCommand(int32_t chain, int32_t port, int32_t card, uint8_t value1, uint8_t value2, bool on);
    // Flash address of the second chroma image: 1 MiB for images above
    // 0x40000 bytes or a large-memory card n, else 0x40000.
    int32_t GetSecondImageOffset(int32_t maxLen, int32_t n) const;
    // The card's own second-image offset (code x 0x20000; 0x200000 for code
    // 0 or a card not in the store).
    int32_t GetCardSecondImageOffset(int32_t port, int32_t card) const;
    // Card n's image, read where CardReadPlace puts it (its refusal is the
    // result, nothing written), into card memory blocks 16 to 18, 256
    // bytes a block.
    int32_t WriteCardCoefBlocks(int32_t n, bool chroma, bool shifted);

    // --- module coefficients (CaliDataIOModuleSends.cpp, CaliDataIOModulePrograms.cpp) ------
    // Both chroma word images of every module of the pair set into the
    // module's flash (sectors 8.. and 21.., 256-byte pages, at least 30 ms
    // between two pages to one module of a card), then command 102 to every
    // pending port (the last answer, or the last switch-off's, is the
    // result). Nothing to send: 0xE0830000 before any pack. Once modules
    // were switched on, a failure or cancel (0xE0831021) switches them off
    // again before it is returned.
    int32_t SendModuleChromaCoef();

    // Module blocks page by page into the module flash: brightness (8-bit,
    // 14-bit) and chroma plane 1 from sector 1 (8 with the high module
    // address), plane 2 from sector 3 (21), the card layout from sector 181
    // on word-format cards without it, else 34. A block over 0x20000 bytes
    // (card layout: 2 MiB, 1 MiB on other cards) is cut to it. Empty block:
    // 0xE0830000 before any pack; cancelled after the erase, a page or a
    // pair: 0xE0831021; once modules were switched on, a failure or cancel
    // switches them off before it is returned. Then command 102 a port.
    int32_t ProgramModuleBright8();
    int32_t ProgramModuleBright14();
    int32_t ProgramModuleChroma8();
    // The card layout's procedure, and the choice between the procedures
    // above and the card-assisted sends: after the procedures every card is
    // asked whether it still answers (ConfirmListAnswers).
    int32_t ProgramModuleCardLayout(uint8_t option1, uint8_t option2);
    int32_t ProgramModules8(bool chroma, bool flashPack);
    int32_t ProgramModules14(bool chroma, bool flashPack, uint8_t option1, uint8_t option2);

    // --- module read-backs (CaliDataIOModuleReads.cpp, CaliDataIOModuleFlashReads.cpp) ----
    // Output buffers of the card reads hold card width x height matrices
    // (the card rectangle of its module record); only the rectangles of the
    // modules read are written, each module's pixels past the rows read
    // keep the identity. Module records are device data: rectangles outside
    // the card, disabled modules and sides over 32767 are not read.
    //
    // Every module block of the card by 1 KiB command-pack reads (blocks
    // from sector 1, chroma plane 2 from 3; 8 and 21 with the high module
    // address), at most 0x20000 bytes a block, rows checked and, from the
    // first bad one on, read again (5 attempts a row, else E_FAIL).
    // 0xE0830042 no module record, 0xE0830000 bad card rectangle,
    // 0xE0830035 a module refuses, 0xE0831021 cancelled.
    int32_t ReadModuleBright8(int32_t port, int32_t card, float* out);
    int32_t ReadModuleBright14(int32_t port, int32_t card, float* out);
    int32_t ReadModuleChroma8(int32_t port, int32_t card, float* out);
    int32_t ReadModuleChroma14(int32_t port, int32_t card, float* out);
    // The read the cards' capabilities choose (card-assisted by flash
    // request, or the command-pack reads above) after the checks of the
    // card and its records and the progress total.
    int32_t ReadModulesOfCard(bool chroma, int32_t port, int32_t card, float* out, uint8_t option1, uint8_t option2);
    // The caller's window, then ReadModulesOfCard; the module list emptied.
    int32_t ReadbackModuleCaliCoef(SProgressRange* range, bool chroma, int32_t port, int32_t card, void* out,
                                   uint8_t option1, uint8_t option2);
    // One module of the card (id index << 8 | group) into w x h matrices:
    // by one flash request where the cards serve them, else its card-layout
    // block (from sector 181 on word-format cards without the high module
    // address, else 34; 2 MiB at most on word-format cards, else 0x20000),
    // of which only the diagonal is written.
    int32_t ReadbackOneModuleCaliCoef(int32_t port, int32_t card, uint16_t moduleId, float* out, uint8_t option1,
                                      uint8_t option2);
    int32_t ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card, uint16_t moduleId, void* out,
                                    uint8_t option1, uint8_t option2);
    int32_t ReadModuleCardLayout(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                 float* out, uint8_t option1, uint8_t option2);
    // One module (w x h cells) by one flash request an image, at most three
    // requests (0xE0830037 when a row stays bad); a failing first request
    // returns its code, the cells untouched.
    int32_t ReadModuleBrightByFlash(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                    float* out);
    int32_t ReadModuleChromaByFlash(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                    float* out);
    int32_t ReadModuleBrightByFlashEx(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                      float* out, bool fourBytes, bool highArea);
    int32_t ReadModuleChromaByFlashEx(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                      float* out, bool highArea);
    // Address of the second word image of a w x h module after `first`.
    uint32_t SecondModuleWordAddress(uint32_t first, int64_t width, int64_t height) const;
    // Every usable module of the card by flash request into the card-sized
    // buffer. No module record: 0xE0830041 (brightness), 0xE0830042
    // (chroma); no usable module: 1 (brightness) or 0 (chroma).
    int32_t ReadCardModulesBright(int32_t port, int32_t card, float* out);
    int32_t ReadCardModulesChroma(int32_t port, int32_t card, float* out);
    int32_t ReadCardModulesBrightEx(int32_t port, int32_t card, float* out, bool fourBytes, bool highArea);
    int32_t ReadCardModulesChromaEx(int32_t port, int32_t card, float* out, bool highArea);
    // One module of (port, card) by its id (index << 8 | group): the reader
    // the card's format and capabilities choose.
    int32_t ReadbackModuleCoef(bool chroma, int32_t port, int32_t card, uint16_t moduleId, float* out);
    int32_t ReadbackCaliCoefByList(SProgressRange* range, bool chroma, int32_t port, int32_t card, uint16_t moduleId,
                                   float* out);
    // Whether two enabled modules of the card share a module index.
    int32_t HasRepeatedModuleGroup(int32_t port, int32_t card, bool& repeated);
    // The card's raw one-byte area as gains (0, 1, else (v + 128) / 256);
    // `count` is the room of `values`, which must hold the card's pixels.
    int32_t ReadRcvRawCoef(int32_t port, int32_t card, int32_t count, float* values);
    int32_t ReadRcvRawCoefByFlash(int32_t port, int32_t card, int32_t count, float* values);
    // Whole rows a region read (a card over 1,024 pixels wide: 0xE0830000).
    int32_t ReadRcvRawCoefByRegionPacks(int32_t port, int32_t card, int32_t count, float* values);

    // --- read-backs -------------------------------------------------------------------
    // Output cells are 3x3 float matrices (36 bytes a pixel, row by row);
    // brightness reads write elements 0, 4 and 8 only. A virtual-pixel object
    // reads into 12-word records instead. A read that fails leaves the
    // caller's cells as they were, except a decoder stopped by the kind mark
    // (0xE0830038), which has written the first six pixels. Every reply is
    // checked before use: a flash reply of another length than asked is
    // 0xE0831524.
    //
    // The card-level read-back of (port, card) of the sending unit: the
    // window (its id set to port x 65536 + card), then the read the card's
    // format and capabilities choose. New-format cards by flash request
    // (0xE0830003 where flash requests cannot be used), old-format cards by
    // flash request or by page reads.
    int32_t ReadbackCaliCoef(SProgressRange* range, bool chroma, int32_t port, int32_t card, void* out, bool byteForm,
                             int32_t bank, bool upperHalf);
    int32_t ReadbackCaliCoefCore(bool chroma, int32_t port, int32_t card, void* out, bool byteForm, int32_t bank,
                                 bool upperHalf);
    // Word images by one flash request each (brightness: byteForm reads the
    // signed fixed-point image at 0xB50000), cut to the card limits.
    int32_t ReadBrightCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, void* out, bool byteForm,
                                   int32_t bank, bool upperHalf);
    int32_t ReadChromaCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, void* out, int32_t bank,
                                   bool upperHalf);
    // Card memory addresses of the word images of a bank and half.
    static uint32_t WordImageAddress(int32_t bank, bool upperHalf);
    static uint32_t SecondWordImageAddress(int32_t bank, bool upperHalf);
    // Old-format byte images by flash request, in segments of 256 KiB (one on
    // a large memory); images with more segments than the card has places
    // for: 0xE0830003 before any request.
    int32_t ReadBrightByteCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, float* out,
                                       bool upperHalf);
    int32_t ReadChromaByteCoefFromCard(int32_t card, int32_t port, int32_t sender, int64_t n, float* out,
                                       bool upperHalf);
    // One module in one flash request, every row's CRC checked, at most
    // three requests (0xE0830037 when a row stays bad).
    int32_t ReadModuleCoefByFlashRequest(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                         float* out, bool groupFlag, bool byteForm, bool sixBit);
    // Page reads (CaliDataIOPageReads.cpp): card memory 1 KiB a request from
    // the byte-image segments (0x0300, 0x1800, 0x3100; the second chroma
    // image from 0x0500, 0x1A00, 0x3500), or the word and fixed-point images.
    int32_t ReadCardBrightByParamPacks(int32_t card, int32_t port, int32_t target, int64_t pixelCount, float* out);
    int32_t ReadCardChromaByParamPacks(int32_t card, int32_t port, int32_t target, int64_t pixelCount, float* out);
    int32_t ReadCardBrightByParamPacksEx(int32_t card, int32_t port, int32_t target, int64_t pixelCount, float* out,
                                         bool fourBytes);
    int32_t ReadCardChromaByParamPacksEx(int32_t card, int32_t port, int32_t target, int64_t pixelCount, float* out);
    // Module data by command packs (pages 1 and 3), rows checked and read
    // again from the first bad one on (E_FAIL after 5 attempts at a row; a
    // card without the module's data: 0xE0830035).
    int32_t ReadModuleBrightByCommandPacks(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                           int32_t height, float* out);
    int32_t ReadModuleChromaByCommandPacks(int32_t port, int32_t card, uint16_t moduleId, int32_t width,
                                           int32_t height, float* out);
    // Virtual-pixel brightness records of 8 bytes each; 0xE0830038 after the
    // sixth when the seventh lacks the virtual mark.
    static int32_t DecodeVirtualBrightCoef(S12WordCoef* out, const uint8_t* bytes, int64_t byteCount);

    // --- the extended read-back (CaliDataIOReadbackEx.cpp) ---------------------------------
    // The whole card image of (port, card) of the sending unit in the card's
    // plain form into the diagonals (elements 0, 4, 8) of the caller's
    // matrices, one a pixel of the card: 3-byte pixels (six bits each), or
    // on word-format cards 8-byte pixels as 16-bit words (sixBit: their top
    // six bits; byteForm: the image stepped as 3-byte pixels, at most one
    // matrix a pixel). At most 0x200000 (words) or 0xC0000 bytes are read;
    // pixels past them decode as 0. By one flash request where the card and
    // the processor serve them, else 1 KiB parameter-pack queries, each
    // block read until two readings agree (kBlockReadings at most, else
    // 0xE0830037, its check failed). The Ex
    // entry sets the window (id port x 65536 + card), and always ends with
    // the progress complete and reported. 0xE0830000 null buffer, port not
    // below the port count, not exactly one card record or a card of no
    // pixels; 0xE0830003 every card (0xFFFF) or a port above 254;
    // 0xE0830001 no connection; 0xE0831021 cancelled; 0xE0831524 a reply
    // shorter than asked; else the query's code.
    int32_t ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* buffer, bool byteForm,
                               bool sixBit);
    int32_t ReadbackCaliCoefExCore(int32_t port, int32_t card, void* buffer, bool byteForm, bool sixBit);
    int32_t ReadCardCoefByParamPacks(int32_t sender, int32_t port, int32_t card, int64_t n, void* buffer,
                                     bool byteForm, bool sixBit);
    int32_t ReadCardCoefByFlashRequest(int32_t sender, int32_t port, int32_t card, int64_t n, void* buffer,
                                       bool byteForm, bool sixBit);

    // --- card images cut from the screen grid (CaliDataIOGridImages.cpp) -------------------
    // Card n's 3-byte image (its area at its screen position in the grid of
    // 18-byte cells; cells outside the grid count as 0xFFFF): the low bytes
    // held to 63 when the grid holds byte values, else round(v / 1040) of
    // m22, m11, m00. `length` bytes from `offset` are copied (fewer when the
    // image ends first). 0xE0830000 for a null destination, a non-positive
    // length, an offset outside the image, a position outside the list or a
    // bad card area; 0xE0830041 for a missing record.
    int32_t GetCardCoefImage(int32_t n, uint8_t* destination, int32_t offset, int32_t length);
    // The grid's (x, y, w, h) as 3-byte pixels (raw, or round(v / 1040.238)).
    int32_t GetCoefImage3(uint8_t* destination, int32_t x, int32_t y, int32_t w, int32_t h);
    // As 3-byte pixels (round(v / 1040)), or with `chroma` as 8-byte pixels:
    // the diagonal and m01 as bytes, the five other cross terms as 6-bit
    // fields of a little-endian word.
    int32_t GetCoefImage8(uint8_t* destination, int32_t x, int32_t y, int32_t w, int32_t h, bool chroma);

    // --- the direct way: raw frames of pixels (CaliDataIODirect.cpp) ------------------------
    // One frame of the direct way: the payload (9-byte head and the pixels,
    // the raw link adds its address head) and where it goes.
    struct SDirectFrame {
        int32_t processor = 0;
        int32_t port = 0;
        std::vector<uint8_t> payload;
    };
    // Frame kinds and how many pixels one frame carries (3 or 8 bytes each).
    static constexpr uint8_t kDirectBrightKind = 0x51;
    static constexpr uint8_t kDirectChromaKind = 0x57;
    static constexpr int32_t kDirectBrightPixels = 497;
    static constexpr int32_t kDirectChromaPixels = 186;
    static constexpr int32_t kDirectHeadBytes = 9;
    // The frames of `rows` rows of `width` pixels (row r: firstRow + r, from
    // column x); every frame of full length, a row's last one with what is
    // left (a count of 0 when the row fills its frames).
    static void BuildDirectFrames(std::vector<SDirectFrame>& frames, const uint8_t* pixels, int32_t processor,
                                  int32_t port, int32_t x, int32_t firstRow, int32_t width, int32_t rows, bool chroma);
    // Card n of the list in bands of 16 rows, read where CardReadPlace puts
    // it (its refusal is the result, nothing sent). 0xE0830000 bad
    // position; 0xE0830001 no coefficient object; 0xE0830003 the cards'
    // image form has not the frame's pixel size; 0xE0831021 cancelled after
    // a frame; a failing build or send.
    int32_t SendCardDirect(int32_t n, bool chroma, bool scaled);
    // Every card of (port, card) (255 / 0xFFFF all): 0, 0xE0831025 some
    // failed, E_FAIL all failed; 0xE0830000 port not below the port count,
    // 0xE0830037 no card, 0xE0831021 cancelled; a card CardReadPlace
    // refuses: its code before the first frame.
    int32_t SendOrSaveCaliCoefDirect(int32_t port, int32_t card, bool chroma, bool scaled);

    // --- selection and progress of the card flash-pack sends (CaliDataIOCardSelect.cpp) ---------
    // The items of the first list whose card has bit 7 of its second
    // feature byte go to `flagged`, the others to `plain` (copies without
    // modules); items without a card record go to neither.
    void SplitCardItems(CCCoefData& plain, CCCoefData& flagged);
    // Both counters reset, then the total of a card send to come.
    // 0xE0830000 for an empty list or a chroma send under one page.
    int32_t PrepareCardTransferProgress(bool chroma, bool flashPack);
    // The chroma images by flash packs: flagged cards image by image, the
    // others both at once, each followed by the wait for the cards, all
    // inside one switch-on and switch-off of every module when asked.
    int32_t SendCardsByFlashPack(bool withSwitch, int32_t d, int32_t e);
    int32_t SelectCardsByFlashPack(bool chroma, bool flashPack, int32_t c, int32_t d, int32_t e);

    // --- the block way (CaliDataIOBlockWay.cpp) -------------------------------------------------
    // The entry: the caller's window (id port x 65536 + card), then the cards
    // of (port, card) prepared and saved; the card list emptied afterwards.
    int32_t SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, bool chroma, bool legacy,
                                    bool scaled);
    // Cards of (port, card) (a port above 254: all) by card-assisted flash
    // packs when they take them, else by blocks. 0xE0830000 negative port or
    // one not below the port count, 0xE0831221 no card.
    int32_t SaveCardsPrepared(int32_t port, int32_t card, bool chroma, bool legacy, bool scaled);
    // The listed cards' images page by page into their coefficient sectors
    // (from 181 on word-format cards, else 16), then one save per port. A
    // card whose image exceeds its area is left out before the erase:
    // 0xE0831025 when others were written, E_FAIL when none. A card the
    // coefficient object does not hold (CardReadPlace) refuses the send
    // before the erase; after the saves every card written is asked whether
    // it still answers (ConfirmCardAnswers).
    int32_t SaveCardsByBlocks(bool chroma, bool legacy, bool scaled);

    // --- the pack way (CaliDataIOPackWay.cpp) ----------------------------------------------------
    // The entry: the pack way or the direct way; the card list emptied afterwards.
    int32_t SendOrSaveCaliCoefByRcvEx(SProgressRange* range, bool chroma, uint8_t port, uint16_t card, bool packWay,
                                      bool scaled);
    // Each card's 4-byte image in 1 KiB data packs, then one close pack a
    // card, each read where CardReadPlace puts it (a card it refuses
    // refuses the send before the first pack). 0xE0830000 port neither 255
    // nor below the port count, bad area;
    // 0xE0830003 chroma on word-format cards; 0xE0831221 no card;
    // 0xE0830041 missing record; a failing build or send; after the close
    // packs every card is asked whether it still answers (ConfirmCardAnswers).
    int32_t SendOrSaveCaliCoefByPack(int32_t port, int32_t card, bool chroma);

    // --- transfer entries over card and module lists (CaliDataIOEntries.cpp) -------------------
    // Every entry takes the caller's window (told port x 65536 + card of the
    // first entry; total and done reset), resolves its lists and hands over
    // to the way that fits the cards. The lists are the caller's, read only
    // within n. n below 1 or no card found: 0xE0830041. After a success the
    // module pair set is empty; after a failure it keeps its pairs.
    //
    // Whole cards (255 / 0xFFFF match every port / card).
    int32_t RunCaliCoefTransfer(SProgressRange* range, int32_t n, const int32_t* ports, const int32_t* cards,
                                bool chroma, uint8_t o1, uint8_t o2, uint8_t o3);
    int32_t SendOrSaveCardsOfPort(SProgressRange* range, int32_t port, int32_t card, bool chroma, uint8_t o1,
                                  uint8_t o2);
    // Listed modules (ids: module index x 256 + group; port 255 is a port
    // number here), and every module of one card.
    int32_t SendOrSaveCaliCoefByList(SProgressRange* range, int32_t n, const int32_t* ports, const int32_t* cards,
                                     const uint16_t* ids, bool chroma, uint8_t o1, uint8_t o2);
    int32_t SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, bool chroma, uint8_t o1,
                                     uint8_t o2);
    // Listed modules' card-layout area, and every module of one card.
    int32_t SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t n, const int32_t* ports, const int32_t* cards,
                                      const uint16_t* ids, uint8_t o1, uint8_t o2, uint8_t o3);
    int32_t SendOrSaveCardModulesCardLayout(SProgressRange* range, int32_t port, int32_t card, uint8_t o1,
                                            uint8_t o3);
    int32_t SendOrSaveOneModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint16_t id,
                                        bool chroma);
    // The list operations behind the entries.
    int32_t SendOrSaveCardsByList(int32_t n, const int32_t* ports, const int32_t* cards, bool chroma, uint8_t o1,
                                  uint8_t o2, uint8_t o3);
    int32_t SendOrSaveModulesByList(int32_t n, const int32_t* ports, const int32_t* cards, const uint16_t* ids,
                                    bool chroma, uint8_t o1, uint8_t o2);
    int32_t SendOrSaveModulesCardLayout(int32_t n, const int32_t* ports, const int32_t* cards, const uint16_t* ids,
                                        uint8_t o1, uint8_t o2, uint8_t o3);
    int32_t ProgramOneModule(int32_t port, int32_t card, uint16_t id, bool chroma);
    // Registration of the listed modules (present, inside their card, at
    // most 0x80000 pixels) with the capped size min(w x h x 18, limit),
    // each read at its card's place (CardReadPlace) plus its rectangle:
    // 0xE0831224 when none was registered, the placement's code at once for
    // a card the object does not hold, else the last attempt's result.
    int32_t AddModuleItems8(bool chroma, int32_t n, const int32_t* ports, const int32_t* cards, const uint16_t* ids);
    int32_t AddModuleItems14(bool chroma, int32_t n, const int32_t* ports, const int32_t* cards, const uint16_t* ids);
    int32_t AddModuleItemsCardLayout(int32_t n, const int32_t* ports, const int32_t* cards, const uint16_t* ids);

    // --- read-backs by flash request (CaliDataIOFlashReads.cpp) ---------------------------
    // The progress total of a word-image read of n pixels: 20 units a KiB
    // (40 for chroma) of the part within the first card limit and of the
    // rest (brightness: the rest capped at the limit). Both counters reset.
    int32_t EstimateWordReadUnits(bool chroma, int64_t pixelCount);

    // --- pictures (CaliDataIOPicture.cpp) ---------------------------------------------------
    // A picture into one card's flash (area 9, the picture number), then up
    // to one second per started 64 KiB and one more for the card to report
    // itself ready again: 0xE083120E when it does not. The record's percent
    // advances by 10, 50 and 10; its progress window asks for reports.
    int32_t WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param);

    // --- float coefficient files (no transfer state used; CaliDataIOCoefFiles.cpp) ------
    // A caller's buffer of bufferWidth x bufferHeight 3x3 float matrices:
    // the rectangle (x, y, width, height) of it written as a 9f file
    // (chroma) or a 3f file; a file's size; a file loaded into a buffer of
    // width x height matrices (the file at (0, 0), cut to the buffer; the
    // matrices it does not cover set to identity). 0xE0830000 for a null
    // buffer, path or size pointer, a non-positive size, a side over 65535
    // or a rectangle not wholly inside the buffer; else the file's result
    // (a failed load leaves the buffer untouched).
    static int32_t CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                      int32_t y, int32_t width, int32_t height, bool chroma, const char* path);
    static int32_t CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height, bool chroma);
    static int32_t CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, bool chroma, const char* path);

    // --- the factory coefficient restore (CaliDataIOFactoryRestore.cpp) -------------------
    // The block into card `card` of `port` of sending unit `sender`: an
    // erase of the factory area (named by the block's first byte), the
    // block in 1 KiB data packs, a save, then WaitAndCheckCard for one
    // second per started 64 KiB. The block's numerator grows by 10, 50, 10
    // and 30; reports go to kind 16 (see SFactoryCaliCoefData). 0 (the
    // save's send) when the card is back and ready, 0xE083120E when it is
    // not; 0xE0830000 for no data, a length of 0 or less or over 16 MiB, any
    // wildcard (sender -1, port 255, card 0xFFFF) or an index out of range,
    // nothing sent; E_FAIL a pack that cannot be built; a failing send's
    // code, nothing sent after it.
    int32_t RestoreFactoryCaliCoef(int32_t sender, int32_t port, int32_t card, SFactoryCaliCoefData& block);
    // waitMs in 200 ms sleeps with reports, then the port detected again,
    // once a second for up to 10 s: true as soon as the card is found with
    // its ready bit.
    bool WaitAndCheckCard(int32_t sender, int32_t port, int32_t card, int32_t waitMs, SFactoryCaliCoefData& block);

    // --- virtual-pixel coefficient files (no transfer state used) --------------------
    static int32_t CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                   int32_t x, int32_t y, int32_t width, int32_t height,
                                                   const char* path);
    static int32_t CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                   int32_t x, int32_t y, int32_t width, int32_t height,
                                                   const char* path);
    static int32_t CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height, bool chroma);
    static int32_t CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path);
    static int32_t CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path);

    // --- coefficient images of one area --------------------------------------------------
    // Each reads the area (left, top, right, bottom; right and bottom
    // exclusive) of the coefficient object once into the caller's scratch
    // array of width x height records and writes the images into the
    // caller's buffers, which must hold the form's bytes; nothing is
    // allocated. Null buffers (either of a pair for two-image forms), a null
    // scratch array or no coefficient object: 0xE0830001, nothing written; a
    // non-positive width or height: 0xE0830000; a failing read: its code,
    // images untouched. Otherwise the read's result.
    //
    // Module images: every row closed by the CRC-32 of its pixel bytes,
    // least significant byte first; markers on the first pixels of the area.
    int32_t BuildChromaWordImages(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area);
    int32_t BuildChromaByteImages(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area);
    int32_t BuildChromaSplitImages(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area);
    int32_t BuildBrightWordImage(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area);
    int32_t BuildBrightByteImage(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area);
    // The brightness image in the card's own layout (8-byte words on
    // word-format cards, else 4-byte six-bit values), markers at the start of
    // the area or of every module (useModuleLayout), rows checked unless
    // noRowCheck.
    int32_t BuildBrightMarkedImage(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area,
                                   bool useModuleLayout, bool noRowCheck, bool sixBit, bool shifted);
    // Plain card images (no marker, no row check) of the w x h area read at
    // (x, y), or at (0, 0) when the grid option is 0; at most 0x80000 pixels
    // (else 0xE0830000).
    int32_t BuildBrightSixBitRecords(uint8_t* out, S3WordCoef* scratch, int32_t x, int32_t y, int32_t w,
                                     int32_t h);
    int32_t BuildBrightCardImage(uint8_t* out, S3WordCoef* scratch, int32_t x, int32_t y, int32_t w, int32_t h,
                                 bool sixBit, bool shifted);
    int32_t BuildChromaCardImage(uint8_t* out, S9WordCoef* scratch, int32_t x, int32_t y, int32_t w, int32_t h,
                                 bool shifted);
    // Card-level pixel images: the module layouts without row checks,
    // markers at the start of the area or of every module (useModuleLayout).
    // One-image forms write the first buffer of the pair only.
    int32_t BuildChromaWordPixels(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area,
                                  bool useModuleLayout);
    // halfForm: the 4-byte signed fixed-point form, no marker.
    int32_t BuildBrightWordPixels(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area,
                                  bool useModuleLayout, bool halfForm);
    int32_t BuildVirtualChromaPixels(SCoefBufPair& images, S12WordCoef* scratch, const SRect& area,
                                     bool useModuleLayout);
    int32_t BuildVirtualBrightPixels(SCoefBufPair& images, S4WordCoef* scratch, const SRect& area,
                                     bool useModuleLayout);
    int32_t BuildChromaBytePixels(SCoefBufPair& images, S9WordCoef* scratch, const SRect& area,
                                  bool useModuleLayout);
    int32_t BuildBrightBytePixels(SCoefBufPair& images, S3WordCoef* scratch, const SRect& area,
                                  bool useModuleLayout);
    // Module width and height of the cards in the store: the first module of
    // the first module-state record. False (no layout) without a record,
    // without a module, or for a module whose width or height is not positive.
    bool GetModuleLayout(int32_t& mw, int32_t& mh) const;
    // Six-bit and fixed-point values as unit gains.
    static float SixBitToUnit(uint32_t v);
    static int32_t UnitToSixBit(float x);
    static float FixedToUnit(float x);

    // --- state the routines share -----------------------------------------------------
    CColorCorrectCoef* GetCoef() const { return m_pCoef; }
    CCaliOperationData* GetOperationData() const { return m_pOperationData; }
    bool OwnsCoef() const { return m_ownsCoef; }
    bool IsChroma() const { return m_isChroma; }
    int32_t SenderIndex() const { return int32_t(m_senderIndex); }
    int32_t PortCount() const { return m_portCount; }
    int32_t OriginX() const { return m_originX; }
    int32_t OriginY() const { return m_originY; }
    int32_t CurrentPort() const { return m_curPort; }
    int32_t CurrentCard() const { return m_curCard; }
    uint8_t TransferOption() const { return m_transferOption; }
    uint8_t GridOption() const { return m_gridOption; }
    bool UsesGrid() const { return m_useGridBuf; }
    bool IsNetLink() const { return m_isNetLink; }
    CMassiveBuf& Grid() { return m_gridBuf; }
    CCCoefData& Items() { return m_ccpData; }
    CCCoefData& SecondItems() { return m_chcpData; }
    CModulePairSet& ModulePairs() { return m_modulePairs; }
    const std::vector<int32_t>& PendingPorts() const { return m_pendingPorts; }
    std::vector<SRcvCardRecord*>& CardRecords() { return m_rcvInfos; }
    std::vector<SRcvModuleStateRecord*>& ModuleRecords() { return m_moduleInfos; }
    float ProgressTotal() const { return m_progressTotal; }
    float ProgressDone() const { return m_progressDone; }
    void SetProgressCounts(float total, float done)
    {
        m_progressTotal = total;
        m_progressDone = done;
    }
    // The card a routine failed on: sending unit (16 bits) and port x 65536 + card.
    void SetFailingCard(int32_t port, int32_t card);
    uint16_t FailingSender() const { return m_failSender; }
    uint32_t FailingCard() const { return m_failCard; }

    // Pacing values of the senders.
    int32_t m_eraseWaitMs = 3000;
    int32_t m_moduleEraseWaitMs = 3000;
    int32_t m_packDelayMs = 5;
    int32_t m_netPackDelayMs = 20;
    int32_t m_usbPackDelayMs = 5;
    int32_t m_erasePackUnits = 50;
    int32_t m_moduleStepMs = 5;

private:
    // Checks the processor's unit count (1..255) and takes the unit's ports.
    int32_t SelectSender(int32_t senderIndex);
    // The listed records that are not null; false when there are none.
    template <typename Test>
    bool AllListed(Test test) const;
    // Usable module of a module record: enabled, inside the card, not inverted.
    static bool IsUsableModule(const SRcvModuleStateRecord& record, size_t entry);
    // One wait step: sleep, progress moved by `units`, report.
    void WaitStep(int64_t sleepMs, float units);
    // The progress is raised to `units`, never lowered.
    void RaiseProgress(float units);
    // numerator / the block's denominator into kind 16, when it asks for reports.
    void ReportFactoryProgress(const SFactoryCaliCoefData& block, int64_t numerator);

    // --- byte packs -----------------------------------------------------------------------
    struct SByteImages;
    int32_t SendBytePacks(const SByteImages& plan);
    // The erase of `regions` regions to every item, each pass followed by
    // the erase wait; `region` gives the id of region u.
    template <typename RegionId>
    int32_t EraseRegions(const CCCoefData& items, int64_t regions, RegionId region);
    // Chunks 0..chunks-1 of `image` to the item's card.
    template <typename RegionId>
    int32_t SendChunks(const SRcvCoefItem& item, const uint8_t* image, int64_t chunks, RegionId region);
    // Chunk k of `image` (256 bytes) to page k % 256 of region `regionId`
    // of the item's card, after the pack delay.
    int32_t SendChunk(const SRcvCoefItem& item, const uint8_t* image, int64_t k, int64_t regionId);
    int32_t SendCommand102ToPendingPorts();
    // The packs are taken without a word: after the sends the item's card
    // is read back, chunks 0..chunks-1, and the chunks it does not hold as
    // `image` has them go out again (at most three times, each round closed
    // by command 102 and read back again). E_CHECK_FAILED when chunks still
    // read back different, the read's code when the card does not answer
    // its reads; either names the card as the failing one.
    int32_t CheckSentChunks(const SRcvCoefItem& item, const uint8_t* image, int64_t chunks,
                            const std::function<int64_t(int64_t)>& region);
    // Reads the chunks of the 1 KiB reads that start at the chunks `reads`
    // and adds to `differ` those that do not read as `image` has them.
    int32_t ReadBackChunks(const SRcvCoefItem& item, const uint8_t* image, int64_t chunks,
                           const std::function<int64_t(int64_t)>& region, const std::vector<int64_t>& reads,
                           std::vector<int64_t>& differ);
    // One 1 KiB read of card memory at (block, page), repeated while it is
    // not answered in full (a few times); the four pages into `out`.
    int32_t ReadFourPages(const SRcvCoefItem& item, uint8_t block, uint8_t page, uint8_t* out);
    int32_t SendPack(int32_t port, uint8_t* pack, int length);

    // --- flash packs ----------------------------------------------------------------------
    struct SFlashSend;
    bool ChromaWordBuilder(int64_t pixels, bool modulePath,
                           std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)>& build);
    // Checks and buffers, the module switch around the steps.
    int32_t RunFlashSend(const SFlashSend& plan);
    // A module-path send whose cards' modules are read back after it (their
    // images from `address`), and sent again while one differs: 0xE0830037
    // when one still does after the last send.
    int32_t SendCheckedToModules(const SFlashSend& plan, uint32_t address);
    class CFlashImages;
    int32_t RunFlashSteps(const SFlashSend& plan, CFlashImages& images);
    int32_t SendFlashCommand(const SFlashSend& plan, const SRcvCoefItem& item, uint8_t command);
    // A data pack written into `pack` (room bytes) and sent.
    int32_t SendFlashData(uint8_t* pack, int room, int32_t port, int32_t card, uint32_t address, const uint8_t* bytes,
                          int32_t length);
    int32_t SwitchModules(bool on);
    // The three chroma flash sends of one list.
    int32_t FlashChroma(const CCCoefData& list, int32_t size, int32_t width, int32_t height, bool modulePath,
                        int32_t d, int32_t e, int32_t which);
    void InsertDelay(int32_t milliseconds);

    // --- module walks -----------------------------------------------------------------------
    // One module of one card item in a walk.
    struct SModuleStep {
        SRcvCoefItem* item = nullptr;
        SModuleCoefItem* module = nullptr;
    };
    // Per pair of the set, in its walking order: the card items of `list`
    // that hold the pair, in list order, each with its first such module.
    using ModuleWalk = std::vector<std::vector<SModuleStep>>;
    ModuleWalk WalkModules(const CCCoefData& list);
    // Waits until 30 ms have passed since the last page to this module index
    // of the card item, then marks the time.
    void PaceModulePage(SRcvCoefItem& item, int32_t index);
    // A kind-15 module pack (256-byte body for a program page).
    int32_t SendModulePack(const SModuleStep& step, uint8_t command, uint8_t p9, uint8_t p10, const uint8_t* body);
    // The switch to every walked module with the step pause (on the calling
    // thread or the processor's delay); the last answer.
    int32_t SwitchWalkedModules(const ModuleWalk& walk, bool on, bool paceOnThread);
    // Best-effort switch-off of every walked module; returns `failure`.
    int32_t AbandonModules(const ModuleWalk& walk, int32_t failure);
    // Erase packs for `sectors` sectors from `firstSector` to every walked
    // module, each sector followed by the module erase wait.
    int32_t EraseModuleSectors(const ModuleWalk& walk, int32_t firstSector, int64_t sectors, bool storeFailure);

    // Transfer entries.
    enum class EModuleItems { Bytes8, Words14, CardLayout };
    void BeginEntry(SProgressRange* range, int32_t port, int32_t card);
    // Registers module entry k of `record` (one of the listed ids);
    // 0xE0831224 when it is not usable, the placement's code when its card
    // cannot be placed.
    int32_t RegisterModuleEntry(const SRcvModuleStateRecord& record, size_t k, EModuleItems kind, bool chroma);
    int32_t AddModuleItemsBy(EModuleItems kind, bool chroma, int32_t n, const int32_t* ports, const int32_t* cards,
                             const uint16_t* ids);
    // The listed cards, each once, ascending by port x 65536 + card.
    int32_t ResolveModuleCards(int32_t n, const int32_t* ports, const int32_t* cards);
    // Every module entry of (port, card) as list entries; 0xE0830003 (port
    // stored as 255) above 254, 0xE0830000 outside the ports.
    int32_t ExpandCardModules(int32_t port, int32_t card, std::vector<int32_t>& ports, std::vector<int32_t>& cards,
                              std::vector<uint16_t>& ids);
    // Virtual-pixel coefficients need virtual calibration and the 14-bit
    // layouts on every listed port.
    bool CardsTakeCoefKind() const;

    // Module programming (CaliDataIOModulePrograms.cpp).
    struct SModuleArea;
    // Sectors and pages of the largest module of the list, cut to `limit`;
    // 0xE0830000 for no page.
    static int32_t ModuleAreaPlan(const CCCoefData& list, int64_t limit, int64_t& sectors, int64_t& pages);
    int32_t SwitchModulesOnFor(const ModuleWalk& walk, bool sendFirst, bool checked);
    int32_t SwitchModulesOffFor(const ModuleWalk& walk, bool sendFirst);
    int32_t ProgramModuleArea(const SModuleArea& area, const ModuleWalk& walk, size_t bufferBytes);
    int32_t ProgramOneArea(SModuleArea& area, size_t bufferBytes, bool onThread, bool checkedSwitch);
    // A walked module whose block reads back other bytes than it was sent,
    // and its groups of 16 pages that do.
    struct SModuleGroups {
        const SModuleStep* step = nullptr;
        std::vector<int64_t> groups;
    };
    // Each walked module's block read back from its module (1 KiB a read
    // from the area's sector) and compared with its block as the area
    // builds it: the modules that hold other bytes go to `differ` (a module
    // with no data differs in every group). A read the module leaves
    // unanswered ends it with its code, the module's card marked failing.
    int32_t ReadBackModuleArea(const SModuleArea& area, const ModuleWalk& walk, size_t bufferBytes,
                               std::vector<SModuleGroups>& differ);
    // The groups of `differ` erased and written again, the module switched
    // on around them; command 102 closes the ports.
    int32_t WriteModuleGroupsAgain(const SModuleArea& area, const std::vector<SModuleGroups>& differ,
                                   size_t bufferBytes);
    int32_t CloseModulePorts(bool onThread, bool stopOnFailure, int32_t result);
    int32_t ProgramModuleBright(bool wordForm);

    // Module read-backs.
    enum class EModuleBlock { Bright8, Bright14, Chroma8, Chroma14 };
    enum class EModuleRows { Bytes4, Fixed4, Words8, ChromaBytes, ChromaWords };
    // One block (or two planes) read 1 KiB a query from the planes' sectors,
    // cut to `cap`, rows checked and repaired; rowsHeld: the whole rows.
    int32_t ReadModulePlanes(int32_t port, int32_t card, uint16_t moduleId, const uint8_t* sectors, int planes,
                             int64_t width, int64_t height, size_t pixelBytes, int64_t cap, std::vector<uint8_t>* data,
                             size_t& rowsHeld);
    int32_t ReadModulesOfCardBy(int32_t port, int32_t card, float* out, EModuleBlock layout);
    int32_t SelectModuleCard(SProgressRange* range, int32_t port, int32_t card);
    int32_t RequestModuleImage(int32_t port, int32_t card, uint16_t moduleId, uint32_t address, int64_t width,
                               int64_t height, size_t pixelBytes, std::vector<uint8_t>& data);
    // One flash request of `size` bytes of a module's flash from `address`,
    // the bytes as they came (zeros where the reply brought none); `range`
    // is handed the reply's progress.
    int32_t QueryModuleImage(int32_t port, int32_t card, uint16_t moduleId, uint32_t address, size_t size,
                             SProgressRange* range, std::vector<uint8_t>& data);

    // --- the read-back of a module-path send (CaliDataIOModuleChecks.cpp) -----------
    // A module of a card: its card and key (index << 8 | group).
    struct SCardModule {
        int32_t port = 0;
        int32_t card = 0;
        uint16_t id = 0;
    };
    // Each usable module of the cards of `items` read back from its own
    // flash (its image from `address`, `pixelBytes` a pixel, every row
    // closed by its CRC-32) and compared with its part of its card's image
    // as `build` makes it into a pair of `bufferBytes`: the modules that
    // hold other bytes go to `differ`. A module whose reads go unanswered
    // ends the read-back with their code (its card marked failing), else 0.
    int32_t ReadBackCardModules(const CCCoefData& items,
                                const std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)>& build,
                                size_t bufferBytes, int64_t pixelBytes, uint32_t address,
                                std::vector<SCardModule>& differ);
    static void DecodeModuleBlock(EModuleRows form, const uint8_t* first, const uint8_t* second, size_t rows,
                                  int64_t width, float* out);
    int32_t ReadModuleByFlash(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height, float* out,
                              EModuleRows form, uint32_t firstAddress, uint32_t secondAddress);
    int32_t ReadCardModulesBy(int32_t port, int32_t card, float* out, EModuleRows form, bool newFormat, bool fourBytes,
                              bool highArea);
    int32_t RawCardArea(int32_t port, int32_t card, int32_t count, const float* values, int64_t& width,
                        int64_t& height) const;

    // --- read-backs -----------------------------------------------------------------------
    // A flash request through the chain of `sender` (else the first), which
    // is handed `range` for the reply's progress; *received: bytes copied.
    // No chain: 0xE0830001. With `surplus`: set when the chain saw more of
    // the answer follow the reply (frames doubled on the way, stored in the
    // places of others; DeviceChainIO.h).
    int32_t QueryFlash(int32_t sender, int32_t port, uint8_t flags, const uint8_t* pack, int length,
                       std::vector<uint8_t>& reply, SProgressRange* range, int32_t* received,
                       bool* surplus = nullptr);
    // The image of `length` bytes at `address` into `reply` (whole KiB); a
    // reply whose frames stopped coming: the exchange's code (not answered);
    // a reply of another length: 0xE0831524. The reply's frames carry no
    // check of their bytes: the image is asked until each 1 KiB block of it
    // reads alike twice, kBlockReadings times at most, else 0xE0830037 (its
    // check failed). An asking that more of its answer follows (frames
    // doubled on the way) gives no reading. The first two askings share the
    // window's progress.
    int32_t RequestImage(int32_t card, int32_t port, int32_t sender, uint8_t command, uint32_t address,
                         int64_t length, uint8_t flags, std::vector<uint8_t>& reply);
    // One asking of RequestImage.
    int32_t RequestImageOnce(int32_t card, int32_t port, int32_t sender, uint8_t command, uint32_t address,
                             int64_t length, uint8_t flags, std::vector<uint8_t>& reply);
    struct SPageReadProgress {
        int64_t count = 0;
        float step = 0.0f;
        int32_t start = 0;
        bool cancelInside = false;
    };
    // One page request of card `card` (the pack is taken over) into a
    // zeroed 4 KiB reply. An answer lost or garbled on the way is asked
    // again, as AskReadAgain allows.
    int32_t QueryPage(int32_t target, int32_t port, int32_t card, uint8_t* pack, int length,
                      std::vector<uint8_t>& reply);
    // Whether a read step of (port, card) whose asking number `asking`
    // (from 1) ended with `result` is asked once more: only a lost or
    // garbled answer, at most kReadAskings askings, while the card's credit
    // lasts, and never a card that has not answered since it was first
    // asked and left two askings in a row unanswered (a card that is gone
    // costs two time-outs, not one a step). Every asking's result goes
    // through it, also an answer.
    bool AskReadAgain(int32_t port, int32_t card, int32_t result, int asking);
    // Whether a read's result tells its answer lost or garbled on the way,
    // not one the card gave: no answer within the time-out, a cut or
    // damaged one, or one that is not the answer asked for.
    static bool IsLostReadAnswer(int32_t result);
    // One 1 KiB block of card memory at `address` (256-byte units) into
    // `reply`, its bytes from byte 15. The answer carries no check of its
    // data, nor does the card keep one of its memory, so a byte damaged on
    // the way would pass for the card's: the block is read until two
    // readings agree, six readings at most, each request paced by the
    // card's pause (`onThread`: slept, else InsertDelay). None agreeing:
    // E_CHECK_FAILED; a request's own non-zero result ends it so.
    int32_t ReadAgreedBlock(int32_t target, int32_t port, int32_t card, uint16_t address, std::vector<uint8_t>& reply,
                            bool onThread);
    // One reading of a block: its bytes into the vector; a non-zero result
    // ends the read with it.
    using BlockReading = std::function<int32_t(std::vector<uint8_t>&)>;
    // Readings by `read` until one agrees with an earlier one, kBlockReadings
    // at most: 0 with the agreed bytes in `agreed`, else E_CHECK_FAILED (or
    // the reading's own non-zero result). The last reading is the agreed one.
    static int32_t ReadUntilTwoAgree(const BlockReading& read, std::vector<uint8_t>& agreed);
    // The blocks of one part from `address` on into `dest`: a positive
    // result ends the part (the read goes on), a negative one the read.
    int32_t ReadPageBlocks(int32_t card, int32_t port, int32_t target, uint16_t address, int64_t bytes,
                           uint8_t* dest, SPageReadProgress& progress, bool cancelTest);
    // One 1 KiB block of a module's data; E_REPLY_REJECTED when the card
    // answers three times in a row that it holds no data for the module.
    int32_t QueryModuleBlock(int32_t port, int32_t card, uint16_t moduleId, uint8_t pageBase, int64_t block,
                             std::vector<uint8_t>& reply);
    int32_t ReadModuleByCommandPacks(int32_t port, int32_t card, uint16_t moduleId, int32_t width, int32_t height,
                                     float* out, bool chroma);

    IDeviceInfo* m_pDeviceInfo;
    CDeviceSetIO* m_pDeviceSetIO;
    IProcessorOP* m_pProcessorOP;
    IProcessorInfo* m_pProcessorInfo;
    ICaliCardPort* m_pReceiverOP;
    IReceiverInfo* m_pReceiverInfo;
    COperationTable* m_pTable;
    IProcessorSOP* m_pProcessorSOP = nullptr;
    IProcessorSInfo* m_pProcessorSInfo = nullptr;
    IProcessorZOP* m_pProcessorZOP = nullptr;
    IProcessorZInfo* m_pProcessorZInfo = nullptr;
    IProcessorVOP* m_pProcessorVOP = nullptr;
    IProcessorVInfo* m_pProcessorVInfo = nullptr;
    std::vector<SRcvCardRecord*> m_rcvInfos;            // borrowed from the store
    std::vector<SRcvModuleStateRecord*> m_moduleInfos;  // borrowed from the store
    CMassiveBuf m_gridBuf{kGridChunkSize};
    CColorCorrectCoef* m_pCoef = nullptr;
    CCaliOperationData* m_pOperationData = nullptr;
    bool m_isChroma = false;
    bool m_ownsCoef = false;
    CCCoefData m_ccpData;
    CCCoefData m_chcpData;
    SProgressRange* m_pProgressRange = nullptr;
    IProgressSink* m_pProgressSink = nullptr;
    uint32_t m_senderIndex = 0;
    int32_t m_originX = 0;
    int32_t m_originY = 0;
    bool m_useCoefOrigin = true;
    int32_t m_curPort = 0;
    int32_t m_portCount = 1;
    int32_t m_curCard = 0;
    CModulePairSet m_modulePairs;
    std::vector<int32_t> m_pendingPorts;
    bool m_isNetLink = false;
    int64_t m_lastProgressTick = -1; // -1: no report yet
    float m_progressTotal = 0.0f;
    float m_progressDone = 0.0f;
    bool m_useGridBuf = false;
    uint8_t m_gridOption = 1;
    uint8_t m_transferOption = 0;
    uint16_t m_failSender = 0;
    uint32_t m_failCard = 0;
    // The card the read steps last asked: whether it answered any of them,
    // the askings in a row it left unanswered, and the credit its askings
    // again are paid from (in quarter askings; see AskReadAgain).
    struct SReadAsking {
        int32_t port = -1;
        int32_t card = -1;
        bool answered = false;
        int unanswered = 0;
        int credit = 8;
    };
    SReadAsking m_readAsking;
};
