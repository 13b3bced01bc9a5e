// Parameter file: the readers that apply the structured blocks to a
// parameter set after the block loop.
#include "rcvparam/RcvParamBlocks.h"

#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/routes/MultiModuleData.h"
#include "rcvlayout/shape/ShapeModuleData.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "tqcommon/ByteReader.h"

#include <algorithm>
#include <cstring>

namespace rcvparam {

namespace {

// The one failure code of these readers; 0 means that a block was accepted or absent.
constexpr int kMalformed = hvn::E_MALFORMED;

// Positions of the edited-table flags in useEditedHdrHlg.
constexpr int kEditedHdr12 = 0;
// The flags sit two positions apart; this file reads just the even ones.
constexpr int kEditedHdr10 = 2;
constexpr int kEditedHdr8 = 4;
constexpr int kEditedHlg12 = 6;
constexpr int kEditedHlg10 = 8;
constexpr int kEditedHlg8 = 10;

// The float is rebuilt from four little-endian bytes through an integer. Some fields sit at
// unaligned record offsets, such as 71 + 11 = 82, so casting the pointer to float would break the
// alignment and aliasing rules.
float FloatAt(const uint8_t* p)
{
    const uint32_t bits = tq::LoadU32LE(p);
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

// The destination keeps its size: surplus source bytes are dropped, and a table longer than n
// keeps its tail. The source must hold at least min(n, table size) bytes. An empty table is left
// alone, which also keeps its possibly null data pointer out of memcpy.
void CopyInto(std::vector<uint8_t>& table, const uint8_t* from, size_t n)
{
    const size_t take = std::min(n, table.size());
    if (take > 0)
        std::memcpy(table.data(), from, take);
}

// An empty range counts as all zero, so an edited table without any bytes also falls back to the
// calculated one.
bool AllZero(const uint8_t* p, size_t n)
{
    return std::all_of(p, p + n, [](uint8_t b) { return b == 0; });
}

// Text from a zero-terminated field; false when the field has no zero.
bool ReadText(const uint8_t* field, size_t room, std::string& text)
{
    // The search stops at the end of the field, so an unterminated text cannot run into the next
    // one. On failure the output string is not touched.
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(field, 0, room));
    if (!end)
        return false;
    text.assign(reinterpret_cast<const char*>(field), size_t(end - field));
    return true;
}

// A register-list block checked against its own length: the count at word
// 6 must fit the entries the block carries. The copy gets the list tag's
// version byte, which the loop does not check.
int CheckedRegBlock(BlockBytes block, uint8_t id, size_t entryBytes, std::vector<uint8_t>& copy)
{
    // The header must be complete before the count at offset 6 may be read.
    if (block->size() < size_t(kChipRegBlockHeader))
        return kMalformed;
    const size_t count = tq::LoadU16LE(block->data() + 6);
    // Five entries of 3 bytes need the header plus 15 bytes; a longer block passes, a shorter one
    // fails. The sum is done in size_t, so the largest count, 65535, cannot wrap.
    if (size_t(kChipRegBlockHeader) + count * entryBytes > block->size())
        return kMalformed;
    // The head is changed in a copy, so the collected block stays as it was read.
    copy = *block;
    copy[2] = 10;
    copy[3] = id;
    // The length word is rewritten to match the bytes handed on. It saturates: a 70000-byte block
    // gets 65535, where a plain cast would wrap to 4464.
    tq::StoreU16LE(copy.data(), uint16_t(std::min<size_t>(copy.size(), 0xFFFF)));
    return 0;
}

} // namespace

// Runs the structural checks of the Apply readers without a parameter set; the copy and the sizes
// it obtains are thrown away. The register lists' own LoadBlock is not run here, so callers of the
// Apply functions must still look at their return codes. Ids without a case are accepted.
int CheckBlock(uint8_t id, BlockBytes block)
{
    if (!block)
        return 0;
    std::vector<uint8_t> copy;
    uint16_t w = 0, h = 0;
    switch (id) {
    case kBlockCustomModulePos: {
        if (block->size() < kCustomModulePosHeadBytes)
            return kMalformed;
        const int n = (*block)[4];
        // The count byte is limited by the set's capacity and by the bytes present: 3 positions
        // need the head plus 30 bytes. ApplyCustomModulePosBlock repeats this rule, so change both
        // together.
        return n <= kMaxCustomModulePos && kCustomModulePosHeadBytes + 10 * size_t(n) <= block->size() ? 0
                                                                                                       : kMalformed;
    }
    case kBlockXM11202GRegs:
    case kBlockICND2260Regs:
        return CheckedRegBlock(block, id, 3, copy);
    case kBlockICND3065Regs:
        return CheckedRegBlock(block, id, 4, copy);
    case kBlockModuleList:
        return ReadModuleListMaxSize(block, w, h);
    case kBlockCabinetTexts: {
        // The texts are tested in the overlaid record, since a short block may end inside a field
        // and take the rest from the defaults. The fields cover bytes 7 to 56 and 57 to 156, the
        // same ranges that ApplyMiscBlocks reads.
        const std::vector<uint8_t> t = OverlayRecord(block, DefaultBlockRecord(kBlockCabinetTexts));
        return std::memchr(t.data() + 7, 0, 50) && std::memchr(t.data() + 57, 0, 100) ? 0 : kMalformed;
    }
    default:
        return 0;
    }
}

// --- control points and module record ------------------------------------------------

void ApplyGammaCtrlPointBlocks(CHWParamRcvGeneral& set, BlockBytes ctrl8, BlockBytes ctrl10)
{
    const struct {
        BlockBytes block;
        uint8_t id;
        uint8_t (*points)[129];
    } tables[2] = {{ctrl8, kBlockGammaCtrlPt, set.gammaCtrlPt}, {ctrl10, kBlockGammaCtrlPt10Bit, set.gammaCtrlPt10Bit}};
    for (const auto& t : tables) {
        if (t.block) {
            const std::vector<uint8_t> record = OverlayRecord(t.block, DefaultBlockRecord(t.id));
            // One copy fills all four channel rows of 129 bytes, because the rows are contiguous.
            // Channel 2, for instance, starts at record offset 4 + 2 * 129 = 262.
            std::memcpy(t.points, record.data() + 4, 4 * 129);
        } else {
            // Without a block only the first byte of each channel is cleared; the other 128 keep
            // their earlier contents.
            for (int channel = 0; channel < 4; ++channel)
                t.points[channel][0] = 0;
        }
    }
}

// Unlike the list readers, this one has no early return for an absent block: all seven fields are
// written from the overlaid record on each call.
void ApplyModuleRecordBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    const std::vector<uint8_t> r = OverlayRecord(block, DefaultBlockRecord(kBlockModuleRecord));
    const uint8_t* p = r.data();
    set.moduleWidth = tq::LoadU16LE(p + 4);
    set.moduleHeight = tq::LoadU16LE(p + 6);
    set.moduleCountCode = tq::LoadU16LE(p + 8);
    set.voidPointCount = tq::LoadU16LE(p + 10);
    set.moduleAuxWord = tq::LoadU16LE(p + 12);
    set.moduleAuxByte1 = p[14];
    set.moduleAuxByte2 = p[15];
}

