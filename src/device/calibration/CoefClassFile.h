#pragma once
// The class coefficient file: a 168-byte header (magic, version, the saved
// rectangle, the block count, the kind byte of the virtual-pixel classes,
// serial number and module flag) followed by the tile stream of the store.
// The helpers here write and read it for all four coefficient classes.
#include "tqcommon/Guid.h"

#include <cstddef>
#include <cstdint>

class CCaliBuf;
struct SRect;

namespace tqcoef {

constexpr size_t kClassHeaderSize = 168;
constexpr size_t kSerialOffset = 69;
constexpr size_t kSerialSize = 16;
constexpr size_t kKindOffset = 67;
constexpr size_t kModuleFlagOffset = 85;

struct SClassFileHeader {
    uint8_t magic[16] = {};
    uint32_t version = 1;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t blocks = 0;
    uint8_t kind = 0;
    uint8_t serial[kSerialSize] = {};
    uint8_t moduleFlag = 0;
};

void EncodeClassHeader(const SClassFileHeader& h, uint8_t out[kClassHeaderSize]);
SClassFileHeader DecodeClassHeader(const uint8_t in[kClassHeaderSize]);
// A saved area a store can hold: width and height within 0..65535.
bool ClassHeaderSizeValid(const SClassFileHeader& h);

// The first `size` bytes of a file, zero where the file is shorter.
// 0xE0830000 for a null path, 0xE0830011 when the file cannot be opened.
int32_t ReadFileStart(const char* path, uint8_t* out, size_t size);

// Writes the header and the store's tile stream (the whole store, or the
// rectangle when one is given) under a temporary name, renamed over the
// target when complete. `openFailure` when the file cannot be created; the
// tile writer's failure is returned and the target is left as it was.
int32_t SaveClassFile(const char* path, const SClassFileHeader& h, const CCaliBuf* buf, const SRect* rect,
                      int32_t openFailure);

// The whole store (size and allocated tiles in the header) into a class file.
// E_POINTER for a null path or no holder; a missing store writes the header only.
int32_t SaveWholeClassFile(const char* path, bool holder, const CCaliBuf* buf, const GUID& magic, uint8_t kind);
// A rectangle of the store into a class file, with the serial number (16
// bytes, or null) and module flag. E_POINTER for a null path or no holder;
// 0xE0830000 for a null or empty rectangle or one not inside the store.
int32_t SaveRectClassFile(const char* path, bool holder, const CCaliBuf* buf, const GUID& magic, uint8_t kind,
                          const SRect* rect, const uint8_t* serial, uint8_t moduleFlag, int32_t openFailure);

// Loads a class file with its saved area moved to (x, y): `openFailure`
// when the file cannot be opened, E_POINTER without a store, 0xE0830010 for
// a header whose size no store can hold, else the tile store's loader.
int32_t LoadClassFileAt(const char* path, CCaliBuf* buf, int32_t x, int32_t y, int32_t openFailure);

// Width and height of a class file whose magic is `magic` (and, with
// `checkKind`, whose kind byte is `kind`): 0, or 0xE0830000, 0xE0830011,
// 0xE0830010 (other magic or kind, short file, size out of range).
int32_t ReadClassFileSize(const char* path, const GUID& magic, bool checkKind, uint8_t kind, int32_t* width,
                          int32_t* height);

// Width and height of a float exchange file (3f or 9f: version at 16, 16-bit
// width and height at 20 and 22) or of a class file with `classMagic`.
int32_t ReadClassOrFloatFileSize(const char* path, const GUID& classMagic, int32_t* width, int32_t* height);

} // namespace tqcoef
