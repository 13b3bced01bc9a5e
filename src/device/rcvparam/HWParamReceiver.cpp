// The receiver container: a parameter set and a card layout, their combined
// file, and the edits that turn the layout with the module line direction.
#include "TQHVNDevice/HWParamReceiver.h"

#include "TQHVNDevice/ResultCodes.h"
#include "rcvlayout/smallcard/SmallCardData.h"
#include "rcvlayout/smallcard/SmallCardTypeInfo.h"
#include "rcvparam/RcvParamBlocks.h"
#include "rcvparam/RcvParamMagics.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Width and height of a packed region record change places (by value: a
// reference to a packed field may be misaligned).
void SwapSize(SRcvRegionData& r)
{
    // The record is edited in place, so callers pass either a region of the live layout or a local
    // copy. A card of 128 by 64 comes out as 64 by 128.
    const uint16_t width = r.width;
    r.width = r.height;
    r.height = width;
}

using rcvparam::kAltPlainFileMagic;
using rcvparam::kCompressedFileMagic;
using rcvparam::kLayoutOnlyFileMagic;
using rcvparam::kPlainFileMagic;
constexpr uint32_t kFileVersion = 4;
constexpr uint8_t kLayoutBlockId = 0x80;
// The body version the layout writer stamps on its record: such a record
// carries the current body, older ones the earlier body.
constexpr uint8_t kCurrentLayoutBodyVersion = 10;

// The array reference fixes the magic's length at 16 at compile time. The buffer brings no length
// with it, so the caller must already know that 16 bytes are readable; LoadFromBuffer settles that
// with its size test.
bool HasMagic(const unsigned char* buffer, const uint8_t (&magic)[16])
{
    return std::memcmp(buffer, magic, 16) == 0;
}

// The layout-only magic is not among these three, so a file without a parameter set is refused
// before rcvGeneral sees it.
bool IsGeneralMagic(const unsigned char* buffer)
{
    return HasMagic(buffer, kPlainFileMagic) || HasMagic(buffer, kAltPlainFileMagic) ||
           HasMagic(buffer, kCompressedFileMagic);
}

// GetFileLength and SaveToBuffer both take the size of the extra record from here, which keeps the
// announced length and the written image in step. The customer number is a static member, so one
// value applies to all receivers in the process.
int Customer13Bytes()
{
    return CHWParamRcvGeneral::m_customID == 13 ? CHWParamReceiver::kCustomer13RecordBytes : 0;
}

} // namespace

CHWParamReceiver::CHWParamReceiver() : rcvGeneral(nullptr, nullptr), rcvLayout(nullptr)
{
    modified = 0;
}

// Delegating to the default constructor clears the modified mark, so a copy starts as unmodified
// even when its source was not.
CHWParamReceiver::CHWParamReceiver(const CHWParamReceiver& other) : CHWParamReceiver()
{
    rcvGeneral = other.rcvGeneral;
    rcvLayout = other.rcvLayout;
}

// The modified mark is left as it was: assigning new contents neither sets nor clears it, and a
// caller that wants the change noticed calls SetModified.
CHWParamReceiver& CHWParamReceiver::operator=(const CHWParamReceiver& other)
{
    if (this != &other) {
        rcvGeneral = other.rcvGeneral;
        rcvLayout = other.rcvLayout;
    }
    return *this;
}

bool CHWParamReceiver::IsModified()
{
    return modified != 0;
}

void CHWParamReceiver::SetModified(bool value)
{
    modified = value ? 1 : 0;
}

CHWParamReceiver::~CHWParamReceiver() = default;

uint16_t CHWParamReceiver::GetRcvMaxWidth()
{
    return rcvLayout.GetRcvMaxWidth();
}

uint16_t CHWParamReceiver::GetRcvMaxHeight()
{
    return rcvLayout.GetRcvMaxHeight();
}

unsigned short CHWParamReceiver::GetMoudleWidth()
{
    return rcvGeneral.GetMoudleWidth();
}

unsigned short CHWParamReceiver::GetMoudleHeight()
{
    return rcvGeneral.GetMoudleHeight();
}

int CHWParamReceiver::GetMoudleLineDir()
{
    return rcvGeneral.GetLineDir();
}

