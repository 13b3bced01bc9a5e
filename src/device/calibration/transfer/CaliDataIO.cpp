// The calibration transfer object: its life, the calibration set-up and the
// setters that put coefficients into the coefficient object.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliOperationData.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IDeviceInfo.h"
#include "TQHVNDevice/IProcessorInfo.h"
#include "TQHVNDevice/IProcessorOP.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "core/DeviceLink.h"
#include "manager/DeviceSetIO.h"
#include "processor/base/SendingUnit.h"
#include "core/OperationTable.h"
#include "rcvpacket/ControlPacks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;
constexpr int32_t kMaxSenders = 255;
// Bytes of a grid cell of 3x3 floats.
constexpr int64_t kFloatCellBytes = 36;
// Bytes of a grid cell of nine 16-bit words.
constexpr int64_t kWordCellBytes = 18;

// A coefficient scaled to a 16-bit word: v x 65535 held to 0..0xFFFF (NaN: 0).
uint16_t ToWord(float v)
{
    // Widened to double before scaling so that the product isn't rounded to float precision.
    const double scaled = double(v) * 65535.0;
    // Written as a negated test because comparisons with NaN are false: NaN lands here with zero
    // and the negatives, and never reaches the integer cast, which would be undefined for it.
    if (!(scaled > 0.0))
        return 0;
    if (scaled >= 65535.0)
        return 0xFFFF;
    // The cast cuts the fraction off rather than rounding: 0.5 gives 32767.5 and is stored as
    // 32767.
    return static_cast<uint16_t>(scaled);
}

} // namespace

// The pointers passed in are borrowed; Reset deletes only the operation data and an owned
// coefficient object. A null info is accepted and leaves the processor and receiver lookups null,
// so later methods test those before use. Without a table the global one serves.
CaliDataIO::CaliDataIO(ICaliCardPort* owner, IProcessorOP* processorOP, IDeviceInfo* info, CDeviceSetIO* io,
                       COperationTable* table)
    : m_pDeviceInfo(info),
      m_pDeviceSetIO(io),
      m_pProcessorOP(processorOP),
      m_pProcessorInfo(info ? info->GetProcessorInfo() : nullptr),
      m_pReceiverOP(owner),
      m_pReceiverInfo(info ? info->GetReceiverInfo() : nullptr),
      m_pTable(table ? table : &COperationTable::Global())
{
    if (info) {
        const int32_t deviceClass = info->GetDeviceClass();
        m_isNetLink = deviceClass != kClassRawProcessor && deviceClass != kClassInfoOnly;
        // At most one of the S, Z and V pairs is looked up, according to the processor type, so
        // code that uses a pair must be ready for null.
        switch (info->GetProcessorType()) {
        case kProcessorS:
            m_pProcessorSOP = processorOP ? processorOP->GetProcessorSOP() : nullptr;
            m_pProcessorSInfo = m_pProcessorInfo ? m_pProcessorInfo->GetProcessorSInfo() : nullptr;
            break;
        case kProcessorZ:
            m_pProcessorZOP = processorOP ? processorOP->GetProcessorZOP() : nullptr;
            m_pProcessorZInfo = m_pProcessorInfo ? m_pProcessorInfo->GetProcessorZInfo() : nullptr;
            break;
        case kProcessorV:
            m_pProcessorVOP = processorOP ? processorOP->GetProcessorVOP() : nullptr;
            m_pProcessorVInfo = m_pProcessorInfo ? m_pProcessorInfo->GetProcessorVInfo() : nullptr;
            break;
        default:
            break;
        }
    }
}

CaliDataIO::~CaliDataIO()
{
    Reset();
}

