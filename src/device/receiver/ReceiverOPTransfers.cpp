// Shells around the writers of parameters and layouts: the immediate send
// of parameter packs, the frames of a whole parameter set, the layout write
// (kind 6); and the three picture operations (kind 16): the picture kept in
// card flash with the card's own erase and write pace, a stored picture
// shown, and a picture image written by the calibration transfer.
#include "receiver/ReceiverOP.h"

#include "calibration/transfer/ICaliCoefTransfer.h"

#include "TQHVNDevice/HWParamReceiver.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "rcvpacket/BasicParamSendAndWriter.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvpacket/RcvLayoutSendAndWriter.h"
#include "tqcommon/Assert.h"
#include "tqcommon/Clock.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <thread>

namespace {

// The host type under which the layout goes out in direct mode.
constexpr int32_t kHostTypeDirect = 8;
// The layout operation's own window: mode 2 for a send only, else 1.
constexpr uint32_t kLayoutModeSend = 2;
constexpr uint32_t kLayoutModeSave = 1;

// The picture in card flash area 9: open (5) with its length, close (3).
constexpr uint8_t kFlashOpen = 5;
constexpr uint8_t kFlashClose = 3;
constexpr int kPictureArea = 9;
constexpr int64_t kEraseUnit = 65536;
constexpr int64_t kEraseUnitMs = 1000;
constexpr int64_t kWriteUnit = 256;
constexpr int64_t kWriteUnitMs = 3;
constexpr int32_t kPictureStepMs = 200;
constexpr int64_t kBytesPerPixel = 4;

// The preview: command 1 of a kind-18 pack with 64 zero bytes, then five
// steps of 200 ms.
constexpr uint8_t kPreviewCommand = 1;
constexpr int kPreviewBodyBytes = 64;
constexpr int kPreviewSteps = 5;
constexpr int32_t kPreviewStepMs = 200;

constexpr int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

} // namespace

// --- parameters ------------------------------------------------------------------

int32_t CReceiverOP::SendBasicParamImmediate(int32_t scIndex, int32_t portIndex, const int32_t* cards, int32_t count,
                                             const SBasicParamImmediate* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    CBasicParamSendAndWriter writer(this);
    return writer.SendBasicParam(param->param, param->selection, scIndex, portIndex, cards, count);
}

int32_t CReceiverOP::BuildRcvParamFrames(std::vector<CSendControl*>& frames, int32_t scIndex, int32_t portIndex,
                                         CHWParamReceiver* receiver, int32_t flag)
{
    if (receiver == nullptr) {
        TQ_ASSERT_MSG(false, "pParamReceiver");
        return hvn::E_NULL_ARG;
    }
    CRcvLayout* layout = receiver->GetRcvLayOut(0, 0);
    layout->ReCalSimpleTopLeft();
    CBasicParamSendAndWriter writer(this);
    const int32_t built =
        writer.SendAllParam(&receiver->rcvGeneral, frames, scIndex, static_cast<uint8_t>(portIndex), true);
    if (built != 0)
        return built;
    const int32_t layoutFrames = BuildRcvLayoutFrames(layout, frames, scIndex, flag, receiver);
    return layoutFrames < 0 ? layoutFrames : 0;
}

// --- the layout ------------------------------------------------------------------

int32_t CReceiverOP::SaveRcvLayoutToDevice(SSetLayoutParam* param)
{
    if (param == nullptr)
        return hvn::E_BAD_ARG;
    // Run here, the write reports into a window of its own (0 to 100 %); on
    // the worker it reports into the caller's.
    SProgressRange own;
    own.id1 = param->sendOnly != 0 ? kLayoutModeSend : kLayoutModeSave;
    own.id2 = 0;
    own.startPercent = 0;
    own.endPercent = 100;
    const std::thread::id caller = std::this_thread::get_id();
    const bool async = param->async != 0 && param->watcher != nullptr;
    return m_launcher.Launch(kOpLayout, async, [this, param, own, caller]() mutable {
        const bool onWorker = std::this_thread::get_id() != caller;
        return SaveRcvLayoutWorker(*param, onWorker ? param->watcher : &own);
    });
}