int CHWParamReceiver::GetSplitSegment()
{
    return rcvGeneral.GetSplitSegment();
}

// Both arguments are ignored, as there is one layout per receiver. The pointer refers to a member,
// so it lives no longer than this object, and edits made through it do not set the modified mark.
CRcvLayout* CHWParamReceiver::GetRcvLayOut(int, int)
{
    return &rcvLayout;
}

// --- combined file ---------------------------------------------------------------

int CHWParamReceiver::GetFileLength(unsigned long flags)
{
    // The 4 bytes beyond the head are the checksum at the end. With neither part flag set the
    // result is still the head, the checksum and the customer record, if there is one.
    int length = kHeadBytes + 4;
    if (flags & kGeneralPart)
        length += rcvGeneral.GetFileLength(false);
    if (flags & kLayoutPart)
        length += rcvLayout.GetFileLength(false);
    return length + Customer13Bytes();
}

int CHWParamReceiver::SaveToBuffer(unsigned char* buffer, unsigned long size, unsigned long flags)
{
    unsigned long written = 0;
    return SaveToBuffer(buffer, size, flags, written);
}

int CHWParamReceiver::SaveToBuffer(unsigned char* buffer, unsigned long size, unsigned long flags,
                                   unsigned long& written)
{
    written = 0;
    // The length is asked for with the same flags as the writing below, since the image is
    // allocated from it. A size that comes up short is refused before anything is built.
    const int need = GetFileLength(flags);
    if (!buffer || need < 0 || size < (unsigned long)need)
        return hvn::E_BUFFER_SHORT;

    // The image is built apart and copied out whole, so a failing part
    // leaves the caller's buffer as it was.
    std::vector<uint8_t> image(size_t(need), 0);
    const bool general = (flags & kGeneralPart) != 0;
    const bool layout = (flags & kLayoutPart) != 0;
    // A set alone and a layout alone have magics of their own; both together, and also neither,
    // take the alternative plain magic. LoadFromBuffer chooses what it accepts by these same
    // magics.
    const uint8_t(&magic)[16] = general && !layout   ? kPlainFileMagic
                                : layout && !general ? kLayoutOnlyFileMagic
                                                     : kAltPlainFileMagic;
    std::memcpy(image.data(), magic, 16);
    tq::StoreU32LE(image.data() + 16, kFileVersion);
    size_t at = kHeadBytes;

    if (general) {
        int length = rcvGeneral.GetFileLength(false);
        const int rc = rcvGeneral.SaveToBuffer(image.data() + at, length, false);
        if (rc != 0)
            return rc;
        at += size_t(length);
    }
    if (layout) {
        // The layout's record (block 0x80) as it stands, uncompressed, so
        // the block walk behind the receiver magics finds it.
        const int body = rcvLayout.GetSaveNeedBufLen();
        // The record length includes its own 4-byte head and is stored in 16 bits, so a body of
        // 65531 bytes is the largest that fits. The test also keeps the record inside the image
        // sized by GetFileLength.
        const size_t record = size_t(body) + 4;
        if (body < 0 || record > 0xFFFF || at + record > image.size())
            return E_FAIL;
        uint8_t* head = image.data() + at;
        tq::StoreU16LE(head, uint16_t(record));
        head[2] = kCurrentLayoutBodyVersion;
        head[3] = kLayoutBlockId;
        // Any return value other than the announced body length is a failure, because the record
        // head already states that length.
        if (rcvLayout.SaveToBuffer(head + 4, body) != body)
            return E_FAIL;
        at += record;
    }
    // The stored bytes are copied first and their first four then overwritten with the record head
    // (length, version 10, block id), so the head is right whatever chipCustom6th holds there.
    if (const int extra = Customer13Bytes()) {
        uint8_t* rec = image.data() + at;
        std::memcpy(rec, rcvGeneral.chipCustom6th, size_t(extra));
        tq::StoreU16LE(rec, uint16_t(extra));
        rec[2] = 10;
        rec[3] = rcvparam::kBlockChipCustom6th;
        at += size_t(extra);
    }
    // The checksum covers everything before it, head and magic included, and so has to be computed
    // last. LoadLayoutPart recomputes it over size - 4 bytes.
    tq::StoreU32LE(image.data() + at, Crc32NoInvert(image.data(), at));
    at += 4;
    std::memcpy(buffer, image.data(), at);
    written = at;
    return 0;
}

