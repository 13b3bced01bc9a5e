// Parameter file: the writers of the structured blocks (everything but the
// base block, the void points, the point table and the chip libraries).
#include "rcvparam/RcvParamBlocks.h"

#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "rcvparam/packs/SendAndSaveRcvParam.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rcvparam {

namespace {

// Stored in byte 2 of each head NewBlock builds. BlockSpan does not look at it, so a sequence of
// blocks is walked the same way whatever this byte holds.
constexpr uint8_t kBlockVersion = 10;

// Positions of the edited-table flags in useEditedHdrHlg (each followed by
// its separate-colour byte).
constexpr int kEditedHdr12 = 0;
constexpr int kEditedHdr10 = 2;
constexpr int kEditedHdr8 = 4;
constexpr int kEditedHlg12 = 6;
constexpr int kEditedHlg10 = 8;
constexpr int kEditedHlg8 = 10;

// A zeroed block of `length` bytes with its head.
std::vector<uint8_t> NewBlock(uint8_t id, size_t length)
{
    // `length` counts the head and must be at least 4, because the four head bytes are stored
    // without a check.
    std::vector<uint8_t> b(length, 0);
    // A length past 65535 is stored as 65535 rather than wrapped to a small number. CabinetBlock,
    // whose blocks can be that long, replaces this field with its own value.
    tq::StoreU16LE(b.data(), uint16_t(std::min<size_t>(length, 0xFFFF)));
    b[2] = kBlockVersion;
    b[3] = id;
    return b;
}

// `n` bytes of a table into a block at `at`; a table shorter than `n` (never
// in a set built by the constructor) leaves the rest zero.
void PutTable(std::vector<uint8_t>& block, size_t at, const std::vector<uint8_t>& table, size_t n)
{
    // The limit covers the source table only; the caller must have sized the block to at least `at
    // + n` bytes.
    const size_t take = std::min(n, table.size());
    // An empty vector may hand out a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (take > 0)
        std::memcpy(block.data() + at, table.data(), take);
}

void AppendTableBlock(tq::ByteWriter& out, uint8_t id, const std::vector<uint8_t>& table, size_t tableBytes)
{
    // The block is sized from `tableBytes`, not from the table itself, so the length field stays
    // the same for a short or empty table.
    std::vector<uint8_t> b = NewBlock(id, 4 + tableBytes);
    PutTable(b, 4, table, tableBytes);
    out.Bytes(b);
}

// A fraction in [0, 1] as a 16-bit word, trunc(value x 65535). A float
// read back from a word lands up to a few thousandths of a step off it (a
// float's precision at this scale), so products within 0.01 of an integer
// count as that integer; values outside the word saturate.
uint16_t FractionWord(float value)
{
    const double x = double(value) * 65535.0;
    // Written as a negated comparison so that a NaN also ends here as 0, along with zero and the
    // negative values; converting a NaN to an integer would be undefined.
    if (!(x > 0.0))
        return 0;
    if (x >= 65535.0)
        return 65535;
    const double nearest = std::nearbyint(x);
    // For example 0.75 gives 49151.25, which is not near an integer and is cut to 49151 (0xBFFF),
    // while a product of 49150.996 counts as 49151. Plain truncation would lose one step each time
    // such a value is loaded and saved again.
    const double word = std::fabs(x - nearest) < 0.01 ? nearest : std::floor(x);
    return uint16_t(word);
}

} // namespace

size_t BlockSpan(const uint8_t* block, size_t left)
{
    // Even the shortest block has a 4-byte head, and the id that selects the length rule is its
    // last byte.
    if (!block || left < 4)
        return 0;
    const uint8_t id = block[3];
    if (id == kBlockShapeModule || id == kBlockMultiModule || id == kBlockSmallCard) {
        // These three ids keep their length in the dword at byte 4, so eight bytes must be there
        // before it is read.
        if (left < 8)
            return 0;
        // Held in 64 bits so that adding the head to a field near 4 GiB cannot wrap round to a
        // small span that would pass the check below.
        const uint64_t field = tq::LoadU32LE(block + 4);
        uint64_t span = field;
        uint64_t head = kShapeModuleHeadBytes;
        if (id == kBlockMultiModule)
            head = kMultiModuleHeadBytes;
        else if (id == kBlockSmallCard)
            head = kSmallCardHeadBytes;
        // A field of 100 means a span of 100 bytes for 0xD0, but 184 for 0xD5 (84 + 100) and 153
        // for 0xD7 (53 + 100).
        if (id != kBlockShapeModule)
            span = head + field;
        // The lower bound matters for 0xD0, whose field counts its own head: a value below 45 is
        // refused. A caller that steps through a sequence by this result has to stop at 0, or it
        // would stay on the same block.
        return span >= head && span <= left ? size_t(span) : 0;
    }
    const size_t length = tq::LoadU16LE(block);
    // A span of exactly `left` is accepted, which is the last block of a sequence.
    return length >= 4 && length <= left ? length : 0;
}

