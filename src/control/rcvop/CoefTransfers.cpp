// The four coefficient-file transfers: a cabinet or one module read from a
// card into a coefficient file, a file written into a cabinet, and module
// files written into the modules of one card. The card's coefficients pass
// through the control's brightness or chroma store; the card operations
// run the read-back (kind 13) or the send (kind 11) on their worker while
// this thread follows the progress.
//
// A module is addressed by its key, jx index x 256 + in index, in reads and
// writes alike. The stores are sized to the one card, so the transfer takes
// the card's rectangle from (0, 0) of the store, not from the card's place on
// the screen, while one of these runs. The stores are shared by the four transfers: one runs at a
// time.
//
// A card that has stopped answering fails a write in the card operations'
// transfer itself (its sends ask the cards afterwards). A transfer that
// failed for want of an answer is told by its cause (CoefFailureCause.h):
// the adapter gone, the processor or the card silent. Once the adapter is
// known to be gone, every later transfer is refused with that cause before
// it starts, instead of waiting out the time-outs of its exchanges.
#include "rcvop/RcvOperationControl.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include <QFile>

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/IDeviceManager.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/IReceiverOP.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "base/InterfaceControl.h"
#include "base/ManagerEntry.h"
#include "rcvop/CardWriteTarget.h"
#include "rcvop/CoefFailureCause.h"
#include "rcvop/CoefHandOver.h"
#include "rcvop/CoefTransferParts.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Clock.h"
#include "tqcommon/ResultCodes.h"

using namespace tqctl::coef;

namespace {

constexpr int32_t kKindSend = 11;
constexpr int32_t kKindRead = 13;
constexpr int32_t kPollMs = 10;
constexpr int32_t kOneModule = 1;
constexpr uint8_t kCabinetFile = 0;
constexpr uint8_t kModuleFile = 1;

// The one selected processor's card operations and link, and the device
// manager; false when either is missing or the operation has no store.
bool FindCoefTarget(const CColorCorrectCoef* store, tqctl::SCardWriteTarget& t, IDeviceManager*& manager)
{
    if (!tqctl::FindWriteTarget(tqctl::ESelection::ExactlyOne, t))
        return false;
    manager = tqctl::DeviceManager();
    return manager && store;
}

// Sizes the store to the card and attaches it to the card operations.
int32_t AttachCardSizedStore(const tqctl::SCardWriteTarget& t, CColorCorrectCoef* store, const SCardSize& size)
{
    const int32_t r = store->SetSize(size.width, size.height);
    return r < 0 ? r : t.op->CaliAttachCoef(t.link, store);
}

// The card operations' worker runs a transfer only when it is given a sink;
// the control follows the operation table instead.
class CQuietSink final : public IProgressSink {
public:
    void OnStarted(uint32_t, uint32_t) override {}
    void OnProgress(uint32_t, uint32_t, float, int32_t) override {}
    void OnNotify(uint32_t, uint32_t, int32_t, int32_t, int32_t, int32_t) override {}
    void OnFinished(uint32_t, uint32_t, int32_t, int32_t, int32_t) override {}
};

// The pixel buffer of a read, every cell the identity matrix; empty when
// it cannot be had.
std::vector<float> IdentityCells(int64_t pixels)
{
    std::vector<float> cells;
    try {
        cells.assign(size_t(pixels) * kCellFloats, 0.0f);
    } catch (const std::bad_alloc&) {
        return {};
    }
    for (int64_t i = 0; i < pixels; ++i) {
        float* c = cells.data() + size_t(i) * kCellFloats;
        c[0] = c[4] = c[8] = 1.0f;
    }
    return cells;
}

// The cells a cabinet read-back of the card writes (its record's width x
// height), or -1 when the card store does not hold the card.
int64_t CardCells(IReceiverInfo* info, int32_t link, int32_t port, int32_t card)
{
    const SRcvCardRecord* r = info ? info->FindReceiver(link, port, card) : nullptr;
    if (!r)
        return -1;
    return int64_t(rcvcard::GetI32(*r, rcvcard::kWidth)) * rcvcard::GetI32(*r, rcvcard::kHeight);
}

// The cells a module read-back writes: the first module-state entry of
// that key, as the read-back looks it up; -1 when there is none.
int64_t ModuleCells(IReceiverInfo* info, int32_t link, int32_t port, int32_t card, uint16_t key)
{
    const SRcvModuleStateRecord* record = info ? info->FindModuleStateInfo(link, port, card) : nullptr;
    if (!record)
        return -1;
    for (const SRcvModuleStateEntry& e : record->entries) {
        if (e.bytes[rcvmodulestate::kModuleIndex] != (key >> 8) || e.bytes[rcvmodulestate::kModuleGroup] != (key & 0xFF))
            continue;
        const int64_t w = int64_t(int32_t(tq::LoadU32LE(e.bytes + rcvmodulestate::kRight))) -
                          int32_t(tq::LoadU32LE(e.bytes + rcvmodulestate::kLeft));
        const int64_t h = int64_t(int32_t(tq::LoadU32LE(e.bytes + rcvmodulestate::kBottom))) -
                          int32_t(tq::LoadU32LE(e.bytes + rcvmodulestate::kTop));
        return w > 0 && h > 0 ? w * h : 0;
    }
    return -1;
}

// A source file whose coefficients do not load fails as a file, so the
// dialogs can say why: one that cannot be opened, or one cut short or
// damaged (the loaders answer E_FAIL or the bad-magic code for those).
// Other refusals, a file of the wrong kind among them, keep their code.
int32_t SourceLoadFailure(int32_t r)
{
    if (r == E_HANDLE || r == hvn::E_FILE_OPEN)
        return hvn::E_FILE_OPEN;
    if (r == E_FAIL || r == hvn::E_BAD_MAGIC)
        return hvn::E_BAD_MAGIC;
    return r;
}

// Whether a read-back of `held` cells fits a buffer of `cells`: a card (or
// module) the card store knows must not be larger than the buffer; one it
// does not know is refused by the read-back itself before it writes.
bool FitsBuffer(int64_t held, int64_t cells) { return held <= cells; }

} // namespace

