// Parameter file of the general block: file head, compression, block
// sequence, checksum, the size a save needs, save and load of buffers and
// files, and the chip-library blocks that act while the sequence is read.
//
// A load reads the whole sequence into a scratch parameter set and applies
// it there; only a load that succeeded is moved into this set, so a file
// that does not load leaves the configuration as it was.
#include "rcvparam/RcvParamBlockSet.h"
#include "rcvparam/RcvParamLoadSteps.h"
#include "rcvparam/RcvParamMagics.h"

#include "chip/AXS6018Lib.h"
#include "chip/SC6618Lib.h"
#include "chip/SC6618MultiLib.h"
#include "chip/SC6660Lib.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/ResultCodes.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using rcvparam::kPlainFileMagic;
// Accepted on load with the meaning of the plain magic (the combined
// receiver file heads itself with it).
using rcvparam::kAltPlainFileMagic;
using rcvparam::kCompressedFileMagic;
// Written to both kinds of head behind the magic. The loader does not compare it, so raising it
// alone does not make older files unreadable.
constexpr uint32_t kFormatVersion = 4;
// 16 magic bytes and the version word.
constexpr int kPlainHeadBytes = 20;
// Magic and version as in the plain head, then the compressed length at offset 20, the inflated
// length at 24 and a zero word at 28.
constexpr int kCompressedHeadBytes = 32;
constexpr int kChecksumBytes = 4;
// Images up to this size are stored plain; larger ones compressed.
constexpr int kPlainLimit = 28672;
// Above this final length the card needs the large-file send.
constexpr int kLargeFileLength = 159732;
// Largest block sequence a file may inflate to, and largest file read.
// Generous against the largest set (three 12-bit tables, full point table,
// register lists and cabinet data), far below what would hurt to allocate.
constexpr uint32_t kMaxSequenceBytes = 16u * 1024u * 1024u;
// The largest sequence plus head and checksum, 16777252 bytes. LoadFromFile tests it before
// allocating, so an oversized file costs no memory.
constexpr uint64_t kMaxFileBytes = uint64_t(kMaxSequenceBytes) + kCompressedHeadBytes + kChecksumBytes;
// Sections the SC6618-multi library reports at most.
constexpr int kMultiSections = 4;
// Data bytes of the extension block before its one extra zero byte: 4 + 8192 + 1 gives the 8197
// listed for 0x85.
constexpr int kMultiExtBytes = 8192;

// Catalogue lengths of the fixed-size blocks, head included. Blocks kept
// whole (variable length) have 0; the cabinet blocks are framed apart.
struct SBlockKind {
    // The loader cuts a block to this length when it is longer, and keeps a shorter one at its own
    // size. The next block is still found by the length the file states.
    uint8_t id;
    int length;
};
// An id that is not listed here is skipped on load without an error, so a new block needs an entry
// before its data reaches the apply step.
constexpr SBlockKind kKnownBlocks[] = {
    {0x01, 768},   {0x02, 0},     {0x03, 0},     {0x04, 4112},  {0x05, 2052},  {0x06, 2052},  {0x07, 0},
    {0x08, 2308},  {0x09, 2052},  {0x0A, 9220},  {0x10, 1028},  {0x81, 0},     {0x82, 68},    {0x83, 14},
    {0x84, 260},   {0x85, 8197},  {0x86, 9},     {0x87, 9220},  {0x88, 2308},  {0x89, 14},    {0x8A, 260},
    {0x8B, 4100},  {0x8C, 286},   {0x8D, 4100},  {0x8E, 2595},  {0x8F, 584},   {0x91, 6148},  {0x92, 584},
    {0x93, 9220},  {0x94, 2308},  {0x95, 6148},  {0x96, 36868}, {0x97, 36868}, {0x98, 36868}, {0xCA, 260},
    {0xCD, 274},   {0xD0, 0},     {0xD1, 0},     {0xD2, 260},   {0xD3, 4109},  {0xD5, 0},     {0xD7, 0},
    {0xD8, 18437}, {0xD9, 0},     {0xDA, 36869}, {0xDB, 0},     {0xDC, 262},   {0xDF, 68},
};

const SBlockKind* FindKind(uint8_t id)
{
    for (const SBlockKind& k : kKnownBlocks)
        if (k.id == id)
            return &k;
    return nullptr;
}

// Compares 16 bytes without a length, so the caller has to check the buffer size first, as
// LoadHeadFromBuffer does.
bool SameMagic(const uint8_t* head, const uint8_t (&magic)[16])
{
    return std::memcmp(head, magic, sizeof(magic)) == 0;
}

