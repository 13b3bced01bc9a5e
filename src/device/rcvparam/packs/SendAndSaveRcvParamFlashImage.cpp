// The card's main SPI-flash parameter image (every pack the card needs at
// start-up and the head of its parameter file, behind a directory) and the
// two images that hold the rest of a long parameter file.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ParamPacks.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pp = parampack;

namespace {

// Where the directory entries point.
enum EEntry {
    kBasic,
    kVoidPoint,
    kDataSwap,
    kChipCustomPlus,
    kModulePos,
    kCurrentSegments,
    kCurrentBright,
    kCurrentExchange,
    kVoidLinesA,
    kAntiVoidLinesA,
    kPixelSequence,
    kScanTable,
    kVoidLinesB,
    kAntiVoidLinesB,
    kParameterFile,
};

constexpr size_t kAtBasic = 0x00000;
constexpr size_t kAtVoidPoint = 0x00100;
constexpr size_t kAtDataSwap = 0x00500;
constexpr size_t kAtModulePos = 0x00600;
constexpr size_t kAtChipCustomPlus = 0x00900;
constexpr size_t kAtCurrent = 0x00A00;
constexpr size_t kAtCurrentExchange = 0x00C00;
constexpr size_t kAtVoidLinesA = 0x01000;
constexpr size_t kAtAntiVoidLinesA = 0x01800;
constexpr size_t kAtPixelSequence = 0x03000;
constexpr size_t kAtScanTable = 0x06000;
constexpr size_t kAtVoidLinesB = 0x06800;
constexpr size_t kAtAntiVoidLinesB = 0x07000;
constexpr size_t kAtParameterFile = 0x08000;

constexpr size_t kBlock1K = 1024;
constexpr size_t kLineBlockFrom = 8;   // void-line and anti-void-line payloads
constexpr int kSequencePacksInImage = 16;
constexpr size_t kSequencePayload = 768;
constexpr int kSequenceCapacity = 64;
constexpr size_t kCurrentSegmentBytes = 512;
constexpr size_t kCurrentBrightBytes = 256;
constexpr size_t kCurrentExchangeBytes = 256;
// The parameter file's share of the main image; the backup images take
// the rest from these positions.
constexpr size_t kFileInMainImage = 28668;
constexpr size_t kBackupOneFrom = kFileInMainImage;
constexpr size_t kBackupTwoFrom = 94200;
constexpr size_t kBackupBytes = rcvimage::kFlashDataBytes - 4;

// Entries counted into the page count, in their order (entry 6 describes
// the same place as entry 5 and is not counted).
constexpr EEntry kCountedEntries[] = {kBasic, kVoidPoint, kDataSwap, kChipCustomPlus, kModulePos,
                                      kCurrentSegments, kCurrentExchange, kVoidLinesA, kAntiVoidLinesA,
                                      kPixelSequence, kScanTable, kVoidLinesB, kAntiVoidLinesB, kParameterFile};

std::vector<uint8_t> Prepared(const pp::SPackKind& kind, int count)
{
    std::vector<uint8_t> packs(kind.size * size_t(count));
    pp::PreparePacks(packs.data(), count, kind);
    return packs;
}

const uint8_t* PackAt(const std::vector<uint8_t>& packs, const pp::SPackKind& kind, int index)
{
    return packs.data() + kind.size * size_t(index);
}

// The data-swap pack as callers prepare it: the identity swap of outputs
// 64-127 in place until the builder fills it.
std::vector<uint8_t> PreparedDataSwap()
{
    std::vector<uint8_t> pack = Prepared(pp::kDataSwapEx2, 1);
    pack[pp::kSequence] = 2;
    for (int i = 0; i < 64; ++i)
        pack[4 + size_t(i)] = uint8_t(i);
    return pack;
}

void PutBackup(const std::vector<uint8_t>& file, SRcvParamBackupExBufForSPIFlash* image, size_t from)
{
    const size_t n = file.size() > from ? std::min(file.size() - from, kBackupBytes) : 0;
    tq::StoreU32LE(image->data, uint32_t(n));
    if (n > 0)
        std::memcpy(image->data + 4, file.data() + from, n);
    image->SetField(0, 0);
    // A full image uses 65536 bytes, one more than the field holds: it
    // says 0xFFFF (the page count, which the writers go by, is exact).
    image->SetField(1, unsigned(std::min<size_t>(n + 4, 0xFFFF)));
    image->SetField(2, rcvimage::Pages(n + 4));
}

} // namespace