int32_t CReceiverOP::SaveRcvLayoutWorker(SSetLayoutParam& param, SProgressRange* watcher)
{
    CRcvLayoutSendAndWriter writer(m_pProcessorOP, this, m_pDeviceInfo, m_pIO, m_pTable);
    writer.SetDirectMode(ManagerServices().GetHostType() == kHostTypeDirect);
    if (param.cards && param.cardCount > 0)
        writer.SetAddressedCards(std::vector<int32_t>(param.cards, param.cards + param.cardCount));
    return writer.SendAndWriteLayout(param.layout, watcher, param.senderCount, param.sendPortAreas != 0,
                                     param.sendOnly != 0, param.buildFrames != 0);
}

// --- pictures ---------------------------------------------------------------------

int32_t CReceiverOP::SavePictureEx(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParamEx& param)
{
    // Four bytes a pixel; the length field takes at most 31 bits.
    const int64_t length = int64_t(param.width) * int64_t(param.height) * kBytesPerPixel;
    if (param.width < 0 || param.height < 0 || length > std::numeric_limits<int32_t>::max())
        return hvn::E_VALUE_TOO_WIDE;
    return m_launcher.Launch(kOpPicture, param.progress != nullptr,
                             [this, scIndex, portIndex, rcvIndex, length, &param] {
                                 return SavePictureExWorker(scIndex, portIndex, rcvIndex, length, param);
                             });
}

int32_t CReceiverOP::SavePictureExWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, int64_t length,
                                         const SPictureSaveParamEx& param)
{
    const auto flashCommand = [&](uint8_t command) {
        return SendPack(scIndex, portIndex, 0, [&](int* n, uint8_t** pack) {
            return BuildFlashPack(n, pack, rcvIndex, command, kPictureArea, 0, nullptr, int(length), 0, 0, 0);
        });
    };
    int32_t result = flashCommand(kFlashOpen);
    if (result != 0)
        return result;
    // The card erases 1000 ms per started 64 KiB, then writes 3 ms per
    // started 256 bytes.
    const int64_t eraseMs = CeilDiv(length, kEraseUnit) * kEraseUnitMs;
    const int64_t totalMs = eraseMs + kWriteUnitMs * CeilDiv(length, kWriteUnit);
    int64_t elapsed = 0;
    const auto paceTo = [&](int64_t until) {
        while (elapsed < until) {
            tq::SleepMs(kPictureStepMs);
            elapsed += kPictureStepMs;
            if (param.progress)
                ReportProgress(kOpPicture, float(double(elapsed) / double(totalMs)));
        }
    };
    paceTo(eraseMs);
    result = flashCommand(kFlashClose);
    paceTo(totalMs);
    return result;
}

int32_t CReceiverOP::PreviewPicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPreviewPictureParam& param)
{
    return m_launcher.Launch(kOpPicture, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        return PreviewPictureWorker(scIndex, portIndex, rcvIndex, param);
    });
}

int32_t CReceiverOP::PreviewPictureWorker(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          const SPreviewPictureParam& param)
{
    const uint8_t body[kPreviewBodyBytes] = {};
    const int32_t result = SendPack(scIndex, portIndex, 2, [&](int* n, uint8_t** pack) {
        return BuildKind18Pack(n, pack, rcvIndex, kPreviewCommand, param.preview, 0, body, kPreviewBodyBytes);
    });
    if (result != 0)
        return result;
    for (int i = 1; i <= kPreviewSteps; ++i) {
        tq::SleepMs(kPreviewStepMs);
        ReportProgress(kOpPicture, float(i) / float(kPreviewSteps));
    }
    return result;
}

int32_t CReceiverOP::SavePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param)
{
    return m_launcher.Launch(kOpPicture, param.progress != nullptr, [this, scIndex, portIndex, rcvIndex, &param] {
        const auto hold = HoldCardRecords();
        return m_pCali ? m_pCali->WritePicture(scIndex, portIndex, rcvIndex, param) : hvn::E_NULL_ARG;
    });
}
