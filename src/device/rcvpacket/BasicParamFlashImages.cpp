// The images a parameter write puts into card flash: their preparation from
// the parameter set and the one flash-area pattern every image is written
// with. An area is erased (20 x 150 ms), then the image's pages go out
// unacknowledged: to every card 10 ms apart, or card by card 5 ms apart with
// 10 ms after each round.
#include "rcvpacket/BasicParamSendAndWriter.h"

#include "manager/DeviceSetIO.h"
#include "rcvpacket/ControlPacks.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint8_t kPageWriteCommand = 0x85;
constexpr uint8_t kParamImageArea = 7;
constexpr int kSourceBits12 = 4;
// Directory of the main image: 15 entries {offset, length} of 16 bits each,
// behind the data area; the writer reads the high bytes (pages).
constexpr size_t kDirectoryAt = 65536;
constexpr int kDirectoryEntries = 15;
constexpr int kEntryEveryCurrent = 5;   // alternatives: without and with current-brightness adjustment
constexpr int kEntryBrightCurrent = 6;
constexpr int kMaxPages = 256;
constexpr uint8_t kValueFileTooLong = 10;

// Each image is built into its cleared record.
template <class Image>
int Build(int (CSendAndSaveRcvParam::*get)(Image*), CSendAndSaveRcvParam& b, Image& image)
{
    std::memset(&image, 0, sizeof image);
    return (b.*get)(&image);
}

template <class Image>
int BuildFlagged(int (CSendAndSaveRcvParam::*get)(Image*, bool), CSendAndSaveRcvParam& b, Image& image)
{
    std::memset(&image, 0, sizeof image);
    return (b.*get)(&image, true);
}

} // namespace

// How each image is written: its flash area, whether an image without pages
// still has its area erased, and whether a failed page send ends the writer.
struct CBasicParamSendAndWriter::SFlashImageRow {
    uint8_t area;
    bool eraseWhenEmpty;
    bool stopOnFailure;
};

const CBasicParamSendAndWriter::SFlashImageRow& CBasicParamSendAndWriter::Row(EFlashImage image)
{
    static const SFlashImageRow kRows[] = {
        {9, true, false},     // Gamma
        {10, true, false},    // HdrGamma
        {224, true, false},   // Hlg12Gamma
        {215, true, false},   // HlgInterpolation
        {57, false, false},   // RouteTableEx
        {31, true, false},    // SC6660
        {31, true, false},    // SC6618
        {31, true, false},    // SC6618Multi
        {31, true, false},    // XM11202G
        {31, true, false},    // ICND2260
        {31, true, false},    // ICND3065
        {59, true, false},    // DataRemapping
        {231, true, false},   // AntiPixelSequence
        {232, true, false},   // ShutterSync
        {58, false, false},   // GammaCali
        {60, false, false},   // GammaCaliNewDelta
        {214, false, true},   // BackupExOne
        {28, false, true},    // BackupExTwo
        {233, false, true},   // MultiModuleRoute
    };
    static_assert(sizeof kRows / sizeof kRows[0] == size_t(EFlashImage::MultiModuleRoute) + 1, "a row per image");
    return kRows[size_t(image)];
}

const uint8_t* CBasicParamSendAndWriter::ImageData(EFlashImage image) const
{
    const SBasicParamImages& i = *m_images;
    switch (image) {
    case EFlashImage::Gamma: return i.gamma.data;
    case EFlashImage::HdrGamma: return i.hdrGamma.data;
    case EFlashImage::Hlg12Gamma: return i.hlg12Gamma.data;
    case EFlashImage::HlgInterpolation: return i.hlgInterpolation.data;
    case EFlashImage::RouteTableEx: return i.routeTableEx.data;
    case EFlashImage::SC6660: return i.sc6660.data;
    case EFlashImage::SC6618: return i.sc6618.data;
    case EFlashImage::SC6618Multi: return i.sc6618Multi.data;
    case EFlashImage::XM11202G: return i.xm11202g.data;
    case EFlashImage::ICND2260: return i.icnd2260.data;
    case EFlashImage::ICND3065: return i.icnd3065.data;
    case EFlashImage::DataRemapping: return i.dataRemapping.data;
    case EFlashImage::AntiPixelSequence: return i.antiPixelSequence.data;
    case EFlashImage::ShutterSync: return i.shutterSync.data;
    case EFlashImage::GammaCali: return i.gammaCali.data;
    case EFlashImage::GammaCaliNewDelta: return i.gammaCaliNewDelta.data;
    case EFlashImage::BackupExOne: return i.backupExOne.data;
    case EFlashImage::BackupExTwo: return i.backupExTwo.data;
    case EFlashImage::MultiModuleRoute: return i.multiModuleRoute.data;
    }
    return nullptr;
}

