// Driver-IC register packs and images: the blocks a vendor chip library
// generates, the register lists of the list-configured chips, the register
// extension with its colour exchange, and the current exchange buffer.
#include "rcvparam/packs/SendAndSaveRcvParam.h"

#include "TQHVNDevice/ParamPacks.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "rcvparam/packs/ColourExchange.h"
#include "tqcommon/Assert.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <cstring>
#include <vector>

using parampack::kSequence;
using rcvpacket::ConsecutiveSlots;
using rcvpacket::ExchangeColourSlots;
using rcvpacket::SColourSlots;

namespace {

// --- vendor-library blocks ---------------------------------------------------

enum class EChipLib { SC6660, SC6618, SC6618Multi };

constexpr int kMaxBlocks = 5;
constexpr size_t kLibPiece = 1024;
// Five leading bytes plus one 1024-byte piece make up the 1029, so the piece size, payload offset
// and pack size have to change together.
constexpr size_t kLibBlock = parampack::kChipLibParam.size; // 1029
constexpr size_t kLibPayload = 5;
constexpr size_t kLibIndex = 4;
// The chip parameter buffer holds 16 KiB: no more pieces than that.
constexpr int kMaxLibPacks = CHWParamRcvGeneral::kChipParamBufBytes / int(kLibPiece);
// Room of one block in the flash images.
constexpr size_t kImageBlock = 4096;
// A library reporting more than this in all is not believed beyond it.
constexpr size_t kMaxGenerated = 65536;

// Describes how a library's output is cut: the blocks lie end to end without gaps, so their
// lengths alone give every position. Entries past count stay 0.
struct SLibBlocks {
    int count = 0;
    int lengths[kMaxBlocks] = {};

