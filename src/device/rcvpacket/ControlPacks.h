#pragma once
// Control packs of the receiving cards: every command to a card travels as
// one of these packs, the payload of a raw card frame (pack byte 0 is frame
// byte 12). Each builder allocates the pack with new[], clears it, fills it
// and hands it to the caller with its length; the caller sends it and frees it
// with delete[]. Nothing is sent here and no state is kept: any thread may
// call any builder.
//
// Unless a builder says otherwise a pack starts with the common head: byte 0
// the kind, bytes 1-2 zero, bytes 3-4 the card index big-endian (0xFFFF every
// card behind the port), byte 5 the command. Multi-byte values are
// big-endian unless noted. A body is copied only for the commands listed at
// its builder; for other commands the body is ignored and the pack length
// still follows the builder's length rule.
//
// Every builder returns 0, or 0xE0830000 and hands out nothing when an
// output is null, a length is negative, the pack would not fit a signed
// 32-bit size, or a further check of the builder fails. E_FAIL when the pack
// cannot be allocated.
#include "TQHVNDevice/RcvLayoutTypes.h"

#include <cstdint>

// Kind 7, 272 bytes, the head only: the full information record of one card
// (the card answers with its record at reply byte 13).
int32_t BuildCardQueryPack(int* length, uint8_t** pack, int index);

// Kind 7, 272 bytes, every card: 5-7 FF 01 02, 8-11 54 00 55 00, 12-15 the
// query signature, 16 the value. A 16-bit read from every card of a port.
int32_t BuildBroadcastQueryPack(int* length, uint8_t** pack, uint8_t value);

// Kind 7, 272 bytes: 5-7 FF 00 00, 8-11 the signature, 12 item, 13 value.
// Module data reads.
int32_t BuildModuleReadPack(int* length, uint8_t** pack, uint8_t item, uint8_t value, int index);

// Kind 7, 272 bytes, every card: 5-7 FF 01 00, 8-11 the signature, 12 the
// request code (8 module information, 9 update information, 10 module
// state), from 13 the first min(listLength, 259) bytes of the list (nothing
// without a list).
int32_t BuildQuickDetectPack(int* length, uint8_t** pack, uint8_t requestCode, const void* list, int listLength);

// Kind 7, 272 bytes: 5-7 FF 00 00, 8-11 the signature, 12 0x0B, 13 value13,
// 14 value14 (the page). A paged read from one card.
int32_t BuildKind7ValuePack(int* length, uint8_t** pack, int index, uint8_t value13, uint8_t value14);

// Kind 9, 272 bytes, the head only: clears the cable-error counters.
int32_t BuildCardTriggerPack(int* length, uint8_t** pack, int index);

// Kind 35, 128 bytes: byte 5 = 0 - value (modulo 256).
int32_t BuildKind35Pack(int* length, uint8_t** pack, int index, uint8_t value);

// Kind 15, 128 bytes: byte 5 = 52 when switchOn is non-zero, else 51; 7 p7,
// 8 p8. Switches calibration data on or off.
int32_t BuildSwitchCommandPack(int* length, uint8_t** pack, int index, int switchOn, uint8_t p7, uint8_t p8);

// Kind 12, 128 bytes: 5 p5, 6 p6.
int32_t BuildKind12Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p6);

// Kind 117, 128 bytes: 5-8 p5 to p8.
int32_t BuildKind117Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p6, uint8_t p7, uint8_t p8);

// Kind 88, 20 bytes: 5-7 p5 to p7.
int32_t BuildKind88Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p6, uint8_t p7);

// Kind 36, 64 bytes: 5 p5, 10 p10, 11 p11.
int32_t BuildKind36Pack(int* length, uint8_t** pack, int index, uint8_t p5, uint8_t p10, uint8_t p11);

// Kind 234, 128 bytes: 6 p6, 7 p7 (index 0xFFFF or -1: every card).
int32_t BuildKind234Pack(int* length, uint8_t** pack, int index, uint8_t p6, uint8_t p7);

