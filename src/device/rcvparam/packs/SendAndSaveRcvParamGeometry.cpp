// Geometry packs of a module: void points and void lines, the pixel
// sequence (or its inverse), the scan table and the module positions; and
// the flash images cut from the pixel sequence and its inverse.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ParamPacks.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

using parampack::kSequence;

namespace {

// Builds the packs that describe a module's geometry from m_pParam, and two flash images derived
// from pixel routing. The pack methods write payloads at fixed offsets in buffers the caller has
// prepared, and those with several packs also report a count. GetPixelSequencePack is the core: it
// loads the stored sequence, inverts or reverses it as the parameters demand, and cuts it into
// packs of 256 entries. GetRcvRouteTableExBufForSPIFlash calls it and keeps what lies beyond the
// first 16 packs, so a change in the pack layout reaches that image too. The other image takes its
// entries from GetAntiPixelSequence.
constexpr int kPositions = CHWParamRcvGeneral::kPixelSeqEntries;
constexpr int kEntriesPerPack = 256;
// 16384 entries at 256 per pack make 64 packs.
constexpr int kMaxSequencePacks = kPositions / kEntriesPerPack;
constexpr size_t kSequencePayload = 4;
constexpr size_t kVoidPayload = 4;
constexpr size_t kVoidPayloadBytes = 1024;
constexpr size_t kVoidLinePayload = 8;
constexpr size_t kVoidLineBlock = 1024;
constexpr size_t kScanPayload = 4;
constexpr size_t kScanPage = 1024;
constexpr size_t kModuleCount = 10;
constexpr size_t kModuleRecords = 27;
constexpr int kModuleRecordCount = SRcvGeneralMembers::kModulePosCount;

uint8_t* PackAt(unsigned char* packs, const parampack::SPackKind& kind, int index)
{
    return packs + kind.size * size_t(index);
}

// Mode 1 of the void points: 8192 positions, one bit each, most significant
// bit first, in alternating runs of `clear` unmarked and `marked` marked
// positions.
void FillVoidPointRuns(uint8_t* payload, uint32_t clear, uint32_t marked)
{
    constexpr uint32_t kBits = 8 * kVoidPayloadBytes;
    // Two empty runs would never advance the loop below. The sum is taken in 64 bits so that two
    // large runs cannot wrap to 0 and be mistaken for empty ones.
    if (uint64_t(clear) + marked == 0)
        return;
    uint32_t at = 0;
    while (at < kBits) {
        // Both runs are clipped to the positions left, which keeps at from overflowing and the
        // writes inside the 1024 bytes.
        at += std::min(clear, kBits - at);
        const uint32_t end = at + std::min(marked, kBits - at);
        // Bits are only set, so the payload must be zero beforehand. With clear = 3 and marked =
        // 2, positions 3 and 4 are marked and byte 0 begins as 0x18.
        for (; at < end; ++at)
            payload[at / 8] |= uint8_t(0x80u >> (at % 8));
    }
}

} // namespace

int CSendAndSaveRcvParam::GetVoidPointInfoPack(unsigned char* pack)
{
    TQ_ASSERT_MSG(pack, "pVoidPointInfoPack");
    if (!pack || !m_pParam)
        return E_FAIL;
    CHWParamRcvGeneral& p = *m_pParam;
    uint8_t* payload = pack + kVoidPayload;
    if (p.voidPointMode == 2) {
        std::memcpy(payload, p.voidPointMap, kVoidPayloadBytes);
        return 0;
    }
    if (p.voidPointMode == 1) {
        // Generated void points are an old form no current card asks for.
        TQ_ASSERT_MSG(false, "0");
        std::memset(payload, 0, kVoidPayloadBytes);
        FillVoidPointRuns(payload, p.voidPointWord1, p.voidPointWord2);
        return 0;
    }
    // Modes other than 1 and 2 have no void points to send; the payload is left untouched.
    return E_FAIL;
}