    // Start of block b: the lengths before it (negative ones count 0).
    size_t Start(int b) const
    {
        // Lengths of 2048, -1 and 1024 put block 2 at 2048, since the negative one adds nothing.
        size_t at = 0;
        for (int i = 0; i < b; ++i)
            at += size_t(std::max(lengths[i], 0));
        return at;
    }
    size_t Total() const { return std::min(Start(count), kMaxGenerated); }
};

// Has to be asked before ReadBlockLengths or Generate, which use the library pointer unchecked.
bool HasLibrary(CHWParamRcvGeneral& p, EChipLib lib)
{
    switch (lib) {
    case EChipLib::SC6660: return p.GetSC6660Lib() != nullptr;
    case EChipLib::SC6618: return p.GetSC6618Lib() != nullptr;
    case EChipLib::SC6618Multi: return p.GetSC6618MultiLib() != nullptr;
    }
    return false;
}

// The block lengths the library reports (those it leaves stay 0). The
// SC6618-multi library is first handed the set's IP version, and the set
// told whether the library works in Jian mode.
SLibBlocks ReadBlockLengths(CHWParamRcvGeneral& p, EChipLib lib)
{
    SLibBlocks blocks;
    int reported = 0;
    switch (lib) {
    case EChipLib::SC6660:
        // The count is also the array size told to the library, so it must not exceed kMaxBlocks.
        blocks.count = 5;
        p.GetSC6660Lib()->GetGenParamBufLen(blocks.count, blocks.lengths, &reported);
        break;
    case EChipLib::SC6618:
        blocks.count = 4;
        p.GetSC6618Lib()->GetGenParamBufLen6618(blocks.count, blocks.lengths, &reported);
        break;
    case EChipLib::SC6618Multi: {
        CSC6618MultiLib& multi = *p.GetSC6618MultiLib();
        int second = 0;
        multi.SetIPVersion(int(p.sc6618MultiWord), &second);
        int jian = 0;
        multi.GetJianMode(&jian);
        // A side effect on the parameter set: building packs or an image for this library also
        // refreshes the flag.
        p.multiLibFlagB = jian != 0 ? 1 : 0;
        blocks.count = 4;
        multi.GetGenParamBufLen6619(blocks.count, blocks.lengths, &reported);
        break;
    }
    }
    return blocks;
}

void Generate(CHWParamRcvGeneral& p, EChipLib lib, std::vector<uint8_t>& out)
{
    // With no reported length there is no buffer to offer, so the library is not called.
    if (out.empty())
        return;
    const int size = int(out.size());
    switch (lib) {
    case EChipLib::SC6660: p.GetSC6660Lib()->GetGenParamToBuf(out.data(), size); break;
    case EChipLib::SC6618: p.GetSC6618Lib()->GetGenParamToBuf6618(out.data(), size); break;
    case EChipLib::SC6618Multi: p.GetSC6618MultiLib()->GetGenParamToBuf6619(out.data(), size); break;
    }
}

// Packs of each block: fixed for the SC6660 and SC6618, the whole KiB
// pieces of each block for the SC6618-multi.
int PiecesOfBlock(EChipLib lib, const SLibBlocks& blocks, int b)
{
    // These add up to 16, exactly the limit of kMaxLibPacks, so one more piece in any block would
    // run into the check in BuildLibPacks.
    static const int kSC6660[5] = {2, 4, 4, 2, 4};
    switch (lib) {
    case EChipLib::SC6660: return kSC6660[b];
    case EChipLib::SC6618: return 2;
    // A length of 3072 gives 3 packs; a zero or negative length gives none.
    case EChipLib::SC6618Multi: return std::max(blocks.lengths[b], 0) / int(kLibPiece);
    }
    return 0;
}

// Cuts the chip parameter buffer into packs, while the library is asked only for the block lengths
// that say where to cut. The caller provides room for up to kMaxLibPacks packs of kLibBlock bytes.
// A missing argument or library gives an error before anything is written.
int BuildLibPacks(CHWParamRcvGeneral* param, EChipLib lib, unsigned char* packs)
{
    if (!packs || !param || !HasLibrary(*param, lib))
        return hvn::E_BAD_ARG;
    CHWParamRcvGeneral& p = *param;
    const SLibBlocks blocks = ReadBlockLengths(p, lib);
    const std::vector<uint8_t>& source = p.chipParamBuf;
    int n = 0;
    for (int b = 0; b < blocks.count; ++b) {
        const int pieces = PiecesOfBlock(lib, blocks, b);
        for (int j = 0; j < pieces; ++j) {
            // Checked before the pack is addressed, so the caller's room is never exceeded. The
            // packs already written stay, and the result is still 0.
            if (n == kMaxLibPacks) {
                TQ_ASSERT_MSG(false, "chip library blocks within the chip parameter buffer");
                return 0;
            }
            uint8_t* pack = packs + kLibBlock * size_t(n++);
            // The sequence byte names the block, not the running number of the pack. Together with
            // the piece index it tells the packs apart, while n only decides their place in the
            // output.
            pack[kSequence] = uint8_t(b);
            pack[kLibIndex] = uint8_t(j);
            // If block 0 is 2048 bytes long, piece 2 of block 1 starts at 2048 + 2048 = 4096.
            const size_t from = blocks.Start(b) + kLibPiece * size_t(j);
            // Clearing first leaves zeros wherever the buffer ends early. The test below also
            // keeps the subtraction of from from wrapping around.
            std::memset(pack + kLibPayload, 0, kLibPiece);
            if (from < source.size())
                std::memcpy(pack + kLibPayload, source.data() + from, std::min(kLibPiece, source.size() - from));
        }
    }
    return 0;
}

// The library's blocks, generated afresh, at 4 KiB steps of `data`.
int BuildLibImage(CHWParamRcvGeneral* param, EChipLib lib, uint8_t* data, size_t used)
{
    if (!param || !HasLibrary(*param, lib))
        return hvn::E_BAD_ARG;
    CHWParamRcvGeneral& p = *param;
    const SLibBlocks blocks = ReadBlockLengths(p, lib);
    // Starts as zeros, so bytes the library does not fill go out as zero.
    std::vector<uint8_t> generated(blocks.Total(), 0);
    Generate(p, lib, generated);
    std::memset(data, 0, used);
    // Only blocks whose whole 4 KiB place lies within the used bytes are copied; five blocks need
    // 20480 bytes.
    for (int b = 0; b < blocks.count && kImageBlock * size_t(b + 1) <= used; ++b) {
        const size_t from = blocks.Start(b);
        // The total is capped, so a block may start at or past its end. Leaving here keeps the
        // remainder in the next line from wrapping.
        if (from >= generated.size())
            break;
        // The copy is held to the block's own length, to its 4 KiB place so that it cannot run
        // into the next block, and to the bytes generated.
        const size_t n = std::min({size_t(std::max(blocks.lengths[b], 0)), kImageBlock, generated.size() - from});
        std::memcpy(data + kImageBlock * size_t(b), generated.data() + from, n);
    }
    return 0;
}

// --- register lists ----------------------------------------------------------

constexpr size_t kListCount = 4;
constexpr size_t kListKind = 5;
constexpr size_t kListValue = 6;
constexpr size_t kListPayload = 8;
// Divides evenly by both entry sizes, into 340 entries of 3 bytes or 255 words of 4, so no entry
// is split between two packs.
constexpr size_t kListPiece = 1020;
constexpr int kMaxListPacks = 64;
constexpr size_t kMaxListBytes = kListPiece * kMaxListPacks;

enum class ERegList { XM11202G, ICND2260, ICND3065 };

// One form for the three kinds of list, so that packs and images share their builders. The kind
// stays 0 for the XM11202G, and value carries the number of entries or words.
struct SRegList {
    std::vector<uint8_t> bytes;
    uint8_t kind = 0;
    uint16_t value = 0;
};

void AppendEntries(std::vector<uint8_t>& out, const std::vector<SChipRegEntry>& entries)
{
    out.reserve(3 * entries.size());
    for (const SChipRegEntry& e : entries) {
        // Address 0x0123 with value 0x45 becomes the bytes 23 01 45.
        out.push_back(uint8_t(e.address));
        out.push_back(uint8_t(e.address >> 8));
        out.push_back(e.value);
    }
}

// A register list as the card takes it. The ICND3065's words are given the
// push colour exchange of their red, green and blue bytes.
SRegList ReadRegList(CHWParamRcvGeneral& p, ERegList list)
{
    SRegList r;
    switch (list) {
    case ERegList::XM11202G: {
        const CXM11202GRegData data = p.GetXM11202GRegData();
        AppendEntries(r.bytes, data.GetEntries());
        r.value = uint16_t(data.GetCount());
        break;
    }
    case ERegList::ICND2260: {
        const CICNChipRegData data = p.GetICND2260RegData();
        AppendEntries(r.bytes, data.GetEntries());
        r.kind = p.GetChipDebugByte();
        r.value = uint16_t(data.GetCount());
        break;
    }
    case ERegList::ICND3065: {
        const CICND3065ChipData data = p.GetICND3065RegData();
        const std::vector<uint32_t>& words = data.GetWords();
        r.bytes.resize(4 * words.size());
        for (size_t i = 0; i < words.size(); ++i)
            tq::StoreU32LE(r.bytes.data() + 4 * i, words[i]);
        r.kind = p.GetChipDebugByte();
        r.value = uint16_t(words.size());
        const int sources[3] = {p.colorSwap0, p.colorSwap1, p.colorSwap2};
        // The exchange reads from this copy, because a colour written in place could destroy a
        // byte that another colour still needs.
        const std::vector<uint8_t> before = r.bytes;
        // Byte 0 of each word stays where it is; the colours are bytes 1 to 3, hence the slots
        // from at + 1.
        for (size_t at = 0; at + 4 <= r.bytes.size(); at += 4)
            ExchangeColourSlots(r.bytes.data(), before.data(), ConsecutiveSlots(int(at) + 1, 1), sources, true);
        break;
    }
    }
    // Holds the list to 64 * 1020 = 65280 bytes, which also bounds the room BuildListPacks needs
    // from its caller.
    if (r.bytes.size() > kMaxListBytes) {
        TQ_ASSERT_MSG(false, "register list within 64 packs");
        r.bytes.resize(kMaxListBytes);
    }
    return r;
}

// Spreads one list over numbered packs and reports how many were written. An empty list gives a
// count of 0, writes no pack and still succeeds.
int BuildListPacks(CHWParamRcvGeneral* param, ERegList list, unsigned char* packs, int* count)
{
    if (!packs || !count || !param)
        return hvn::E_BAD_ARG;
    const SRegList r = ReadRegList(*param, list);
    // Rounded up, so 1020 bytes take one pack and 1021 take two.
    const int n = int((r.bytes.size() + kListPiece - 1) / kListPiece);
    *count = n;
    for (int k = 0; k < n; ++k) {
        uint8_t* pack = packs + parampack::kChipRegList.size * size_t(k);
        pack[kSequence] = uint8_t(k);
        // Every pack repeats the total; with at most 64 packs it fits the byte.
        pack[kListCount] = uint8_t(n);
        pack[kListKind] = r.kind;
        tq::StoreU16BE(pack + kListValue, r.value);
        const size_t from = kListPiece * size_t(k);
        // The last piece may be short. The rest of its pack is not cleared here and keeps what the
        // caller's buffer held.
        std::memcpy(pack + kListPayload, r.bytes.data() + from, std::min(kListPiece, r.bytes.size() - from));
    }
    return 0;
}

// Register-list image: 0-1 zero, 2-3 the list's value, its bytes from 4;
// the trailer holds their length and the pages.
template <class Image>
int BuildListImage(CHWParamRcvGeneral* param, ERegList list, Image* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    if (!param)
        return hvn::E_NULL_ARG;
    const SRegList r = ReadRegList(*param, list);
    // An empty ICND3065 list succeeds without touching the image, trailer included. The other two
    // lists still get a header and a length of 0.
    if (list == ERegList::ICND3065 && r.bytes.empty())
        return 0;
    // Four bytes are held back for the header, so a list longer than the data area is cut to fit.
    const size_t n = std::min(r.bytes.size(), sizeof image->data - 4);
    image->data[0] = 0;
    image->data[1] = 0;
    tq::StoreU16BE(image->data + 2, r.value);
    if (n > 0)
        std::memcpy(image->data + 4, r.bytes.data(), n);
    image->SetField(0, unsigned(n));
    // The pages count the four header bytes as well, while the length field before covers the list
    // alone.
    image->SetField(1, rcvimage::Pages(n + 4));
    return 0;
}

// --- register extension --------------------------------------------------------

constexpr size_t kPlusBytes = 180;
constexpr size_t kPlusAt = 4;
constexpr size_t kDecodeAt = kPlusAt + kPlusBytes;
constexpr size_t kDecodeBytes = CHWParamRcvGeneral::kDecodeParamBytes;
constexpr size_t kPlusPackBytes = parampack::kChipCustomPlus.size;
static_assert(kDecodeAt + kDecodeBytes == kPlusPackBytes, "the register extension fills the pack");

// Register entries of 4 bytes (register, red, green, blue) from byte 4.
void PullFourByteEntries(uint8_t* pack, const uint8_t* before, int entries, const int sources[3])
{
    // Entry 0 has its register at byte 4 and its colours at bytes 5, 6 and 7. Stepping by 4 leaves
    // each register byte in place. The second buffer must be a separate copy taken before the
    // first exchange.
    for (int e = 0; e < entries; ++e)
        ExchangeColourSlots(pack, before, ConsecutiveSlots(int(kPlusAt) + 4 * e + 1, 1), sources, false);
}

// Register entries of 6 bytes (red, green, blue 2 bytes each) from byte 4.
void PullSixByteEntries(uint8_t* pack, const uint8_t* before, int entries, const int sources[3])
{
    // Entry 1 covers bytes 10 to 15, with red at 10-11, green at 12-13 and blue at 14-15.
    for (int e = 0; e < entries; ++e)
        ExchangeColourSlots(pack, before, ConsecutiveSlots(int(kPlusAt) + 6 * e, 2), sources, false);
}

// The SM16609's colour fields: one byte per colour at three register
// offsets of the extension block, only the given bits.
const SColourSlots kSm16609Fields[] = {
    {{33, 34, 35}, 1, 0x07}, {{37, 38, 39}, 1, 0x83},    {{41, 42, 43}, 1, 0xFF},    {{49, 50, 51}, 1, 0x1F},
    {{73, 74, 75}, 1, 0x77}, {{77, 78, 79}, 1, 0xFF},    {{93, 94, 95}, 1, 0x1F},    {{97, 98, 99}, 1, 0x1F},
    {{101, 102, 103}, 1, 0x9F}, {{105, 106, 107}, 1, 0x9F}, {{109, 110, 111}, 1, 0x1F}, {{113, 114, 115}, 1, 0x1F},
};

} // namespace