// 265 bytes: the kind 114 as a 32-bit little-endian number in bytes 0-3,
// byte 4 zero, the 256-byte card mask at 5-260. A null mask is refused.
int32_t BuildCardMaskPack(int* length, uint8_t** pack, const uint8_t* mask);

// Kind 103, 1034 bytes: 3-4 index and 7-8 word, both little-endian; 9 p9,
// 10 p10.
int32_t BuildKind103Pack(int* length, uint8_t** pack, int index, uint16_t word, uint8_t p9, uint8_t p10);

// Parameter pack, max(128, bodyLength + 10) bytes: 5 command, 6 option,
// 7 block, 8 page; the body at 10 for commands 0x32, 0x42, 0x52, 0x66, 0x77
// and 0x85 when a body is given. The kind is 38 for the commands 0x30-0x32,
// 0x40-0x42, 0x50, 0x52, for a block above 7 and for 0x44 with a block of at
// most 2; otherwise 6. 0x85 writes a 256-byte page, 0x23 erases the 64 KiB
// block, 0x44 reads, 0xED erases, 0x77 saves.
int32_t BuildParamPack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t block, uint8_t page,
                       uint8_t option, const void* body, int bodyLength);

// The parameter-pack layout with the caller's kind, max(128, bodyLength + 10)
// bytes: 5 command, 6 p6, 7 p7, 8 p8; the body at 10 for commands 0x32,
// 0x42, 0x62, 0x77 and 0x85 when a body is given.
int32_t BuildCommandPack10(int* length, uint8_t** pack, int index, uint8_t kind, uint8_t command, uint8_t p7,
                           uint8_t p8, uint8_t p6, const void* body, int bodyLength);

// Kind 15, max(128, bodyLength + 12) bytes: 5 command, 6-10 p6 to p10; the
// body at 12 for command 0x85 when a body is given.
int32_t BuildCommandPack(int* length, uint8_t** pack, int index, uint8_t p7, uint8_t p8, uint8_t command,
                         uint8_t p9, uint8_t p10, uint8_t p6, const void* body, int bodyLength);

// As BuildCommandPack with the caller's kind.
int32_t BuildCommandPackEx(int* length, uint8_t** pack, int index, uint8_t kind, uint8_t p7, uint8_t p8,
                           uint8_t command, uint8_t p9, uint8_t p10, uint8_t p6, const void* body, int bodyLength);

// Kind 15, max(128, bodyLength + 16) bytes: 5 command, 6 p6, 7 p7, 8 p8,
// 9-11 the low 24 bits of offset, 12-15 lengthField; the body at 16 for the
// commands 0x88, 0x89 and 0x8A, which need a body (a null one is refused).
int32_t BuildOffsetCommandPack(int* length, uint8_t** pack, int index, uint8_t p7, uint8_t p8, uint8_t command,
                               uint32_t offset, uint8_t p6, uint32_t lengthField, const void* body, int bodyLength);

// Kind 25, max(128, count + 18) bytes: 5 command, 6-9 address, 10-13 count;
// count body bytes at 14 for the writes 0x85, 0x86, 0x88, 0x89 and 0x8A,
// which need a body (a null one is refused).
int32_t BuildMemoryAccessPack(int* length, uint8_t** pack, int index, uint8_t command, uint32_t address,
                              const void* body, int count);

// Kind 18, max(128, bodyLength + 10) bytes: 5 command, 6 p6, 7 p7, the body
// at 10 always (a null body is refused).
int32_t BuildKind18Pack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t p6, uint8_t p7,
                        const void* body, int bodyLength);

// Kind 29, max(128, bodyLength + 8) bytes: 5 command, 6-7 bodyLength + 7,
// the body at 8. A null body or one shorter than 64 bytes is refused.
int32_t BuildKind29Pack(int* length, uint8_t** pack, int index, uint8_t command, uint16_t bodyLength,
                        const void* body);