// Finds the largest width and the largest height over the listed modules. Both outputs are zeroed
// first, so an absent, empty or malformed list leaves 0 by 0.
int ReadModuleListMaxSize(BlockBytes block, uint16_t& width, uint16_t& height)
{
    width = 0;
    height = 0;
    if (!block)
        return 0;
    constexpr size_t kFirstRecord = 17;
    constexpr size_t kRecordBytes = 13;
    if (block->size() < 7)
        return kMalformed;
    const size_t count = tq::LoadU16LE(block->data() + 5);
    // A list with no entries is accepted even when the block ends before the first record at byte
    // 17. Two entries need 17 + 26 = 43 bytes.
    if (count > 0 && kFirstRecord + count * kRecordBytes > block->size())
        return kMalformed;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* rec = block->data() + kFirstRecord + i * kRecordBytes;
        // Records with bit 2 set in their first byte do not count towards the size.
        if (rec[0] & 0x04)
            continue;
        // The two maxima are independent: modules of 64 by 32 and 32 by 64 give 64 by 64, a size
        // that no single module has.
        width = std::max(width, tq::LoadU16LE(rec + 7));
        height = std::max(height, tq::LoadU16LE(rec + 9));
    }
    return 0;
}

// --- register lists ------------------------------------------------------------------------