// The blocks in the order a save writes them (the base block first).
using BlockWriter = void (*)(CHWParamRcvGeneral& set, tq::ByteWriter& out);
// The order matters to the loader. Chip-library blocks are acted on as they are met and take the
// chip type and scan mode from the base block, so that must come earlier in the sequence.
const BlockWriter kBlockWriters[] = {
    rcvparam::WriteBaseBlock,
    rcvparam::WriteVoidPointBlock,
    rcvparam::WriteEditedGammaBlocks12,
    rcvparam::WriteEditedGammaBlocks10,
    rcvparam::WriteEditedGammaBlocks8,
    rcvparam::WriteVoidLineBlock,
    rcvparam::WriteGrayCaliBlocks,
    rcvparam::WriteParamBufBlock,
    rcvparam::WriteCustomScanTableBlock,
    rcvparam::WriteCustomModulePosBlock,
    rcvparam::WritePointTableBlock,
    rcvparam::WriteChipCustom6thBlock,
    rcvparam::WriteChipLibraryBlocks,
    rcvparam::WriteChipRegListBlocks,
    rcvparam::WriteRemappingSheetBlock,
    rcvparam::WriteMultiModuleBlock,
    rcvparam::WriteShapeModuleBlock,
    rcvparam::WriteSmallCardBlock,
    rcvparam::WriteCalibrationBlocks,
    rcvparam::WriteSwitchStatusBlock,
    rcvparam::WriteFrameParamsBlock,
    rcvparam::WriteChipCustomPlusBlock,
    rcvparam::WriteRegistersBeforeExchangeBlock,
    rcvparam::WriteCabinetTextsBlock,
    rcvparam::WriteGammaCtrlPointBlocks,
    rcvparam::WriteModuleRecordBlock,
    rcvparam::WriteCurrentBrightBlock,
};

// Library objects of the set a load works for. The scratch set owns them
// while it loads; a chip-library block sets the one it replaces aside, so
// a failed load can give it back.
class CLibraryLoan {
public:
    // From here until Commit or destruction the owner's four library pointers are null and the
    // scratch set holds the objects. The scratch must outlive the loan, so it is declared first in
    // the load function.
    CLibraryLoan(CHWParamRcvGeneral& owner, CHWParamRcvGeneral& scratch) : m_owner(owner), m_scratch(scratch)
    {
        Move(m_owner.sc6660Lib, m_scratch.sc6660Lib, m_orig6660);
        Move(m_owner.sc6618Lib, m_scratch.sc6618Lib, m_orig6618);
        Move(m_owner.sc6618MultiLib, m_scratch.sc6618MultiLib, m_origMulti);
        Move(m_owner.axs6018Lib, m_scratch.axs6018Lib, m_origAxs);
    }
    // Covers each early return of a load: without a Commit the libraries go back to the owner.
    ~CLibraryLoan()
    {
        if (!m_done)
            GiveBack();
    }

    // A chip-library block replaces the scratch's object: the object in use
    // is kept aside instead of being freed.
    void SetAside6660() { SetAside(m_scratch.sc6660Lib, m_aside6660); }
    void SetAside6618() { SetAside(m_scratch.sc6618Lib, m_aside6618); }
    void SetAsideMulti() { SetAside(m_scratch.sc6618MultiLib, m_asideMulti); }
    void SetAsideAxs() { SetAside(m_scratch.axs6018Lib, m_asideAxs); }

    // The load succeeded: the owner takes the scratch's objects.
    void Commit()
    {
        // The owner's pointers are null during the loan, so they can be overwritten without
        // freeing anything; what is freed is the replaced object set aside.
        Take(m_owner.sc6660Lib, m_scratch.sc6660Lib, m_aside6660);
        Take(m_owner.sc6618Lib, m_scratch.sc6618Lib, m_aside6618);
        Take(m_owner.sc6618MultiLib, m_scratch.sc6618MultiLib, m_asideMulti);
        Take(m_owner.axs6018Lib, m_scratch.axs6018Lib, m_asideAxs);
        m_done = true;
    }

private:
    template <class T>
    static void Move(T*& from, T*& to, T*& orig)
    {
        // Frees whatever the scratch already had, then clears the source pointer so that one
        // object never has two holders.
        delete to;
        to = from;
        orig = from;
        from = nullptr;
    }
    template <class T>
    static void SetAside(T*& current, T*& aside)
    {
        // Several blocks of one file can replace the same library, as a first-section block
        // followed by the extension block does. The object already aside is kept, and the one
        // built in between is freed.
        if (!aside)
            aside = current;
        else
            delete current;
        current = nullptr;
    }
    template <class T>
    static void Take(T*& owner, T*& scratch, T*& aside)
    {
        owner = scratch;
        scratch = nullptr;
        delete aside;
        aside = nullptr;
    }
    template <class T>
    static void Restore(T*& owner, T*& scratch, T*& aside)
    {
        // An object set aside goes back to the owner, and the scratch keeps the one that replaced
        // it. With nothing aside, the scratch's own pointer is handed back.
        if (aside) {
            owner = aside;
            aside = nullptr;
        } else {
            owner = scratch;
            scratch = nullptr;
        }
    }
    void GiveBack()
    {
        Restore(m_owner.sc6660Lib, m_scratch.sc6660Lib, m_aside6660);
        Restore(m_owner.sc6618Lib, m_scratch.sc6618Lib, m_aside6618);
        Restore(m_owner.sc6618MultiLib, m_scratch.sc6618MultiLib, m_asideMulti);
        Restore(m_owner.axs6018Lib, m_scratch.axs6018Lib, m_asideAxs);
    }