std::vector<uint8_t> OverlayRecord(BlockBytes block, std::vector<uint8_t> defaults)
{
    // Without a block the defaults come back unchanged, and an id without a default record (empty
    // `defaults`) gives an empty result even when a block is present.
    if (block && !defaults.empty()) {
        // A 100-byte block over a 260-byte record replaces bytes 0-99 and leaves 100-259 at their
        // defaults. The copy includes the head, so bytes 0-1 of the result hold the file's length;
        // use the vector's size for the record's.
        const size_t n = std::min(block->size(), defaults.size());
        if (n > 0)
            std::memcpy(defaults.data(), block->data(), n);
    }
    return defaults;
}

std::vector<uint8_t> DefaultBlockRecord(uint8_t id)
{
    switch (id) {
    case kBlockChipCustom6th:
        return NewBlock(id, kChipCustom6thBlockBytes);
    case kBlockCalibrationThreshold: {
        std::vector<uint8_t> b = NewBlock(id, kThresholdBlockBytes);
        // In the layout WriteCalibrationBlocks uses, bytes 10-11 are the fourth word (0xFFFF here)
        // and byte 12 is the single byte after the words.
        b[10] = b[11] = b[12] = 0xFF;
        return b;
    }
    case kBlockSeamThreshold: {
        std::vector<uint8_t> b = NewBlock(id, kThresholdBlockBytes);
        // Same positions as in the calibration record, but with 0x8080 in the fourth word and 0x80
        // in the byte.
        b[10] = b[11] = b[12] = 0x80;
        return b;
    }
    case kBlockFrameParams: {
        std::vector<uint8_t> b = NewBlock(id, kFrameParamsBlockBytes);
        // Low byte of the 16-bit frame word at 8, so the word reads 50; byte 10 is where
        // WriteFrameParamsBlock puts byteA.
        b[8] = 50;
        b[10] = 31;
        // Three words at 33-38 and three at 39-44, the places of the six gamma floats. By
        // FractionWord's rule 0xBFFF is the word for 0.75 and 0x5999 (22937) the word for 0.35.
        for (int i = 0; i < 3; ++i) {
            tq::StoreU16LE(b.data() + 33 + 2 * i, 0xBFFF);
            tq::StoreU16LE(b.data() + 39 + 2 * i, 0x5999);
        }
        // WriteFrameParamsBlock has no store of its own for bytes 63 to 69, so these four values
        // also reach the blocks it writes.
        b[63] = 89;
        b[65] = 127;
        b[67] = 191;
        b[69] = 229;
        const float temps[4] = {30.0f, 30.0f, 32.0f, 70.0f};
        // Each float is stored through its bit pattern so the byte order does not depend on the
        // host: 30.0 is 0x41F00000 and lands as 00 00 F0 41. The offsets from 74 are not multiples
        // of four, so the bytes must not be accessed through a float pointer.
        for (int i = 0; i < 4; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &temps[i], sizeof(bits));
            tq::StoreU32LE(b.data() + 74 + 4 * i, bits);
        }
        return b;
    }
    case kBlockGamma8Edited:
    case kBlockHdr8Edited:
    case kBlockHlg8Edited:
        return NewBlock(id, kGamma8BlockBytes);
    case kBlockGamma10Edited:
    case kBlockHdr10Edited:
    case kBlockHlg10Edited:
        return NewBlock(id, kGamma10BlockBytes);
    case kBlockGamma12Edited:
    case kBlockHdr12Edited:
    case kBlockHlg12Edited:
        return NewBlock(id, kGamma12BlockBytes);
    case kBlockVoidLines:
        return NewBlock(id, kVoidLineBlockBytes);
    case kBlockGrayCaliA:
    case kBlockGrayCaliB:
        return NewBlock(id, kGrayCaliABBlockBytes);
    case kBlockGrayCaliC:
        return NewBlock(id, kGrayCaliCBlockBytes);
    case kBlockGrayCaliD:
        return NewBlock(id, kGrayCaliDBlockBytes);
    case kBlockParamBuf: {
        std::vector<uint8_t> b = NewBlock(id, kParamBufBlockBytes);
        // The last three bytes of the 2595-byte block, where WriteParamBufBlock puts tripleParam.
        b[2592] = b[2593] = b[2594] = 20;
        return b;
    }
    case kBlockCustomScanTable:
        return NewBlock(id, kCustomScanTableBlockBytes);
    case kBlockRemappingSheet:
        return NewBlock(id, kRemappingSheetBlockBytes);
    case kBlockCustomerFloats:
        return NewBlock(id, kCustomerFloatsBlockBytes);
    case kBlockSwitchStatus:
        return NewBlock(id, kSwitchStatusBlockBytes);
    case kBlockChipCustomPlus:
        return NewBlock(id, kChipCustomPlusBlockBytes);
    case kBlockRegistersBeforeExchange:
        return NewBlock(id, kRegistersBeforeExchangeBlockBytes);
    case kBlockCabinetTexts:
        return NewBlock(id, kCabinetTextsBlockBytes);
    case kBlockGammaCtrlPt:
    case kBlockGammaCtrlPt10Bit:
        return NewBlock(id, kGammaCtrlPtBlockBytes);
    case kBlockModuleRecord:
        return NewBlock(id, kModuleRecordBlockBytes);
    case kBlockCurrentBright:
        return NewBlock(id, kCurrentBrightBlockBytes);
    // Blocks of variable length, such as the module positions, register lists and cabinet data,
    // have no default record and give an empty vector.
    default:
        return {};
    }
}