int ApplyXM11202GRegBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    if (!block)
        return 0;
    std::vector<uint8_t> copy;
    if (const int rc = CheckedRegBlock(block, kBlockXM11202GRegs, 3, copy))
        return rc;
    CXM11202GRegData list;
    // The list is loaded with the set's chip type, so that must be in place before this call. The
    // set receives the list only after a successful load; a failure leaves its earlier list
    // standing.
    if (list.LoadBlock(copy.data(), copy.size(), set.GetChipType()) != 0)
        return kMalformed;
    set.SetXM11202GRegData(list);
    return 0;
}

int ApplyICND2260RegBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    if (!block)
        return 0;
    std::vector<uint8_t> copy;
    // The entry size of 3 must agree with the one CheckBlock uses for this id.
    if (const int rc = CheckedRegBlock(block, kBlockICND2260Regs, 3, copy))
        return rc;
    CICNChipRegData list;
    if (list.LoadBlock(copy.data(), copy.size()) != 0)
        return kMalformed;
    set.SetICND2260RegData(list);
    return 0;
}

int ApplyICND3065RegBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    if (!block)
        return 0;
    std::vector<uint8_t> copy;
    // Entries take 4 bytes here, against 3 in the other two lists. With the wrong size, the count
    // check would accept truncated blocks or refuse good ones.
    if (const int rc = CheckedRegBlock(block, kBlockICND3065Regs, 4, copy))
        return rc;
    CICND3065ChipData list;
    if (list.LoadBlock(copy.data(), copy.size()) != 0)
        return kMalformed;
    set.SetICND3065RegData(list);
    return 0;
}

// --- frame, DAC, gamma-control and thermal parameters -------------------------------------

void ApplyFrameParamsBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    const std::vector<uint8_t> r = OverlayRecord(block, DefaultBlockRecord(kBlockFrameParams));
    const uint8_t* p = r.data();
    SFrameParamBlock frame;
    frame.flags = tq::LoadU32LE(p + 4);
    frame.word = tq::LoadU16LE(p + 8);
    frame.byteA = p[10];
    frame.byteB = p[11];
    set.frameParamBlock = frame;
    // Any non-zero byte is stored as 1.
    set.eepromOptionSwitch = p[16] ? 1 : 0;
    set.eepromOptionWord = tq::LoadU16LE(p + 12);
    set.eepromOptionByte = p[14];
    set.eepromOptionFlag = p[17];
    set.SetAdjustBaseDACParam(p[15]);
    set.SetAdjustPercentDACParam(p[18]);
    set.screenShowByte = p[61];
    set.gammaCaliFlags = p[26];
    set.editGammaBitsExtend = p[27];
    set.eepromOptionByte2 = p[45];
    set.eepromOptionByte3 = p[32];
    set.extParamWord = tq::LoadU16LE(p + 58);
    // Only the low two bits count, and only the value 1 gives 0. So 0x05 gives 0, while 0x00, 0x02
    // and 0x03 give 1.
    set.eepromOptionInverted = (p[60] & 0x03) == 1 ? 0 : 1;

    // Colour targets come in pairs (0, 3), (1, 4), (2, 5); a pair whose
    // first word lies below its second is not a valid target and takes the
    // defaults.
    for (int i = 0; i < 3; ++i) {
        // The first words lie at 33, 35 and 37, their partners at 39, 41 and 43.
        const uint16_t first = tq::LoadU16LE(p + 33 + 2 * i);
        const uint16_t second = tq::LoadU16LE(p + 39 + 2 * i);
        // Equal words are accepted. Words are scaled so that 65535 becomes 1.0.
        if (first >= second) {
            set.gammaFloats[i] = float(double(first) / 65535.0);
            set.gammaFloats[i + 3] = float(double(second) / 65535.0);
        } else {
            // Both halves are replaced together, by about 0.75 and 0.35, so a default never gets
            // paired with a value from the file.
            set.gammaFloats[i] = float(49151.0 / 65535.0);
            set.gammaFloats[i + 3] = float(22937.0 / 65535.0);
        }
    }

    SRcvThermalCaliParam thermal;
    std::memcpy(&thermal, p + 71, sizeof(thermal));
    // The record's third temperature must lie below its fourth.
    if (!(FloatAt(p + 71 + 11) < FloatAt(p + 71 + 15))) {
        // The test above is written as a negated "less than" so that a NaN in either temperature
        // also ends up here; "greater or equal" would let it through. Equal temperatures are
        // replaced too.
        thermal.values[2] = 30.1f;
        thermal.values[3] = 70.0f;
    }
    set.thermalCali = thermal;
    set.ResetScreenShakeParam();
}

// --- scan table, parameter buffer, texts -------------------------------------------------

int ApplyMiscBlocks(CHWParamRcvGeneral& set, BlockBytes scanTable, BlockBytes paramBuf, BlockBytes texts)
{
    // Both texts are extracted before the set is written to, so a malformed text block leaves the
    // set unchanged.
    const std::vector<uint8_t> t = OverlayRecord(texts, DefaultBlockRecord(kBlockCabinetTexts));
    std::string text1, text2;
    // The field order is the reverse of the names: text1 is the 100-byte field at 57, text2 the
    // 50-byte field at 7.
    if (!ReadText(t.data() + 57, 100, text1) || !ReadText(t.data() + 7, 50, text2))
        return kMalformed;

    // An absent scan table keeps what the set already holds, whereas the parameter buffer and the
    // texts are written on each successful call.
    if (scanTable) {
        const std::vector<uint8_t> s = OverlayRecord(scanTable, DefaultBlockRecord(kBlockCustomScanTable));
        std::memcpy(reinterpret_cast<uint8_t*>(&set.customScanTable), s.data() + 4, 1024);
    }

    const std::vector<uint8_t> b = OverlayRecord(paramBuf, DefaultBlockRecord(kBlockParamBuf));
    CopyInto(set.paramBuf2576, b.data() + 4, CHWParamRcvGeneral::kParamBuf2576Bytes);
    // The 64-bit value is stored as two little-endian words, low word first: 1 followed by 2 gives
    // 0x0000000200000001.
    set.qwordE114 = uint64_t(tq::LoadU32LE(b.data() + 2580)) | (uint64_t(tq::LoadU32LE(b.data() + 2584)) << 32);
    // Three bytes are taken, and zeros among them are then replaced by 20, so 0, 35, 0 becomes 20,
    // 35, 20.
    set.tripleParam.assign(b.begin() + 2592, b.begin() + 2595);
    for (uint8_t& v : set.tripleParam)
        if (v == 0)
            v = 20;

    set.rcvsInCabinetFlag = t[4];
    set.cabinetPosFlag = t[273];
    set.cabinetRcvCols = t[5];
    set.cabinetRcvRows = t[6];
    std::memcpy(set.cabinetWordA, t.data() + 257, 8);
    std::memcpy(set.cabinetWordB, t.data() + 265, 8);
    set.text1 = text1;
    set.text2 = text2;
    // Every card position the set holds comes back (the block has room for
    // 100, the set keeps 28).
    std::memcpy(set.rcvsInCabinetPos, t.data() + 157, SRcvGeneralMembers::kRcvsInCabinetPosBytes);
    return 0;
}

