#pragma once
// The structured blocks of the receiving-card parameter file: one writer per
// block (appending the whole block, head {length, 10, id} included, when
// the block is due) and the readers that apply what the block loop
// collected to a parameter set. Blocks arrive as their bytes, head
// included (null when the file has none); a reader lays a short block over
// its default record and takes no more of a long one than its layout.
#include "TQHVNDevice/HWParamRcvGeneral.h"
#include "tqcommon/ByteWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rcvparam {

// Block ids.
enum : uint8_t {
    kBlockGamma8Edited = 0x08,
    kBlockGamma10Edited = 0x0A,
    kBlockGamma12Edited = 0x96,
    kBlockHdr12Edited = 0x97,
    kBlockHlg12Edited = 0x98,
    kBlockHdr10Edited = 0x87,
    kBlockHlg10Edited = 0x93,
    kBlockHdr8Edited = 0x88,
    kBlockHlg8Edited = 0x94,
    kBlockVoidLines = 0x8D,
    kBlockGrayCaliA = 0x91,
    kBlockGrayCaliB = 0x95,
    kBlockGrayCaliC = 0xD8,
    kBlockGrayCaliD = 0xDA,
    kBlockParamBuf = 0x8E,
    kBlockCustomScanTable = 0x10,
    kBlockCustomModulePos = 0x81,
    kBlockChipCustom6th = 0x07,
    kBlockXM11202GRegs = 0xD1,
    kBlockICND2260Regs = 0xD9,
    kBlockICND3065Regs = 0xDB,
    kBlockRemappingSheet = 0xD3,
    kBlockMultiModule = 0xD5,
    kBlockShapeModule = 0xD0,
    kBlockSmallCard = 0xD7,
    kBlockCustomerFloats = 0x82,
    kBlockCalibrationThreshold = 0x83,
    kBlockSeamThreshold = 0x89,
    kBlockSwitchStatus = 0x86,
    kBlockFrameParams = 0x8A,
    kBlockChipCustomPlus = 0x84,
    kBlockRegistersBeforeExchange = 0x8C,
    kBlockCabinetTexts = 0xCD,
    kBlockGammaCtrlPt = 0x8F,
    kBlockGammaCtrlPt10Bit = 0x92,
    kBlockModuleRecord = 0xCA,
    kBlockCurrentBright = 0xDC,
    kBlockModuleList = 0x02,
};

// Catalogue lengths of the fixed-size blocks, head included.
constexpr size_t kGamma8BlockBytes = 2308;
constexpr size_t kGamma10BlockBytes = 9220;
constexpr size_t kGamma12BlockBytes = 36868;
constexpr size_t kVoidLineBlockBytes = 4100;
constexpr size_t kGrayCaliABBlockBytes = 6148;
constexpr size_t kGrayCaliCBlockBytes = 18437;
constexpr size_t kGrayCaliDBlockBytes = 36869;
constexpr size_t kParamBufBlockBytes = 2595;
constexpr size_t kCustomScanTableBlockBytes = 1028;
constexpr size_t kChipCustom6thBlockBytes = 36;
constexpr size_t kRemappingSheetBlockBytes = 4109;
constexpr size_t kMultiModuleHeadBytes = 84;
constexpr size_t kShapeModuleHeadBytes = 45;
constexpr size_t kSmallCardHeadBytes = 53;
constexpr size_t kCustomerFloatsBlockBytes = 68;
constexpr size_t kThresholdBlockBytes = 14;
constexpr size_t kSwitchStatusBlockBytes = 9;
constexpr size_t kFrameParamsBlockBytes = 260;
constexpr size_t kChipCustomPlusBlockBytes = 260;
constexpr size_t kRegistersBeforeExchangeBlockBytes = 286;
constexpr size_t kCabinetTextsBlockBytes = 274;
constexpr size_t kGammaCtrlPtBlockBytes = 584;
constexpr size_t kModuleRecordBlockBytes = 260;
constexpr size_t kCurrentBrightBlockBytes = 262;
// Custom module positions: 12-byte head, 10 bytes an entry, at most 64.
constexpr size_t kCustomModulePosHeadBytes = 12;
constexpr int kMaxCustomModulePos = 64;
// Largest cabinet-data payload a file may carry (far above any layout the
// objects build; a bigger count is taken as a damaged file).
constexpr uint32_t kMaxCabinetPayloadBytes = 64u * 1024u * 1024u;