    CHWParamRcvGeneral& m_owner;
    CHWParamRcvGeneral& m_scratch;
    CSC6660Lib* m_orig6660 = nullptr;
    CSC6618Lib* m_orig6618 = nullptr;
    CSC6618MultiLib* m_origMulti = nullptr;
    CAXS6018Lib* m_origAxs = nullptr;
    CSC6660Lib* m_aside6660 = nullptr;
    CSC6618Lib* m_aside6618 = nullptr;
    CSC6618MultiLib* m_asideMulti = nullptr;
    CAXS6018Lib* m_asideAxs = nullptr;
    bool m_done = false;
};

// The data bytes of a chip-library block padded to its catalogue size.
std::vector<uint8_t> BlockData(const std::vector<uint8_t>& block, size_t dataBytes)
{
    // Starts from zeros, so a block with just a head gives an empty configuration and a short
    // block a zero tail. Data past dataBytes is dropped.
    std::vector<uint8_t> data(dataBytes, 0);
    if (block.size() > size_t(rcvparam::kBlockHeadBytes)) {
        const size_t n = std::min(dataBytes, block.size() - rcvparam::kBlockHeadBytes);
        std::memcpy(data.data(), block.data() + rcvparam::kBlockHeadBytes, n);
    }
    return data;
}

// Acts on a chip-library block as the loop meets it.
int ApplyChipLibraryBlock(CHWParamRcvGeneral& s, rcvparam::SRcvParamBlockSet& blocks, CLibraryLoan& loan,
                          uint8_t id)
{
    // The caller has already stored the block under this id, so the lookup does not create an
    // empty entry. The chip type comes from the base block read so far.
    const std::vector<uint8_t>& block = blocks.blocks[id];
    const uint16_t chip = blocks.base.ChipType();
    if (id == rcvparam::kBlockSC6660Config) {
        std::vector<uint8_t> data = BlockData(block, 2048);
        // Setting aside comes before the create call, which then starts from a null pointer. An
        // error after this point ends the load, and the loan deals with the pointers.
        loan.SetAside6660();
        if (s.CreateConfigSC6660Lib(data.data(), 2048, chip == 0x0094 ? 2 : 0) != 1)
            return E_FAIL;
    } else if (id == rcvparam::kBlockSC6618Config) {
        std::vector<uint8_t> data = BlockData(block, 2048);
        loan.SetAside6618();
        if (s.CreateConfigSC6618Lib(data.data(), chip, 2048) != 1)
            return E_FAIL;
    } else if (id == rcvparam::kBlockMultiConfig || id == rcvparam::kBlockMultiConfigLarge) {
        const int bytes = id == rcvparam::kBlockMultiConfigLarge ? 4096 : 2048;
        std::vector<uint8_t> data = BlockData(block, size_t(bytes));
        loan.SetAsideMulti();
        // The scan mode is taken from byte 36 of the base block before the library is created,
        // because the scratch still carries the mode of the configuration in use.
        s.SetScanMode(blocks.base.Byte(36));
        if (s.CreateConfigSC6618MultiLib(data.data(), chip, bytes) != 1)
            return E_FAIL;
    } else if (id == rcvparam::kBlockMultiConfigExt) {
        // The whole configuration: the first section from block 0x8B (the
        // chips with the large first section) or 0x09, then this block's.
        constexpr size_t kImageBytes = 12288;
        // Selects the size of the first section, and with it the block it comes from. If the file
        // had no such block, that section stays zero.
        const bool large = (chip >= 96 && chip <= 100) || (chip >= 157 && chip <= 159);
        const size_t firstBytes = large ? 4096 : 2048;
        std::vector<uint8_t> image(kImageBytes, 0);
        if (const std::vector<uint8_t>* first =
                blocks.Find(large ? rcvparam::kBlockMultiConfigLarge : rcvparam::kBlockMultiConfig)) {
            const std::vector<uint8_t> data = BlockData(*first, firstBytes);
            std::memcpy(image.data(), data.data(), firstBytes);
        }
        // A large first section leaves 12288 - 4096 = 8192 bytes, exactly the extension without
        // its extra byte. After a small one 8193 bytes are copied, up to byte 10241, and the rest
        // stays zero.
        const size_t extBytes = std::min<size_t>(large ? kMultiExtBytes : kMultiExtBytes + 1, kImageBytes - firstBytes);
        const std::vector<uint8_t> ext = BlockData(block, kMultiExtBytes + 1);
        std::memcpy(image.data() + firstBytes, ext.data(), extBytes);
        // Replaces the library the first-section block may have built a moment ago, so the
        // extension block decides the final object.
        loan.SetAsideMulti();
        s.SetScanMode(blocks.base.Byte(36));
        if (s.CreateConfigSC6618MultiLib(image.data(), chip, int(kImageBytes)) != 1)
            return E_FAIL;
    }
    return 0;
}

} // namespace