// An order count of zero means that there is no usable table, and the identity order is put in its
// place: scan mode 8 gives count 8 and order 0 to 7. A table with a non-zero count is kept. The
// scan mode must be final before this runs.
void RepairCustomScanTable(CHWParamRcvGeneral& set)
{
    SScanTable& table = set.customScanTable;
    if (table.orderCount != 0)
        return;
    const int scan = set.GetScanMode();
    table.orderCount = uint8_t(scan);
    // The fill is bounded by the array as well as by the scan mode, so a large scan mode cannot
    // write past the order.
    const int n = std::min(scan, int(sizeof(table.order)));
    for (int i = 0; i < n; ++i)
        table.order[i] = uint8_t(i);
}

int ApplyCustomModulePosBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    if (!block)
        return 0;
    if (block->size() < kCustomModulePosHeadBytes)
        return kMalformed;
    const int n = (*block)[4];
    // The whole block is validated before the count is stored, so a refused block leaves count and
    // positions as they were.
    if (n > kMaxCustomModulePos || kCustomModulePosHeadBytes + 10 * size_t(n) > block->size())
        return kMalformed;
    // Positions beyond the new count are not cleared; the count alone tells which ones came from
    // this block.
    set.customModulePosCount = n;
    for (int i = 0; i < n; ++i)
        std::memcpy(set.customModulePos[i].bytes, block->data() + kCustomModulePosHeadBytes + 10 * size_t(i), 10);
    return 0;
}

// --- calibration parameters, void lines, calibration tables -------------------------------

void ApplyCalibrationBlocks(CHWParamRcvGeneral& set, BlockBytes floats, BlockBytes threshold, BlockBytes seam,
                            BlockBytes switchStatus)
{
    // The float block is applied for customer id 25 only, so the id must be loaded first. Other
    // sets keep their floats.
    if (set.GetCustomerID() == 25) {
        const std::vector<uint8_t> f = OverlayRecord(floats, DefaultBlockRecord(kBlockCustomerFloats));
        for (int i = 0; i < 3; ++i)
            set.customerFloats[i] = FloatAt(f.data() + 4 + 4 * i);
    }
    const struct {
        BlockBytes block;
        uint8_t id;
        SThresholdParam* value;
    } thresholds[2] = {{threshold, kBlockCalibrationThreshold, &set.calibrationThreshold},
                       {seam, kBlockSeamThreshold, &set.seamCoeffThreshold}};
    for (const auto& t : thresholds) {
        // Both thresholds share one layout: four words at bytes 4 to 11 and a single byte at 12.
        const std::vector<uint8_t> r = OverlayRecord(t.block, DefaultBlockRecord(t.id));
        SThresholdParam v;
        for (int i = 0; i < 4; ++i)
            v.words[i] = tq::LoadU16LE(r.data() + 4 + 2 * i);
        v.byte = r[12];
        *t.value = v;
    }
    set.switchStatus = OverlayRecord(switchStatus, DefaultBlockRecord(kBlockSwitchStatus))[4];
}