// Follows the operation of `kind` until it is idle, raising the run-time
// progress record from its value at the start by the fraction done x span
// (values over 99 are not stored); then the operation's result.
int32_t CRcvOperationControl::FollowCoefTransfer(IDeviceManager* manager, int32_t kind, double span) const
{
    SProgressInfo record = g_pRuntimeControl ? g_pRuntimeControl->GetProgressInfo() : SProgressInfo{};
    const double start = record.value;
    while (!manager->IsOperationIdle(kind)) {
        const double p = start + double(manager->GetOperationProgress(kind)) * span;
        if (p <= 99.0 && g_pRuntimeControl) {
            record.value = int32_t(p);
            g_pRuntimeControl->SetProgressInfo(record);
        }
        tq::SleepMs(kPollMs);
    }
    return manager->GetOperationResult(kind);
}

CColorCorrectCoef* CRcvOperationControl::CoefStore(bool chroma) const
{
    return chroma ? static_cast<CColorCorrectCoef*>(m_chromaCoef.get())
                  : static_cast<CColorCorrectCoef*>(m_brightCoef.get());
}

int32_t CRcvOperationControl::ReadCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                                  const SCaliCoefFileOption& option, double progressSpan)
{
    const SModuleCoefRegion whole{0, 0, int32_t(cardSize & 0xFFFFFFFFu), int32_t(cardSize >> 32), 0, 0, {}};
    return ReadCoef(card, cardSize, target, nullptr, whole, option, progressSpan);
}