namespace rcvparam {

// Four bytes: a little-endian length that includes this head, the version and the id. A block with
// 2048 data bytes has length 2052 and begins 04 08.
void WriteBlockHead(tq::ByteWriter& out, uint16_t length, uint8_t id)
{
    out.U16LE(length);
    out.U8(kBlockVersion);
    out.U8(id);
}

// Returns null for a block the file did not contain. The base block is kept in its own member and
// is not found here.
const std::vector<uint8_t>* SRcvParamBlockSet::Find(uint8_t id) const
{
    const auto it = blocks.find(id);
    return it == blocks.end() ? nullptr : &it->second;
}

// Lays the loaded bytes over the defaults and returns the size of the defaults. A shorter block
// leaves the default tail in place, and extra bytes are ignored.
std::vector<uint8_t> SRcvParamBlockSet::Record(uint8_t id, std::vector<uint8_t> defaults) const
{
    if (const std::vector<uint8_t>* block = Find(id)) {
        const size_t n = std::min(block->size(), defaults.size());
        if (n)
            std::memcpy(defaults.data(), block->data(), n);
    }
    return defaults;
}

// Mode 0 writes no block at all; GetFileLength subtracts 4112 under the same condition, so both
// have to change together.
void WriteVoidPointBlock(CHWParamRcvGeneral& s, tq::ByteWriter& out)
{
    if (s.voidPointMode == 0)
        return;
    WriteBlockHead(out, kVoidPointBlockBytes, kBlockVoidPoints);
    out.I32LE(s.voidPointMode);
    out.U32LE(s.voidPointWord1);
    out.U32LE(s.voidPointWord2);
    out.Bytes(s.voidPointMap, sizeof(s.voidPointMap));
}

namespace {
int PointTableEntries(const CHWParamRcvGeneral& s)
{
    // Multiplied in 64 bits so that large module sizes do not overflow before the cap is applied.
    // GetFileLength uses the same count to size the buffer.
    const long long points = (long long)s.moduleWidth * s.moduleHeight;
    return int(std::min<long long>(points, kPointTableMaxEntries));
}
} // namespace

void WritePointTableBlock(CHWParamRcvGeneral& s, tq::ByteWriter& out)
{
    const int n = std::min<int>(PointTableEntries(s), int(s.pixelSequence.size()));
    // Head, a two-byte count and three bytes per entry: 2048 points give 6150. The length field
    // has 16 bits, which is enough for 21843 entries.
    WriteBlockHead(out, uint16_t(6 + 3 * n), kBlockPointTable);
    out.U16LE(uint16_t(n));
    for (int i = 0; i < n; ++i) {
        // One byte for the line and a little-endian word for the position; ApplyPointTableBlock
        // reads them back with the same stride of 3.
        out.U8(s.pixelSequence[size_t(i)].line);
        out.U16LE(s.pixelSequence[size_t(i)].position);
    }
}

void ApplyPointTableBlock(CHWParamRcvGeneral& s, const SRcvParamBlockSet& blocks)
{
    const std::vector<uint8_t>* block = blocks.Find(kBlockPointTable);
    if (!block || block->size() < 6)
        return;
    // Entries beyond the table, or beyond the block, are not read.
    const int stated = tq::LoadU16LE(block->data() + 4);
    // Whole entries that fit behind head and count, so a partial entry at the end is dropped.
    const int inBlock = int((block->size() - 6) / 3);
    // The smallest of the three limits wins, so neither a wrong count nor a bigger table can run
    // past a buffer. Table entries beyond n keep their values.
    const int n = std::min({stated, inBlock, int(s.pixelSequence.size())});
    for (int i = 0; i < n; ++i) {
        const uint8_t* e = block->data() + 6 + 3 * i;
        s.pixelSequence[size_t(i)] = SPixelSeqEntry{e[0], tq::LoadU16LE(e + 1)};
    }
}

void WriteChipLibraryBlocks(CHWParamRcvGeneral& s, tq::ByteWriter& out)
{
    auto write = [&](uint8_t id, const std::vector<uint8_t>& data) {
        WriteBlockHead(out, uint16_t(kBlockHeadBytes + data.size()), id);
        out.Bytes(data);
    };
    // At most one first-section block is written, and the first matching branch decides.
    // GetFileLength tests the chips in the same order, so the branches must stay aligned.
    if (s.sc6660Lib && s.IsSC6660SeriesChip()) {
        std::vector<uint8_t> data(2048, 0);
        s.sc6660Lib->getConfigBuffer(data.data(), 2048);
        write(kBlockSC6660Config, data);
    } else if (s.sc6618Lib && s.IsSC6618SeriesChip()) {
        std::vector<uint8_t> data(2048, 0);
        s.sc6618Lib->getConfigBuffer6618(data.data(), 2048);
        write(kBlockSC6618Config, data);
    } else if (s.sc6618MultiLib && s.IsLS9935Type()) {
        std::vector<uint8_t> data(4096, 0);
        s.sc6618MultiLib->getConfigBuffer6619(data.data(), 4096);
        write(kBlockMultiConfigLarge, data);
    } else if (s.sc6618MultiLib && s.IsSC6618MultiChip()) {
        std::vector<uint8_t> data(2048, 0);
        s.sc6618MultiLib->getConfigBuffer6619(data.data(), 2048);
        write(kBlockMultiConfig, data);
    }
    // A separate test, so this block follows the first-section block. The loader needs that order,
    // because it looks up the first section when it meets the extension.
    if (s.sc6618MultiLib && s.IsSC6618MultiChip()) {
        // The configuration after its first section, at most 8192 bytes,
        // zero-padded, and one zero byte.
        int lengths[kMultiSections] = {};
        int count = 0;
        s.sc6618MultiLib->GetGenParamBufLen6619(kMultiSections, lengths, &count);
        long long total = 0;
        // Negative lengths count as 0, and no more than the four array elements are read even if
        // the library reports a higher count.
        for (int i = 0; i < std::min(count, kMultiSections); ++i)
            total += std::max(lengths[i], 0);
        total = std::min<long long>(total, CSC6618MultiLib::kMaxConfigBytes);
        // At least one byte is allocated so that a total of 0 still gives a valid vector.
        std::vector<uint8_t> whole(size_t(std::max<long long>(total, 1)), 0);
        if (total > 0)
            s.sc6618MultiLib->getConfigBuffer6619(whole.data(), int(total));
        // Bytes to skip because the first-section block carries them. With sections of 2048 and
        // 8192 bytes, copying starts at 2048 and n is 8192; the block is then 8197 bytes with its
        // head.
        const long long first = count > 0 ? std::min<long long>(std::max(lengths[0], 0), total) : 0;
        std::vector<uint8_t> data(kMultiExtBytes + 1, 0);
        const long long n = std::min<long long>(total - first, kMultiExtBytes);
        if (n > 0)
            std::memcpy(data.data(), whole.data() + first, size_t(n));
        write(kBlockMultiConfigExt, data);
    }
}

} // namespace rcvparam