namespace {

// The image's page count, never beyond its data area.
template <class Image>
uint16_t PagesOf(const Image& image)
{
    constexpr unsigned kRoom = unsigned(Image::kDataBytes / rcvimage::kPageBytes);
    const unsigned pages = image.PageCount();
    return uint16_t(pages < kRoom ? pages : kRoom);
}

} // namespace

uint16_t CBasicParamSendAndWriter::ImagePages(EFlashImage image) const
{
    const SBasicParamImages& i = *m_images;
    switch (image) {
    case EFlashImage::Gamma: return PagesOf(i.gamma);
    case EFlashImage::HdrGamma: return PagesOf(i.hdrGamma);
    case EFlashImage::Hlg12Gamma: return PagesOf(i.hlg12Gamma);
    case EFlashImage::HlgInterpolation: return PagesOf(i.hlgInterpolation);
    case EFlashImage::RouteTableEx: return PagesOf(i.routeTableEx);
    case EFlashImage::SC6660: return PagesOf(i.sc6660);
    case EFlashImage::SC6618: return PagesOf(i.sc6618);
    case EFlashImage::SC6618Multi: return PagesOf(i.sc6618Multi);
    case EFlashImage::XM11202G: return PagesOf(i.xm11202g);
    case EFlashImage::ICND2260: return PagesOf(i.icnd2260);
    case EFlashImage::ICND3065: return PagesOf(i.icnd3065);
    case EFlashImage::DataRemapping: return PagesOf(i.dataRemapping);
    case EFlashImage::AntiPixelSequence: return PagesOf(i.antiPixelSequence);
    case EFlashImage::ShutterSync: return PagesOf(i.shutterSync);
    case EFlashImage::GammaCali: return PagesOf(i.gammaCali);
    case EFlashImage::GammaCaliNewDelta: return PagesOf(i.gammaCaliNewDelta);
    case EFlashImage::BackupExOne: return PagesOf(i.backupExOne);
    case EFlashImage::BackupExTwo: return PagesOf(i.backupExTwo);
    case EFlashImage::MultiModuleRoute: return PagesOf(i.multiModuleRoute);
    }
    return 0;
}

// --- preparation ---------------------------------------------------------------------