void CaliDataIO::Reset()
{
    m_rcvInfos.clear();
    m_moduleInfos.clear();
    // The coefficient object goes before the operation data because it holds a plain pointer to
    // that data. An attached object belongs to its giver and is only let go.
    if (m_ownsCoef)
        delete m_pCoef;
    m_pCoef = nullptr;
    m_ownsCoef = false;
    // The operation data is always this object's own, whoever holds the
    // coefficient object.
    delete m_pOperationData;
    m_pOperationData = nullptr;
    // Swapping with an empty temporary also gives the memory back, which clear() need not do.
    std::vector<int32_t>().swap(m_pendingPorts);
    m_modulePairs.Free();
    m_chcpData.Clear();
    m_ccpData.Clear();
    m_gridBuf.ClearGrid();
    m_gridBuf.Clear();
    m_useGridBuf = false;
}

// --- set-up ---------------------------------------------------------------------

int32_t CaliDataIO::SelectSender(int32_t senderIndex)
{
    m_senderIndex = uint32_t(senderIndex);
    // Without processor info the count is 0 and the call is refused, which is what makes the
    // dereference of m_pProcessorInfo below valid.
    const int32_t units = m_pProcessorInfo ? m_pProcessorInfo->GetDeviceCount() : 0;
    if (units < 1 || units > kMaxSenders)
        return hvn::E_BAD_ARG;
    // The unit is named by its key (a lone processor's address in processor
    // mode); its ports are counted at its position.
    m_portCount = sendingunit::PortCount(*m_pProcessorInfo, senderIndex);
    return 0;
}

int32_t CaliDataIO::CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool isChroma, bool isVirtual)
{
    const int32_t selected = SelectSender(senderIndex);
    if (selected != 0)
        return selected;
    // Made once and kept over repeated set-ups; Reset is what deletes it.
    if (!m_pOperationData)
        m_pOperationData = new CCaliOperationData(kOperationDataCount);
    if (m_ownsCoef)
        delete m_pCoef;
    // Cleared before the new object is made: if that allocation threw, a stale pointer still
    // marked as owned would be deleted a second time by Reset.
    m_pCoef = nullptr;
    m_ownsCoef = false;

    CColorCorrectCoef* coef = nullptr;
    uint32_t kind = 0;
    if (isVirtual) {
        // Ends up in m_kind, which the virtual classes write as the kind byte of their files and
        // compare on loading. The two other classes get 0.
        kind = 2;
        if (isChroma)
            coef = new CVirtualGreenChromaCorrectCoef(m_pOperationData);
        else
            coef = new CVirtualGreenBrightCorrectCoef(m_pOperationData);
    } else if (isChroma) {
        coef = new CCNewChromaCorrectCoef(m_pOperationData);
    } else {
        coef = new CCNewBrightCorrectCoef(m_pOperationData);
    }
    coef->m_kind = kind;
    m_pCoef = coef;
    m_isChroma = isChroma;
    m_ownsCoef = true;
    // Sizes are cut to 16 bits, so 65536 becomes 0 and 70000 becomes 4464. The object is already
    // stored and owned by now, so it stays in place even if sizing fails.
    return coef->SetSize(int32_t(uint16_t(width)), int32_t(uint16_t(height)));
}

int32_t CaliDataIO::AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef)
{
    const int32_t selected = SelectSender(senderIndex);
    if (selected != 0)
        return selected;
    // An object this transfer made goes now; left in place it would be lost.
    if (m_ownsCoef && m_pCoef != coef)
        delete m_pCoef;
    // If the object passed in is the one this transfer made, it is not deleted, and ownership
    // simply moves to the caller.
    m_pCoef = coef;
    m_ownsCoef = false;
    return 0;
}

int32_t CaliDataIO::SetSenderIndex(int32_t senderIndex)
{
    return SelectSender(senderIndex);
}

int32_t CaliDataIO::SetCoefOrigin(int32_t x, int32_t y)
{
    if (x < 0 || y < 0)
        return hvn::E_BAD_ARG;
    // Taken into account by CardCoefPlace, and there only while m_useCoefOrigin is set.
    m_originX = x;
    m_originY = y;
    return 0;
}