// Kind 38, max(128, bodyLength + 16) bytes: 5 command, 6 p6, 7 p7, 8 p8,
// 10 p10, 12 p12, 13 p13, 14-15 the low 16 bits of bodyLength; the body at
// 16 when given.
int32_t BuildCommandPack38(int* length, uint8_t** pack, int index, uint8_t p10, uint8_t p12, uint8_t p13,
                           uint8_t command, uint8_t p7, uint8_t p8, uint8_t p6, const void* body, int bodyLength);

// Kind 88 (98 when alternate is non-zero), bodyLength + 18 bytes: 5 command,
// 6-7 left, 8-9 top, 10-11 right - left, 12-13 bottom - top (low 16 bits
// each); the body at 14 for commands 0x85 and 0x66 when given. Seam regions.
int32_t BuildRegionPack(int* length, uint8_t** pack, int index, uint8_t command, const SRect& rect,
                        const void* body, int bodyLength, int alternate);

// The caller's kind, 128 bytes: 5 129 when flag is non-zero else 130,
// 11-14 word little-endian, 15 selector with bit 0 inverted, 16 count, from
// 17 the items. An item goes out as its low 32 bits, then its high 32 bits,
// each big-endian. At most 13 items; a null item array is refused.
int32_t BuildItemListPack(int* length, uint8_t** pack, int index, uint8_t kind, int flag, uint8_t selector,
                          int count, const uint64_t* items, uint32_t word);

// As BuildItemListPack with 7 p7, 8 p8, the word at 13-16, the selector at
// 17, the count at 18 and the items from 19.
int32_t BuildItemListPackEx(int* length, uint8_t** pack, int index, uint8_t p7, uint8_t p8, uint8_t kind, int flag,
                            uint8_t selector, int count, const uint64_t* items, uint32_t word);

// Kind 6, 128 bytes: 5 command, 11-14 word little-endian, 15 p15 (as
// given), 16 count, items from 17 as in BuildItemListPack.
int32_t BuildKind6ItemListPack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t p15, int count,
                               const uint64_t* items, uint32_t word);

// Kind 26, flash regions: 5 command, 10-13 dataLength.
//   command 1: 1038 bytes (dataLength + 14 above 1024 bytes, reported as a
//     broken check "bufferLen <= 1024"); 7-9 the 24-bit offset, the data at
//     14 (null data is refused).
//   command 10: 128 bytes; bytes 6-9 the little-endian value 1.
//   other commands: 128 bytes; bytes 6-7 the region code (region 1: 1 and
//     (bank & 15) x 2 + 32 with bankFlag; 2: that + 1; 3: 2 and bank x 2;
//     4: 2 and bank x 2 + 1; 5: 4; 6: 8; 7: 9 and the first data byte; 8 to
//     11: 10 to 13; 12: 15; 13: 15 and value; 14: 7 and value; else 0 0);
//     the first data byte also at 14 when data is given. Region 7 without
//     data is refused.
int32_t BuildFlashPack(int* length, uint8_t** pack, int index, uint8_t command, int region, uint32_t offset,
                       const void* data, int dataLength, int bank, int bankFlag, uint8_t value);

// The command-1 data pack of BuildFlashPack written into the caller's
// buffer of `room` bytes (a sender that sends many reuses one buffer):
// every byte of the pack written, its length returned; 0xE0830000 for a
// null buffer or data, a length outside 0..1024 or too little room.
int32_t WriteFlashDataPack(uint8_t* pack, int room, int index, uint32_t offset, const void* data, int dataLength,
                           int* length);

// Kind 26, 128 bytes: 5 command, 6 p6, 7 p7, 8-9 word8, 10-13 value10,
// 14-17 value14, 18 0x80 when flag is non-zero. Calibration-data reads.
int32_t BuildFlashRequestPack(int* length, uint8_t** pack, int index, uint8_t command, uint8_t p6, uint8_t p7,
                              uint32_t value14, uint32_t value10, uint16_t word8, int flag);
