// A picture stored into one receiving card's flash: the picture area of the
// card is opened under the picture's number, filled with 1 KiB data packs
// and closed; the card then stores it and reports itself ready again.
#include "calibration/transfer/CaliDataIO.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;
constexpr int kPictureArea = 9;
constexpr int32_t kChunk = 1024;
// The card stores up to one second per started 64 KiB, and one more.
constexpr int64_t kStoreUnitBytes = 65536;
constexpr int64_t kStoreUnitMs = 1000;
constexpr int64_t kPollMs = 200;
// Data packs carry a 24-bit flash address.
constexpr int64_t kMaxPictureBytes = 0x1000000;
constexpr int32_t kReadyBit = 0x02;

} // namespace

int32_t CaliDataIO::WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param)
{
    // One card is meant: no wildcard of sending unit, port or card.
    if (!param.data || param.length <= 0 || scIndex == -1 || portIndex == 255 || portIndex == -1
        || rcvIndex == 0xFFFF || rcvIndex == -1)
        return hvn::E_BAD_ARG;
    if (portIndex < 0 || portIndex > 0xFF || rcvIndex < 0 || rcvIndex > 0xFFFF || param.length > kMaxPictureBytes)
        return hvn::E_VALUE_TOO_WIDE;
    if (!m_pDeviceSetIO || !m_pReceiverOP)
        return hvn::E_NULL_ARG;

    const auto report = [&](double percent) {
        if (param.progress)
            m_pReceiverOP->ReportKindProgress(ICaliCardPort::kOpPicture, float(std::clamp(percent, 0.0, 100.0) / 100.0));
    };
    const auto send = [&](uint8_t command, uint32_t address, const uint8_t* bytes, int32_t length) -> int32_t {
        int packLength = 0;
        uint8_t* raw = nullptr;
        if (BuildFlashPack(&packLength, &raw, rcvIndex, command, kPictureArea, address, bytes, length, 0, 0, 0) != 0)
            return E_FAIL;
        std::unique_ptr<uint8_t[]> pack(raw);
        return m_pDeviceSetIO->SendCmd(scIndex, kCmdSendPack, 0, uint16_t(portIndex), 0, pack.get(), packLength);
    };

    // The open and the close name the picture by its number (pack byte 14).
    const uint8_t number = param.number;
    int32_t result = send(cardpack::kFlashOpen, 0, &number, param.length);
    if (result != 0)
        return result;
    param.percent += 10;
    report(param.percent);
    const int64_t packs = (int64_t(param.length) + kChunk - 1) / kChunk;
    for (int64_t k = 0; k < packs; ++k) {
        const int64_t off = k * kChunk;
        const int32_t bytes = int32_t(std::min<int64_t>(kChunk, param.length - off));
        result = send(cardpack::kFlashData, uint32_t(off), param.data + off, bytes);
        if (result != 0)
            return result;
        report(param.percent + 50.0 * double(k + 1) / double(packs));
    }
    param.percent += 50;
    result = send(cardpack::kFlashClose, 0, &number, param.length);
    if (result != 0)
        return result;
    param.percent += 10;
    report(param.percent);

    // The card reports itself ready once it has stored the picture.
    const int64_t limitMs = (int64_t(param.length) + kStoreUnitBytes - 1) / kStoreUnitBytes * kStoreUnitMs + kStoreUnitMs;
    const int64_t start = tq::NowMs();
    while (tq::NowMs() - start < limitMs) {
        tq::SleepMs(std::min(kPollMs, limitMs - (tq::NowMs() - start)));
        SRcvCardRecord* record = nullptr;
        if (m_pReceiverOP->DetectOne(scIndex, portIndex, rcvIndex, &record) >= 0 && record
            && (rcvcard::GetI32(*record, rcvcard::kStatusFlags) & kReadyBit) != 0)
            return 0;
    }
    return hvn::E_CARD_NOT_FINISHED;
}
