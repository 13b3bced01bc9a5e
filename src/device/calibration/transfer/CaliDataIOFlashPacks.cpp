// Card-level coefficient stores by flash packs. Every member follows one
// pipelined sequence: for each card an erase pack, the card's image in
// 1 KiB data packs and, once one second per started 64 KiB of the largest
// image has passed since the first erase, the save pack of the next card
// not saved yet; then a wait on the time since the last erase, the saves
// still due and the wait for the cards to store. The members differ only
// in what the table of SFlashSend holds: the limit, the area code and
// lengths of the erase and save packs, the images and where they go, the
// pacing and waits and the progress arithmetic.
#include "calibration/transfer/CaliDataIO.h"

#include "calibration/CoefBufPair.h"
#include "calibration/transfer/ImageBuildProgress.h"
#include "calibration/transfer/SendScratch.h"

#include "TQHVNDevice/CardPacks.h"
#include "TQHVNDevice/ColorCorrectCoef.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/IReceiverInfo.h"
#include "TQHVNDevice/ReceiverRecords.h"
#include "TQHVNDevice/ResultCodes.h"
#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "tqcommon/Clock.h"
#include "tqcommon/MicrosecondTimer.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <system_error>
#include <thread>

using namespace coefsend;

namespace {

constexpr uint32_t kCmdSendPack = 0x8082;
constexpr int64_t kBlockBytes = 1024;
constexpr int kDataPackBytes = int(cardpack::kFlashBody + cardpack::kFlashChunk);
constexpr int64_t kUnitBytes = 65536;
// SendChromaCoefToFlash counts its two images together.
constexpr int64_t kTwoImageUnitBytes = 32768;
constexpr int64_t kUsPerSecond = 1000000;
constexpr int64_t kEndWaitStepMs = 200;
// Pause after the module switch and before it goes off again.
constexpr int64_t kSwitchPauseMs = 100;
// Every module of a sending unit: the switch's port, card and values.
constexpr int32_t kEveryPort = 255;
constexpr int32_t kEveryCard = 0xFFFF;
constexpr uint8_t kEveryModule = 255;
// Where a module keeps the brightness byte image a module-path send gives
// it, and the sends of one such image at most while a module reads back
// other bytes.
constexpr uint32_t kModuleBytesAt = 0x010000;
constexpr int kModuleSends = 3;
// Flash addresses of the data packs are 24 bits wide.
constexpr int64_t kAddressSpace = 0x1000000;

// Limits of the members and the second image's places.
constexpr int64_t kWordCardLimit = 0x200000;
constexpr int64_t kByteCardLimit = 0xC0000;
constexpr int64_t kMarkedLimit = 1048576;
constexpr int32_t kSmallSecondImage = 0x40000;
constexpr int32_t kLargeSecondImage = 1048576;
constexpr int32_t kSecondImageUnit = 0x20000;
constexpr int32_t kDefaultSecondImage = 0x200000;

// Area codes of the erase and save packs.
constexpr int32_t kAreaBright = 1;
constexpr int32_t kAreaChroma = 2;
constexpr int32_t kAreaModuleBright = 3;
constexpr int32_t kAreaModuleChroma = 4;
constexpr int32_t kAreaCard = 6;
constexpr int32_t kAreaModuleMarked = 8;
constexpr int32_t kAreaBrightHalf = 9;
constexpr int32_t kAreaModuleBrightHalf = 10;
// Byte 14 of the chroma flash sends: both images, the first, the second.
constexpr int32_t kBothImages = 0;
constexpr int32_t kFirstImage = 1;
constexpr int32_t kSecondImage = 0x81;

// Builds one card's images on a thread of its own (on the caller's when no
// thread can be had) and lets the sender wait for the bytes it needs; the
// thread is joined before the images are left.
class CImageBuilder {
public:
    using Build = std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)>;

    CImageBuilder(const Build& build, const SRcvCoefItem& item, SCoefBufPair& images)
    {
        const auto run = [this, &build, &item, &images] {
            coefimage::CImageBuildProgressScope scope(&m_progress);
            m_result = build(item, images);
            m_progress.Finish(m_result);
        };
        try {
            m_thread = std::thread(run);
        } catch (const std::system_error&) {
            run();
        }
    }
    ~CImageBuilder() { Join(); }
    CImageBuilder(const CImageBuilder&) = delete;
    CImageBuilder& operator=(const CImageBuilder&) = delete;

    // False when the build failed before those bytes were written.
    bool WaitFor(int64_t bytes) { return m_progress.WaitFor(bytes); }
    bool IsDone() const { return m_progress.IsFinished(); }
    // Waits for the whole build; its result.
    int32_t Result()
    {
        Join();
        return m_result;
    }

private:
    void Join()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    coefimage::CImageBuildProgress m_progress;
    int32_t m_result = 0;
    std::thread m_thread;
};

// The images of the cards of one send in turn, in two pairs of buffers: a
// card's images are built while they go out, and once they are done the
// next card's are built in the other pair (the scratch array is the
// builders' one at a time). Bytes past a card's image are cleared before
// its build; the buffers need no clearing of their own.
} // namespace