int32_t CaliDataIO::SetTransferOption(uint8_t option)
{
    m_transferOption = option;
    return 0;
}

int32_t CaliDataIO::SetCaliCoefRegion(const float* data, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!data || x < 0 || y < 0 || width <= 0 || height <= 0)
        return hvn::E_BAD_ARG;
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    const int32_t result = m_pCoef->SetCoef(x, y, width, height, data);
    // Coefficients set directly make the object the source again, undoing the switch to the grid
    // buffer made by SetGridFromRgbImage.
    m_useGridBuf = false;
    return result;
}

int32_t CaliDataIO::SetVirtualCaliCoefRegion(const void* data, int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!data || x < 0 || y < 0 || width <= 0 || height <= 0)
        return hvn::E_BAD_ARG;
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    // The data is read as twelve-word records, 24 bytes each, whichever class the object has; the
    // virtual brightness class keeps just four words of each.
    const int32_t result =
        m_pCoef->SetVirtualChromaCoefData(x, y, width, height, static_cast<const S12WordCoef*>(data));
    m_useGridBuf = false;
    return result;
}

int32_t CaliDataIO::SetCoefSize(int32_t width, int32_t height)
{
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    m_pCoef->SetSize(int32_t(uint16_t(width)), int32_t(uint16_t(height)));
    return 0;
}

int32_t CaliDataIO::SetCaliCoefRegionFromGrid(const CMassiveBuf* grid, int32_t x, int32_t y, int32_t gridWidth,
                                              int32_t gridHeight)
{
    if (!grid || x < 0 || y < 0 || gridWidth <= 0 || gridHeight <= 0)
        return hvn::E_BAD_ARG;
    if (!m_pCoef)
        return E_POINTER;
    // Here x and y are the starting cell in the grid, while the object is filled from (0, 0). With
    // a grid 200 wide, x = 150 and an object 128 wide, 50 columns are copied. A start beyond the
    // grid gives no columns, and the call succeeds without copying.
    const int32_t columns = std::min(m_pCoef->GetWidth(), gridWidth - x);
    const int32_t rows = std::min(m_pCoef->GetHeight(), gridHeight - y);
    if (columns > 0 && rows > 0) {
        // The last cell read must lie inside the grid's bytes.
        const int64_t lastCell = int64_t(y + rows - 1) * gridWidth + (x + columns - 1);
        // For a grid 10 wide with x = 2, y = 1, 4 columns and 3 rows, the last cell is 3 * 10 + 5
        // = 35, so 36 cells or 1296 bytes are needed. Testing this up front refuses a short grid
        // before a pixel changes.
        if ((lastCell + 1) * kFloatCellBytes > grid->TotalSize())
            return hvn::E_BAD_ARG;
    }
    for (int32_t j = 0; j < rows; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            float cell[9];
            const int64_t index = int64_t(y + j) * gridWidth + (x + i);
            if (!grid->Read(index * kFloatCellBytes, cell, kFloatCellBytes))
                return hvn::E_BAD_ARG;
            // A chroma object takes all nine cells; a brightness object takes the diagonal 0, 4,
            // 8, one gain per colour.
            if (m_isChroma) {
                S9WordCoef record;
                for (int e = 0; e < 9; ++e)
                    record.w[e] = ToWord(cell[e]);
                m_pCoef->SetPixelCoefData(i, j, &record);
            } else {
                const S3WordCoef record{{ToWord(cell[0]), ToWord(cell[4]), ToWord(cell[8])}};
                m_pCoef->SetPixelBrightCoefData(i, j, &record);
            }
        }
    }
    m_useGridBuf = false;
    return 0;
}

