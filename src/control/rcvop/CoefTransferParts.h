#pragma once
// The pieces of the coefficient-file transfers that need no card: the card
// size and module rectangles checked, the module key, the transfer flags
// the option record gives, the serial number as the file header keeps it,
// and a coefficient file loaded into a store by its type.
#include <cstdint>
#include <string>

#include <QString>

#include "VelmoraTQControl/RcvOperationRecords.h"

class CColorCorrectCoef;
class IReceiverOP;
struct SRect;

namespace tqctl::coef {

constexpr int32_t kCoefFailure = int32_t(0x80000008u);
constexpr int32_t kNoLocalPath = int32_t(0xE0830000u);
constexpr int kCellFloats = 9;
constexpr int kSerialBytes = 16;
// The most pixels a receiving card holds.
constexpr int64_t kMaxCardPixels = 0x80000;

struct SCardSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Width in the low 32 bits, height in the high 32 bits; each must lie in
// 1..65535 (the stores count them in 16 bits).
bool SplitCardSize(uint64_t cardSize, SCardSize& size);
// A rectangle of positive size inside the card, of no more pixels than a
// card holds.
bool InsideCard(const SModuleCoefRegion& area, const SCardSize& size);
// jx x 256 + in, each index a byte.
bool ModuleKey(int32_t jxIndex, int32_t inIndex, uint16_t& key);

// The flags of the card operations' request: the chroma flag, option A
// (the chip's low-brightness data; on writes only without bNormal), the
// low-layer flag (none of bLowBright, bHighLayer, bNormal set) and, for
// the extended operations, option B (bReserved).
struct STransferFlags {
    uint8_t chroma = 0;
    uint8_t optionA = 0;
    uint8_t wholeLayer = 0;
    uint8_t optionB = 0;
};
STransferFlags FlagsOf(const SCaliCoefFileOption& option, bool writing);

// The serial number's 16 header bytes: the text cut to 16 bytes and
// zero-padded; all 0xFF for an empty text (no serial number).
void SerialBytes(const std::string& serial, uint8_t out[kSerialBytes]);

// Loads a coefficient file into `rect` of the store by its type, compared
// exactly: the "w", "f" and "wLow" types through the store's own reader,
// "9BCoef" and "3BCoef" through the byte-format readers. A type the store
// does not hold (a brightness type for the chroma store and the reverse)
// is 0x80000008.
int32_t LoadCoefFileByType(CColorCorrectCoef* store, bool chroma, const QString& type, const std::string& path,
                           SRect& rect);

// The pixel area a coefficient file of `type` says it holds (its header
// alone), for the types LoadCoefFileByType takes: 0; 0xE0831234 with the
// area for one no card or module can have; the file codes of the device
// library's header reader (cannot be opened, not such a file or shorter
// than its header); 0x80000008 for a type the store does not hold.
int32_t CoefFileAreaByType(bool chroma, const QString& type, const std::string& path, int32_t& width,
                           int32_t& height);

// The probe's `result` when it failed (0xE0831234 among them: an area no
// card or module has); else 0 when the file's `width` x `height` is the
// area's, 0xE0831246 when it is another size.
int32_t FileAreaFits(int32_t result, int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight);

// The stores hold the one card in hand, so for as long as this lives the
// card operations' transfer takes every card's rectangle from (0, 0) of the
// store instead of from the card's place on the screen; on every way out the
// transfer is set back to the screen-wide default.
class CCardSizedTransfer {
public:
    explicit CCardSizedTransfer(IReceiverOP* op);
    ~CCardSizedTransfer();
    CCardSizedTransfer(const CCardSizedTransfer&) = delete;
    CCardSizedTransfer& operator=(const CCardSizedTransfer&) = delete;

private:
    IReceiverOP* m_op;
};

} // namespace tqctl::coef