int32_t CBasicParamSendAndWriter::PrepareFlashImages()
{
    if (m_mode != kModeSendAndSave)
        return 0;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    SBasicParamImages& i = *m_images;
    // The parameter set's images, from the builder the pack set used.
    CSendAndSaveRcvParam& b = Builder();
    using G = CSendAndSaveRcvParam;
    int r = 0;
    auto failed = [&r](int result) {
        r = result;
        return result < 0;
    };

    if ((p.IsXM11202GSeries() && failed(Build(&G::GetRcvXM11202GParamBufForSPIFlash, b, i.xm11202g)))
        || (p.IsSC6660SeriesChip() && failed(Build(&G::GetRcvSC6660ParamBufForSPIFlash, b, i.sc6660)))
        || (p.IsSC6618SeriesChip() && failed(Build(&G::GetRcvSC6618ParamBufForSPIFlash, b, i.sc6618)))
        || (p.IsSC6618MultiChip() && failed(Build(&G::GetRcvSC6618MultiParamBufForSPIFlash, b, i.sc6618Multi)))
        || (p.IsICND2260Series() && failed(Build(&G::GetRcvICND2260ParamBufForSPIFlash, b, i.icnd2260)))
        || (p.IsICND3065Series() && failed(Build(&G::GetRcvICND3065ParamBufForSPIFlash, b, i.icnd3065))))
        return r;
    if (failed(Build(&G::GetRcvParamBufForSPIFlash, b, i.param))
        || failed(Build(&G::GetRcvParamBackupExOneBufForSPIFlash, b, i.backupExOne))
        || failed(Build(&G::GetRcvParamBackupExTwoBufForSPIFlash, b, i.backupExTwo))
        || failed(Build(&G::GetRcvRouteTableExBufForSPIFlash, b, i.routeTableEx))
        || failed(BuildFlagged(&G::GetRcvGammaTableBufForSPIFlash, b, i.gamma)))
        return r;
    if (p.IsEnableGammaCalibration()
        && (failed(Build(&G::GetRcvGammaCaliBufForSPIFlash, b, i.gammaCali))
            || (p.gammaCaliEnable && failed(Build(&G::GetRcvGammaCaliNewDeltaBufForSPIFlash, b, i.gammaCaliNewDelta)))))
        return r;
    if ((p.gammaSwitchA || p.gammaSwitchB) && failed(BuildFlagged(&G::GetRcvHDRGammaTableBufForSPIFlash, b, i.hdrGamma)))
        return r;
    if (p.gammaSwitchB && p.GetVideoSoureBit() == kSourceBits12
        && failed(BuildFlagged(&G::GetRcvHLG12BitGammaTableBufForSPIFlash, b, i.hlg12Gamma)))
        return r;
    if (failed(BuildFlagged(&G::GetRcvHLGInterpolationBufForSPIFlash, b, i.hlgInterpolation)))
        return r;
    if (!m_cards.empty()) {
        if (SupportsMultiModuleRoute() && p.cabinetKind != 2
            && failed(Build(&G::GetRcvMulti_ModuleRouteBufForSPIFlash, b, i.multiModuleRoute)))
            return r;
        if (SupportsDataRemapping()) {
            std::memset(&i.dataRemapping, 0, sizeof i.dataRemapping);
            if (failed(b.GetRcvDataRemappingSheetBufForSPIFlash(&i.dataRemapping, GetDataRemappingCapacity()))
                || failed(Build(&G::GetRcvAntiPixelSequenceBufForSPIFlash, b, i.antiPixelSequence)))
                return r;
        }
    }
    if (CHWParamRcvGeneral::m_customID == kCustomerShutterSync && p.IsSupportShutterSync()
        && failed(Build(&G::GetRcvShutterSyncBufForSPIFlash, b, i.shutterSync)))
        return r;
    if (failed(Build(&G::GetRcvParamBufForEeprom, b, i.eeprom)))
        return r;
    return NotifyWatcher();
}

int32_t CBasicParamSendAndWriter::NotifyWatcher()
{
    if (!m_pParam)
        return 0;
    // The backups hold what the main image cannot: a byte in one the card
    // does not take, or a file beyond both, is not kept.
    const bool one = SupportsParamBackupEx();
    const bool two = SupportsParamBackupExTwo();
    const uint32_t inOne = tq::LoadU32LE(m_images->backupExOne.data);
    const uint32_t inTwo = tq::LoadU32LE(m_images->backupExTwo.data);
    bool tooLong = false;
    int32_t kept = kFileInMainImage;
    if (!one) {
        tooLong = inOne > 0;
    } else if (!two) {
        kept = kFileWithBackupOne;
        tooLong = inTwo > 0;
    } else {
        kept = kFileWithBothBackups;
        tooLong = m_pParam->largeParamFile != 0;
    }
    if (!tooLong)
        return 0;
    std::fprintf(stderr,
                 "parameter write: the parameter file is longer than the %d bytes the first card keeps; the rest is "
                 "not stored\n",
                 int(kept));
    if (m_pSink)
        m_pSink->OnNotify(m_mode, m_tag, kValueFileTooLong, 0, 0, 0);
    return 0;
}

// --- the flash-area pattern --------------------------------------------------------------