int32_t CaliDataIO::SetGridFromRgbImage(const uint8_t* image, int32_t x, int32_t y, int32_t stride, int32_t rows,
                                        uint8_t option)
{
    if (!image || x < 0 || y < 0 || stride <= 0 || rows <= 0)
        return hvn::E_BAD_ARG;
    m_gridOption = option;
    // The grid buffer sets the extent, so it must have its size before this call; an empty one
    // gets nothing written.
    const int32_t columns = std::min(m_gridBuf.GridWidth(), stride - x);
    const int32_t lines = std::min(m_gridBuf.GridHeight(), rows - y);
    for (int32_t j = 0; j < lines; ++j) {
        for (int32_t i = 0; i < columns; ++i) {
            // The stride counts pixels, not bytes, and a pixel is three bytes: with stride 100,
            // row 2 and column 5 start at byte 205 * 3 = 615.
            const uint8_t* pixel = image + (int64_t(y + j) * stride + (x + i)) * 3;
            S9WordCoef cell{};
            // The three bytes go on the diagonal as they are, 0..255, without scaling to 16 bits;
            // the initializer leaves the other six words at 0.
            cell.w[0] = pixel[0];
            cell.w[4] = pixel[1];
            cell.w[8] = pixel[2];
            const int64_t index = int64_t(j) * m_gridBuf.GridWidth() + i;
            m_gridBuf.Write(index * kWordCellBytes, cell.w, kWordCellBytes);
        }
    }
    // From here the grid buffer is marked as the source, until one of the coefficient setters
    // clears the flag.
    m_useGridBuf = true;
    return 0;
}

int32_t CaliDataIO::SendKind36Command(int32_t port, int32_t card, uint8_t b5, uint8_t b10, uint8_t b11)
{
    // Stored before the checks, so the current port and card change even when the call is refused.
    m_curPort = port;
    m_curCard = card;
    // 255 is let through in addition to the ports counted by SelectSender, so a sender has to be
    // selected before an ordinary port is accepted.
    if (port != 255 && !(port >= 0 && port < m_portCount))
        return hvn::E_BAD_ARG;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildKind36Pack(&length, &raw, card, b5, b10, b11);
    // Takes over the array before the result is looked at, so that it is freed on the failing path
    // too.
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    return m_pDeviceSetIO->SendCmd(int32_t(m_senderIndex), kCmdSendPack, 0, uint16_t(port), 0, pack.get(), length);
}

// --- lists of the card in hand ---------------------------------------------------------

int32_t CaliDataIO::ClearItems()
{
    m_ccpData.Clear();
    return 0;
}

int32_t CaliDataIO::ClearAllItems()
{
    m_ccpData.Clear();
    m_chcpData.Clear();
    return 0;
}

int32_t CaliDataIO::ClearRcvLists()
{
    m_rcvInfos.clear();
    m_moduleInfos.clear();
    return 0;
}

void CaliDataIO::SelectCards(int32_t port, int32_t card)
{
    m_curPort = port;
    m_curCard = card;
    // The lists describe one selection, so the old entries go first; without receiver info both
    // stay empty.
    ClearRcvLists();
    if (!m_pReceiverInfo)
        return;
    m_pReceiverInfo->FindReceivers(int32_t(m_senderIndex), port, card, m_rcvInfos);
    m_pReceiverInfo->FindModuleStates(int32_t(m_senderIndex), port, card, m_moduleInfos);
}

void CaliDataIO::AddPendingPort(int32_t port)
{
    // The list is kept sorted and free of duplicates: adding 3 to {1, 4} gives {1, 3, 4}, and
    // adding 4 again changes nothing. The binary search relies on that order, so ports should
    // enter only through here.
    const auto at = std::lower_bound(m_pendingPorts.begin(), m_pendingPorts.end(), port);
    if (at == m_pendingPorts.end() || *at != port)
        m_pendingPorts.insert(at, port);
}

