/*
 * Checks and converts what the coefficient transfers are given, before a card is involved. A
 * transfer splits the packed card size first, since rectangles are tested against it; on writes
 * the file's area is then probed and compared before LoadCoefFileByType fills the store. Apart
 * from CCardSizedTransfer, which switches a setting on the card operations, the code here keeps no
 * state between calls.
 */
#include "rcvop/CoefTransferParts.h"

#include <algorithm>
#include <cstring>

#include <QStringList>

#include "TQHVNDevice/CoefFileArea.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "tqcommon/ResultCodes.h"

namespace tqctl::coef {

namespace {

constexpr uint32_t kMaxSide = 65535;
constexpr uint8_t kNoSerial = 0xFF;

bool IsOneOf(const QString& type, std::initializer_list<const char*> types)
{
    return std::any_of(types.begin(), types.end(), [&](const char* t) { return type == QLatin1String(t); });
}

} // namespace

// The op must not be null and must outlive this object. The destructor sets true rather than a
// remembered value, so two of these must not overlap on one op; the transfers ensure that by
// holding m_coefLock.
CCardSizedTransfer::CCardSizedTransfer(IReceiverOP* op) : m_op(op)
{
    m_op->CaliSetUseCoefOrigin(false);
}

CCardSizedTransfer::~CCardSizedTransfer()
{
    m_op->CaliSetUseCoefOrigin(true);
}

bool SplitCardSize(uint64_t cardSize, SCardSize& size)
{
    // For example, 0x0000010000000080 is a card 128 wide and 256 high. The output is written only
    // when both sides pass.
    const uint32_t width = uint32_t(cardSize & 0xFFFFFFFFu);
    const uint32_t height = uint32_t(cardSize >> 32);
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide)
        return false;
    size.width = int32_t(width);
    size.height = int32_t(height);
    return true;
}

bool InsideCard(const SModuleCoefRegion& area, const SCardSize& size)
{
    if (area.offsetX < 0 || area.offsetY < 0 || area.width < 1 || area.height < 1)
        return false;
    // The sums are taken in 64 bits because an offset near the 32-bit limit plus a width would
    // overflow and could seem to fit.
    if (int64_t(area.offsetX) + area.width > size.width || int64_t(area.offsetY) + area.height > size.height)
        return false;
    // 1024 x 512 is exactly 524288 pixels and passes; 1024 x 513 does not.
    return int64_t(area.width) * area.height <= kMaxCardPixels;
}

bool ModuleKey(int32_t jxIndex, int32_t inIndex, uint16_t& key)
{
    if (jxIndex < 0 || jxIndex > 255 || inIndex < 0 || inIndex > 255)
        return false;
    // Indexes 2 and 3 give 515, and 255 and 255 give 65535, the largest 16-bit key. The module
    // read-back lookup splits the key again by its high and low byte, so the order matters.
    key = uint16_t(jxIndex * 256 + inIndex);
    return true;
}

STransferFlags FlagsOf(const SCaliCoefFileOption& option, bool writing)
{
    STransferFlags flags;
    flags.chroma = option.bChroma ? 1 : 0;
    // With bLowBright and bNormal both set, a read gives 1 and a write gives 0.
    flags.optionA = option.bLowBright && !(writing && option.bNormal) ? 1 : 0;
    flags.wholeLayer = !option.bLowBright && !option.bHighLayer && !option.bNormal ? 1 : 0;
    flags.optionB = option.bReserved ? 1 : 0;
    return flags;
}

void SerialBytes(const std::string& serial, uint8_t out[kSerialBytes])
{
    if (serial.empty()) {
        std::memset(out, kNoSerial, kSerialBytes);
        return;
    }
    std::memset(out, 0, kSerialBytes);
    // A 20-byte text loses its last four bytes, and one of 16 bytes leaves no terminator, which
    // CoefFileSerial allows for.
    std::memcpy(out, serial.data(), std::min<size_t>(serial.size(), kSerialBytes));
}

int32_t LoadCoefFileByType(CColorCorrectCoef* store, bool chroma, const QString& type, const std::string& path,
                           SRect& rect)
{
    if (!store || rect.right <= rect.left || rect.bottom <= rect.top)
        return kCoefFailure;
    if (chroma) {
        if (IsOneOf(type, {"9wCoef", "9fCoef", "9wLowCoef"}))
            return store->LoadCoefFile(path.c_str(), &rect, 1);
        if (type == QLatin1String("9BCoef"))
            return store->LoadFrom9BCoefFile(path.c_str(), &rect, true, true, true, true, true, true, true, true,
                                             true, true);
        return kCoefFailure;
    }
    if (IsOneOf(type, {"3wCoef", "3fCoef", "3wLowCoef"}))
        return store->LoadCoefFile(path.c_str(), &rect, 1);
    if (type == QLatin1String("3BCoef"))
        return store->LoadFrom3BCoefFile(path.c_str(), &rect, true, true, true, true);
    return kCoefFailure;
}

int32_t CoefFileAreaByType(bool chroma, const QString& type, const std::string& path, int32_t& width,
                           int32_t& height)
{
    const char* kind = chroma ? "9" : "3";
    // The first character selects the store and the rest the format: "3wLowCoef" passes for
    // brightness but fails the prefix test for chroma. Keep these names in step with
    // LoadCoefFileByType, because the write transfers probe the area before they load.
    const bool classOrFloat = IsOneOf(type.mid(1), {"wCoef", "fCoef", "wLowCoef"});
    const bool byteFormat = type.mid(1) == QLatin1String("BCoef");
    if (!type.startsWith(QLatin1String(kind)) || (!classOrFloat && !byteFormat))
        return kCoefFailure;
    return ReadCoefFileArea(path.c_str(), chroma, byteFormat, &width, &height);
}

int32_t FileAreaFits(int32_t result, int32_t width, int32_t height, int32_t areaWidth, int32_t areaHeight)
{
    if (result < 0)
        return result;
    // Both sides must match, so a 128 x 256 file is refused for a 256 x 128 area although the
    // pixel counts agree.
    return width == areaWidth && height == areaHeight ? 0 : hvn::E_COEF_NOT_HELD;
}

} // namespace tqctl::coef