// Needs at least 24 bytes, which LoadFromBuffer guarantees; with fewer, the subtractions of the
// head and checksum sizes would wrap around. The magic is also checked there, not here.
int CHWParamReceiver::LoadLayoutPart(unsigned char* buffer, unsigned long size)
{
    if (Crc32NoInvert(buffer, size - 4) != tq::LoadU32LE(buffer + size - 4))
        return hvn::E_CHECKSUM;
    // Walk the blocks from byte 20 (the checksum ends the walk: it leaves
    // four bytes or fewer); the last layout record counts.
    const uint8_t* seq = buffer + kHeadBytes;
    const size_t seqLength = size - kHeadBytes;
    size_t pos = 0;
    size_t recordAt = 0, recordLength = 0;
    bool found = false;
    while (seqLength - pos > 4) {
        // A span of 0 means that no valid block starts here. It has to end the walk, since the
        // position would otherwise stop advancing.
        const size_t span = rcvparam::BlockSpan(seq + pos, seqLength - pos);
        if (span == 0)
            return hvn::E_MALFORMED;
        if (seq[pos + 3] == kLayoutBlockId) {
            recordAt = pos;
            recordLength = span;
            found = true;
        }
        pos += span;
    }
    if (!found)
        return hvn::E_MALFORMED;

    const uint8_t* body = seq + recordAt + 4;
    const int bodyLength = int(recordLength - 4);
    const unsigned long version = seq[recordAt + 2];
    // Parsing goes into a copy of the present layout, so a body that cannot be read leaves
    // rcvLayout alone. Version 10 bodies are tried with the V2 reader first and fall back to the
    // general reader when that returns a negative count; other versions go straight to the general
    // one.
    CRcvLayout loaded(rcvLayout);
    int consumed = -1;
    if (version == kCurrentLayoutBodyVersion)
        consumed = loaded.LoadFromBufferV2(body, bodyLength, version);
    if (consumed < 0)
        consumed = loaded.LoadFromBuffer(body, bodyLength, version);
    if (consumed < 0)
        return hvn::E_MALFORMED;
    rcvLayout = loaded;
    return 0;
}

int CHWParamReceiver::LoadFromBuffer(unsigned char* buffer, unsigned long size, unsigned long type)
{
    // 24 bytes is the smallest possible image: 16 of magic, 4 of version and 4 of checksum. The
    // test also makes the magic comparisons below stay inside the buffer.
    if (!buffer || size <= 23)
        return hvn::E_BAD_MAGIC;
    switch (type) {
    case kLoadGeneral:
    case kLoadGeneralNoLibraries:
        if (!IsGeneralMagic(buffer))
            return hvn::E_BAD_MAGIC;
        return rcvGeneral.LoadFromBuffer(buffer, size, type == kLoadGeneralNoLibraries);
    case kLoadLayout:
        if (!HasMagic(buffer, kLayoutOnlyFileMagic))
            return hvn::E_BAD_MAGIC;
        return LoadLayoutPart(buffer, size);
    default: {
        if (!HasMagic(buffer, kAltPlainFileMagic))
            return hvn::E_BAD_MAGIC;
        // The layout part is read into a copy first, so a file whose layout
        // fails changes neither part.
        const CRcvLayout before(rcvLayout);
        const int layoutResult = LoadLayoutPart(buffer, size);
        if (layoutResult != 0)
            return layoutResult;
        // The parameter set reads the same whole buffer, not a slice of it. If it fails, the
        // layout that was just loaded is replaced by the earlier one, so that the receiver does
        // not end up with parts of two files.
        const int generalResult = rcvGeneral.LoadFromBuffer(buffer, size, false);
        if (generalResult != 0) {
            rcvLayout = before;
            return generalResult;
        }
        return 0;
    }
    }
}