// --- gamma tables --------------------------------------------------------------

void WriteEditedGammaBlocks12(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The 12-bit tables are written for a videoSourceBit of 4 alone, even if their edited flags
    // are set.
    if (set.videoSourceBit != 4)
        return;
    const size_t n = CHWParamRcvGeneral::kGammaTable12Bytes;
    if (set.useEditedHdrHlg[kEditedHdr12])
        AppendTableBlock(out, kBlockHdr12Edited, set.hdrTable12Edited, n);
    if (set.useEditedHdrHlg[kEditedHlg12])
        AppendTableBlock(out, kBlockHlg12Edited, set.hlgTable12Edited, n);
    if (set.useEditedGamma12)
        AppendTableBlock(out, kBlockGamma12Edited, set.gammaTable12Edited, n);
}

void WriteEditedGammaBlocks10(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The 10-bit tables go out for both 4 and 2, so a set with 4 can carry 12-bit, 10-bit and
    // 8-bit tables together.
    if (set.videoSourceBit != 4 && set.videoSourceBit != 2)
        return;
    const size_t n = CHWParamRcvGeneral::kGammaTable10Bytes;
    if (set.useEditedHdrHlg[kEditedHdr10])
        AppendTableBlock(out, kBlockHdr10Edited, set.hdrTable10Edited, n);
    if (set.useEditedHdrHlg[kEditedHlg10])
        AppendTableBlock(out, kBlockHlg10Edited, set.hlgTable10Edited, n);
    if (set.useEditedGamma10)
        AppendTableBlock(out, kBlockGamma10Edited, set.gammaTable10Edited, n);
}

void WriteEditedGammaBlocks8(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // No videoSourceBit test here: the 8-bit tables depend on their edited flags alone.
    const size_t n = CHWParamRcvGeneral::kGammaTable8Bytes;
    if (set.useEditedHdrHlg[kEditedHdr8])
        AppendTableBlock(out, kBlockHdr8Edited, set.hdrTable8Edited, n);
    if (set.useEditedHdrHlg[kEditedHlg8])
        AppendTableBlock(out, kBlockHlg8Edited, set.hlgTable8Edited, n);
    // The HDR and HLG tables above go out in their plain order; the split below applies to block
    // 0x08 only, so a reader must not undo it on 0x88 or 0x94.
    if (!set.useEditedGamma8)
        return;
    // The first 384 entries split: their first two bytes pairwise from data
    // byte 0, their third bytes from data byte 768; entries 384-767 as they are.
    std::vector<uint8_t> table(n, 0);
    // Copying into a zero-filled table of full size first keeps the fixed indexes below inside the
    // buffer when the set's table is shorter.
    std::memcpy(table.data(), set.gammaTable8Edited.data(), std::min(n, set.gammaTable8Edited.size()));
    std::vector<uint8_t> b = NewBlock(kBlockGamma8Edited, kGamma8BlockBytes);
    uint8_t* data = b.data() + 4;
    for (int i = 0; i < 384; ++i) {
        // Entry 1 (table bytes 3, 4, 5) goes to data bytes 2, 3 and 769; entry 383 (bytes
        // 1149-1151) goes to 766, 767 and 1151. The split therefore fills data bytes 0-1151
        // exactly.
        data[2 * i] = table[size_t(3 * i)];
        data[2 * i + 1] = table[size_t(3 * i + 1)];
        data[768 + i] = table[size_t(3 * i + 2)];
    }
    // Entries 384-767 are table bytes 1152-2303 and keep their offsets, directly after the split
    // half.
    std::memcpy(data + 1152, table.data() + 1152, 1152);
    out.Bytes(b);
}