int32_t CRcvOperationControl::ReadModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                                 const SModuleCoefRegion& module, const SCaliCoefFileOption& option,
                                                 double progressSpan)
{
    return ReadCoef(card, cardSize, target, &module, module, option, progressSpan);
}

int32_t CRcvOperationControl::ReadCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& target,
                                       const SModuleCoefRegion* module, const SModuleCoefRegion& area,
                                       const SCaliCoefFileOption& option, double progressSpan)
{
    SCardSize size;
    if (!SplitCardSize(cardSize, size) || !InsideCard(area, size))
        return kCoefFailure;
    uint16_t key = 0;
    if (module && !ModuleKey(module->jxIndex, module->inIndex, key))
        return kCoefFailure;
    std::lock_guard<std::mutex> transfers(m_coefLock);
    tqctl::SCardWriteTarget t;
    IDeviceManager* manager = nullptr;
    CColorCorrectCoef* store = CoefStore(option.bChroma);
    if (!FindCoefTarget(store, t, manager))
        return kCoefFailure;
    if (SenderAdapterGone(manager, IsNetworkMode()))
        return hvn::E_SENDER_NOT_RUNNING;
    const int32_t port = card.sPortMask.globalPortIndex;
    const int64_t pixels = int64_t(area.width) * area.height;
    IReceiverInfo* info = CInterfaceControl::LookUpCurrent().receiverInfo;
    const int64_t held = module ? ModuleCells(info, t.link, port, card.index, key)
                                : CardCells(info, t.link, port, card.index);
    if (!FitsBuffer(held, pixels))
        return kCoefFailure;
    tqctl::CCoefHandOverFile handOver(tqctl::CoefFileType(target));
    if (!handOver.Usable())
        return handOver.Path().isEmpty() ? kCoefFailure : kNoLocalPath;

    int32_t r = AttachCardSizedStore(t, store, size);
    if (r < 0)
        return r;
    const CCardSizedTransfer cardSized(t.op);
    std::vector<float> cells = IdentityCells(pixels);
    if (cells.empty())
        return kCoefFailure;

    // The request and the buffer stay until the operation is idle.
    CQuietSink sink;
    SProgressRange range;
    range.pSink = &sink;
    const STransferFlags flags = FlagsOf(option, false);
    const int32_t ports[1] = {port};
    const int32_t cards[1] = {card.index};
    if (module) {
        SReadCaliCoefParam param;
        param.progress = &range;
        param.target = cells.data();
        const uint16_t keys[1] = {key};
        if (option.bFCCL) {
            param.option3 = flags.optionA;
            param.option4 = flags.optionB;
            r = t.op->ReadbackCaliCoefByListEx(ports, cards, keys, kOneModule, param);
        } else {
            param.option1 = flags.chroma;
            r = t.op->ReadbackCaliCoefByList(ports, cards, keys, kOneModule, param);
        }
        if (r == 0)
            r = FollowCoefTransfer(manager, kKindRead, progressSpan);
    } else if (option.bFCCL) {
        SReadCaliCoefParam param;
        param.progress = &range;
        param.target = cells.data();
        param.option3 = flags.optionA;
        param.option4 = flags.optionB;
        r = t.op->ReadbackCaliCoefOfCard(ports, cards, 1, param);
        if (r == 0)
            r = FollowCoefTransfer(manager, kKindRead, progressSpan);
    } else {
        SReadCaliCoefParamEx param;
        param.progress = &range;
        param.target = cells.data();
        param.option1 = flags.chroma;
        param.option2 = flags.optionA;
        param.option5 = flags.wholeLayer;
        r = t.op->ReadbackCaliCoef(ports, cards, 1, param);
        if (r == 0)
            r = FollowCoefTransfer(manager, kKindRead, progressSpan);
    }
    if (r < 0)
        return FailureCause(manager, IsNetworkMode(), SCardOnLink{t.op, t.link, port, card.index}, r);

    r = store->SetCoef(area.offsetX, area.offsetY, area.width, area.height, cells.data());
    if (r < 0)
        return r;
    cells.clear();
    cells.shrink_to_fit();
    uint8_t serial[kSerialBytes];
    SerialBytes(option.strSN, serial);
    const SRect rect{area.offsetX, area.offsetY, area.offsetX + area.width, area.offsetY + area.height};
    r = store->SaveCoefFile(handOver.LocalPath().c_str(), &rect, serial, module ? kModuleFile : kCabinetFile);
    if (r < 0)
        return r;
    return handOver.PutInPlace(target) ? r : kCoefFailure;
}