// Bytes the block at `block` spans in a sequence with `left` bytes left:
// its 16-bit length, except for the cabinet-data blocks whose head carries
// a 32-bit length (0xD0: the whole block at dword 4; 0xD5 and 0xD7: the
// payload after their 84- and 53-byte heads). 0 when the block is malformed
// (a length below its head or past the bytes left).
size_t BlockSpan(const uint8_t* block, size_t left);

// A block as the file holds it (head included); null when absent.
using BlockBytes = const std::vector<uint8_t>*;

// The default record of a fixed-size block laid over with the block's
// first min(its length, the record's) bytes.
std::vector<uint8_t> OverlayRecord(BlockBytes block, std::vector<uint8_t> defaults);
// Default records (head included) of the blocks that have one.
std::vector<uint8_t> DefaultBlockRecord(uint8_t id);

// ----------------------------------------------------------------------------
// Writers, each appending its block when it is due.
void WriteEditedGammaBlocks12(CHWParamRcvGeneral& set, tq::ByteWriter& out); // 0x97 0x98 0x96
void WriteEditedGammaBlocks10(CHWParamRcvGeneral& set, tq::ByteWriter& out); // 0x87 0x93 0x0A
void WriteEditedGammaBlocks8(CHWParamRcvGeneral& set, tq::ByteWriter& out);  // 0x88 0x94 0x08
void WriteVoidLineBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteGrayCaliBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out); // 0x91 0x95 0xD8 0xDA
void WriteParamBufBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteCustomScanTableBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteCustomModulePosBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteChipCustom6thBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteChipRegListBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out); // 0xD1 0xD9 0xDB
void WriteRemappingSheetBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteMultiModuleBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteShapeModuleBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteSmallCardBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteCalibrationBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out); // 0x82 0x83 0x89
void WriteSwitchStatusBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteFrameParamsBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteChipCustomPlusBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteRegistersBeforeExchangeBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteCabinetTextsBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteGammaCtrlPointBlocks(CHWParamRcvGeneral& set, tq::ByteWriter& out); // 0x8F 0x92
void WriteModuleRecordBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);
void WriteCurrentBrightBlock(CHWParamRcvGeneral& set, tq::ByteWriter& out);

// Whether the chip-custom-plus registers pass the colour exchange on their
// way into (and out of) block 0x84.
bool IsChipCustomPlusExchanged(const CHWParamRcvGeneral& set);
// The first 180 bytes of a chip-custom-plus record through the set's two
// register colour exchanges, each colour byte moved once.
void ExchangeChipCustomPlusColours(CHWParamRcvGeneral& set, uint8_t* first180);

// ----------------------------------------------------------------------------
// Readers. Each applies one block (or its default) to the set; those that
// can meet a malformed block return 0 or 0xE0830013 and change nothing then.

// Whether a block the readers below would refuse is malformed: the counts
// of 0x81, 0xD1, 0xD9, 0xDB and 0x02 against their capacity and the bytes
// the block holds, the texts of 0xCD without their zero. 0 or 0xE0830013;
// a load runs this over every block before it applies any.
int CheckBlock(uint8_t id, BlockBytes block);

