#pragma once
// Layouts of the control packs a receiving card understands and of the
// frames that carry them. A pack travels in a raw card frame from byte 12 on
// (frame byte 12 is pack byte 0, the kind; frame byte 13 is pack byte 1, the
// serial number). A card answers with a frame whose byte 12 is the low byte
// of the query's command word (0x08 for card and module-state queries, 0x09
// for register and memory reads).
#include <cstddef>
#include <cstdint>

namespace cardpack {

// Offset of pack byte 0 in a card frame (after the two fixed addresses).
constexpr size_t kFrameOffset = 12;

// Common head of most packs.
constexpr size_t kKind = 0;
constexpr size_t kCardIndexBE = 3;        // 0xFFFF: every card behind the port
constexpr size_t kCommand = 5;
constexpr uint16_t kAllCards = 0xFFFF;

// Pack kinds.
constexpr uint8_t kKindAreaTable = 2;     // a port's card areas, read by every card of the chain
constexpr uint8_t kKindParamShort = 6;    // parameter pack, kind chosen by command and block
constexpr uint8_t kKindItemList6 = 6;     // item list with a command byte
constexpr uint8_t kKindQuery = 7;         // card and port queries, 272 bytes
constexpr uint8_t kKindCardTrigger = 9;   // clears the cable-error counters
constexpr uint8_t kKindModulePosition = 12;
constexpr uint8_t kKindCommand = 15;      // calibration and module data, switches, offset commands
constexpr uint8_t kKindOutputOffset = 17; // one card's 64 output-offset bytes
constexpr uint8_t kKindBlock18 = 18;
constexpr uint8_t kKindMemoryAccess = 25; // register access by address
constexpr uint8_t kKindFlash = 26;        // flash regions and calibration-data reads
constexpr uint8_t kKindQuery29 = 29;      // a query with a 1024-byte reply
constexpr uint8_t kKindSetting35 = 35;
constexpr uint8_t kKindCaliTransfer = 36;
constexpr uint8_t kKindParam = 38;
constexpr uint8_t kKindBrightRatio = 41;  // the modules' brightness ratios; bytes 3-4 a module, not a card
constexpr uint8_t kKindMarks = 51;        // marks and test mode
constexpr uint8_t kKindRegion = 88;       // seam regions; also the 20-byte kind-88 setting
constexpr uint8_t kKindRegionAlt = 98;
constexpr uint8_t kKindIndexedQuery = 103; // card index and word little-endian, 1034 bytes
constexpr uint8_t kKindCardMask = 114;    // a 32-bit little-endian kind, then the 256-byte mask
constexpr uint8_t kKindSetting117 = 117;
constexpr uint8_t kKindSetting234 = 234;

// Fixed pack lengths.
constexpr size_t kQueryPackSize = 272;
constexpr size_t kShortPackSize = 128;     // the least length of most kinds
constexpr size_t kSetting88PackSize = 20;
constexpr size_t kCaliTransferPackSize = 64;
constexpr size_t kCardMaskPackSize = 265;
constexpr size_t kCardMaskBytes = 256;
constexpr size_t kCardMaskOffset = 5;
constexpr size_t kIndexedQueryPackSize = 1034;

// The fixed signature of the card protocol in query packs (bytes 8-11, or
// 12-15 in the broadcast query) and in the processors' quick-detect requests.
constexpr uint8_t kQuerySignature[4] = {0x43, 0x57, 0x83, 0x97};
constexpr size_t kQuerySignatureBytes = 4;

// Kind 7 with bytes 5-7 FF 00 00 and the signature: module data reads (item
// at 12, value at 13) and paged reads (0x0B at 12, item 13, page 14).
constexpr size_t kModuleReadSignature = 8;
constexpr uint8_t kPagedRead = 0x0B;

// Kind 7 addressed to every card, bytes 5-7 FF 01 02, 8-11 54 00 55 00, the
// signature at 12 and the value at 16: a 16-bit read from every card.
constexpr size_t kBroadcastSignature = 12;
constexpr size_t kBroadcastValue = 16;

// Kind 7 with bytes 5-7 FF 01 00: quick detection of every card of the port;
// byte 12 the request code, the request's list from byte 13.
constexpr size_t kQuickSignature = 8;
constexpr size_t kQuickRequestCode = 12;
constexpr size_t kQuickList = 13;
constexpr uint8_t kQuickModuleInfo = 8;
constexpr uint8_t kQuickUpdateInfo = 9;
constexpr uint8_t kQuickModuleState = 10;
constexpr size_t kQuickListMax = 259;     // list bytes after byte 13 in a 272-byte pack

// The processors' quick detection (kind 7, bytes 3-4 FF FF): byte 5 the
// port, byte 6 1, byte 7 the number N of bytes asked for (1..55), their
// addresses from byte 8 (16-bit little-endian each). Without more it reads
// the card's information record; the query signature at 8 + 2N and a
// sub-code at 12 + 2N name another record (kQuickModuleState: the 40-byte
// module-state record). Every card of the port answers with a 64-byte
// record carrying the N bytes from byte 9, byte 8 their number.
constexpr size_t kQuickDetectPort = 5;
constexpr size_t kQuickDetectCount = 7;
constexpr size_t kQuickDetectAddresses = 8;
constexpr size_t kQuickDetectMaxBytes = 55;
constexpr size_t kQuickDetectRecordSize = 64;
constexpr size_t kQuickDetectRecordCount = 8;
constexpr size_t kQuickDetectRecordData = 9;

// Area-table packs (kind 2): byte 3 the pack number on the port, then 128
// entries of 10 bytes (x0, y0, x1, y1 and a reserved word, big-endian).
// Card k of the chain takes entry k mod 128 of pack k / 128.
constexpr size_t kAreaTablePackSize = 1284;
constexpr size_t kAreaTablePackNumber = 3;
constexpr size_t kAreaTableBody = 4;
constexpr size_t kAreaTableEntries = 128;
constexpr size_t kAreaTableEntryBytes = 10;

// Output-offset packs (kind 17): bytes 3-4 the card number on the port
// (big-endian), the card's 64 bytes from 5.
constexpr size_t kOutputOffsetPackSize = 69;
constexpr size_t kOutputOffsetBody = 5;
constexpr size_t kOutputOffsetBytes = 64;

// Parameter packs (kinds 6 and 38): byte 5 command, 6 option, 7 block,
// 8 page, body from 10.
constexpr size_t kParamOption = 6;
constexpr size_t kParamBlock = 7;
constexpr size_t kParamPage = 8;
constexpr size_t kParamBody = 10;
constexpr uint8_t kParamRead = 0x44;      // 1024 bytes from (block, page)
constexpr uint8_t kParamWrite = 0x85;     // one 256-byte page
constexpr uint8_t kParamEraseBlock = 0x23;
constexpr uint8_t kParamErasePage = 0xED;
constexpr uint8_t kParamSave = 0x77;      // save to flash, five selection bytes as body
constexpr uint8_t kParamSaveNothing = 121; // the save with every selection cleared
constexpr uint8_t kParamCommand102 = 0x66; // byte 10 the value
constexpr uint8_t kParamRestart = 0x34;    // restarts the card after a firmware upgrade

// Kind-15 command packs: byte 5 command, 6-10 parameters, body from 12
// (command 0x85 only). Switches of calibration data: 52 on, 51 off.
constexpr size_t kCommandBody = 12;
constexpr uint8_t kSwitchOn = 52;
constexpr uint8_t kSwitchOff = 51;
// Offset commands (kind 15): 9-11 a 24-bit offset, 12-15 a length, body from
// 16 for the writes 0x88 to 0x8A; 0x45 reads.
constexpr size_t kOffsetCommandBody = 16;

// Item lists: byte 5 is 129 (flag set) or 130; the selector goes out with
// bit 0 inverted; 64-bit items of 8 bytes, at most 13 in a 128-byte pack.
constexpr uint8_t kItemListSet = 129;
constexpr uint8_t kItemListClear = 130;
constexpr int kItemListMax = 13;

// Flash-region packs (kind 26): byte 5 command; 6-7 the region code (or the
// 24-bit offset at 7-9 for data), 10-13 the length, data from 14.
constexpr uint8_t kFlashData = 1;         // up to 1024 bytes at an offset
constexpr uint8_t kFlashClose = 3;
constexpr uint8_t kFlashOpen = 5;
constexpr uint8_t kFlashRequest = 6;      // calibration-data read of card memory
constexpr uint8_t kFlashUploaded = 10;    // after a calibration upload
constexpr size_t kFlashLengthBE = 10;
constexpr size_t kFlashBody = 14;
constexpr size_t kFlashChunk = 1024;

// Register packs (kind 25): byte 5 command, 6-9 address, 10-13 byte count
// (both big-endian), the bytes to write from 14.
constexpr size_t kRegisterAddressBE = 6;
constexpr size_t kRegisterCountBE = 10;
constexpr size_t kRegisterBody = 14;
constexpr uint8_t kRegisterRead = 68;
constexpr uint8_t kRegisterReadB = 69;    // the area of kRegisterWriteB
constexpr uint8_t kRegisterWrite = 133;
constexpr uint8_t kRegisterWrite2 = 134;
constexpr uint8_t kRegisterCommit2 = 135;
constexpr uint8_t kRegisterWriteB = 136;
constexpr uint8_t kRegisterWrite3 = 137;
constexpr uint8_t kRegisterCommit3 = 138;

// Marks and test mode (kind 51): byte 5 sub-command.
constexpr uint8_t kMarkNumber = 1;
constexpr uint8_t kMarkPosition = 2;
constexpr uint8_t kTestMode = 9;          // byte 6 mode, 8-10 period ticks, 11 extra
constexpr uint8_t kMarkArea = 16;         // byte 6 on, 7 the area bits, 9-10 the position

// Brightness ratios (kind 41, 1033 bytes): bytes 3-4 the module (0xFFFF
// every module), from 9 one entry of 8 bytes per module: the red, green and
// blue ratios x 4096, little-endian.
constexpr size_t kBrightRatioPackSize = 1033;
constexpr size_t kBrightRatioEntries = 9;
constexpr size_t kBrightRatioEntryBytes = 8;
constexpr size_t kBrightRatioModules = 128;

// Frame command words of the queries.
constexpr uint32_t kCmdCardQuery = 0xFF08;   // card query and module data reads
constexpr uint32_t kCmdMemoryRead = 0xFF09;  // register and card-memory reads
constexpr uint32_t kCmdModuleState = 0x8085; // one 1024-byte frame per card
constexpr uint32_t kCmdNoReply = 0x8082;

// Reply frames.
constexpr size_t kReplyType = 12;            // low byte of the command word
constexpr size_t kReplyDetectData = 13;      // the card record of a card query
constexpr size_t kReplyReadData = 15;        // the bytes of a register or memory read
constexpr size_t kReadChunk = 1024;          // bytes of one memory read
constexpr size_t kModuleStateFrameSize = 1024;

} // namespace cardpack