class CaliDataIO::CFlashImages {
public:
    using Build = CImageBuilder::Build;

    CFlashImages(const Build& build, size_t bufferBytes, int64_t pixelBytes)
        : m_build(build), m_bufferBytes(bufferBytes), m_pixelBytes(pixelBytes)
    {
    }
    // Builds only: a later card's images wait for the pair they are built in.
    ~CFlashImages()
    {
        for (SSlot& slot : m_slots)
            slot.builder.reset();
    }
    CFlashImages(const CFlashImages&) = delete;
    CFlashImages& operator=(const CFlashImages&) = delete;

    // The first pair; false when it cannot be had.
    bool Allocate() { return Allocate(m_slots[0]); }
    // Item i's builder (started now unless it was already), and its images.
    CImageBuilder& Builder(int32_t i, const SRcvCoefItem& item, bool twoImages)
    {
        for (SSlot& slot : m_slots)
            if (slot.item == i && slot.builder)
                return *slot.builder;
        SSlot& slot = m_slots[size_t(m_next)];
        Start(slot, i, item, twoImages);
        return *slot.builder;
    }
    SCoefBufPair& Images(int32_t i)
    {
        return m_slots[0].item == i ? m_slots[0].pair : m_slots[1].pair;
    }
    // Once item i's images are done, item j's are built in the other pair.
    void Prefetch(int32_t i, int32_t j, const SRcvCoefItem& item, bool twoImages)
    {
        SSlot& current = m_slots[0].item == i ? m_slots[0] : m_slots[1];
        SSlot& other = &current == &m_slots[0] ? m_slots[1] : m_slots[0];
        if (other.item == j || !current.builder || !current.builder->IsDone() || m_noSecondPair)
            return;
        if (!other.pair.first && !Allocate(other)) {
            m_noSecondPair = true;   // every card is then built in its turn
            return;
        }
        Start(other, j, item, twoImages);
    }
    // Every build joined and every buffer freed (before the long waits).
    void ReleaseAll()
    {
        for (SSlot& slot : m_slots) {
            slot.builder.reset();
            slot.pair.Release();
            slot.item = -1;
        }
    }
    // Done with item i: its pair takes the next build.
    void Release(int32_t i)
    {
        for (size_t k = 0; k < 2; ++k) {
            if (m_slots[k].item == i) {
                m_slots[k].builder.reset();
                m_slots[k].item = -1;
                m_next = int32_t(k);
            }
        }
    }

private:
    struct SSlot {
        SCoefBufPair pair;
        std::unique_ptr<CImageBuilder> builder;
        int32_t item = -1;
    };

    bool Allocate(SSlot& slot)
    {
        slot.pair.first = new (std::nothrow) uint8_t[m_bufferBytes];
        slot.pair.second = new (std::nothrow) uint8_t[m_bufferBytes];
        if (slot.pair.first && slot.pair.second)
            return true;
        slot.pair.Release();
        return false;
    }
    void Start(SSlot& slot, int32_t i, const SRcvCoefItem& item, bool twoImages)
    {
        slot.builder.reset();
        const int64_t imageBytes = AreaPixels(item) * m_pixelBytes;
        const size_t written = size_t(std::min<int64_t>(int64_t(m_bufferBytes), imageBytes));
        std::fill(slot.pair.first + written, slot.pair.first + m_bufferBytes, 0);
        if (twoImages)
            std::fill(slot.pair.second + written, slot.pair.second + m_bufferBytes, 0);
        slot.item = i;
        slot.builder = std::make_unique<CImageBuilder>(m_build, item, slot.pair);
        m_next = &slot == &m_slots[0] ? 1 : 0;
    }

    const Build& m_build;
    size_t m_bufferBytes;
    int64_t m_pixelBytes;
    SSlot m_slots[2];
    int32_t m_next = 0;
    bool m_noSecondPair = false;
};


// One member of the family, as the sequence reads it.
struct CaliDataIO::SFlashSend {
    enum class EProgress {
        Shares,      // 0.1 of the total per erase, 0.6 over every card's blocks
        Units,       // 10 units per erase, 60 over every card's blocks
        CardShares,  // card i of n from (i + 0.1) / n to (i + 0.8) / n of the total
    };
    enum class EEndWait {
        Sleeping,    // 200 ms sleeps until the timer reads endSeconds, each adding progress
        Plain,       // until the timer reads endSeconds
        Reporting,   // the same in 200 ms steps, reporting the unchanged progress
    };
    enum class EFinalWait { None, ForCardsBack, CardsBack, AfterSaveToTotal };