int CSendAndSaveRcvParam::GetVoidLineInfoPack(unsigned char* packs, int* count)
{
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    const int n = p.IsSupportLargeLoad() ? 4 : 2;
    // The count is stored before packs is checked, so a call without a pack buffer still learns
    // how many packs are needed, although it returns an error.
    if (count)
        *count = n;
    TQ_ASSERT_MSG(packs && count, "pVoidLineInfoPack");
    if (!packs || !count)
        return hvn::E_NULL_ARG;
    // This call has to precede the copying, so that the packs are cut from voidLineTable as the
    // conversion leaves it.
    p.ChangeVoidLineDataFromNormalToCustom();
    // Rows 0-1023, columns 0-1023, rows 1024-2047, columns 1024-2047.
    static const int kBlock[4] = {0, 2, 1, 3};
    for (int k = 0; k < n; ++k) {
        uint8_t* pack = PackAt(packs, parampack::kVoidLineInfo, k);
        pack[kSequence] = uint8_t(k);
        uint8_t* payload = pack + kVoidLinePayload;
        std::memset(payload, 0, kVoidLineBlock);
        // The table stores both row blocks before both column blocks, while the packs alternate
        // them. With two packs, blocks 0 and 2 are sent, the first 1024 rows and the first 1024
        // columns.
        const size_t from = size_t(kBlock[k]) * kVoidLineBlock;
        if (from < p.voidLineTable.size())
            std::memcpy(payload, p.voidLineTable.data() + from, std::min(kVoidLineBlock, p.voidLineTable.size() - from));
    }
    return 0;
}

int CSendAndSaveRcvParam::GetPixelSequencePack(unsigned char* packs, int* count)
{
    TQ_ASSERT_MSG(packs && count, "pSequencePack && pPackCount");
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    const int W = p.GetMoudleWidth();
    const int H = p.GetMoudleHeight();
    // The product is formed in 64 bits so that large module sizes cannot overflow an int.
    const long long pixels = (long long)W * H;
    const long long wanted = (pixels + kEntriesPerPack - 1) / kEntriesPerPack;
    // On entry *count is the number of packs the buffer can hold, and on return the number
    // written. A 100 x 10 module wants (1000 + 255) / 256 = 4 packs; with a capacity of 3 it gets
    // 3 and the call still returns 0.
    const int capacity = std::max(*count, 0);
    int n = int(std::min<long long>(wanted, capacity));
    if (n > kMaxSequencePacks) {
        // The sequence has 16384 entries: packs beyond them have nothing to carry.
        TQ_ASSERT_MSG(false, "pPixelSequence");
        n = kMaxSequencePacks;
    }
    *count = n;

    // The sequence as stored, row by row (W x H entries at most 16384).
    std::vector<SPixelSequence> sequence(size_t(kPositions), SPixelSequence{0, 0});
    for (int i = 0; i < kPositions; ++i)
        if (const SPixelSequence* e = p.GetPixelSequence(i))
            sequence[size_t(i)] = *e;
    // Entries in use, limited to the stored 16384 even for a larger module.
    const int used = int(std::min<long long>(pixels, kPositions));
    const int dir = p.GetLineDir();
    std::vector<SPixelSequence> work;
    if (p.IsSupport1FrameDelay() && p.imageOptions.oneFrameDelayRouting) {
        // Row-major copy of the sequence, then its inverse: for each data
        // position, the pixel it drives.
        std::vector<SPixelSequence> rows = sequence;
        // Directions 2 and 3 store the sequence column by column, so it is rearranged by rows
        // before the inversion. Other directions keep the plain copy.
        if (dir == 2 || dir == 3) {
            for (int x = 0; x < W; ++x)
                for (int k = 0; k < H; ++k) {
                    const long long from = (long long)x * H + k;
                    // Direction 2 runs up each column, columns left to right; direction 3 runs
                    // down, columns right to left. For W = 4, H = 2 and direction 2, x = 1 and k =
                    // 0 move entry 2 to entry 5, the bottom row of column 1.
                    const long long to = dir == 2 ? (long long)(H - 1 - k) * W + x : (long long)(W - 1 - x) + (long long)W * k;
                    if (from < kPositions && to < kPositions)
                        rows[size_t(to)] = sequence[size_t(from)];
                }
        }
        const int L = p.GetOneScanLen();
        work.assign(size_t(kPositions), SPixelSequence{0, 0});
        for (int i = 0; i < used; ++i) {
            const long long m = (long long)L * rows[size_t(i)].line + rows[size_t(i)].position;
            // Positions beyond the used range are dropped. Slots that no pixel maps to stay zero,
            // and if two pixels share a slot the later one wins.
            if (m >= used)
                continue;
            SPixelSequence& e = work[size_t(m)];
            // A scan length of 0 would make the division fail, so the line is then 0.
            e.line = uint8_t(L ? m / L : 0);
            // Low byte the column, high byte the row.
            e.position = uint16_t(((i / W) << 8) | ((i % W) & 0xFF));
        }
    } else {
        work = sequence;
        if (p.IsSM16188PSeries()) {
            // This chip shifts its lines in from the other end.
            if (dir == 0 || dir == 1) {
                // Rows are reversed one by one, and the loop stops before a row that would reach
                // past the 16384 entries.
                for (int row = 0; row < H && (long long)(row + 1) * W <= kPositions; ++row)
                    std::reverse(work.begin() + (long long)row * W, work.begin() + (long long)(row + 1) * W);
            } else if (dir == 2 || dir == 3) {
                // With column order the used entries are reversed as one run, which turns round
                // both the columns and the order inside them.
                std::reverse(work.begin(), work.begin() + used);
            }
        }
    }

    for (int k = 0; k < n; ++k) {
        uint8_t* pack = PackAt(packs, parampack::kPixelSequence, k);
        pack[kSequence] = uint8_t(k);
        for (int j = 0; j < kEntriesPerPack; ++j) {
            // At most 64 packs are written, so the index stays within the 16384 entries of work.
            // The last pack is also filled to 256 entries, even when the module ends inside it.
            const SPixelSequence& e = work[size_t(k * kEntriesPerPack + j)];
            uint8_t* at = pack + kSequencePayload + 3 * size_t(j);
            at[0] = e.line;
            at[1] = uint8_t(e.position >> 8);
            at[2] = uint8_t(e.position);
        }
    }
    return 0;
}