int CHWParamReceiver::SaveToFile(const char* path, unsigned long flags)
{
    if (!path || !*path)
        return hvn::E_FILE_CANNOT_OPEN;
    const int need = GetFileLength(flags);
    if (need <= 0)
        return hvn::E_BUFFER_SHORT;
    std::vector<uint8_t> image(static_cast<size_t>(need));
    unsigned long written = 0;
    const int rc = SaveToBuffer(image.data(), (unsigned long)image.size(), flags, written);
    if (rc != 0)
        return rc;

    // Written beside the target and renamed over it when complete, so a
    // failed save never leaves a truncated file where a good one was.
    const std::string temp = std::string(path) + ".tmp" + std::to_string(long(getpid()));
    // The process id is part of the temporary name, for example "a.rcv.tmp1234" for "a.rcv". The
    // name lies in the target's own directory, so the rename stays within one file system.
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return hvn::E_FILE_CANNOT_OPEN;
    const bool ok = std::fwrite(image.data(), 1, written, f) == written;
    // The close is checked as well, because buffered data may reach the disk only then and a full
    // disk may show up no earlier. It runs even after a short write, so the handle is released
    // either way.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return hvn::E_FILE_CANNOT_OPEN;
    }
    return 0;
}

int CHWParamReceiver::LoadFromFile(const char* path, unsigned long type)
{
    if (!path)
        return hvn::E_FILE_CANNOT_OPEN;
    // The pointer closes the file on each early return; a null from fopen is not passed to fclose.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path, "rb"), std::fclose);
    if (!f)
        return hvn::E_FILE_CANNOT_OPEN;
    if (std::fseek(f.get(), 0, SEEK_END) != 0)
        return hvn::E_FILE_CANNOT_OPEN;
    const long size = std::ftell(f.get());
    // A failing ftell gives -1 and is caught here too. The upper limit is tested before the
    // allocation, so an oversized file costs no memory. A bare 24-byte image, with no block in it,
    // is refused as well.
    if (size <= 24 || size > kMaxFileBytes)
        return hvn::E_BAD_MAGIC;
    std::rewind(f.get());
    std::vector<uint8_t> data(static_cast<size_t>(size));
    if (std::fread(data.data(), 1, data.size(), f.get()) != data.size())
        return hvn::E_BAD_MAGIC;
    f.reset();
    return LoadFromBuffer(data.data(), (unsigned long)data.size(), type);
}

// --- small-card types ------------------------------------------------------------------

void CHWParamReceiver::GetJ9SmallCardTypeInfo(SJ9SmallCardTypeInfo* info, int& count)
{
    CSmallCardData* cards = rcvGeneral.smallCardData;
    if (!info || !cards)
        return;
    // With up to 128 types held, count becomes their number. With more, count keeps the value the
    // caller passed in and limits how many records are filled. The array must have room for that
    // many records, and when there is no list count stays untouched.
    const int held = cards->GetTypeCount();
    if (held <= 128)
        count = held;
    for (int i = 0; i < count; ++i) {
        const CSmallCardTypeInfo* type = cards->GetTypeAt(i);
        if (!type)
            continue;
        SJ9SmallCardTypeInfo& rec = info[i];
        rec.type = int32_t(type->GetSmallCardType());
        rec.width = int32_t(type->GetWidth());
        rec.height = int32_t(type->GetHeight());
        std::memset(rec.name, 0, sizeof(rec.name));
        type->GetName(rec.name, int(sizeof(rec.name)));
    }
}

// --- turning the layout ----------------------------------------------------------------