    const CCCoefData* items = nullptr;
    // Second images go to the card of the same index here; an index either
    // list lacks is skipped.
    const CCCoefData* twins = nullptr;
    int64_t maxLen = 0;
    int64_t blocks = 0;
    int64_t units = 0;
    int32_t area = 0;
    int32_t d = 0;
    int32_t e = 0;
    int32_t byte14 = -1;          // the erase and save packs' byte 14, when 0 or more
    int64_t lengthTimes = 1;      // erase and save length: item length x lengthTimes / lengthPer
    int64_t lengthPer = 1;
    int64_t dataPer = 1;          // bytes sent of a card: item length / dataPer
    bool sendFirst = true;        // the first image at off
    // Offset of the second image of item i (-1: none).
    std::function<int64_t(int32_t, const SRcvCoefItem&)> secondOffset;
    int32_t packDelayMs = 0;      // processor delay before each data pack
    int32_t timedSaveDelayMs = 0; // and before a save sent during the card loop
    int64_t skipOver = -1;        // longer items get only their save
    EProgress progress = EProgress::Shares;
    EEndWait endWait = EEndWait::Plain;
    int64_t endSeconds = 0;
    float endWaitUnits = 0.0f;    // the sleeping wait adds this x 20000 / t0 a sleep
    bool raiseBeforeFinal = false;// the progress raised to 0.7 of the total
    EFinalWait finalWait = EFinalWait::None;
    int32_t finalWaitMs = 0;
    bool longWait = false;
    bool modulePath = false;
    size_t bufferBytes = 0;
    // Bytes a pixel the builder writes (every byte of the area's image).
    int64_t pixelBytes = 0;
    // Builds the card's image(s) into the pair, whose bytes past the
    // image are cleared.
    std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)> build;

    // Columns of the member table that go together.
    void FinalWaitToTotal(bool onModulePath);
    void FinalWaitCardsBack(bool onModulePath);
    void Buffers(int64_t pixels, int64_t bytesPerPixel);

    int64_t PackLength(const SRcvCoefItem& item) const { return int64_t(item.length) * lengthTimes / lengthPer; }
    int64_t DataLength(const SRcvCoefItem& item) const { return int64_t(item.length) / dataPer; }
    bool Skips(const SRcvCoefItem& item) const { return skipOver >= 0 && item.length > skipOver; }
    // The item of index i takes part (the twin list, when there is one,
    // holds its twin).
    const SRcvCoefItem* Item(int32_t i) const
    {
        const SRcvCoefItem* item = items->GetItem(i);
        if (item && twins && !twins->GetItem(i))
            return nullptr;
        return item;
    }
};

// --- the switch and the second image's place --------------------------------------

int32_t CaliDataIO::SendSwitchCommand(int32_t chain, int32_t port, int32_t card, uint8_t value1, uint8_t value2,
                                      bool on)
{
    int length = 0;
    uint8_t* raw = nullptr;
    const int32_t built = BuildSwitchCommandPack(&length, &raw, card, on ? 1 : 0, value1, value2);
    std::unique_ptr<uint8_t[]> pack(raw);
    if (built != 0)
        return built;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    return m_pDeviceSetIO->SendCmd(chain, kCmdSendPack, 0, uint16_t(port), 0, pack.get(), length);
}

int32_t CaliDataIO::SwitchModules(bool on)
{
    return SendSwitchCommand(int32_t(m_senderIndex), kEveryPort, kEveryCard, kEveryModule, kEveryModule, on);
}

int32_t CaliDataIO::GetSecondImageOffset(int32_t maxLen, int32_t n) const
{
    if (maxLen > kSmallSecondImage)
        return kLargeSecondImage;
    if (n >= 0 && size_t(n) < m_rcvInfos.size() && m_rcvInfos[size_t(n)]
        && (rcvcard::GetU8(*m_rcvInfos[size_t(n)], rcvcard::kExtFlags) & 0x06) != 0)
        return kLargeSecondImage;
    return kSmallSecondImage;
}

int32_t CaliDataIO::GetCardSecondImageOffset(int32_t port, int32_t card) const
{
    const SRcvCardRecord* r =
        m_pReceiverInfo ? m_pReceiverInfo->FindReceiver(int32_t(m_senderIndex), port, card) : nullptr;
    const int32_t code = r ? rcvcard::GetU8(*r, rcvcard::kCaliFlashRegion) : 0;
    return code != 0 ? code * kSecondImageUnit : kDefaultSecondImage;
}

// --- the sequence ---------------------------------------------------------------------

int32_t CaliDataIO::SendFlashCommand(const SFlashSend& plan, const SRcvCoefItem& item, uint8_t command)
{
    const uint8_t byte14 = uint8_t(plan.byte14);
    int length = 0;
    uint8_t* pack = nullptr;
    const int32_t built = BuildFlashPack(&length, &pack, item.card, command, plan.area, 0,
                                         plan.byte14 >= 0 ? &byte14 : nullptr, int(plan.PackLength(item)), plan.d,
                                         plan.e, 0);
    if (built != 0)
        return built;
    return SendPack(item.port, pack, length);
}

int32_t CaliDataIO::SendFlashData(uint8_t* pack, int room, int32_t port, int32_t card, uint32_t address,
                                  const uint8_t* bytes, int32_t length)
{
    int packLength = 0;
    const int32_t built = WriteFlashDataPack(pack, room, card, address, bytes, length, &packLength);
    if (built != 0)
        return built;
    if (!m_pDeviceSetIO)
        return hvn::E_NULL_ARG;
    return m_pDeviceSetIO->SendCmd(int32_t(m_senderIndex), kCmdSendPack, 0, uint16_t(port), 0, pack, packLength);
}