using namespace rcvparam;

// Adds up the room the block writers need before compression. SaveToBuffer refuses a buffer below
// this figure, so a new or longer block in kBlockWriters needs its share here too.
int CHWParamRcvGeneral::GetFileLength(bool withHead)
{
    long long need = withHead ? kPlainHeadBytes + kChecksumBytes : 0;
    // 4886 is the 768-byte base block, the 6 bytes in front of the point entries and the 4112-byte
    // void point block, which drops out in mode 0.
    need += 4886 - (voidPointMode == 0 ? 4112 : 0);
    need += 3LL * PointTableEntries(*this);
    // Edited tables count by source depth: value 4 includes the 12-, 10- and 8-bit tables, value 2
    // the 10- and 8-bit ones, and others just the 8-bit ones. One edited table of each kind at
    // value 4 adds 36868 + 9220 + 2308 = 48396 bytes.
    const bool src12 = videoSourceBit == 4, src10 = videoSourceBit == 2;
    if (src12)
        need += 36868LL * ((useEditedGamma12 != 0) + (useEditedHdrHlg[0] != 0) + (useEditedHdrHlg[6] != 0));
    if (src12 || src10)
        need += 9220LL * ((useEditedGamma10 != 0) + (useEditedHdrHlg[2] != 0) + (useEditedHdrHlg[8] != 0));
    need += 2308LL * ((useEditedGamma8 != 0) + (useEditedHdrHlg[10] != 0) + (useEditedHdrHlg[4] != 0));
    if (customScanTableEnabled)
        need += 1028;
    // Unlike WriteChipLibraryBlocks, this does not ask whether the library object exists. Without
    // one the figure is larger than what is written, which does no harm to a size limit.
    if (IsSC6660SeriesChip() || IsSC6618SeriesChip())
        need += 2052;
    else if (IsLS9935Type())
        need += 4100;
    else if (IsSC6618MultiChip())
        need += 2052;
    // Comes on top of the first section, so a chip that meets this test and IsLS9935Type adds 4100
    // + 8197 = 12297 bytes.
    if (IsSC6618MultiChip())
        need += 8197;
    if (customModulePosEnabled && customModulePosCount >= 1)
        need += 10LL * std::min(customModulePosCount, int(kModulePosCount)) + 12;
    need += GetCustomerID() == 25 ? 104 : 36;
    need += IsMultiRegisterChip() ? 557 : 297;
    if (IsSupportNewColorExchange() && IsHasColorExchange())
        need += 286;
    need += 75415 + (src10 ? 584 : 0);
    if (IsXM11202GSeries())
        need += xm11202gRegData.GetBlockLength();
    else if (IsICND2260Series())
        need += icnd2260RegData.GetBlockLength();
    else if (IsICND3065Series())
        need += 8 + (4LL * icnd3065RegData.GetWordCount() & ~3LL);
    if (customRemappingSheetEnabled)
        need += 4109;
    if (IsSupportCurrentBrightAdj())
        need += 262;
    // The added constants for the multi-module and small-card blocks, 84 and 53, are the head
    // sizes the load loop steps over.
    if (cabinetKind == 1 && multiModuleData)
        need += multiModuleData->GetBufferLength() + 84;
    if (cabinetKind == 2 && shapeModuleData)
        need += shapeModuleData->GetBufferLength() + 45;
    if (GetCustomerID() == 31 && smallCardData)
        need += smallCardData->GetBufferLength() + 53;
    // Summed in 64 bits and cut to the int range, so an overflow cannot turn into a small or
    // negative size.
    return int(std::min<long long>(need, INT_MAX));
}