void CaliDataIO::CardCoefPlace(const SRcvCardRecord& r, int32_t sender, int64_t& x, int64_t& y) const
{
    x = 0;
    y = 0;
    if (!m_useCoefOrigin)
        return;
    // These stay 0 without processor info, and the card's place is then counted without a port
    // offset.
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    if (m_pProcessorInfo)
        m_pProcessorInfo->GetPortRect(sender, rcvcard::PortIndex(r), &left, &top, &right, &bottom);
    // The place is the card's position plus the port's corner plus the set origin: 128 + 1920 + 10
    // = 2058. Widening the first term keeps the whole sum in 64 bits.
    x = int64_t(rcvcard::GetI32(r, rcvcard::kX)) + left + m_originX;
    y = int64_t(rcvcard::GetI32(r, rcvcard::kY)) + top + m_originY;
}

int32_t CaliDataIO::CardReadPlace(const SRcvCardRecord& r, int64_t& x, int64_t& y) const
{
    x = 0;
    y = 0;
    if (!m_pCoef)
        return hvn::E_NULL_ARG;
    const int64_t width = rcvcard::GetI32(r, rcvcard::kWidth);
    const int64_t height = rcvcard::GetI32(r, rcvcard::kHeight);
    if (width <= 0 || height <= 0)
        return hvn::E_BAD_ARG;
    const int64_t objectWidth = m_pCoef->GetWidth();
    const int64_t objectHeight = m_pCoef->GetHeight();
    // An object smaller than the card in either direction can't hold its coefficients, wherever
    // the card lies.
    if (objectWidth < width || objectHeight < height)
        return hvn::E_COEF_NOT_HELD;
    // An object of the card's own size holds that card's coefficients.
    if (objectWidth != width || objectHeight != height)
        CardCoefPlace(r, rcvcard::ScIndex(r), x, y);
    // A card 128 wide placed at 1800 would end at 1928, so an object 1920 wide doesn't hold it. A
    // card that fits only in part is refused, not cut.
    if (x < 0 || y < 0 || x + width > objectWidth || y + height > objectHeight)
        return hvn::E_COEF_NOT_HELD;
    return 0;
}

int32_t CaliDataIO::CardReadRect(const SRcvCardRecord& r, SRect& source) const
{
    int64_t x = 0;
    int64_t y = 0;
    const int32_t placed = ItemPlace(r, x, y);
    if (placed != 0)
        return placed;
    const int64_t right = x + rcvcard::GetI32(r, rcvcard::kWidth);
    const int64_t bottom = y + rcvcard::GetI32(r, rcvcard::kHeight);
    // SRect holds 32-bit edges, so the 64-bit sums are tested before they are narrowed. Right and
    // bottom lie one past the last pixel.
    if (right > INT32_MAX || bottom > INT32_MAX)
        return hvn::E_BAD_ARG;
    source = {int32_t(x), int32_t(y), int32_t(right), int32_t(bottom)};
    return 0;
}

int32_t CaliDataIO::ItemPlace(const SRcvCardRecord& r, int64_t& x, int64_t& y) const
{
    // Without an object there is nothing to read yet, and a send refuses
    // for that itself.
    if (!m_pCoef) {
        // The place is computed without the size and bounds tests of CardReadPlace, as there is no
        // object to measure against.
        CardCoefPlace(r, rcvcard::ScIndex(r), x, y);
        return 0;
    }
    return CardReadPlace(r, x, y);
}

void CaliDataIO::SetFailingCard(int32_t port, int32_t card)
{
    m_failSender = uint16_t(m_senderIndex);
    // Port in the upper 16 bits, card in the lower: port 2 and card 5 give 131077. Cutting the
    // card to 16 bits first keeps a negative or large number from spilling into the port half.
    m_failCard = uint32_t(port) * 65536u + uint32_t(uint16_t(card));
}

void CaliDataIO::SetProgressRange(SProgressRange* range)
{
    m_pProgressRange = range;
    // The sink is cached next to the range, and a null range clears both, so the two stay in step
    // only if the range is set through this method.
    m_pProgressSink = range ? range->pSink : nullptr;
}