int32_t CaliDataIO::RunFlashSend(const SFlashSend& plan)
{
    const int32_t count = plan.items->GetCount();
    // Everything a pack carries must fit its field before the first goes out.
    for (int32_t i = 0; i < count; ++i) {
        const SRcvCoefItem* item = plan.Item(i);
        if (!item)
            continue;
        if (plan.PackLength(*item) > std::numeric_limits<int32_t>::max() || item->length < 0)
            return hvn::E_BAD_ARG;
        const int64_t sent = std::min(plan.DataLength(*item), plan.blocks * kBlockBytes);
        const int64_t second = plan.secondOffset ? plan.secondOffset(i, *item) : -1;
        if (std::max<int64_t>(second, 0) + sent > kAddressSpace)
            return hvn::E_BAD_ARG;
    }
    CFlashImages images(plan.build, plan.bufferBytes, plan.pixelBytes);
    if (!images.Allocate())
        return E_FAIL;
    if (!plan.modulePath)
        return RunFlashSteps(plan, images);
    // Every module of the sending unit takes the data; once switched on they
    // are switched off again whatever happens next.
    const int32_t on = SwitchModules(true);
    if (on != 0)
        return on;
    tq::SleepMs(kSwitchPauseMs);
    const int32_t result = RunFlashSteps(plan, images);
    tq::SleepMs(kSwitchPauseMs);
    const int32_t off = SwitchModules(false);
    return result != 0 ? result : off;
}

int32_t CaliDataIO::RunFlashSteps(const SFlashSend& plan, CFlashImages& images)
{
    const int32_t count = plan.items->GetCount();
    const float total = m_progressTotal;
    // Both timers run from here, so a send whose cards are all skipped still
    // waits from a defined start; the erases restart them.
    CMicrosecondTimer timerA;
    CMicrosecondTimer timerB;
    timerA.Start();
    timerB.Start();
    bool erased = false;
    int32_t next = 0; // the next item to save
    // One data pack, written anew for every block.
    uint8_t dataPack[kDataPackBytes];
    const auto saveNext = [&]() -> int32_t {
        while (next < count) {
            const SRcvCoefItem* item = plan.Item(next++);
            if (item)
                return SendFlashCommand(plan, *item, cardpack::kFlashClose);
        }
        return 0;
    };

    for (int32_t i = 0; i < count; ++i) {
        const SRcvCoefItem* item = plan.Item(i);
        if (!item)
            continue;
        const float n = float(count);
        if (!plan.Skips(*item)) {
            int32_t result = SendFlashCommand(plan, *item, cardpack::kFlashOpen);
            if (result != 0)
                return result;
            if (!erased)
                timerA.Start();
            erased = true;
            timerB.Start();
            switch (plan.progress) {
            case SFlashSend::EProgress::Shares: m_progressDone += 0.1f * total / n; break;
            case SFlashSend::EProgress::Units: m_progressDone += 10.0f / n; break;
            case SFlashSend::EProgress::CardShares: RaiseProgress(total * (float(i) + 0.1f) / n); break;
            }
            ReportProgress(false);

            // The card's images are built while their leading bytes go out
            // (a block waits only for the rows it carries); once they are
            // done the next card's are built beside them.
            const int64_t imageBytes = AreaPixels(*item) * plan.pixelBytes;
            const bool twoImages = bool(plan.secondOffset);
            CImageBuilder& builder = images.Builder(i, *item, twoImages);
            const SCoefBufPair& pair = images.Images(i);
            int32_t following = i + 1;
            while (following < count && (!plan.Item(following) || plan.Skips(*plan.Item(following))))
                ++following;
            const int64_t length = plan.DataLength(*item);
            const int64_t second = plan.secondOffset ? plan.secondOffset(i, *item) : -1;
            const SRcvCoefItem* secondCard = plan.twins ? plan.twins->GetItem(i) : item;
            for (int64_t b = 0; b < plan.blocks; ++b) {
                if (following < count)
                    images.Prefetch(i, following, *plan.Item(following), twoImages);
                const int64_t off = b * kBlockBytes;
                const int64_t bytes = std::min(kBlockBytes, length - off);
                if (bytes > 0) {
                    if (!builder.WaitFor(std::min(off + bytes, imageBytes)))
                        return builder.Result();
                    if (plan.packDelayMs > 0)
                        InsertDelay(plan.packDelayMs);
                    if (plan.sendFirst) {
                        result = SendFlashData(dataPack, kDataPackBytes, item->port, item->card, uint32_t(off),
                                               pair.first + off, int32_t(bytes));
                        if (result != 0)
                            return result;
                    }
                    if (second >= 0) {
                        result = SendFlashData(dataPack, kDataPackBytes, secondCard->port, secondCard->card,
                                               uint32_t(off + second), pair.second + off, int32_t(bytes));
                        if (result != 0)
                            return result;
                    }
                    if (plan.progress == SFlashSend::EProgress::CardShares)
                        m_progressDone += 0.7f * total / (n * float(plan.blocks));
                }
                if (plan.progress == SFlashSend::EProgress::Shares)
                    m_progressDone += 0.6f * total / (n * float(plan.blocks));
                else if (plan.progress == SFlashSend::EProgress::Units)
                    m_progressDone += 60.0f / (n * float(plan.blocks));
                ReportProgress(false);
            }
            result = builder.Result();
            images.Release(i);
            if (result < 0)
                return result;
        }
        if (plan.progress == SFlashSend::EProgress::CardShares) {
            RaiseProgress(total * (float(i) + 0.8f) / n);
            ReportProgress(false);
        }
        // The timed save of the next card.
        if (next < count && int64_t(timerA.GetElapsedUsNow()) > plan.units * kUsPerSecond) {
            if (plan.timedSaveDelayMs > 0)
                InsertDelay(plan.timedSaveDelayMs);
            const int32_t result = saveNext();
            if (result != 0)
                return result;
        }
    }

    // The last card's data has time to settle: the wait counts from its erase.
    const int64_t endUs = plan.endSeconds * kUsPerSecond;
    const int64_t t0 = timerB.GetElapsedUsNow();
    while (int64_t(timerB.GetElapsedUsNow()) < endUs) {
        const int64_t left = endUs - int64_t(timerB.GetElapsedUsNow());
        switch (plan.endWait) {
        case SFlashSend::EEndWait::Sleeping:
            tq::SleepMs(kEndWaitStepMs);
            // Scaled by the time already gone since the last erase: none
            // gone, nothing to scale by, nothing added.
            if (t0 > 0)
                m_progressDone += plan.endWaitUnits / float(t0) * 100.0f * float(kEndWaitStepMs);
            ReportProgress(false);
            break;
        case SFlashSend::EEndWait::Plain:
            tq::SleepUs(left);
            break;
        case SFlashSend::EEndWait::Reporting:
            tq::SleepUs(std::min(left, kEndWaitStepMs * 1000));
            ReportProgress(false);
            break;
        }
    }
    while (next < count) {
        const int32_t result = saveNext();
        if (result != 0)
            return result;
    }

    if (plan.raiseBeforeFinal) {
        RaiseProgress(0.7f * total);
        ReportProgress(false);
    }
    images.ReleaseAll();
    switch (plan.finalWait) {
    case SFlashSend::EFinalWait::None:
        return 0;
    case SFlashSend::EFinalWait::ForCardsBack:
        return WaitForCardsBack(plan.finalWaitMs);
    case SFlashSend::EFinalWait::CardsBack:
        return WaitCardsBack(plan.finalWaitMs, false, nullptr);
    case SFlashSend::EFinalWait::AfterSaveToTotal:
        return WaitCardsAfterSaveToTotal(plan.longWait, plan.finalWaitMs);
    }
    return 0;
}