// length is the capacity on entry and the image size on success. The buffer, length and
// largeParamFile are written after the last check, so a failed save leaves them as they were.
int CHWParamRcvGeneral::SaveToBuffer(unsigned char* buffer, int& length, bool withHead)
{
    const int need = GetFileLength(withHead);
    // The capacity must cover the uncompressed figure even though a compressed image is usually
    // much smaller.
    if (!buffer || length < need)
        return hvn::E_BUFFER_SHORT;

    tq::ByteWriter sequence{size_t(need)};
    // Writers append to one sequence and may write nothing, for example when a feature is off.
    for (BlockWriter write : kBlockWriters)
        write(*this, sequence);
    const std::vector<uint8_t>& payload = sequence.Data();

    std::vector<uint8_t> image;
    if (!withHead) {
        // The bare block sequence, for containers that frame it themselves.
        image = payload;
    } else if (need > kPlainLimit) {
        // compressBound gives the worst case for zlib, so the output fits; compress then replaces
        // the variable with the real size, which goes into the head.
        uLongf compressedBytes = compressBound(uLong(payload.size()));
        std::vector<uint8_t> compressed(static_cast<size_t>(compressedBytes));
        if (compress(compressed.data(), &compressedBytes, payload.data(), uLong(payload.size())) != Z_OK)
            return E_FAIL;
        // compress can expand data that does not shrink, so the real size is tested against the
        // capacity again.
        if (uint64_t(length) < uint64_t(compressedBytes) + kCompressedHeadBytes + kChecksumBytes)
            return hvn::E_UNKNOWN_SUBTYPE;
        tq::ByteWriter out(compressedBytes + kCompressedHeadBytes + kChecksumBytes);
        out.Bytes(kCompressedFileMagic, sizeof(kCompressedFileMagic));
        out.U32LE(kFormatVersion);
        out.U32LE(uint32_t(compressedBytes));
        out.U32LE(uint32_t(payload.size()));
        out.U32LE(0);
        out.Bytes(compressed.data(), compressedBytes);
        image = out.Take();
    } else {
        tq::ByteWriter out(payload.size() + kPlainHeadBytes + kChecksumBytes);
        out.Bytes(kPlainFileMagic, sizeof(kPlainFileMagic));
        out.U32LE(kFormatVersion);
        out.Bytes(payload);
        image = out.Take();
    }
    if (withHead) {
        // The checksum covers head and payload as stored, that is after compression, and is
        // appended low byte first. LoadHeadFromBuffer can therefore verify a file before inflating
        // it.
        const uint32_t crc = Crc32NoInvert(image.data(), image.size());
        for (int i = 0; i < 4; ++i)
            image.push_back(uint8_t(crc >> (8 * i)));
    }
    if (image.size() > size_t(length))
        return hvn::E_UNKNOWN_SUBTYPE;
    std::memcpy(buffer, image.data(), image.size());
    length = int(image.size());
    // Uses the final length, checksum included: 159732 still counts as small and 159733 as large.
    largeParamFile = length > kLargeFileLength ? 1 : 0;
    return 0;
}

int CHWParamRcvGeneral::SaveToFile(const char* path)
{
    if (!path || !*path)
        return hvn::E_FILE_CANNOT_OPEN;
    const int need = GetFileLength(true);
    std::vector<uint8_t> image(size_t(std::max(need, 1)));
    int length = need;
    // length now holds the real image size, which can be below need; the write further down must
    // use it and not the size of the vector.
    const int result = SaveToBuffer(image.data(), length, true);
    if (result != 0)
        return result;

    // The file is replaced only by a complete image.
    const std::string target(path);
    // The temporary file sits beside the target so that the rename stays within one file system.
    // The process id keeps two processes saving to the same path apart.
    const std::string temp = target + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return hvn::E_FILE_CANNOT_OPEN;
        out.write(reinterpret_cast<const char*>(image.data()), length);
        // Flushed before the stream is tested, because a full disk may show up only when the
        // buffered bytes are written.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return hvn::E_FILE_CANNOT_OPEN;
        }
    }
    // On POSIX systems rename replaces an existing target in one step, so a reader sees either the
    // old file or the new one.
    if (std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        return hvn::E_FILE_CANNOT_OPEN;
    }
    return 0;
}