// Builds two running-count tables of 2048 bytes each, the first for the height and the second for
// the width. The set's maxHeight and maxWidth must be loaded before, since the extended sizes are
// computed from them.
void ApplyVoidLineBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    const std::vector<uint8_t> r = OverlayRecord(block, DefaultBlockRecord(kBlockVoidLines));
    const uint8_t* data = r.data() + 4;
    std::vector<uint8_t>& table = set.voidLineTable;
    table.assign(CHWParamRcvGeneral::kVoidLineTableBytes, 0);
    std::memcpy(table.data(), data, 1024);
    // The two middle quarters change places: the block holds the first 1024 bytes of both tables
    // and then the second 1024 bytes of both, while the set keeps each table in one piece.
    std::memcpy(table.data() + 2048, data + 1024, 1024);
    std::memcpy(table.data() + 1024, data + 2048, 1024);
    std::memcpy(table.data() + 3072, data + 3072, 1024);
    // Each half counts the void lines before a line: it never decreases.
    for (size_t half : {size_t(0), size_t(2048)})
        for (size_t k = 0; k < 2047; ++k)
            table[half + k + 1] = std::max(table[half + k + 1], table[half + k]);
    // After the running maximum (0, 2, 1, 3 becomes 0, 2, 2, 3) the last entry of each half is its
    // largest, and so its total. With a total of 8 and a maxHeight of 1080 the result is 1088.
    set.heightWithVoidLines = uint16_t(table[2047] + set.maxHeight);
    set.widthWithVoidLines = uint16_t(table[4095] + set.maxWidth);
}

// The blocks are passed in the order A, C, B, D. All four have the same type, so the compiler will
// not notice swapped arguments.
void ApplyGrayCaliBlocks(CHWParamRcvGeneral& set, BlockBytes a, BlockBytes c, BlockBytes b, BlockBytes d)
{
    const std::vector<uint8_t> ra = OverlayRecord(a, DefaultBlockRecord(kBlockGrayCaliA));
    const std::vector<uint8_t> rc = OverlayRecord(c, DefaultBlockRecord(kBlockGrayCaliC));
    const std::vector<uint8_t> rb = OverlayRecord(b, DefaultBlockRecord(kBlockGrayCaliB));
    const std::vector<uint8_t> rd = OverlayRecord(d, DefaultBlockRecord(kBlockGrayCaliD));
    CopyInto(set.grayCaliTableA, ra.data() + 4, CHWParamRcvGeneral::kGrayCaliTableABytes);
    CopyInto(set.grayCaliTableC, rc.data() + 4, CHWParamRcvGeneral::kGrayCaliTableCBytes);
    CopyInto(set.grayCaliTableB, rb.data() + 4, CHWParamRcvGeneral::kGrayCaliTableBBytes);
    CopyInto(set.grayCaliTableD, rd.data() + 4, CHWParamRcvGeneral::kGrayCaliTableDBytes);
    // The step exponent is the last byte of the C record, so its position depends on the record's
    // length. Here rc is that record, not a return code.
    set.grayCaliStepExp = rc.back();
}

void ApplyChipCustom6thBlock(CHWParamRcvGeneral& set, BlockBytes block)
{
    const std::vector<uint8_t> r = OverlayRecord(block, DefaultBlockRecord(kBlockChipCustom6th));
    // The head is copied along with the data, so offsets in the set's array equal offsets in the
    // block.
    std::memcpy(set.chipCustom6th, r.data(), kChipCustom6thBlockBytes);
    // The length word is set to the full block size, whatever length the file gave. Its high byte
    // is fixed at 0, so this form holds only for sizes below 256.
    set.chipCustom6th[0] = uint8_t(kChipCustom6thBlockBytes);
    set.chipCustom6th[1] = 0;
}

void ApplyRemappingAndCurrentBlocks(CHWParamRcvGeneral& set, BlockBytes sheet, BlockBytes currentBright)
{
    // The sheet is read only when the set already has it enabled, so that switch must be applied
    // before this call; otherwise the block is ignored.
    if (set.customRemappingSheetEnabled) {
        const std::vector<uint8_t> r = OverlayRecord(sheet, DefaultBlockRecord(kBlockRemappingSheet));
        uint8_t* s = set.customRemappingSheet.bytes;
        // Clearing first leaves zeros in any sheet bytes that the three parts below do not cover.
        std::memset(s, 0, sizeof(set.customRemappingSheet.bytes));
        s[SDataRemappingSheet::kModeOffset] = r[4];
        std::memcpy(s + SDataRemappingSheet::kSegmentLengthOffset, r.data() + 5, 8);
        std::memcpy(s + SDataRemappingSheet::kDataOffset, r.data() + 13, SDataRemappingSheet::kDataBytes);
    }
    // The answer must already reflect the loaded set, because without support neither the data nor
    // the level and mode are taken from the block.
    if (set.IsSupportCurrentBrightAdj()) {
        const std::vector<uint8_t> r = OverlayRecord(currentBright, DefaultBlockRecord(kBlockCurrentBright));
        CopyInto(set.currentBrightSendData, r.data() + 4, CHWParamRcvGeneral::kCurrentBrightBufBytes);
        set.SetCurrentBrightAdjLevel(r[260]);
        set.SetCurrentBrightAdjMode(r[261]);
    }
}