// --- the members -----------------------------------------------------------------------

namespace {

using Build = std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)>;

// The common sizes of a member over `items` with `limit`, or false when
// there is nothing to send.
bool Sizes(const CCCoefData& items, int64_t limit, int64_t unitBytes, int64_t& maxLen, int64_t& blocks,
           int64_t& units)
{
    maxLen = std::min<int64_t>(items.GetMaxItemLength(nullptr), limit);
    blocks = CeilDiv(maxLen, kBlockBytes);
    units = CeilDiv(maxLen, unitBytes);
    return blocks > 0;
}

// Bytes of each image buffer: every block that can go out, and the whole
// image of the largest area in the member's form.
size_t BufferBytes(int64_t blocks, int64_t pixels, int64_t bytesPerPixel)
{
    return size_t(std::max(blocks * kBlockBytes, pixels * bytesPerPixel));
}

// The records of an item's area its scratch array holds preset before the
// read: none for an area read inside the coefficient object, which the read
// fills whole.
int64_t PresetPixels(CColorCorrectCoef* coef, const SRcvCoefItem& item)
{
    const SRect& r = item.source;
    if (coef && r.left >= 0 && r.top >= 0 && r.right <= coef->GetWidth() && r.bottom <= coef->GetHeight())
        return 0;
    return AreaPixels(item);
}

// A member's image build: a scratch array of `records` with its preset,
// and `call` (images, scratch, item) to one image builder. False when the
// scratch array cannot be had.
template <typename Rec, typename Call>
bool MakeBuild(CColorCorrectCoef* coef, int64_t records, const Rec& preset, Build& build, Call call)
{
    const auto scratch = NewCardScratch(records, preset);
    if (!scratch)
        return false;
    build = [coef, scratch, call](const SRcvCoefItem& item, SCoefBufPair& out) {
        return call(out, scratch->For(PresetPixels(coef, item)), item);
    };
    return true;
}