int32_t CRcvOperationControl::WriteCabinetCaliCoef(const SRcvCardKey& card, uint64_t cardSize, const QString& source,
                                                   const SCaliCoefFileOption& option, double progressSpan)
{
    SCardSize size;
    if (!SplitCardSize(cardSize, size))
        return kCoefFailure;
    std::lock_guard<std::mutex> transfers(m_coefLock);
    tqctl::SCardWriteTarget t;
    IDeviceManager* manager = nullptr;
    CColorCorrectCoef* store = CoefStore(option.bChroma);
    if (!FindCoefTarget(store, t, manager))
        return kCoefFailure;
    if (SenderAdapterGone(manager, IsNetworkMode()))
        return hvn::E_SENDER_NOT_RUNNING;
    int32_t r = AttachCardSizedStore(t, store, size);
    if (r < 0)
        return r;
    const CCardSizedTransfer cardSized(t.op);

    const QString type = tqctl::CoefFileType(source);
    tqctl::CCoefHandOverFile handOver(type);
    if (handOver.Path().isEmpty() || !handOver.TakeFrom(source))
        return kCoefFailure;
    if (!handOver.Usable())
        return kNoLocalPath;
    // A file of another area than the card's would leave the rest of the
    // card's coefficients at the store's default: refused before anything
    // is sent, the card keeps what it holds.
    int32_t fileWidth = 0, fileHeight = 0;
    r = CoefFileAreaByType(option.bChroma, type, handOver.LocalPath(), fileWidth, fileHeight);
    r = FileAreaFits(r, fileWidth, fileHeight, size.width, size.height);
    if (r < 0)
        return SourceLoadFailure(r);
    SRect rect{0, 0, size.width, size.height};
    r = LoadCoefFileByType(store, option.bChroma, type, handOver.LocalPath(), rect);
    if (r < 0)
        return SourceLoadFailure(r);

    t.op->CaliSelectDevice(t.link);
    t.op->CaliSetCoefOrigin(0, 0);
    CQuietSink sink;
    SProgressRange range;
    range.pSink = &sink;
    const STransferFlags flags = FlagsOf(option, true);
    const int32_t ports[1] = {card.sPortMask.globalPortIndex};
    const int32_t cards[1] = {card.index};
    SSendOrSaveCaliCoefParam param;
    param.progress = &range;
    param.option2 = flags.chroma;
    if (option.bFCCL) {
        param.option1 = 1;
        param.option4 = flags.optionA;
        param.option5 = flags.optionB;
        r = t.op->RunCaliCoefTransferByRcv(ports, cards, 1, param);
    } else {
        param.option3 = flags.optionA;
        param.option6 = flags.wholeLayer;
        r = t.op->RunCaliCoefTransfer(ports, cards, 1, param);
    }
    if (r == 0)
        r = FollowCoefTransfer(manager, kKindSend, progressSpan);
    return FailureCause(manager, IsNetworkMode(), SCardOnLink{t.op, t.link, ports[0], cards[0]}, r);
}