void ApplyDecodeParamFromBlock(CHWParamRcvGeneral& set, BlockBytes chipCustomPlus)
{
    const std::vector<uint8_t> r = OverlayRecord(chipCustomPlus, DefaultBlockRecord(kBlockChipCustomPlus));
    // The decode parameters start 180 bytes into the record's data, after the 4-byte head, so at
    // offset 184.
    CopyInto(set.m_pDecodeParam, r.data() + 4 + 180, CHWParamRcvGeneral::kDecodeParamBytes);
}

// --- gamma tables ------------------------------------------------------------------------

void ReadGamma8Block(BlockBytes block, std::vector<uint8_t>& table)
{
    constexpr size_t kTable = CHWParamRcvGeneral::kGammaTable8Bytes;
    // The table gets its full size and zeros even when there is no block, so callers can rely on
    // its length.
    table.assign(kTable, 0);
    if (!block)
        return;
    const size_t length = block->size();
    // The padded buffer lets the code below use fixed offsets for any block length; bytes that the
    // block lacks read as zero.
    std::vector<uint8_t> data(kTable, 0);
    if (length > 4)
        std::memcpy(data.data(), block->data() + 4, std::min(length - 4, kTable));
    // Older files: below 772 bytes the second and third quarters of the
    // 16-bit entries repeat the first 128 bytes; below 1156 bytes the
    // entries have 16 bits and no third byte.
    if (length < 772) {
        std::memcpy(data.data() + 512, data.data(), 128);
        std::memcpy(data.data() + 640, data.data(), 128);
    }
    // The block keeps 384 two-byte entries first and their third bytes from 768 on; the table
    // interleaves them. Entry 10 takes data bytes 20, 21 and 778 and lands at table bytes 30 to
    // 32. The third bytes end at 1152, hence the limit of 1156 with the head.
    for (size_t i = 0; i < 384; ++i) {
        table[3 * i] = data[2 * i];
        table[3 * i + 1] = data[2 * i + 1];
        table[3 * i + 2] = length < 1156 ? 0 : data[768 + i];
    }
    if (length >= kGamma8BlockBytes) {
        // In the full form the second half already has the table's layout and is copied as it
        // stands.
        std::memcpy(table.data() + 1152, data.data() + 1152, 1152);
    } else {
        // Short forms carry one colour's worth: the other two repeat it.
        std::memcpy(table.data() + 1152, table.data() + 192, 576);
        // The repeated part is table bytes 192 to 767, that is 192 entries of 3 bytes. The two
        // copies fill 1152 to 2303 and do not overlap their source. They must follow the
        // interleaving loop, which produces that source.
        std::memcpy(table.data() + 1728, table.data() + 192, 576);
    }
}