// length is the size of the file on entry. For a compressed file it becomes the inflated size plus
// the head, so the caller must keep its own copy to address the original buffer.
int CHWParamRcvGeneral::LoadHeadFromBuffer(unsigned char* buffer, unsigned long& length, bool& compressed)
{
    // Head and checksum make 24 bytes; anything shorter would be read out of bounds below.
    if (!buffer || length < static_cast<unsigned long>(kPlainHeadBytes + kChecksumBytes))
        return hvn::E_BAD_MAGIC;
    const bool plain = SameMagic(buffer, kPlainFileMagic) || SameMagic(buffer, kAltPlainFileMagic);
    const bool packed = SameMagic(buffer, kCompressedFileMagic);
    if (!plain && !packed)
        return hvn::E_BAD_MAGIC;
    // The magic is tested first, so a foreign file reports a bad magic rather than a checksum
    // error.
    const uint32_t stored = tq::LoadU32LE(buffer + length - kChecksumBytes);
    if (Crc32NoInvert(buffer, length - kChecksumBytes) != stored)
        return hvn::E_CHECKSUM;
    compressed = packed;
    if (!packed)
        return 0;
    // The compressed head: both lengths must fit what the file holds and
    // what a sequence may inflate to.
    if (length < static_cast<unsigned long>(kCompressedHeadBytes + kChecksumBytes))
        return hvn::E_BAD_MAGIC;
    const uint32_t c = tq::LoadU32LE(buffer + 20);
    const uint32_t u = tq::LoadU32LE(buffer + 24);
    // The compressed length must match exactly: a file of 1036 bytes has to state 1000. The limit
    // on u bounds the allocation LoadFromBuffer makes from it.
    if (c != length - kCompressedHeadBytes - kChecksumBytes || u > kMaxSequenceBytes)
        return hvn::E_BAD_MAGIC;
    length = u + kCompressedHeadBytes;
    return 0;
}

int CHWParamRcvGeneral::LoadFromBuffer(unsigned char* buffer, unsigned long length, bool skipChipLibraries)
{
    // A copy, because LoadHeadFromBuffer changes it for compressed files while the plain branch
    // still needs the original length.
    unsigned long imageLength = length;
    bool compressed = false;
    const int head = LoadHeadFromBuffer(buffer, imageLength, compressed);
    if (head != 0)
        return head;
    if (!compressed) {
        // The sequence runs to the end; the 4 checksum bytes are too few
        // for a block and end the loop.
        return LoadBufFromBuffer(buffer + kPlainHeadBytes, length - kPlainHeadBytes, skipChipLibraries);
    }
    const uint32_t c = tq::LoadU32LE(buffer + 20);
    const uint32_t u = tq::LoadU32LE(buffer + 24);
    // At least one byte, so that a stated size of 0 still gives uncompress a valid pointer.
    std::vector<uint8_t> sequence(std::max<size_t>(u, 1), 0);
    uLongf inflated = u;
    const int z = uncompress(sequence.data(), &inflated, buffer + kCompressedHeadBytes, c);
    // uncompress fails when the data is longer than u, and the second test catches data that ends
    // early. Both mean the head does not describe the payload.
    if (z != Z_OK || inflated != u)
        return hvn::E_BAD_MAGIC;
    return LoadBufFromBuffer(sequence.data(), u, skipChipLibraries);
}

int CHWParamRcvGeneral::LoadFromFile(const char* path)
{
    if (!path)
        return hvn::E_FILE_CANNOT_OPEN;
    // Opened at the end so that tellg gives the size; seekg goes back to the start before the
    // read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return hvn::E_FILE_CANNOT_OPEN;
    const std::streamoff size = in.tellg();
    // One byte more than head and checksum is required. A failed tellg returns -1 and is rejected
    // here too, before it could be used as a vector size.
    if (size < 25 || uint64_t(size) > kMaxFileBytes)
        return hvn::E_BAD_MAGIC;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(data.data()), size))
        return hvn::E_FILE_CANNOT_OPEN;
    return LoadFromBuffer(data.data(), (unsigned long)data.size(), false);
}