// --- void lines, calibration tables, buffers ---------------------------------------

void WriteVoidLineBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The two middle quarters change places (rows 1024-2047 with columns 0-1023).
    std::vector<uint8_t> table(CHWParamRcvGeneral::kVoidLineTableBytes, 0);
    // The padded copy lets the four fixed 1024-byte moves below run in full even if the set's
    // table is shorter.
    std::memcpy(table.data(), set.voidLineTable.data(), std::min(table.size(), set.voidLineTable.size()));
    std::vector<uint8_t> b = NewBlock(kBlockVoidLines, kVoidLineBlockBytes);
    uint8_t* data = b.data() + 4;
    std::memcpy(data, table.data(), 1024);
    // Table byte 2048 lands at data byte 1024 and table byte 1024 at data byte 2048. The exchange
    // is its own inverse, so repeating it restores the table's order.
    std::memcpy(data + 1024, table.data() + 2048, 1024);
    std::memcpy(data + 2048, table.data() + 1024, 1024);
    std::memcpy(data + 3072, table.data() + 3072, 1024);
    out.Bytes(b);
}

void WriteGrayCaliBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    AppendTableBlock(out, kBlockGrayCaliA, set.grayCaliTableA, CHWParamRcvGeneral::kGrayCaliTableABytes);
    AppendTableBlock(out, kBlockGrayCaliB, set.grayCaliTableB, CHWParamRcvGeneral::kGrayCaliTableBBytes);
    // C and D cannot use AppendTableBlock because their blocks hold one more byte after the table:
    // the step exponent, at offset 18436 in C and 36868 in D. Both blocks carry the same value.
    std::vector<uint8_t> c = NewBlock(kBlockGrayCaliC, kGrayCaliCBlockBytes);
    PutTable(c, 4, set.grayCaliTableC, CHWParamRcvGeneral::kGrayCaliTableCBytes);
    c.back() = set.grayCaliStepExp;
    out.Bytes(c);
    std::vector<uint8_t> d = NewBlock(kBlockGrayCaliD, kGrayCaliDBlockBytes);
    PutTable(d, 4, set.grayCaliTableD, CHWParamRcvGeneral::kGrayCaliTableDBytes);
    d.back() = set.grayCaliStepExp;
    out.Bytes(d);
}

void WriteParamBufBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    std::vector<uint8_t> b = NewBlock(kBlockParamBuf, kParamBufBlockBytes);
    PutTable(b, 4, set.paramBuf2576, CHWParamRcvGeneral::kParamBuf2576Bytes);
    // Stored as two dwords, low half at 2580 and high half at 2584, which together read as one
    // little-endian 64-bit value.
    const uint64_t word = set.qwordE114;
    tq::StoreU32LE(b.data() + 2580, uint32_t(word));
    tq::StoreU32LE(b.data() + 2584, uint32_t(word >> 32));
    // Bounded by the container as well as by the three bytes of the block; a missing element
    // leaves 0 here, not the 20 of the default record, since this block starts from NewBlock.
    for (size_t i = 0; i < 3 && i < set.tripleParam.size(); ++i)
        b[2592 + i] = set.tripleParam[i];
    out.Bytes(b);
}

void WriteCustomScanTableBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    if (!set.customScanTableEnabled)
        return;
    std::vector<uint8_t> b = NewBlock(kBlockCustomScanTable, kCustomScanTableBlockBytes);
    // Copies a fixed 1024 bytes, so the pointer the set returns has to cover that many.
    std::memcpy(b.data() + 4, set.GetCustomScanTable(), 1024);
    out.Bytes(b);
}

void WriteCustomModulePosBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // Clamped before it is used, so that the count byte, the block length and the copy loop agree.
    // With 3 entries the block is 12 + 30 = 42 bytes; with 64 or more in the set it is 652.
    const int n = std::min<int>(set.customModulePosCount, kMaxCustomModulePos);
    if (!set.customModulePosEnabled || n < 1)
        return;
    std::vector<uint8_t> b = NewBlock(kBlockCustomModulePos, kCustomModulePosHeadBytes + 10 * size_t(n));
    // The count is the only field set in the 12-byte head after the common four bytes; bytes 5-11
    // stay zero.
    b[4] = uint8_t(n);
    for (int i = 0; i < n; ++i)
        std::memcpy(b.data() + kCustomModulePosHeadBytes + 10 * size_t(i), set.customModulePos[i].bytes, 10);
    out.Bytes(b);
}

void WriteChipCustom6thBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    std::vector<uint8_t> b = NewBlock(kBlockChipCustom6th, kChipCustom6thBlockBytes);
    // The set's array has room for a head of its own in its first four bytes. Those are skipped on
    // the source side too, so the block keeps the head from NewBlock and takes only the 32 bytes
    // after it.
    std::memcpy(b.data() + 4, set.chipCustom6th + 4, kChipCustom6thBlockBytes - 4);
    out.Bytes(b);
}

// --- register lists -----------------------------------------------------------------

void WriteChipRegListBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The lists write their own blocks; one too long for the 16-bit length
    // writes nothing (the card could not take it either).
    std::vector<uint8_t> bytes;
    // The series tests are independent of each other and share one buffer; when none applies, the
    // buffer reaches the writer empty.
    if (set.IsXM11202GSeries())
        set.xm11202gRegData.SaveBlock(bytes);
    if (set.IsICND2260Series())
        set.icnd2260RegData.SaveBlock(bytes);
    if (set.IsICND3065Series())
        set.icnd3065RegData.SaveBlock(bytes);
    out.Bytes(bytes);
}

// --- remapping sheet and cabinet data ----------------------------------------------------

void WriteRemappingSheetBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    if (!set.customRemappingSheetEnabled)
        return;
    const uint8_t* sheet = set.customRemappingSheet.bytes;
    std::vector<uint8_t> b = NewBlock(kBlockRemappingSheet, kRemappingSheetBlockBytes);
    // The sheet's fields are regrouped rather than copied as one piece: mode at 4, eight
    // segment-length bytes at 5-12, data from 13, which leaves 4096 of the block's 4109 bytes for
    // it.
    b[4] = sheet[SDataRemappingSheet::kModeOffset];
    std::memcpy(b.data() + 5, sheet + SDataRemappingSheet::kSegmentLengthOffset, 8);
    std::memcpy(b.data() + 13, sheet + SDataRemappingSheet::kDataOffset, SDataRemappingSheet::kDataBytes);
    out.Bytes(b);
}

namespace {

// Head and payload of a cabinet block whose head carries the payload length
// at dword 4; the 16-bit length covers the whole block when it fits, the
// head otherwise.
std::vector<uint8_t> CabinetBlock(uint8_t id, size_t headBytes, size_t payload)
{
    const size_t total = headBytes + payload;
    std::vector<uint8_t> b = NewBlock(id, total);
    // With an 84-byte head, a payload of 65451 gives a total of 65535, which is stored as it is;
    // one byte more and the field holds 84. BlockSpan relies on the dword at 4 for these ids, so
    // it finds the full span in both cases.
    tq::StoreU16LE(b.data(), uint16_t(total <= 0xFFFF ? total : headBytes));
    tq::StoreU32LE(b.data() + 4, uint32_t(payload));
    return b;
}

} // namespace

void WriteMultiModuleBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // Kind 1 here and kind 2 in WriteShapeModuleBlock exclude each other, so a set writes at most
    // one of the two blocks.
    if (set.cabinetKind != 1 || !set.multiModuleData)
        return;
    const CMultiModuleData& data = *set.multiModuleData;
    const int64_t length = data.GetBufferLength();
    // The sign is tested first, since a negative length turned into an unsigned one would look
    // enormous.
    if (length < 0 || uint64_t(length) > kMaxCabinetPayloadBytes)
        return;
    std::vector<uint8_t> b = CabinetBlock(kBlockMultiModule, kMultiModuleHeadBytes, size_t(length));
    tq::StoreU16LE(b.data() + 8, uint16_t(data.GetRouteTypeCount()));
    tq::StoreU16LE(b.data() + 10, uint16_t(data.GetDataGroupCount()));
    b[12] = set.cabinetRotation;
    // A 16-bit word at an odd offset, right after the rotation byte; the second parameter keeps
    // only its low byte. Head bytes 16-83 stay zero.
    tq::StoreU16LE(b.data() + 13, uint16_t(set.multiCabinetParam[0]));
    b[15] = uint8_t(set.multiCabinetParam[1]);
    // An empty payload skips the object but still writes the head with its counts. On a failed
    // save only the local block is lost and nothing has reached `out`.
    if (length > 0 && data.SaveToBuffer(b.data() + kMultiModuleHeadBytes) < 0)
        return;
    out.Bytes(b);
}

void WriteShapeModuleBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    if (set.cabinetKind != 2 || !set.shapeModuleData)
        return;
    // Taken as the room to reserve, not as the final size. It includes the head, unlike the length
    // used for the other two cabinet blocks, so anything below 45 cannot be a block.
    const int64_t room = set.shapeModuleData->GetBufferLength();
    if (room < int64_t(kShapeModuleHeadBytes) || uint64_t(room) > kMaxCabinetPayloadBytes)
        return;
    // The object writes the whole block, its head included.
    std::vector<uint8_t> b(size_t(room), 0);
    // Goes in as the buffer's capacity and is read afterwards as the number of bytes the object
    // produced.
    int length = int(room);
    // The reported length is checked against both the head size and the room, because the resize
    // below would otherwise add zero bytes or cut into the head.
    if (set.shapeModuleData->SaveToBuffer(b.data(), length) < 0 || length < int(kShapeModuleHeadBytes) ||
        length > int(room))
        return;
    // Drops the unused tail, so that the next block in the file starts right after this one's last
    // byte.
    b.resize(size_t(length));
    out.Bytes(b);
}

void WriteSmallCardBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // Depends on the customer id and not on cabinetKind, so this block can follow either of the
    // other cabinet blocks.
    if (set.GetCustomerID() != 31 || !set.smallCardData)
        return;
    CSmallCardData& data = *set.smallCardData;
    const int64_t length = data.GetBufferLength();
    if (length < 0 || uint64_t(length) > kMaxCabinetPayloadBytes)
        return;
    std::vector<uint8_t> b = CabinetBlock(kBlockSmallCard, kSmallCardHeadBytes, size_t(length));
    tq::StoreU32LE(b.data() + 8, uint32_t(data.GetTypeCount()));
    tq::StoreU32LE(b.data() + 12, set.smallCardParam);
    // Last field of the head that is filled; bytes 17-52 stay zero and the payload starts at 53.
    b[16] = set.smallCardByte;
    if (length > 0 && data.SaveToBuffer(b.data() + kSmallCardHeadBytes) < 0)
        return;
    out.Bytes(b);
}

// --- calibration parameters and switches ------------------------------------------

void WriteCalibrationBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The three floats take bytes 4-15 of the 68-byte block and the rest stays zero. For other
    // customers the block is left out, while the two threshold blocks below are written for every
    // set.
    if (set.GetCustomerID() == 25) {
        std::vector<uint8_t> b = NewBlock(kBlockCustomerFloats, kCustomerFloatsBlockBytes);
        for (int i = 0; i < 3; ++i) {
            const float f = set.customerFloats[i];
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof(bits));
            tq::StoreU32LE(b.data() + 4 + 4 * i, bits);
        }
        out.Bytes(b);
    }
    // Both thresholds share one layout, so the table pairs each id with its value; its order is
    // the order of the blocks in the file.
    const struct {
        uint8_t id;
        SThresholdParam value;
    } thresholds[2] = {{kBlockCalibrationThreshold, set.calibrationThreshold},
                       {kBlockSeamThreshold, set.seamCoeffThreshold}};
    for (const auto& t : thresholds) {
        std::vector<uint8_t> b = NewBlock(t.id, kThresholdBlockBytes);
        // Four words fill bytes 4-11 and the single byte follows at 12; byte 13 stays zero.
        for (int i = 0; i < 4; ++i)
            tq::StoreU16LE(b.data() + 4 + 2 * i, t.value.words[i]);
        b[12] = t.value.byte;
        out.Bytes(b);
    }
}

void WriteSwitchStatusBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    std::vector<uint8_t> b = NewBlock(kBlockSwitchStatus, kSwitchStatusBlockBytes);
    // The one data byte in use; bytes 5-8 of the 9-byte block stay zero.
    b[4] = set.switchStatus;
    out.Bytes(b);
}

void WriteFrameParamsBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // Starts from the default record instead of a zeroed block, so bytes without a store below
    // keep their default values rather than turning into zeros.
    std::vector<uint8_t> b = DefaultBlockRecord(kBlockFrameParams);
    uint8_t* p = b.data();
    const SFrameParamBlock frame = set.frameParamBlock;
    tq::StoreU32LE(p + 4, frame.flags);
    tq::StoreU16LE(p + 8, frame.word);
    p[10] = frame.byteA;
    p[11] = frame.byteB;
    tq::StoreU16LE(p + 12, set.eepromOptionWord);
    p[14] = set.eepromOptionByte;
    p[15] = set.GetAdjustBaseDACParam();
    p[16] = set.eepromOptionSwitch;
    p[17] = set.eepromOptionFlag;
    p[18] = set.GetAdjustPercentDACParam();
    // Height comes before width here, the reverse of the module record's order in
    // WriteModuleRecordBlock.
    tq::StoreU16LE(p + 20, set.heightWithVoidLines);
    tq::StoreU16LE(p + 22, set.widthWithVoidLines);
    p[26] = set.gammaCaliFlags;
    p[27] = set.editGammaBitsExtend;
    p[32] = set.eepromOptionByte3;
    // Six words in bytes 33-44, ending just before the option byte at 45. Each value is clamped to
    // the range 0 to 1 by FractionWord.
    for (int i = 0; i < 6; ++i)
        tq::StoreU16LE(p + 33 + 2 * i, FractionWord(set.gammaFloats[i]));
    p[45] = set.eepromOptionByte2;
    tq::StoreU16LE(p + 58, set.extParamWord);
    // The file holds the opposite of the member: 0 when inverted, 1 when not.
    p[60] = set.eepromOptionInverted ? 0 : 1;
    p[61] = set.screenShowByte;
    const SRcvThermalCaliParam thermal = set.thermalCali;
    // Copied as it lies in memory, so the member order, padding and size of SRcvThermalCaliParam
    // are part of the file format. Changing the struct moves bytes in every saved file.
    std::memcpy(p + 71, &thermal, sizeof(thermal));
    out.Bytes(b);
}

// --- chip registers -------------------------------------------------------------------

bool IsChipCustomPlusExchanged(const CHWParamRcvGeneral& set)
{
    // A set that answers to both series tests is not exchanged: ICN2076 takes precedence over
    // ICN2055.
    return set.IsSupportNewColorExchange() && set.IsHasColorExchange() && set.IsICN2055Series() &&
           !set.IsICN2076Series();
}

void ExchangeChipCustomPlusColours(CHWParamRcvGeneral& set, uint8_t* first180)
{
    // As a register record: kind byte 5, flag byte 1, the registers from byte 4.
    uint8_t pack[260] = {};
    pack[0] = 5;
    pack[3] = 1;
    // Works on a copy in the record form the exchange expects, then brings back the same 180
    // bytes, so anything it does to the rest of the pack is dropped. `first180` must point to at
    // least 180 writable bytes.
    std::memcpy(pack + 4, first180, 180);
    CSendAndSaveRcvParam builder(&set);
    builder.ExchangeRegisterAndListColors(pack);
    std::memcpy(first180, pack + 4, 180);
}

void WriteChipCustomPlusBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    if (!set.IsMultiRegisterChip())
        return;
    std::vector<uint8_t> b = NewBlock(kBlockChipCustomPlus, kChipCustomPlusBlockBytes);
    // A local copy: the exchange below changes the block's bytes, and the set keeps its registers
    // in their own order.
    const SChipCustomPlus plus = set.GetChipCustomPlus();
    std::memcpy(b.data() + 4, plus.bytes, 180);
    if (IsChipCustomPlusExchanged(set))
        ExchangeChipCustomPlusColours(set, b.data() + 4);
    // Placed after the exchange and outside the 180 bytes it covers, so the decode parameters are
    // stored in the set's order. From 184 there are 76 bytes to the end of the block.
    PutTable(b, 4 + 180, set.m_pDecodeParam, CHWParamRcvGeneral::kDecodeParamBytes);
    out.Bytes(b);
}

void WriteRegistersBeforeExchangeBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // Tests only the colour exchange and not the chip series, so this block can be due when block
    // 0x84 is not exchanged or not written at all.
    if (!set.IsSupportNewColorExchange() || !set.IsHasColorExchange())
        return;
    std::vector<uint8_t> b = NewBlock(kBlockRegistersBeforeExchange, kRegistersBeforeExchangeBlockBytes);
    const SChipCustom custom = set.GetChipCustom();
    std::memcpy(b.data() + 4, custom.bytes, 16);
    const SChipCustomEX ex = set.GetChipCustomEX();
    tq::StoreU32LE(b.data() + 20, ex.value);
    const SChipGrobalConfig global = set.GetChipGrobalConfig();
    tq::StoreU32LE(b.data() + 24, global.word);
    tq::StoreU16LE(b.data() + 28, global.half);
    const SChipCustomPlus plus = set.GetChipCustomPlus();
    // The same registers as in block 0x84, but without the exchange. They end at byte 209; bytes
    // 210-285 stay zero.
    std::memcpy(b.data() + 30, plus.bytes, 180);
    out.Bytes(b);
}