int CSendAndSaveRcvParam::GetSingleScanTablePack(unsigned char* pack)
{
    TQ_ASSERT_MSG(pack, "pScanTablePack");
    if (!pack || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    SScanTable table;
    std::memset(&table, 0, sizeof table);
    // Calibration mode takes precedence over a custom table, and a custom table over a calculated
    // one. GetScanTablePack tests in the same order.
    if (p.hrCalibrationMode)
        p.CalScanTalbeForCalibration(table, p.hrMinOE);
    else if (p.customScanTableEnabled)
        std::memcpy(&table, p.GetCustomScanTable(), sizeof table);
    else
        p.CalScanTalbe(table);
    // This pack has room for the first page of the table alone.
    std::memcpy(pack + kScanPayload, &table, kScanPage);
    return 0;
}

int CSendAndSaveRcvParam::GetScanTablePack(unsigned char* packs, int* count)
{
    TQ_ASSERT_MSG(packs && count, "pScanTablePack && pCount");
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    uint8_t* first = PackAt(packs, parampack::kScanTable, 0);
    uint8_t* second = PackAt(packs, parampack::kScanTable, 1);
    // Both pages of a two-page table.
    auto twoPages = [&](const void* table) {
        // The pointer must lead to two full pages, 2048 bytes, because the second copy starts 1024
        // bytes in.
        std::memcpy(first + kScanPayload, table, kScanPage);
        std::memcpy(second + kScanPayload, static_cast<const uint8_t*>(table) + kScanPage, kScanPage);
        // The first pack's sequence byte is not written here; it keeps the value the caller
        // prepared.
        second[kSequence] = 1;
        *count = 2;
        return 0;
    };
    *count = 1;
    if (p.hrCalibrationMode)
        return GetSingleScanTablePack(first);
    if (p.customScanTableEnabled) {
        // These chip series take two pages, so the caller's buffer must have room for two packs,
        // whatever count comes back.
        if (p.IsFM6128Series() || p.IsDP3263Series())
            return twoPages(p.GetCustomScanTable());
        std::memcpy(first + kScanPayload, p.GetCustomScanTable(), kScanPage);
        return 0;
    }
    if (p.IsDoubleBufScan() || p.IsMBI5124Scan()) {
        SScanTableEx table;
        static_assert(sizeof(SScanTableEx) == sizeof(SScanTableEx_5124), "both double-buffer tables are two pages");
        std::memset(&table, 0, sizeof table);
        // These bytes are set before the calculation because CalScanTalbe receives the table by
        // reference and may read them.
        table.bytes[0] = 128;
        table.bytes[9] = 1;
        table.bytes[12] = 3;
        if (p.IsDoubleBufScan()) {
            p.CalScanTalbe(table);
        } else {
            SScanTableEx_5124 mbi;
            // The other overload takes a different type of the same size, so the preset bytes are
            // copied into it and the finished table back, letting both cases share twoPages.
            std::memcpy(&mbi, &table, sizeof mbi);
            p.CalScanTalbe(mbi);
            std::memcpy(&table, &mbi, sizeof mbi);
        }
        return twoPages(&table);
    }
    SScanTable table;
    std::memset(&table, 0, sizeof table);
    p.CalScanTalbe(table);
    if (p.IsLS9917Series() || p.IsFM6128Series() || p.IsDP3263Series())
        return twoPages(&table);
    std::memcpy(first + kScanPayload, &table, kScanPage);
    return 0;
}

int CSendAndSaveRcvParam::GetModulePosPack(unsigned char* pack)
{
    if (!pack || !m_pParam)
        return E_FAIL;
    CHWParamRcvGeneral& p = *m_pParam;
    static_assert(kModuleRecords + sizeof(p.customModulePos) <= 773, "the records fit the pack");
    if (p.customModulePosEnabled) {
        // A custom layout with no modules is refused before the pack is touched.
        if (p.customModulePosCount == 0)
            return E_FAIL;
        pack[kModuleCount] = uint8_t(p.customModulePosCount);
        // The whole record array is copied whatever the count, so a reader must go by the count
        // byte.
        std::memcpy(pack + kModuleRecords, p.customModulePos, sizeof(p.customModulePos));
        return 0;
    }
    int count = 0;
    SModulePos records[kModuleRecordCount];
    std::memset(records, 0, sizeof records);
    const int result = p.GetDefaultModulePos(&count, records);
    // The pack is filled before the result is examined, so even when GetDefaultModulePos fails it
    // holds that call's count and records, and the failure is passed on.
    pack[kModuleCount] = uint8_t(count);
    std::memcpy(pack + kModuleRecords, records, sizeof records);
    return result;
}

// --- images of the pixel sequence ------------------------------------------------

int CSendAndSaveRcvParam::GetRcvAntiPixelSequenceBufForSPIFlash(SRcvAntiPixelSequenceBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    // The packs are zeroed and given their kind byte first; only their entries reach the image,
    // not the heads.
    std::vector<SAntiPixelSequencePack> packs(static_cast<size_t>(kAntiPixelPacks));
    std::memset(packs.data(), 0, packs.size() * sizeof(SAntiPixelSequencePack));
    for (auto& pack : packs)
        pack.head[0] = parampack::kAntiPixelSequence.kind;
    int built = 0;
    const int result = GetAntiPixelSequence(packs.data(), &built);
    if (result < 0)
        return result;
    const long long n = (long long)m_pParam->GetOneScanLenExtra() * m_pParam->GetScanMode();
    // The scan length times the scan mode gives the entries, rounded up to whole packs and limited
    // to the buffer. A length of 128 with 16 scans gives 2048 entries and 8 packs.
    const int count = int(std::min<long long>(kAntiPixelPacks, (n + kEntriesPerPack - 1) / kEntriesPerPack));
    constexpr size_t kEntryBytes = sizeof(packs[0].entries);
    static_assert(kAntiPixelPacks * kEntryBytes <= rcvimage::kFlashDataBytes, "the entries fit the image");
    for (int k = 0; k < count; ++k)
        std::memcpy(image->data + kEntryBytes * size_t(k), packs[size_t(k)].entries, kEntryBytes);
    image->SetField(0, 0);
    // Three units are recorded for a pack, so 8 packs give 24.
    image->SetField(1, 3u * unsigned(count));
    return 0;
}

int CSendAndSaveRcvParam::GetRcvRouteTableExBufForSPIFlash(SRcvRouteTableExBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!m_pParam)
        return hvn::E_NULL_ARG;
    std::memset(image->data, 0, sizeof image->data);
    constexpr int kFirstPacks = 16; // the main image carries packs 0-15
    constexpr int kPixelsInMainImage = kFirstPacks * kEntriesPerPack;
    // Modules under 4096 pixels fit in the main image, so this one reports no data. Exactly 4096
    // passes on, but yields 16 packs and thus none extra.
    if ((long long)m_pParam->GetMoudleWidth() * m_pParam->GetMoudleHeight() < kPixelsInMainImage) {
        image->SetField(0, 0);
        image->SetField(1, 0);
        image->SetField(2, 0);
        return 0;
    }
    std::vector<uint8_t> packs(parampack::kPixelSequence.size * size_t(kMaxSequencePacks));
    parampack::PreparePacks(packs.data(), kMaxSequencePacks, parampack::kPixelSequence);
    // Passed in as the buffer's capacity, 64 packs; the call replaces it with the number built.
    int built = kMaxSequencePacks;
    const int result = GetPixelSequencePack(packs.data(), &built);
    if (result < 0)
        return result;
    constexpr size_t kPayloadBytes = 3 * kEntriesPerPack;
    // A 128 x 64 module builds 32 packs, so packs 16 to 31 are copied here, 16 * 768 = 12288 bytes
    // without their headers.
    const int extra = std::max(built - kFirstPacks, 0);
    for (int k = 0; k < extra; ++k)
        std::memcpy(image->data + kPayloadBytes * size_t(k),
                    PackAt(packs.data(), parampack::kPixelSequence, kFirstPacks + k) + kSequencePayload, kPayloadBytes);
    const unsigned bytes = unsigned(kPayloadBytes) * unsigned(extra);
    image->SetField(0, 0);
    image->SetField(1, bytes);
    image->SetField(2, rcvimage::Pages(bytes));
    return 0;
}