// --- vendor-library packs and images ------------------------------------------------

int CSendAndSaveRcvParam::GetSC6660ParamPack(unsigned char* packs)
{
    return BuildLibPacks(m_pParam, EChipLib::SC6660, packs);
}

int CSendAndSaveRcvParam::GetSC6618ParamPack(unsigned char* packs)
{
    return BuildLibPacks(m_pParam, EChipLib::SC6618, packs);
}

int CSendAndSaveRcvParam::GetSC6618MultiParamPack(unsigned char* packs)
{
    return BuildLibPacks(m_pParam, EChipLib::SC6618Multi, packs);
}

int CSendAndSaveRcvParam::GetRcvSC6660ParamBufForSPIFlash(SRcvSC6660ParamBufForSPIFlash* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    constexpr size_t kUsed = 5 * kImageBlock;
    const int result = BuildLibImage(m_pParam, EChipLib::SC6660, image->data, kUsed);
    // On failure the trailer is left unset, so the caller must not use the image.
    if (result < 0)
        return result;
    image->SetField(0, unsigned(kUsed));
    image->SetField(1, rcvimage::Pages(kUsed));
    return 0;
}

namespace {

// A template because the two image types are distinct; the whole data area counts as used, and its
// size decides how many 4 KiB blocks fit.
template <class Image>
int BuildSC6618Image(CHWParamRcvGeneral* param, EChipLib lib, Image* image)
{
    if (!image)
        return hvn::E_BAD_ARG;
    constexpr size_t kUsed = sizeof image->data;
    const int result = BuildLibImage(param, lib, image->data, kUsed);
    if (result < 0)
        return result;
    image->SetField(0, unsigned(kUsed));
    image->SetField(1, rcvimage::Pages(kUsed));
    return 0;
}

} // namespace