int32_t CBasicParamSendAndWriter::WritePages(const uint8_t* data, const std::vector<uint8_t>& pages, uint8_t area,
                                             bool stopEveryCard, bool stopListed)
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    int32_t firstFailure = 0;
    auto note = [&firstFailure](int32_t result) {
        if (result != 0 && firstFailure == 0)
            firstFailure = result;
    };
    auto page = [&](int32_t card, uint8_t p, bool& built) {
        const int32_t result = SendBuilt(
            [&](int* length, uint8_t** pack) {
                return BuildParamPack(length, pack, card, kPageWriteCommand, area, p, 0, data + size_t(p) * kPageBytes,
                                      kPageBytes);
            },
            built);
        if (built && m_pOwner)
            m_pOwner->NoteSentPage(area, p, data + size_t(p) * kPageBytes);
        return result;
    };
    if (EveryCard()) {
        note(m_pOwner ? m_pOwner->SendBlockCommand35(m_sender, m_port, kEveryCard, area) : hvn::E_NULL_ARG);
        for (int k = 0; k < kEraseWaits; ++k)
            Wait(kEraseWaitMs);
        for (uint8_t p : pages) {
            bool built = false;
            const int32_t result = page(kEveryCard, p, built);
            if (!built)
                return result;
            if (result != 0 && stopEveryCard)
                return result;
            note(result);
            Wait(kPageWaitMs);
        }
        return firstFailure;
    }
    for (int32_t card : m_cards) {
        note(m_pOwner ? m_pOwner->SendBlockCommand35(m_sender, m_port, card, area) : hvn::E_NULL_ARG);
        Wait(kCardWaitMs);
    }
    for (int k = 0; k < kEraseWaits; ++k)
        Wait(kEraseWaitMs);
    for (uint8_t p : pages) {
        for (int32_t card : m_cards) {
            bool built = false;
            const int32_t result = page(card, p, built);
            if (!built)
                return result;
            if (result != 0 && stopListed)
                return result;
            note(result);
            Wait(kCardWaitMs);
        }
        Wait(kPageWaitMs);
    }
    return firstFailure;
}

float CBasicParamSendAndWriter::EstimatePages(int32_t pages) const
{
    const float n = float(CardCount());
    const float P = float(pages);
    if (EveryCard())
        return float(kEraseWaits * kEraseWaitMs) + float(kPageWaitMs) * P;
    return float(kCardWaitMs) * n + float(kEraseWaits * kEraseWaitMs) + P * (float(kCardWaitMs) * n + float(kPageWaitMs));
}

int32_t CBasicParamSendAndWriter::WriteFlashImage(EFlashImage image)
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    const SFlashImageRow& row = Row(image);
    const uint16_t count = ImagePages(image);
    if (count == 0 && !row.eraseWhenEmpty)
        return 0;
    std::vector<uint8_t> pages(count);
    for (uint16_t p = 0; p < count; ++p)
        pages[p] = uint8_t(p);
    return WritePages(ImageData(image), pages, row.area, row.stopOnFailure, row.stopOnFailure);
}

float CBasicParamSendAndWriter::EstimateFlashImageTime(EFlashImage image)
{
    const uint16_t count = ImagePages(image);
    if (count == 0 && !Row(image).eraseWhenEmpty)
        return 0.0f;
    return EstimatePages(count);
}

// --- the main image ------------------------------------------------------------------------

std::vector<uint8_t> CBasicParamSendAndWriter::ParamImagePages()
{
    const bool bright = m_pParam && m_pParam->IsSupportCurrentBrightAdj();
    const uint8_t* directory = reinterpret_cast<const uint8_t*>(&m_images->param) + kDirectoryAt;
    std::vector<uint8_t> pages;
    for (int k = 0; k < kDirectoryEntries; ++k) {
        if ((k == kEntryEveryCurrent && bright) || (k == kEntryBrightCurrent && !bright))
            continue;
        const int first = directory[4 * k + 1];
        const int count = directory[4 * k + 3];
        for (int j = 0; j < count && first + j < kMaxPages && int(pages.size()) < kMaxPages; ++j)
            pages.push_back(uint8_t(first + j));
    }
    return pages;
}

int32_t CBasicParamSendAndWriter::WriteParamImage()
{
    if (m_cards.empty())
        return hvn::E_BAD_ARG;
    return WritePages(m_images->param.data, ParamImagePages(), kParamImageArea, true, false);
}

float CBasicParamSendAndWriter::EstimateParamImageTime()
{
    return EstimatePages(int32_t(ParamImagePages().size()));
}