int32_t CRcvOperationControl::WriteModuleCaliCoef(const SRcvCardKey& card, uint64_t cardSize,
                                                  const QList<SModuleCoefFile>& modules,
                                                  const SCaliCoefFileOption& option, double progressSpan)
{
    SCardSize size;
    if (!SplitCardSize(cardSize, size) || modules.isEmpty())
        return kCoefFailure;
    std::vector<uint16_t> keys;
    keys.reserve(size_t(modules.size()));
    for (const SModuleCoefFile& m : modules) {
        uint16_t key = 0;
        const SModuleCoefRegion area{m.iOffsetX, m.iOffsetY, m.iWidth, m.iHeight, m.iJxIndex, m.iInIndex, {}};
        if (!InsideCard(area, size) || !ModuleKey(m.iJxIndex, m.iInIndex, key))
            return kCoefFailure;
        keys.push_back(key);
    }
    std::lock_guard<std::mutex> transfers(m_coefLock);
    tqctl::SCardWriteTarget t;
    IDeviceManager* manager = nullptr;
    CColorCorrectCoef* store = CoefStore(option.bChroma);
    if (!FindCoefTarget(store, t, manager))
        return kCoefFailure;
    if (SenderAdapterGone(manager, IsNetworkMode()))
        return hvn::E_SENDER_NOT_RUNNING;
    int32_t r = AttachCardSizedStore(t, store, size);
    if (r < 0)
        return r;
    const CCardSizedTransfer cardSized(t.op);

    // Every module's file of its module's area, else nothing is loaded or
    // sent (the card's modules keep what they hold); then every file into
    // the store at its rectangle, and the transfer only when all loaded.
    std::vector<std::string> locals;
    locals.reserve(modules.size());
    for (const SModuleCoefFile& m : modules) {
        const QString path = QString::fromStdString(m.strFilePath);
        const QByteArray local = QFile::encodeName(path);
        if (QFile::decodeName(local) != path)
            return kNoLocalPath;
        locals.push_back(local.toStdString());
        int32_t fileWidth = 0, fileHeight = 0;
        r = CoefFileAreaByType(option.bChroma, tqctl::CoefFileType(path), locals.back(), fileWidth, fileHeight);
        r = FileAreaFits(r, fileWidth, fileHeight, m.iWidth, m.iHeight);
        if (r < 0)
            return SourceLoadFailure(r);
    }
    for (int i = 0; i < modules.size(); ++i) {
        const SModuleCoefFile& m = modules[i];
        SRect rect{m.iOffsetX, m.iOffsetY, m.iOffsetX + m.iWidth, m.iOffsetY + m.iHeight};
        r = LoadCoefFileByType(store, option.bChroma, tqctl::CoefFileType(QString::fromStdString(m.strFilePath)),
                               locals[size_t(i)], rect);
        if (r < 0)
            return SourceLoadFailure(r);
    }

    t.op->CaliSelectDevice(t.link);
    t.op->CaliSetCoefOrigin(0, 0);
    CQuietSink sink;
    SProgressRange range;
    range.pSink = &sink;
    const STransferFlags flags = FlagsOf(option, true);
    const std::vector<int32_t> ports(keys.size(), card.sPortMask.globalPortIndex);
    const std::vector<int32_t> cards(keys.size(), card.index);
    SSendOrSaveCaliCoefParam param;
    param.progress = &range;
    param.option2 = flags.chroma;
    const int32_t count = int32_t(keys.size());
    if (option.bFCCL) {
        param.option4 = flags.optionA;
        param.option5 = flags.optionB;
        r = t.op->RunCaliCoefTransferByListEx(ports.data(), cards.data(), keys.data(), count, param);
    } else {
        param.option3 = flags.optionA;
        param.option6 = flags.wholeLayer;
        r = t.op->RunCaliCoefTransferByList(ports.data(), cards.data(), keys.data(), count, param);
    }
    if (r == 0)
        r = FollowCoefTransfer(manager, kKindSend, progressSpan * double(count));
    return FailureCause(manager, IsNetworkMode(), SCardOnLink{t.op, t.link, ports[0], cards[0]}, r);
}