// 0x8F / 0x92: the control points, or their four counts cleared.
void ApplyGammaCtrlPointBlocks(CHWParamRcvGeneral& set, BlockBytes ctrl8, BlockBytes ctrl10);
// 0xCA: the full module record.
void ApplyModuleRecordBlock(CHWParamRcvGeneral& set, BlockBytes block);
// 0x02 of older files: the largest width and height of its module records
// (0 when none). 0xE0830013 when its count runs past the block.
int ReadModuleListMaxSize(BlockBytes block, uint16_t& width, uint16_t& height);
// 0xD1, 0xD9, 0xDB: a register list replacing the set's (chip type from
// the set); 0xE0830013 when the count runs past the block.
int ApplyXM11202GRegBlock(CHWParamRcvGeneral& set, BlockBytes block);
int ApplyICND2260RegBlock(CHWParamRcvGeneral& set, BlockBytes block);
int ApplyICND3065RegBlock(CHWParamRcvGeneral& set, BlockBytes block);
// 0x8A: frame, DAC, gamma-control and thermal parameters (step with the
// screen-shake reset).
void ApplyFrameParamsBlock(CHWParamRcvGeneral& set, BlockBytes block);
// 0x10, 0x8E, 0xCD. 0xE0830013 for a text without its terminating zero.
int ApplyMiscBlocks(CHWParamRcvGeneral& set, BlockBytes scanTable, BlockBytes paramBuf, BlockBytes texts);
// A custom scan table without a scan count takes the scan mode and the
// plain order 0, 1, 2 ...
void RepairCustomScanTable(CHWParamRcvGeneral& set);
// 0x81: 0xE0830013 for a count above 64 or past the block.
int ApplyCustomModulePosBlock(CHWParamRcvGeneral& set, BlockBytes block);
// 0x82 (customer 25 only), 0x83, 0x89, 0x86.
void ApplyCalibrationBlocks(CHWParamRcvGeneral& set, BlockBytes floats, BlockBytes threshold, BlockBytes seam,
                            BlockBytes switchStatus);
// 0x8D: the void-line table (zeros without it), quarters put back, each
// half made non-decreasing, and the sizes with void lines.
void ApplyVoidLineBlock(CHWParamRcvGeneral& set, BlockBytes block);
// 0x91, 0xD8, 0x95, 0xDA and 0x07.
void ApplyGrayCaliBlocks(CHWParamRcvGeneral& set, BlockBytes a, BlockBytes c, BlockBytes b, BlockBytes d);
void ApplyChipCustom6thBlock(CHWParamRcvGeneral& set, BlockBytes block);
// 0xD3 (when the custom sheet is in use) and 0xDC (when the chip supports
// the current-bright adjustment); zeros for an absent block.
void ApplyRemappingAndCurrentBlocks(CHWParamRcvGeneral& set, BlockBytes sheet, BlockBytes currentBright);
// 0x84's decode parameters (data bytes 180-255).
void ApplyDecodeParamFromBlock(CHWParamRcvGeneral& set, BlockBytes chipCustomPlus);
// The edited tables of one depth from their blocks by the gamma rule:
// calculated tables are taken as they stand in the set.
void ApplyEditedGammaTables(CHWParamRcvGeneral& set, BlockBytes gamma12, BlockBytes hdr12, BlockBytes hlg12,
                            BlockBytes gamma10, BlockBytes hdr10, BlockBytes hlg10, BlockBytes gamma8,
                            BlockBytes hdr8, BlockBytes hlg8);
// The 8-bit edited table from a block 0x08 of any length the files have
// used (the split layout, and the shorter forms of older files).
void ReadGamma8Block(BlockBytes block, std::vector<uint8_t>& table);

} // namespace rcvparam

namespace rcvparam {

// ----------------------------------------------------------------------------
// Cabinet-data blocks. Before the block loop the set's cabinet objects are
// emptied (route types, data groups, shaped layouts, and the small-card
// types for customer 31); during it each cabinet block's payload goes to
// its object at once; after the other blocks the objects get the set's
// chip and scan settings.
void ResetCabinetObjectsForLoad(CHWParamRcvGeneral& set);
// `block` spans `length` bytes (BlockSpan), head included. 0; 0xE0830013
// for a head the block cannot hold or a payload count the object refuses.
int LoadCabinetBlockPayload(CHWParamRcvGeneral& set, uint8_t id, const uint8_t* block, size_t length);
// The set's cabinet fields from the blocks' heads and the objects' modes.
void ApplyCabinetObjects(CHWParamRcvGeneral& set, BlockBytes multiModule, BlockBytes shapeModule,
                         BlockBytes smallCard);

} // namespace rcvparam