std::vector<uint8_t> CSendAndSaveRcvParam::SaveParameterFile()
{
    CHWParamRcvGeneral& p = *m_pParam;
    const int room = std::max(p.GetFileLength(true), 0);
    std::vector<uint8_t> file(size_t(room), 0);
    int length = room;
    p.SaveToBuffer(file.data(), length, true);
    file.resize(size_t(std::clamp(length, 0, room)));
    return file;
}

int CSendAndSaveRcvParam::GetRcvParamBufForSPIFlash(SRcvParamBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    uint8_t* data = image->data;
    std::memset(data, 0, sizeof image->data);

    std::vector<uint8_t> basic(pp::basic::kSize);
    pp::PrepareBasicPack(basic.data());
    int result = GetBasicParamPack(basic.data());
    if (result < 0)
        return result;
    image->SetEntry(kBasic, kAtBasic, 256);
    std::memcpy(data + kAtBasic, basic.data() + 4, 256);

    std::vector<uint8_t> voidPoint = Prepared(pp::kVoidPointInfo, 1);
    if (GetVoidPointInfoPack(voidPoint.data()) < 0)
        voidPoint = Prepared(pp::kVoidPointInfo, 1);
    image->SetEntry(kVoidPoint, kAtVoidPoint, 1024);
    std::memcpy(data + kAtVoidPoint, voidPoint.data() + 4, 1024);

    std::vector<uint8_t> swap = PreparedDataSwap();
    if (GetDataSwapEx2ParamPack(swap.data()) < 0)
        swap = PreparedDataSwap();
    image->SetEntry(kDataSwap, kAtDataSwap, 256);
    std::memcpy(data + kAtDataSwap, swap.data() + 4, 256);

    if (p.IsMultiRegisterChip()) {
        std::vector<uint8_t> plus = Prepared(pp::kChipCustomPlus, 1);
        plus[pp::kSequence] = 1;
        if (GetChipCustomPlusParamPack(plus.data()) < 0)
            std::fill(plus.begin(), plus.end(), uint8_t(0));
        image->SetEntry(kChipCustomPlus, kAtChipCustomPlus, 256);
        std::memcpy(data + kAtChipCustomPlus, plus.data() + 4, 256);
    }

    std::vector<uint8_t> modules = Prepared(pp::kModulePos, 1);
    modules[3] = 0xFF;
    modules[4] = 0xFF;
    GetModulePosPack(modules.data());
    image->SetEntry(kModulePos, kAtModulePos, 768);
    std::memcpy(data + kAtModulePos, modules.data() + 5, 768);

    if (!p.IsSupportCurrentBrightAdj()) {
        p.GetCurrentSegmentBuf(data + kAtCurrent, kCurrentSegmentBytes);
        image->SetEntry(kCurrentSegments, kAtCurrent, unsigned(kCurrentSegmentBytes));
    } else {
        const std::vector<uint8_t>& bright = p.currentBrightSendData;
        if (!bright.empty())
            std::memcpy(data + kAtCurrent, bright.data(), std::min(bright.size(), kCurrentBrightBytes));
        image->SetEntry(kCurrentBright, kAtCurrent, unsigned(kCurrentSegmentBytes));
    }
    p.GetCurrentExchangeBuf(data + kAtCurrentExchange, kCurrentExchangeBytes);
    image->SetEntry(kCurrentExchange, kAtCurrentExchange, unsigned(kCurrentExchangeBytes));

    std::vector<uint8_t> voidLines = Prepared(pp::kVoidLineInfo, 4);
    int voidLineCount = 0;
    GetVoidLineInfoPack(voidLines.data(), &voidLineCount);
    image->SetEntry(kVoidLinesA, kAtVoidLinesA, 2 * kBlock1K);
    for (int k = 0; k < 2; ++k)
        std::memcpy(data + kAtVoidLinesA + kBlock1K * size_t(k), PackAt(voidLines, pp::kVoidLineInfo, k) + kLineBlockFrom,
                    kBlock1K);

    std::vector<uint8_t> antiVoidLines = Prepared(pp::kAntiVoidLineInfo, 8);
    unsigned antiCount = 0;
    GetAntiVoidLineInfoPack(antiVoidLines.data(), &antiCount);
    image->SetEntry(kAntiVoidLinesA, kAtAntiVoidLinesA, 4 * kBlock1K);
    for (int k = 0; k < 4; ++k)
        std::memcpy(data + kAtAntiVoidLinesA + kBlock1K * size_t(k),
                    PackAt(antiVoidLines, pp::kAntiVoidLineInfo, k) + kLineBlockFrom, kBlock1K);

    std::vector<uint8_t> sequence = Prepared(pp::kPixelSequence, kSequenceCapacity);
    int sequenceCount = kSequenceCapacity;
    result = GetPixelSequencePack(sequence.data(), &sequenceCount);
    if (result < 0)
        return result;
    image->SetEntry(kPixelSequence, kAtPixelSequence, unsigned(kSequencePayload) * kSequencePacksInImage);
    for (int k = 0; k < kSequencePacksInImage; ++k)
        std::memcpy(data + kAtPixelSequence + kSequencePayload * size_t(k), PackAt(sequence, pp::kPixelSequence, k) + 4,
                    kSequencePayload);

    std::vector<uint8_t> scan = Prepared(pp::kScanTable, 2);
    int scanCount = 0;
    GetScanTablePack(scan.data(), &scanCount);
    image->SetField(2 * kScanTable, kAtScanTable);
    if (scanCount == 1 || scanCount == 2) {
        image->SetField(2 * kScanTable + 1, unsigned(kBlock1K) * unsigned(scanCount));
        for (int k = 0; k < scanCount; ++k)
            std::memcpy(data + kAtScanTable + kBlock1K * size_t(k), PackAt(scan, pp::kScanTable, k) + 4, kBlock1K);
    }

    image->SetEntry(kVoidLinesB, kAtVoidLinesB, 2 * kBlock1K);
    for (int k = 0; k < 2; ++k)
        std::memcpy(data + kAtVoidLinesB + kBlock1K * size_t(k),
                    PackAt(voidLines, pp::kVoidLineInfo, 2 + k) + kLineBlockFrom, kBlock1K);
    image->SetEntry(kAntiVoidLinesB, kAtAntiVoidLinesB, 4 * kBlock1K);
    for (int k = 0; k < 4; ++k)
        std::memcpy(data + kAtAntiVoidLinesB + kBlock1K * size_t(k),
                    PackAt(antiVoidLines, pp::kAntiVoidLineInfo, 4 + k) + kLineBlockFrom, kBlock1K);

    const std::vector<uint8_t> file = SaveParameterFile();
    const size_t n = std::min(file.size(), kFileInMainImage);
    tq::StoreU32LE(data + kAtParameterFile, uint32_t(n));
    if (n > 0)
        std::memcpy(data + kAtParameterFile + 4, file.data(), n);
    image->SetEntry(kParameterFile, kAtParameterFile, unsigned(n + 4));

    unsigned pages = 0;
    for (EEntry entry : kCountedEntries) {
        const unsigned length = rcvimage::Pages(image->EntryLength(entry)) * unsigned(rcvimage::kPageBytes);
        image->SetField(size_t(2 * entry + 1), length);
        pages += length / rcvimage::kPageBytes;
    }
    image->SetField(SRcvParamBufForSPIFlash::kFieldCount - 1, pages);
    return 0;
}

int CSendAndSaveRcvParam::GetRcvParamBackupExOneBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    PutBackup(SaveParameterFile(), image, kBackupOneFrom);
    return 0;
}

int CSendAndSaveRcvParam::GetRcvParamBackupExTwoBufForSPIFlash(SRcvParamBackupExBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    PutBackup(SaveParameterFile(), image, kBackupTwoFrom);
    return 0;
}