// The module-path final waits by the size of the image.
int32_t ModuleStoreWaitMs(int64_t maxLen)
{
    return maxLen <= 0x30000 ? 6000 : (maxLen <= 0x70000 ? 15000 : 31000);
}

} // namespace

void CaliDataIO::SFlashSend::FinalWaitToTotal(bool onModulePath)
{
    raiseBeforeFinal = true;
    finalWait = EFinalWait::AfterSaveToTotal;
    longWait = onModulePath;
    finalWaitMs = int32_t(units * 1000);
}

void CaliDataIO::SFlashSend::FinalWaitCardsBack(bool onModulePath)
{
    finalWait = EFinalWait::CardsBack;
    finalWaitMs = onModulePath ? ModuleStoreWaitMs(maxLen) : int32_t(units * 1000);
}

void CaliDataIO::SFlashSend::Buffers(int64_t pixels, int64_t bytesPerPixel)
{
    bufferBytes = BufferBytes(blocks, pixels, bytesPerPixel);
    pixelBytes = bytesPerPixel;
}

int32_t CaliDataIO::SendCardCoefToFlash(bool chroma, bool sixBit, bool shifted)
{
    m_progressTotal = 100.0f;
    const bool word = IsWordCoefFormat();
    SFlashSend plan;
    plan.items = &m_ccpData;
    if (!Sizes(m_ccpData, word ? kWordCardLimit : kByteCardLimit, kUnitBytes, plan.maxLen, plan.blocks, plan.units))
        return hvn::E_BAD_ARG;
    plan.area = kAreaCard;
    plan.packDelayMs = 5;
    plan.timedSaveDelayMs = 2;
    plan.skipOver = plan.maxLen;
    plan.progress = SFlashSend::EProgress::CardShares;
    plan.endWait = SFlashSend::EEndWait::Sleeping;
    plan.endSeconds = plan.units + 1;
    plan.endWaitUnits = 0.7f * m_progressTotal;
    plan.raiseBeforeFinal = true;
    plan.finalWait = SFlashSend::EFinalWait::ForCardsBack;
    plan.finalWaitMs = int32_t(plan.units * 1000);
    // The card images: 8 bytes a pixel on word-format cards (the six-bit
    // brightness form 3 there too), else 3; the scratch array as many
    // records as the largest image holds pixels.
    const int64_t bytesPerPixel = word ? 8 : 3;
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    plan.Buffers(pixels, bytesPerPixel);
    plan.pixelBytes = word && !(sixBit && !chroma) ? 8 : 3;
    const int64_t records = std::max(CeilDiv(plan.maxLen, bytesPerPixel), pixels);
    const auto size = [](const SRcvCoefItem& item, int32_t& w, int32_t& h) {
        w = item.rect.right - item.rect.left;
        h = item.rect.bottom - item.rect.top;
    };
    const bool made =
        chroma ? MakeBuild(m_pCoef, records, NeutralChroma(), plan.build,
                           [this, shifted, size](SCoefBufPair& out, S9WordCoef* scratch, const SRcvCoefItem& item) {
                               int32_t w = 0;
                               int32_t h = 0;
                               size(item, w, h);
                               return BuildChromaCardImage(out.first, scratch, item.source.left, item.source.top, w, h,
                                                           shifted);
                           })
               : MakeBuild(m_pCoef, records, NeutralBright(), plan.build,
                           [this, sixBit, shifted, size](SCoefBufPair& out, S3WordCoef* scratch,
                                                         const SRcvCoefItem& item) {
                               int32_t w = 0;
                               int32_t h = 0;
                               size(item, w, h);
                               return BuildBrightCardImage(out.first, scratch, item.source.left, item.source.top, w, h,
                                                           sixBit, shifted);
                           });
    return made ? RunFlashSend(plan) : E_FAIL;
}

int32_t CaliDataIO::SendCardCoefToFlashEx(bool modulePath, bool halfLength, int32_t d, int32_t e)
{
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    SFlashSend plan;
    plan.items = &m_ccpData;
    if (!Sizes(m_ccpData, first, kUnitBytes, plan.maxLen, plan.blocks, plan.units))
        return hvn::E_BAD_ARG;
    plan.area = modulePath ? (halfLength ? kAreaModuleBrightHalf : kAreaModuleBright)
                           : (halfLength ? kAreaBrightHalf : kAreaBright);
    plan.d = d;
    plan.e = e;
    if (halfLength) {
        plan.lengthPer = 2;
        plan.dataPer = 2;
    }
    plan.modulePath = modulePath;
    plan.endWait = SFlashSend::EEndWait::Sleeping;
    plan.endSeconds = plan.units + 1;
    plan.endWaitUnits = 0.7f * m_progressTotal;
    plan.FinalWaitCardsBack(modulePath);
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    const bool isVirtual = m_pCoef && m_pCoef->IsVirtualCoef();
    plan.Buffers(pixels, 8);
    plan.pixelBytes = !isVirtual && halfLength ? 4 : 8;
    const bool made =
        isVirtual ? MakeBuild(m_pCoef, pixels, NeutralVirtualBright(), plan.build,
                              [this, modulePath](SCoefBufPair& out, S4WordCoef* scratch, const SRcvCoefItem& item) {
                                  return BuildVirtualBrightPixels(out, scratch, item.source, modulePath);
                              })
                  : MakeBuild(m_pCoef, pixels, NeutralBright(), plan.build,
                              [this, modulePath, halfLength](SCoefBufPair& out, S3WordCoef* scratch,
                                                             const SRcvCoefItem& item) {
                                  return BuildBrightWordPixels(out, scratch, item.source, modulePath, halfLength);
                              });
    return made ? RunFlashSend(plan) : E_FAIL;
}