void CHWParamReceiver::SetLayoutRotation(int angle, int oldDir, int newDir, bool keepOrder)
{
    // One turn is added, so -90 becomes 270 and -270 becomes 90. Results other than the three real
    // turns, 0 included, change nothing.
    if (angle < 0)
        angle += 360;
    if (angle != 90 && angle != 180 && angle != 270)
        return;
    CRcvLayout& layout = rcvLayout;

    if (!layout.IsSimpleStyle()) {
        // Cards of a free layout keep their places; a quarter turn swaps
        // their width and height.
        if (angle == 180)
            return;
        for (uint16_t pos = 0; pos < layout.GetTotalCount(); ++pos)
            if (SRcvRegionData* r = layout.GetRcvRegion(pos))
                SwapSize(*r);
        return;
    }

    // Cards are read from this snapshot because the moves overlap: writing one card's new place in
    // the live layout would destroy another card not yet read. The grid of the live layout may
    // also change shape next.
    const CRcvLayout snapshot(layout);
    const int cols = snapshot.GetColCount();
    const int rows = snapshot.GetRowCount();
    const bool quarter = angle != 180;
    // A quarter turn makes a grid of 3 columns and 2 rows into one of 2 columns and 3 rows, and
    // this must happen before the targets are looked up. If the layout refuses the new shape, no
    // card is moved.
    if (quarter && layout.ChangeColRowCount(uint16_t(rows), uint16_t(cols)) != 0)
        return;
    // Half turns from or to direction 1 exchange left and right while each card stays in its row,
    // unless keepOrder asks for the full turn.
    const bool mirrorOnly = angle == 180 && (oldDir == 1 || newDir == 1) && !keepOrder;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            SRcvRegionData region;
            if (!snapshot.GetRcvRegion(uint16_t(x), uint16_t(y), region))
                continue;
            int nx = 0, ny = 0;
            // In a grid of 3 columns and 2 rows the card at (0,0) goes to (2,1) on a half turn, to
            // (2,0) when only mirrored, to (1,0) on 90 degrees and to (0,2) on 270 degrees.
            if (angle == 180) {
                nx = cols - 1 - x;
                ny = mirrorOnly ? y : rows - 1 - y;
            } else if (angle == 90) {
                nx = rows - 1 - y;
                ny = x;
            } else {
                nx = y;
                ny = cols - 1 - x;
            }
            if (quarter)
                SwapSize(region);
            if (SRcvRegionData* target = layout.GetRcvRegion(uint16_t(nx), uint16_t(ny)))
                *target = region;
        }
    }
    // The cards' corners follow their new neighbours.
    layout.ReCalSimpleTopLeft();
}

namespace {

// Directions map to turns measured from direction 0, so the turn between two directions is the
// difference of their angles. Unknown values count as 0 degrees.
int AngleOfLineDir(int dir)
{
    switch (dir) {
    case 1:
        return 180;
    case 2:
        return 270;
    case 3:
        return 90;
    default:
        return 0;
    }
}

} // namespace

void CHWParamReceiver::SetLineDirEx(int dir)
{
    const int cur = rcvGeneral.GetLineDir();
    if (dir == cur)
        return;
    // Direction 1 is a mirroring rather than a true half turn, so its angle cannot simply be
    // subtracted from another. Going from 2 to 1 first turns the layout by 90 degrees back to 0
    // and then mirrors it. The inner call passes 0 and so does not recurse again.
    if (dir == 1 || (cur == 1 && dir != 0)) {
        // Through direction 0: back there first, then on to the target.
        SetLineDirEx(0);
        if (dir == 0)
            return;
        rcvGeneral.SetLineDirEx(dir);
        SetLayoutRotation(AngleOfLineDir(dir), 0, dir, false);
        return;
    }
    // From 2 to 3 this gives 90 - 270 = -180, which becomes 180. From 1 to 0 it also gives 180,
    // and SetLayoutRotation then mirrors, which undoes the step that led to direction 1.
    int angle = AngleOfLineDir(dir) - AngleOfLineDir(cur);
    if (angle < 0)
        angle += 360;
    rcvGeneral.SetLineDirEx(dir);
    SetLayoutRotation(angle, cur, dir, false);
}

void CHWParamReceiver::RoundAreaByModuleSize()
{
    int w = GetMoudleWidth();
    int h = GetMoudleHeight();
    const int s = GetSplitSegment();
    // Split segments lie along the line direction, so they multiply the width for directions 0 and
    // 1 and the height for 2 and 3. A 32 by 16 module in 2 segments counts as 64 by 16 or as 32 by
    // 32. A count of 0 means no split.
    if (s != 0) {
        const int dir = GetMoudleLineDir();
        if (dir == 0 || dir == 1)
            w *= s;
        else if (dir == 2 || dir == 3)
            h *= s;
    }
    rcvLayout.RoundAreaByModuleSize(w, h);
}