int CSendAndSaveRcvParam::GetRcvSC6618ParamBufForSPIFlash(SRcvSC6618ParamBufForSPIFlash* image)
{
    return BuildSC6618Image(m_pParam, EChipLib::SC6618, image);
}

int CSendAndSaveRcvParam::GetRcvSC6618MultiParamBufForSPIFlash(SRcvSC6618MultiParamBufForSPIFlash* image)
{
    return BuildSC6618Image(m_pParam, EChipLib::SC6618Multi, image);
}

// --- register-list packs and images ----------------------------------------------------

int CSendAndSaveRcvParam::GetXM11202GParamPack(unsigned char* packs, int* count)
{
    return BuildListPacks(m_pParam, ERegList::XM11202G, packs, count);
}

int CSendAndSaveRcvParam::GetICND2260ParamPack(unsigned char* packs, int* count)
{
    return BuildListPacks(m_pParam, ERegList::ICND2260, packs, count);
}

int CSendAndSaveRcvParam::GetICND3065ParamPack(unsigned char* packs, int* count)
{
    return BuildListPacks(m_pParam, ERegList::ICND3065, packs, count);
}

int CSendAndSaveRcvParam::GetRcvXM11202GParamBufForSPIFlash(SRcvXM11202GParamBufForSPIFlash* image)
{
    return BuildListImage(m_pParam, ERegList::XM11202G, image);
}