int32_t CaliDataIO::SendBrightCoefToFlash(bool modulePath, int32_t e)
{
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    SFlashSend plan;
    plan.items = &m_ccpData;
    if (!Sizes(m_ccpData, first, kUnitBytes, plan.maxLen, plan.blocks, plan.units))
        return hvn::E_BAD_ARG;
    plan.area = modulePath ? kAreaModuleBright : kAreaBright;
    plan.e = e;
    plan.modulePath = modulePath;
    plan.endSeconds = plan.units;
    plan.FinalWaitToTotal(modulePath);
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    plan.Buffers(pixels, 4);
    const bool made = MakeBuild(m_pCoef, pixels, NeutralBright(), plan.build,
                                [this, modulePath](SCoefBufPair& out, S3WordCoef* scratch, const SRcvCoefItem& item) {
                                    return BuildBrightBytePixels(out, scratch, item.source, modulePath);
                                });
    if (!made)
        return E_FAIL;
    return modulePath ? SendCheckedToModules(plan, kModuleBytesAt) : RunFlashSend(plan);
}

int32_t CaliDataIO::SendCheckedToModules(const SFlashSend& plan, uint32_t address)
{
    int32_t result = RunFlashSend(plan);
    // Every card's send goes again while a module of one reads back other
    // bytes than the card's image gave it, kModuleSends sends in all.
    for (int sent = 1; result == 0; ++sent) {
        std::vector<SCardModule> differ;
        result = ReadBackCardModules(*plan.items, plan.build, plan.bufferBytes, plan.pixelBytes, address, differ);
        if (result < 0 || differ.empty())
            return result;
        if (sent == kModuleSends) {
            SetFailingCard(differ.front().port, differ.front().card);
            return hvn::E_CHECK_FAILED;
        }
        result = RunFlashSend(plan);
    }
    return result;
}

int32_t CaliDataIO::SendMarkedCoefToFlash(bool modulePath, bool sixBit, bool shifted)
{
    const bool word = IsWordCoefFormat();
    SFlashSend plan;
    plan.items = &m_ccpData;
    if (!Sizes(m_ccpData, word ? kWordCardLimit : kMarkedLimit, kUnitBytes, plan.maxLen, plan.blocks, plan.units))
        return hvn::E_BAD_ARG;
    plan.area = modulePath ? kAreaModuleMarked : kAreaCard;
    plan.modulePath = modulePath;
    plan.endSeconds = plan.units;
    plan.FinalWaitToTotal(modulePath);
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    plan.Buffers(pixels, word ? 8 : 4);
    const bool made = MakeBuild(m_pCoef, pixels, NeutralBright(), plan.build,
                                [this, modulePath, sixBit, shifted](SCoefBufPair& out, S3WordCoef* scratch,
                                                                    const SRcvCoefItem& item) {
                                    return BuildBrightMarkedImage(out, scratch, item.source, modulePath, true, sixBit,
                                                                  shifted);
                                });
    return made ? RunFlashSend(plan) : E_FAIL;
}

int32_t CaliDataIO::SendChromaCoefToFlash(bool modulePath, int32_t e)
{
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    SFlashSend plan;
    plan.items = &m_ccpData;
    plan.twins = &m_chcpData;
    if (!Sizes(m_ccpData, first, kTwoImageUnitBytes, plan.maxLen, plan.blocks, plan.units))
        return hvn::E_BAD_ARG;
    plan.area = modulePath ? kAreaModuleChroma : kAreaChroma;
    plan.e = e;
    plan.lengthTimes = 2;
    const int32_t maxLen = int32_t(plan.maxLen);
    plan.secondOffset = [this, maxLen](int32_t i, const SRcvCoefItem&) {
        return int64_t(GetSecondImageOffset(maxLen, i));
    };
    plan.modulePath = modulePath;
    plan.endWait = SFlashSend::EEndWait::Reporting;
    plan.endSeconds = plan.units;
    plan.FinalWaitToTotal(modulePath);
    const int64_t pixels = std::max(MaxAreaPixels(m_ccpData), MaxAreaPixels(m_chcpData));
    plan.Buffers(pixels, 4);
    const bool made = MakeBuild(m_pCoef, pixels, NeutralChroma(), plan.build,
                                [this, modulePath](SCoefBufPair& out, S9WordCoef* scratch, const SRcvCoefItem& item) {
                                    return BuildChromaBytePixels(out, scratch, item.source, modulePath);
                                });
    return made ? RunFlashSend(plan) : E_FAIL;
}

