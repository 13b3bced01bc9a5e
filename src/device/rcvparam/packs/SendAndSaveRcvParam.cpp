// Packs of the pixel sequence's inverse and of the anti-void-line table.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kPositions = CHWParamRcvGeneral::kPixelSeqEntries;
constexpr int kEntriesPerPack = 256;

// Entries take three bytes each, so position 300 is entry 44 of pack 1, at byte 132 of its
// entries.
uint8_t* AntiPixelEntry(SAntiPixelSequencePack* packs, int position)
{
    return packs[position / kEntriesPerPack].entries + 3 * (position % kEntriesPerPack);
}

} // namespace

int CSendAndSaveRcvParam::GetAntiPixelSequence(SAntiPixelSequencePack* packs, int* count)
{
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    CHWParamRcvGeneral& p = *m_pParam;
    const int scan = p.GetScanMode();
    const int L = p.GetOneScanLen();
    const int Lx = p.GetOneScanLenExtra();
    // The packs cover Lx positions a scan line, void ones included; 16 lines of 80 give 1280
    // positions, hence 5 packs.
    const int n = scan * Lx;
    *count = std::min(kAntiPixelPacks, (n + kEntriesPerPack - 1) / kEntriesPerPack);

    // Every position of the scan lines starts void.
    const int used = std::min(n, kPositions);
    const uint16_t scanLength = uint16_t(scan * L);
    // The void flag is OR-ed in, which relies on the packs arriving cleared.
    for (int pos = 0; pos < used; ++pos) {
        SAntiPixelSequencePack& pack = packs[pos / kEntriesPerPack];
        pack.head[3] = uint8_t(pos / kEntriesPerPack);
        pack.head[6] = uint8_t(scanLength >> 8);
        pack.head[7] = uint8_t(scanLength);
        AntiPixelEntry(packs, pos)[0] |= 0xC0;
    }

    // Data positions of the real points of one scan line, in order.
    std::vector<int> realPositions;
    // A negative L would turn into a huge size_t, hence the clamp to 0.
    realPositions.reserve(size_t(std::max(L, 0)));
    for (int j = 0; j < kPositions && int(realPositions.size()) < L; ++j) {
        if (!p.IsVoidPointAt(j))
            realPositions.push_back(j);
    }

    // Without a line direction the call still succeeds, with every position left void.
    const int dir = p.GetLineDir();
    if (dir < 0)
        return 0;
    const int W = p.GetMoudleWidth();
    const int H = p.GetMoudleHeight();
    const bool byRows = dir == 0 || dir == 1;
    const int outer = byRows ? H : W;
    const int inner = byRows ? W : H;
    for (int a = 0; a < outer; ++a) {
        for (int b = 0; b < inner; ++b) {
            const SPixelSequence* entry = p.GetPixelSequence(a * inner + b);
            if (!entry)
                continue;
            const int e = L * entry->line + entry->position;
            const int scanOffset = L ? (e / L) * Lx : 0;
            const int r = L ? e % L : 0;
            // A point without a real position on its line is not placed.
            if (r >= int(realPositions.size()))
                continue;
            const int t = realPositions[size_t(r)] + scanOffset;
            if (t > kPositions - 1)
                continue;
            // Plain assignment drops the void flag, since the first byte stays below 0x40. For b =
            // 100 and a = 300 the bytes are 0x03, 0x21, 0x2C.
            uint8_t* bytes = AntiPixelEntry(packs, t);
            bytes[0] = uint8_t((b >> 5) & 0x3F);
            bytes[1] = uint8_t(((b & 0x1F) << 3) | ((a >> 8) & 0x07));
            bytes[2] = uint8_t(a);
        }
    }
    return 0;
}

int CSendAndSaveRcvParam::GetAntiVoidLineInfoPack(unsigned char* packs, unsigned* count)
{
    if (!packs || !count || !m_pParam)
        return hvn::E_NULL_ARG;
    std::vector<uint8_t> table(kAntiVoidLineTableBytes, 0);
    m_pParam->GetAntiVoidLineParam(table.data());
    *count = m_pParam->IsSupportLargeLoad() ? 8 : 4;
    // Rows 0-2047, columns 0-2047, rows 2048-4095, columns 2048-4095 of the
    // table's 1024-byte blocks.
    static const int kBlock[8] = {0, 1, 4, 5, 2, 3, 6, 7};
    // Pack 2 carries block 4, copied from table offset 4096. The last four bytes of each pack stay
    // as the caller left them.
    for (unsigned k = 0; k < *count; ++k) {
        uint8_t* pack = packs + size_t(k) * kAntiVoidLinePackBytes;
        pack[3] = uint8_t(k);
        std::memcpy(pack + 8, table.data() + size_t(kBlock[k]) * 1024, 1024);
    }
    return 0;
}