namespace {

// The edited table of one HDR, HLG or 12-bit plain table: the block's table
// when it has a non-zero byte, the calculated one otherwise.
void TakeEditedOrCalculated(BlockBytes block, std::vector<uint8_t>& edited, const std::vector<uint8_t>& calculated,
                            uint8_t id)
{
    // Neither vector is resized, so the fallback copy is held to the shorter one.
    const size_t n = std::min(edited.size(), calculated.size());
    if (block) {
        const std::vector<uint8_t> r = OverlayRecord(block, DefaultBlockRecord(id));
        // The head is left out of the test, since its non-zero id would make every block look
        // edited.
        if (!AllZero(r.data() + 4, r.size() - 4)) {
            CopyInto(edited, r.data() + 4, r.size() - 4);
            return;
        }
    }
    std::copy(calculated.begin(), calculated.begin() + std::ptrdiff_t(n), edited.begin());
}

} // namespace

// Each edited table is touched only when its flag is set, so the flags must be loaded first. The
// calculated tables must be complete as well, because they are copied here as the fallback and
// later changes to them would not follow.
void ApplyEditedGammaTables(CHWParamRcvGeneral& set, BlockBytes gamma12, BlockBytes hdr12, BlockBytes hlg12,
                            BlockBytes gamma10, BlockBytes hdr10, BlockBytes hlg10, BlockBytes gamma8,
                            BlockBytes hdr8, BlockBytes hlg8)
{
    const struct {
        uint8_t flag;
        BlockBytes block;
        std::vector<uint8_t>* edited;
        const std::vector<uint8_t>* calculated;
        uint8_t id;
    } rule[] = {
        {set.useEditedHdrHlg[kEditedHdr12], hdr12, &set.hdrTable12Edited, &set.hdrTable12, kBlockHdr12Edited},
        {set.useEditedHdrHlg[kEditedHlg12], hlg12, &set.hlgTable12Edited, &set.hlgTable12, kBlockHlg12Edited},
        {set.useEditedGamma12, gamma12, &set.gammaTable12Edited, &set.gammaTable12, kBlockGamma12Edited},
        {set.useEditedHdrHlg[kEditedHdr10], hdr10, &set.hdrTable10Edited, &set.hdrTable10, kBlockHdr10Edited},
        {set.useEditedHdrHlg[kEditedHlg10], hlg10, &set.hlgTable10Edited, &set.hlgTable10, kBlockHlg10Edited},
        {set.useEditedHdrHlg[kEditedHdr8], hdr8, &set.hdrTable8Edited, &set.hdrTable8, kBlockHdr8Edited},
        {set.useEditedHdrHlg[kEditedHlg8], hlg8, &set.hlgTable8Edited, &set.hlgTable8, kBlockHlg8Edited},
    };
    for (const auto& r : rule)
        if (r.flag)
            TakeEditedOrCalculated(r.block, *r.edited, *r.calculated, r.id);

    // The plain 10- and 8-bit tables: a present block is copied first; an
    // edited table left all zero becomes the calculated one.
    if (set.useEditedGamma10) {
        // These two tables differ from the rule list when the block is absent: an edited table
        // that already has a non-zero byte is kept, where the rule list would overwrite it with
        // the calculated one.
        if (gamma10) {
            const std::vector<uint8_t> r = OverlayRecord(gamma10, DefaultBlockRecord(kBlockGamma10Edited));
            CopyInto(set.gammaTable10Edited, r.data() + 4, r.size() - 4);
        }
        // The test looks at the edited table after the copy, so a block of zeros ends in the
        // fallback too. The assignment also takes over the calculated table's size.
        if (AllZero(set.gammaTable10Edited.data(), set.gammaTable10Edited.size()))
            set.gammaTable10Edited = set.gammaTable10;
    }
    if (set.useEditedGamma8) {
        if (gamma8) {
            std::vector<uint8_t> table;
            // The 8-bit block goes through its own reader rather than a default record, because
            // its shorter forms have to be expanded to the three-byte layout first.
            ReadGamma8Block(gamma8, table);
            CopyInto(set.gammaTable8Edited, table.data(), table.size());
        }
        if (AllZero(set.gammaTable8Edited.data(), set.gammaTable8Edited.size()))
            set.gammaTable8Edited = set.gammaTable8;
    }
}

} // namespace rcvparam