bool CaliDataIO::ChromaWordBuilder(int64_t pixels, bool modulePath,
                                   std::function<int32_t(const SRcvCoefItem&, SCoefBufPair&)>& build)
{
    if (m_pCoef && m_pCoef->IsVirtualCoef())
        return MakeBuild(m_pCoef, pixels, NeutralVirtualChroma(), build,
                         [this, modulePath](SCoefBufPair& out, S12WordCoef* scratch, const SRcvCoefItem& item) {
                             return BuildVirtualChromaPixels(out, scratch, item.source, modulePath);
                         });
    return MakeBuild(m_pCoef, pixels, NeutralChroma(), build,
                     [this, modulePath](SCoefBufPair& out, S9WordCoef* scratch, const SRcvCoefItem& item) {
                         return BuildChromaWordPixels(out, scratch, item.source, modulePath);
                     });
}

int32_t CaliDataIO::SendChromaCoefToFlash2(bool modulePath)
{
    int32_t first = 0;
    int32_t second = 0;
    GetCardCoefLimits(first, second);
    SFlashSend plan;
    plan.items = &m_ccpData;
    if (!Sizes(m_ccpData, second, kUnitBytes, plan.maxLen, plan.blocks, plan.units))
        return hvn::E_BAD_ARG;
    plan.area = modulePath ? kAreaModuleChroma : kAreaChroma;
    plan.lengthTimes = 2;
    plan.secondOffset = [this](int32_t, const SRcvCoefItem& item) {
        return int64_t(GetCardSecondImageOffset(item.port, item.card));
    };
    plan.modulePath = modulePath;
    plan.endWait = SFlashSend::EEndWait::Sleeping;
    plan.endSeconds = plan.units;
    plan.endWaitUnits = 0.7f * m_progressTotal;
    plan.FinalWaitCardsBack(modulePath);
    const int64_t pixels = MaxAreaPixels(m_ccpData);
    plan.Buffers(pixels, 8);
    return ChromaWordBuilder(pixels, modulePath, plan.build) ? RunFlashSend(plan) : E_FAIL;
}

int32_t CaliDataIO::FlashChroma(const CCCoefData& list, int32_t size, int32_t width, int32_t height, bool modulePath,
                                int32_t d, int32_t e, int32_t which)
{
    if (list.GetCount() == 0)
        return 0;
    SFlashSend plan;
    plan.items = &list;
    plan.maxLen = size;
    plan.blocks = CeilDiv(size, kBlockBytes);
    plan.units = CeilDiv(size, kUnitBytes);
    if (plan.blocks <= 0)
        return hvn::E_BAD_ARG;
    plan.area = modulePath ? kAreaModuleChroma : kAreaChroma;
    plan.d = d;
    plan.e = e;
    plan.byte14 = which;
    if (which == kBothImages) {
        plan.lengthTimes = 2;
        plan.secondOffset = [this](int32_t, const SRcvCoefItem& item) {
            return int64_t(GetCardSecondImageOffset(item.port, item.card));
        };
    } else if (which == kSecondImage) {
        plan.sendFirst = false;
        plan.secondOffset = [](int32_t, const SRcvCoefItem&) { return int64_t(0); };
    }
    plan.progress = SFlashSend::EProgress::Units;
    plan.endWait = SFlashSend::EEndWait::Sleeping;
    plan.endSeconds = plan.units;
    plan.endWaitUnits = 70.0f;
    plan.Buffers(MaxAreaPixels(list), 8);
    // The caller's scratch area, and every item's own when larger.
    const int64_t pixels = std::max(int64_t(std::max(0, width)) * std::max(0, height), MaxAreaPixels(list));
    return ChromaWordBuilder(pixels, modulePath, plan.build) ? RunFlashSend(plan) : E_FAIL;
}

int32_t CaliDataIO::FlashChromaImages(const CCCoefData& list, int32_t size, int32_t width, int32_t height,
                                      bool modulePath, int32_t d, int32_t e)
{
    return FlashChroma(list, size, width, height, modulePath, d, e, kBothImages);
}

int32_t CaliDataIO::FlashChromaFirstImage(const CCCoefData& list, int32_t size, int32_t width, int32_t height,
                                          bool modulePath, int32_t d, int32_t e)
{
    return FlashChroma(list, size, width, height, modulePath, d, e, kFirstImage);
}

int32_t CaliDataIO::FlashChromaSecondImage(const CCCoefData& list, int32_t size, int32_t width, int32_t height,
                                           bool modulePath, int32_t d, int32_t e)
{
    return FlashChroma(list, size, width, height, modulePath, d, e, kSecondImage);
}

int32_t CaliDataIO::SendCoefToFlash(bool chroma, bool flashCapable, int32_t e)
{
    if (flashCapable)
        return chroma ? SendChromaCoefToFlash(false, e) : SendBrightCoefToFlash(false, e);
    return chroma ? SendChromaBytePacks() : SendBrightBytePacks();
}