// --- texts, control points, module record, current-bright ----------------------------

namespace {

// Text of at most `room - 1` bytes and its terminating zero.
void PutText(uint8_t* field, size_t room, const std::string& text)
{
    // `room` must be at least 1, or the subtraction wraps. With a room of 50, a text of 60 bytes
    // keeps its first 49 and the zero goes to index 49; the cut is by bytes, so it can fall inside
    // a multi-byte character.
    const size_t n = std::min(text.size(), room - 1);
    std::memcpy(field, text.data(), n);
    field[n] = 0;
}

} // namespace

void WriteCabinetTextsBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    std::vector<uint8_t> b = NewBlock(kBlockCabinetTexts, kCabinetTextsBlockBytes);
    b[4] = set.rcvsInCabinetFlag;
    b[5] = set.cabinetRcvCols;
    b[6] = set.cabinetRcvRows;
    // The second text comes first in the block: text2 fills the field at 7-56 and text1 the one at
    // 57-156.
    PutText(b.data() + 7, 50, set.text2);
    PutText(b.data() + 57, 100, set.text1);
    // Every card position the set keeps (28 of the block's 100), whatever
    // the grid size, so a load gives them all back.
    std::memcpy(b.data() + 157, set.rcvsInCabinetPos, SRcvGeneralMembers::kRcvsInCabinetPosBytes);
    // Eight raw bytes from each member, in the host's byte order, ending at 272 just before the
    // flag in the last byte.
    std::memcpy(b.data() + 257, set.cabinetWordA, 8);
    std::memcpy(b.data() + 265, set.cabinetWordB, 8);
    b[273] = set.cabinetPosFlag;
    out.Bytes(b);
}

void WriteGammaCtrlPointBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // The copy takes its size from the member, so the assertion stops the build if the array
    // changes size and would no longer match the layout. The points end at byte 519 and the rest
    // of the 584 bytes stays zero.
    static_assert(sizeof(set.gammaCtrlPt) == 516, "control points are 516 bytes");
    std::vector<uint8_t> b = NewBlock(kBlockGammaCtrlPt, kGammaCtrlPtBlockBytes);
    std::memcpy(b.data() + 4, set.gammaCtrlPt, sizeof(set.gammaCtrlPt));
    out.Bytes(b);
    // Narrower than the rule for the 10-bit tables: a videoSourceBit of 4 writes those tables but
    // not the 10-bit control points.
    if (set.videoSourceBit != 2)
        return;
    std::vector<uint8_t> b10 = NewBlock(kBlockGammaCtrlPt10Bit, kGammaCtrlPtBlockBytes);
    std::memcpy(b10.data() + 4, set.gammaCtrlPt10Bit, sizeof(set.gammaCtrlPt10Bit));
    out.Bytes(b10);
}

void WriteModuleRecordBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    // Seven fields fill bytes 4-15; the remaining 244 bytes of the block stay zero.
    std::vector<uint8_t> b = NewBlock(kBlockModuleRecord, kModuleRecordBlockBytes);
    tq::StoreU16LE(b.data() + 4, set.moduleWidth);
    tq::StoreU16LE(b.data() + 6, set.moduleHeight);
    tq::StoreU16LE(b.data() + 8, set.moduleCountCode);
    tq::StoreU16LE(b.data() + 10, set.voidPointCount);
    tq::StoreU16LE(b.data() + 12, set.moduleAuxWord);
    b[14] = set.moduleAuxByte1;
    b[15] = set.moduleAuxByte2;
    out.Bytes(b);
}

void WriteCurrentBrightBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out)
{
    if (!set.IsSupportCurrentBrightAdj())
        return;
    std::vector<uint8_t> b = NewBlock(kBlockCurrentBright, kCurrentBrightBlockBytes);
    // The table has the bytes from 4 up to 259; the level and the mode take the last two, so a
    // larger table would run into them.
    PutTable(b, 4, set.currentBrightSendData, CHWParamRcvGeneral::kCurrentBrightBufBytes);
    b[260] = set.GetCurrentBrightAdjLevel();
    b[261] = set.GetCurrentBrightAdjMode();
    out.Bytes(b);
}

} // namespace rcvparam
