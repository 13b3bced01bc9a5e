// The class coefficient file's header and the tile stream behind it.
#include "calibration/CoefClassFile.h"

#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "calibration/CoefFileMagic.h"
#include "platform/WholeFileWriter.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <cstring>
#include <fstream>

namespace tqcoef {

// Bytes that belong to no field (40 to 66, 68 and 86 to 167) come out as zeros, because the whole
// block is cleared before the fields are stored. Numbers are stored low byte first on every host.
// A negative x or y keeps its two's complement bits: -1 becomes FF FF FF FF, which
// DecodeClassHeader turns back into -1.
void EncodeClassHeader(const SClassFileHeader& h, uint8_t out[kClassHeaderSize])
{
    std::memset(out, 0, kClassHeaderSize);
    std::memcpy(out, h.magic, 16);
    tq::StoreU32LE(out + 16, h.version);
    tq::StoreU32LE(out + 20, uint32_t(h.x));
    tq::StoreU32LE(out + 24, uint32_t(h.y));
    tq::StoreU32LE(out + 28, uint32_t(h.width));
    tq::StoreU32LE(out + 32, uint32_t(h.height));
    tq::StoreU32LE(out + 36, h.blocks);
    out[kKindOffset] = h.kind;
    std::memcpy(out + kSerialOffset, h.serial, kSerialSize);
    out[kModuleFlagOffset] = h.moduleFlag;
}

// Copies the fields without judging them. Magic, kind and size come straight from the file, so
// callers test them before use.
SClassFileHeader DecodeClassHeader(const uint8_t in[kClassHeaderSize])
{
    SClassFileHeader h;
    std::memcpy(h.magic, in, 16);
    h.version = tq::LoadU32LE(in + 16);
    h.x = int32_t(tq::LoadU32LE(in + 20));
    h.y = int32_t(tq::LoadU32LE(in + 24));
    h.width = int32_t(tq::LoadU32LE(in + 28));
    h.height = int32_t(tq::LoadU32LE(in + 32));
    h.blocks = tq::LoadU32LE(in + 36);
    h.kind = in[kKindOffset];
    std::memcpy(h.serial, in + kSerialOffset, kSerialSize);
    h.moduleFlag = in[kModuleFlagOffset];
    return h;
}

// The lower bound matters because the fields are signed: stored bytes FF FF FF FF decode to -1.
// Zero passes, which is what a header saved without a store contains.
bool ClassHeaderSizeValid(const SClassFileHeader& h)
{
    return h.width >= 0 && h.width <= 0xFFFF && h.height >= 0 && h.height <= 0xFFFF;
}

// A short file still returns 0, so callers find out from the content, not from the result code.
int32_t ReadFileStart(const char* path, uint8_t* out, size_t size)
{
    if (!path)
        return hvn::E_BAD_ARG;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return hvn::E_FILE_OPEN;
    // Must come before the read, which overwrites only as many bytes as the file has; the rest of
    // `out` would otherwise be uninitialised.
    std::memset(out, 0, size);
    in.read(reinterpret_cast<char*>(out), std::streamsize(size));
    return 0;
}

int32_t SaveClassFile(const char* path, const SClassFileHeader& h, const CCaliBuf* buf, const SRect* rect,
                      int32_t openFailure)
{
    CWholeFileWriter file;
    if (!file.Open(path))
        return openFailure;
    uint8_t head[kClassHeaderSize];
    EncodeClassHeader(h, head);
    file.Stream().write(reinterpret_cast<const char*>(head), sizeof(head));
    // Without a store the file ends after the 168 header bytes. The early return on a tile failure
    // skips Commit, which is what keeps the target unchanged.
    if (buf) {
        const int32_t rc = rect ? buf->SaveRectToStream(file.Stream(), *rect) : buf->SaveToStream(file.Stream());
        if (rc != 0)
            return rc;
    }
    return file.Commit() ? 0 : E_FAIL;
}

// x and y keep their default 0, since the whole store starts at the origin. `holder` and `buf` are
// tested separately: a missing holder is an error, a missing store only leaves width, height and
// blocks at 0.
int32_t SaveWholeClassFile(const char* path, bool holder, const CCaliBuf* buf, const GUID& magic, uint8_t kind)
{
    if (!path || !holder)
        return E_POINTER;
    SClassFileHeader h;
    coefmagic::ToBytes(magic, h.magic);
    h.kind = kind;
    if (buf) {
        h.width = int32_t(buf->GetWidth());
        h.height = int32_t(buf->GetHeight());
        h.blocks = buf->GetTileCount();
    }
    return SaveClassFile(path, h, buf, nullptr, hvn::E_FILE_OPEN);
}

int32_t SaveRectClassFile(const char* path, bool holder, const CCaliBuf* buf, const GUID& magic, uint8_t kind,
                          const SRect* rect, const uint8_t* serial, uint8_t moduleFlag, int32_t openFailure)
{
    if (!path || !holder)
        return E_POINTER;
    if (!rect)
        return hvn::E_BAD_ARG;
    // right and bottom are exclusive: with a store 1920 wide, right may be 1920 but not 1921. The
    // bounds are tested only when there is a store to compare with.
    const SRect r = *rect;
    // The tile writer needs every tile the rectangle covers: only rectangles inside the store.
    if (buf && (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top ||
                int64_t(r.right) > int64_t(buf->GetWidth()) || int64_t(r.bottom) > int64_t(buf->GetHeight())))
        return hvn::E_BAD_ARG;
    SClassFileHeader h;
    coefmagic::ToBytes(magic, h.magic);
    h.kind = kind;
    h.x = r.left;
    h.y = r.top;
    // Subtracted in 64 bits so that extreme edges cannot overflow a signed 32-bit int. For
    // example, left 100 and right 356 give x 100 and width 256.
    h.width = int32_t(int64_t(r.right) - r.left);
    h.height = int32_t(int64_t(r.bottom) - r.top);
    h.blocks = buf ? buf->GetRectTileCount(r) : 0;
    // The module flag is stored only together with a serial number; with a null serial both stay
    // zero, whatever `moduleFlag` says.
    if (serial) {
        std::memcpy(h.serial, serial, kSerialSize);
        h.moduleFlag = moduleFlag;
    }
    return SaveClassFile(path, h, buf, buf ? &r : nullptr, openFailure);
}

int32_t LoadClassFileAt(const char* path, CCaliBuf* buf, int32_t x, int32_t y, int32_t openFailure)
{
    if (!path)
        return hvn::E_BAD_ARG;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return openFailure;
    // Tested after the open, so a file that cannot be opened is reported as `openFailure` even
    // when the store is missing too.
    if (!buf)
        return E_POINTER;
    uint8_t head[kClassHeaderSize] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    // Unlike ReadFileStart, a header shorter than 168 bytes is refused here. Magic and kind are
    // not compared at this point.
    if (in.gcount() != std::streamsize(sizeof(head)) || !ClassHeaderSizeValid(DecodeClassHeader(head)))
        return hvn::E_BAD_MAGIC;
    // The loader gets the stream from byte 0, header included, so the bytes consumed by the check
    // above have to be given back.
    in.clear();
    in.seekg(0);
    return buf->LoadFromStream(in, x, y);
}

int32_t ReadClassFileSize(const char* path, const GUID& magic, bool checkKind, uint8_t kind, int32_t* width,
                          int32_t* height)
{
    uint8_t head[kClassHeaderSize];
    const int32_t rc = ReadFileStart(path, head, sizeof(head));
    if (rc != 0)
        return rc;
    const SClassFileHeader h = DecodeClassHeader(head);
    if (!coefmagic::Matches(magic, head) || (checkKind && h.kind != kind) || !ClassHeaderSizeValid(h))
        return hvn::E_BAD_MAGIC;
    // Either output may be null. Both are written only after every check has passed, so a failure
    // leaves the caller's values alone.
    if (width)
        *width = h.width;
    if (height)
        *height = h.height;
    return 0;
}

int32_t ReadClassOrFloatFileSize(const char* path, const GUID& classMagic, int32_t* width, int32_t* height)
{
    uint8_t head[kClassHeaderSize];
    const int32_t rc = ReadFileStart(path, head, sizeof(head));
    if (rc != 0)
        return rc;
    int32_t w = 0, h = 0;
    if (coefmagic::Matches(coefmagic::k3f, head) || coefmagic::Matches(coefmagic::k9f, head)) {
        // Versions 0 and 1 are accepted, anything higher is refused.
        if (tq::LoadU32LE(head + 16) > 1)
            return hvn::E_BAD_MAGIC;
        // A 16-bit field cannot exceed 65535, so this branch needs no range check, while the class
        // branch does. Bytes 00 05 at offset 20 give a width of 1280.
        w = tq::LoadU16LE(head + 20);
        h = tq::LoadU16LE(head + 22);
    } else if (coefmagic::Matches(classMagic, head)) {
        const SClassFileHeader header = DecodeClassHeader(head);
        if (!ClassHeaderSizeValid(header))
            return hvn::E_BAD_MAGIC;
        w = header.width;
        h = header.height;
    } else {
        return hvn::E_BAD_MAGIC;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return 0;
}

} // namespace tqcoef