int CHWParamRcvGeneral::LoadBufFromBuffer(unsigned char* data, unsigned long length, bool skipChipLibraries)
{
    if (!data && length)
        return hvn::E_MALFORMED;

    // The scratch set starts as a copy of this one: blocks a file leaves
    // out keep what the load rules say, read from the same starting point.
    CHWParamRcvGeneral scratch(nullptr, rcvMaxSize);
    static_cast<SRcvGeneralMembers&>(scratch) = static_cast<const SRcvGeneralMembers&>(*this);
    scratch.CopyCabinetModels(*this);
    // Declared after the scratch and therefore destroyed before it, so the libraries are handed
    // back while the scratch still exists.
    CLibraryLoan loan(*this, scratch);

    SRcvParamBlockSet blocks;
    blocks.skipChipLibraries = skipChipLibraries;

    BeginCabinetBlocks(scratch);
    size_t pos = 0;
    // The subtraction cannot wrap: each branch below checks its step against remaining before pos
    // moves. Up to four trailing bytes are ignored.
    while (length - pos >= 5) {
        const uint8_t* head = data + pos;
        const size_t remaining = length - pos;
        const uint16_t blockLength = tq::LoadU16LE(head);
        // A length below the head size is an error, and a length of 0 would otherwise keep the
        // loop at the same place forever.
        if (blockLength < kBlockHeadBytes || blockLength > remaining)
            return hvn::E_MALFORMED;
        const uint8_t id = head[3];
        size_t advance = blockLength;
        // Ids from 0xE0 on are passed over by their stated length, as unlisted ids are.
        const SBlockKind* kind = id < 0xE0 ? FindKind(id) : nullptr;
        if (kind && id == kBlockShapeModule) {
            // The shaped-module block states its whole length in a word of
            // its own head.
            if (blockLength < 8)
                return hvn::E_MALFORMED;
            const uint32_t total = tq::LoadU32LE(head + 4);
            // The total has to cover at least the stated block and must not pass the end, so the
            // step is never shorter than the block head claims.
            if (total < blockLength || total > remaining)
                return hvn::E_MALFORMED;
            advance = total;
            // A null kind keeps this block out of the general storage below, since
            // LoadCabinetBlock has dealt with it.
            kind = nullptr;
            if (const int rc = LoadCabinetBlock(scratch, blocks, id, head, advance))
                return rc;
        } else if (kind && (id == kBlockMultiModule || id == kBlockSmallCard)) {
            // These blocks frame their payload apart from the 16-bit length, which could not
            // express large ones. A multi-module payload of 1000 bytes advances 1084.
            const size_t headBytes = id == kBlockMultiModule ? 84 : 53;
            if (remaining < headBytes)
                return hvn::E_MALFORMED;
            const uint32_t payload = tq::LoadU32LE(head + 4);
            // Compared by subtraction, which the test on headBytes made valid; adding first could
            // overflow where size_t has 32 bits.
            if (payload > remaining - headBytes)
                return hvn::E_MALFORMED;
            advance = headBytes + payload;
            kind = nullptr;
            if (const int rc = LoadCabinetBlock(scratch, blocks, id, head, advance))
                return rc;
        }
        if (kind) {
            const size_t keep = kind->length ? std::min<size_t>(blockLength, size_t(kind->length)) : blockLength;
            if (id == kBlockBase) {
                // Stored at once so that a chip-library block later in the sequence can read the
                // chip type and scan mode.
                std::memcpy(blocks.base.bytes, head, std::min<size_t>(keep, sizeof(blocks.base.bytes)));
                blocks.baseVersion = head[2];
                blocks.hasBase = true;
            } else {
                // A repeated id is laid over the earlier block and never shrinks it: 100 bytes
                // after 300 replace the first 100 and leave the other 200.
                std::vector<uint8_t>& stored = blocks.blocks[id];
                if (stored.size() < keep)
                    stored.resize(keep, 0);
                std::memcpy(stored.data(), head, keep);
                // With skipChipLibraries the block is still stored but builds no library.
                if (!skipChipLibraries && (id == kBlockSC6660Config || id == kBlockSC6618Config || id == kBlockMultiConfig ||
                                           id == kBlockMultiConfigLarge || id == kBlockMultiConfigExt)) {
                    const int result = ApplyChipLibraryBlock(scratch, blocks, loan, id);
                    if (result != 0)
                        return result;
                }
            }
        }
        pos += advance;
    }

    // Runs after the whole sequence is known, so apart from the library and cabinet blocks the
    // order in the file does not matter. An error still leaves through the scratch.
    const int applied = ApplyLoadedBlocks(scratch, blocks);
    if (applied != 0)
        return applied;

    // Success: this set takes the loaded values and objects and keeps its
    // links and change bookkeeping.
    const uint8_t keptModified = modified;
    const uint8_t keptChanged = changedSinceSend;
    const uint32_t keptNeedSend = needSendMask;
    static_cast<SRcvGeneralMembers&>(*this) = static_cast<const SRcvGeneralMembers&>(scratch);
    modified = keptModified;
    changedSinceSend = keptChanged;
    needSendMask = keptNeedSend;
    // Swapped rather than copied, so each object keeps one holder and the previous ones go to the
    // scratch set.
    std::swap(multiModuleData, scratch.multiModuleData);
    std::swap(normalRoute, scratch.normalRoute);
    std::swap(shapeModuleData, scratch.shapeModuleData);
    std::swap(smallCardData, scratch.smallCardData);
    // Last, because nothing after it can fail; from here the loan's destructor has nothing to give
    // back.
    loan.Commit();
    return 0;
}
