#pragma once
// The processor families' detection-reply parsers that the discovery calls
// to learn a device's type code. The S and Z families' parsers are
// registered from the start; while a family's parser is not registered,
// detections that need it fail with 0xE0830001 and the device is not kept.
#include <cstddef>
#include <cstdint>

// The 512-byte S reply block -> S-family type code. 0 or a failure code.
using SDetectReplyParser = int32_t (*)(const uint8_t* block, int32_t* typeCode);
// The Z reply from its byte 4 and that length -> type code and the class
// flag (0: the processor takes the plain class code). 0 or a failure code.
using ZDetectReplyParser = int32_t (*)(const uint8_t* data, size_t length, int32_t* typeCode, uint8_t* classFlag);

// The S family's parser: the type code of the processor record parsed from
// the block.
int32_t ProcessorSDetectTypeCode(const uint8_t* block, int32_t* typeCode);

// The Z family's parser: the type code of the processor record parsed from
// the information reply, and as class flag the record's end-of-cascade
// feature flag (see the definition for why).
int32_t ProcessorZDetectTypeCode(const uint8_t* data, size_t length, int32_t* typeCode, uint8_t* classFlag);

void SetSDetectReplyParser(SDetectReplyParser parser);
void SetZDetectReplyParser(ZDetectReplyParser parser);
SDetectReplyParser GetSDetectReplyParser();
ZDetectReplyParser GetZDetectReplyParser();