int CSendAndSaveRcvParam::GetRcvICND2260ParamBufForSPIFlash(SRcvICND2260ParamBufForSPIFlash* image)
{
    return BuildListImage(m_pParam, ERegList::ICND2260, image);
}

int CSendAndSaveRcvParam::GetRcvICND3065ParamBufForSPIFlash(SRcvICND3065ParamBufForSPIFlash* image)
{
    return BuildListImage(m_pParam, ERegList::ICND3065, image);
}

// --- register extension and current exchange ------------------------------------------

int CSendAndSaveRcvParam::GetChipCustomPlusParamPack(unsigned char* pack)
{
    TQ_ASSERT_MSG(pack, "pChipCustomPlusParamPack");
    if (!pack || !m_pParam)
        return 0;
    CHWParamRcvGeneral& p = *m_pParam;
    const SChipCustomPlus plus = p.GetChipCustomPlus();
    const int chip = p.GetChipType();
    const int sources[3] = {p.colorSwap0, p.colorSwap1, p.colorSwap2};

    if (chip == 282) {
        // The SM16609 sends its whole extension block, exchanged bit field
        // by bit field.
        std::memcpy(pack + kPlusAt, plus.bytes, sizeof plus.bytes);
        uint8_t before[kPlusPackBytes];
        std::memcpy(before, pack, sizeof before);
        for (SColourSlots slots : kSm16609Fields) {
            // The table offsets count from the extension block, so 33 becomes byte 37 of the pack.
            // The loop variable is a copy, which leaves the shared table unchanged for the next
            // call.
            for (int& at : slots.offset)
                at += int(kPlusAt);
            ExchangeColourSlots(pack, before, slots, sources, false);
        }
        return 0;
    }

    std::memcpy(pack + kPlusAt, plus.bytes, kPlusBytes);
    // Cleared first, so decode parameters shorter than their area are followed by zeros.
    std::memset(pack + kDecodeAt, 0, kDecodeBytes);
    if (!p.m_pDecodeParam.empty())
        std::memcpy(pack + kDecodeAt, p.m_pDecodeParam.data(), std::min(kDecodeBytes, p.m_pDecodeParam.size()));
    // Taken only after both parts are in place, since each exchange below reads its sources from
    // here.
    uint8_t before[kPlusPackBytes];
    std::memcpy(before, pack, sizeof before);
    switch (chip) {
    // The number is how many register entries hold colours: 15 of them cover bytes 4 to 63, and
    // everything after stays in stored order.
    case 71: PullFourByteEntries(pack, before, 15, sources); break;
    case 116: PullFourByteEntries(pack, before, 7, sources); break;
    case 187:
    case 272: PullFourByteEntries(pack, before, 32, sources); break;
    case 229: PullFourByteEntries(pack, before, 13, sources); break;
    case 293: PullFourByteEntries(pack, before, 12, sources); break;
    case 120:
        // The 18 entries end at byte 111, and one more entry with single-byte colours follows at
        // 112 to 114.
        PullSixByteEntries(pack, before, 18, sources);
        ExchangeColourSlots(pack, before, ConsecutiveSlots(112, 1), sources, false);
        break;
    case 124:
        // Here the 16 entries end at byte 99, so the single-byte entry sits at 100 to 102.
        PullSixByteEntries(pack, before, 16, sources);
        ExchangeColourSlots(pack, before, ConsecutiveSlots(100, 1), sources, false);
        break;
    case 228:
    case 280: PullSixByteEntries(pack, before, 16, sources); break;
    case 295: PullSixByteEntries(pack, before, 27, sources); break;
    case 253:
    case 218:
    case 224:
    case 303:
    case 200: {
        // Types 218 and 224 fall through to 4 entries. Type 200 has 2, or 3 with extended type
        // 208.
        const int entries = chip == 253 ? 3 : chip == 303 ? 6 : chip == 200 ? (p.GetChipTypeEx() == 208 ? 3 : 2) : 4;
        PullSixByteEntries(pack, before, entries, sources);
        break;
    }
    case 193:
    case 194:
    case 298:
    // Exchanged by a separate method that is handed only the pack, not the saved copy.
    case 300: ExchangeRegisterListColors(pack); break;
    case 199:
    // Three runs of 12 bytes, at 22, 34 and 46. The true flag chooses the push direction, as for
    // the ICND3065 words; the other calls in this switch pull.
    case 210: ExchangeColourSlots(pack, before, ConsecutiveSlots(22, 12), sources, true); break;
    case 273: ExchangeColourSlots(pack, before, ConsecutiveSlots(22, 10), sources, false); break;
    default: break;
    }
    return 0;
}

// Sets the flag in byte 5 and has the parameter set fill everything from byte 12 to the end of the
// pack. Bytes 0-4 and 6-11 are left to the caller. Unlike the register extension above, a null
// argument is reported as an error.
int CSendAndSaveRcvParam::GetCurrentExchangePack(unsigned char* pack)
{
    if (!pack || !m_pParam)
        return hvn::E_NULL_ARG;
    constexpr size_t kFlag = 5;
    constexpr size_t kBuffer = 12;
    constexpr size_t kBufferBytes = parampack::kCurrentExchange.size - kBuffer;
    pack[kFlag] = 1;
    m_pParam->GetCurrentExchangeBuf(pack + kBuffer, kBufferBytes);
    return 0;
}
