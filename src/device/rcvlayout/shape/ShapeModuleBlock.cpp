// The stored block of both shaped-module layouts.
#include "rcvlayout/shape/ShapeModuleLayout.h"

#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"
#include "tqcommon/RoomClampedFields.h"
#include "tqcommon/ZeroPaddedBytes.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

using namespace shapeblock;

namespace {

constexpr uint32_t kBlockWord = 0xD00A002D;
constexpr uint8_t kPlainId[16] = {0x2E, 0xF9, 0x38, 0xF5, 0xA9, 0xFE, 0x0D, 0x4F,
    0x88, 0xC7, 0xF6, 0x6A, 0xF6, 0xFA, 0x54, 0x6D};
constexpr uint8_t kCompressedId[16] = {0xDF, 0x33, 0x9D, 0x1A, 0xE1, 0xCE, 0xB5, 0x4D,
    0x93, 0x6E, 0xDA, 0xA0, 0xE2, 0xAA, 0x6D, 0x2E};

// Cell or entry count of a stored grid, held below 2^40 so byte sums cannot overflow.
int64_t Cells(int64_t w, int64_t h) { return w > 0 && h > 0 ? std::min<int64_t>(w * h, int64_t(1) << 40) : 0; }

int64_t StandardBody(int64_t w, int64_t h, int64_t lines)
{
    return Cells(w, h) * 7 + std::max<int64_t>(lines, 0) * (kShapeLineMapBytes + 8);
}

int64_t ExtendedBody(int64_t w, int64_t h, int64_t rows, int64_t cols) { return Cells(w, h) * 7 + Cells(rows, cols) * 11; }

void WriteCell(tq::RoomClampedWriter& w, const SShapeCell c)
{
    w.Field(c.line);
    w.Field(c.index);
    w.Field(c.x);
    w.Field(c.y);
}

void ReadCell(tq::RoomClampedReader& r, SShapeCell& c)
{
    uint8_t line = c.line;
    uint16_t index = c.index;
    int16_t x = c.x, y = c.y;
    r.Field(line);
    r.Field(index);
    r.Field(x);
    r.Field(y);
    c.line = line, c.index = index, c.x = x, c.y = y;
}

void WriteModule(tq::RoomClampedWriter& w, const CShapeModuleInfo& m)
{
    w.Field(m.typeId);
    w.Field(m.order);
    w.Field(m.flags);
    w.Field(m.x);
    w.Field(m.y);
    w.Field(m.width);
    w.Field(m.height);
    w.Field(m.groupIndex);
    w.Field(m.orderInGroup);
    w.Field(m.chainLength);
}

void ReadModule(tq::RoomClampedReader& r, CShapeModuleInfo& m)
{
    r.Field(m.typeId);
    r.Field(m.order);
    r.Field(m.flags);
    r.Field(m.x);
    r.Field(m.y);
    r.Field(m.width);
    r.Field(m.height);
    r.Field(m.groupIndex);
    r.Field(m.orderInGroup);
    r.Field(m.chainLength);
}

void WriteHeader(uint8_t* block, uint32_t blockLength, uint8_t kind, int types, int modules, uint8_t rotation)
{
    tq::StoreU32LE(block, kBlockWord);
    tq::StoreU32LE(block + 4, blockLength);
    block[8] = kind;
    std::memcpy(block + 9, kPlainId, 16);
    tq::StoreU32LE(block + 25, 0);
    tq::StoreU32LE(block + 29, 0);
    tq::StoreU32LE(block + 33, uint32_t(types));
    tq::StoreU32LE(block + 37, uint32_t(modules));
    block[41] = rotation;
    block[42] = block[43] = block[44] = 0;
}

// Puts the checksum behind the block and copies it out; compresses the payload
// once the block reaches 65536 bytes.
int FinishBlock(std::vector<uint8_t>& block, uint8_t* dst, int& length)
{
    const int64_t total = int64_t(block.size());
    if (total < kCompressFrom) {
        if (total > length)
            return hvn::E_BAD_MAGIC;
        tq::StoreU32LE(block.data() + total - 4, Crc32NoInvert(block.data(), size_t(total - 4)));
        std::memcpy(dst, block.data(), size_t(total));
        length = int(total);
        return 0;
    }
    const uLong plain = uLong(total - kHeaderBytes - 4);
    // Room for an incompressible payload too.
    std::vector<uint8_t> packed(size_t(kHeaderBytes) + compressBound(plain) + 4);
    uLongf packedLen = compressBound(plain);
    if (compress(packed.data() + kHeaderBytes, &packedLen, block.data() + kHeaderBytes, plain) != Z_OK)
        return hvn::E_CHECKSUM;
    const int64_t out = kHeaderBytes + int64_t(packedLen) + 4;
    if (out > length)
        return hvn::E_BAD_MAGIC;
    std::memcpy(packed.data(), block.data(), kHeaderBytes);
    std::memcpy(packed.data() + 9, kCompressedId, 16);
    tq::StoreU32LE(packed.data() + 25, uint32_t(packedLen));
    tq::StoreU32LE(packed.data() + 29, uint32_t(plain));
    tq::StoreU32LE(packed.data() + 4, uint32_t(out));
    tq::StoreU32LE(packed.data() + out - 4, Crc32NoInvert(packed.data(), size_t(out - 4)));
    std::memcpy(dst, packed.data(), size_t(out));
    length = int(out);
    return 0;
}

// Checks a stored block and gives its payload (plain, or inflated into work).
int OpenBlock(const uint8_t* block, int length, uint8_t refusedKind, std::vector<uint8_t>& work, const uint8_t*& payload,
    int64_t& payloadLen)
{
    if (!block || length <= 48)
        return hvn::E_BAD_MAGIC;
    if (Crc32NoInvert(block, size_t(length - 4)) != tq::LoadU32LE(block + length - 4))
        return hvn::E_CHECKSUM;
    if (block[8] == refusedKind)
        return hvn::E_BAD_MAGIC;
    if (std::memcmp(block + 9, kPlainId, 16) == 0) {
        payload = block + kHeaderBytes;
        payloadLen = length - kHeaderBytes - 4;
        return 0;
    }
    if (std::memcmp(block + 9, kCompressedId, 16) != 0)
        return hvn::E_BAD_MAGIC;
    const uint32_t packedLen = tq::LoadU32LE(block + 25);
    const uint32_t plainLen = tq::LoadU32LE(block + 29);
    if (int64_t(packedLen) > int64_t(length) - kHeaderBytes - 4 || int64_t(plainLen) > kMaxPlainBytes)
        return hvn::E_BAD_MAGIC;
    work.assign(plainLen, 0);
    uLongf outLen = plainLen;
    if (uncompress(work.data(), &outLen, block + kHeaderBytes, packedLen) != Z_OK)
        return hvn::E_CHECKSUM;
    payload = work.data();
    payloadLen = int64_t(outLen);
    return 0;
}

int32_t StoredCount(const uint8_t* block, int at)
{
    const int32_t v = int32_t(tq::LoadU32LE(block + at));
    return v > 0 ? v : 0;
}

// Fields every type head starts with.
template <typename Type>
void WriteTypeStart(tq::RoomClampedWriter& w, const Type& t)
{
    w.Field(t.id);
    w.Field(t.flags);
    w.Field(t.width);
    w.Field(t.height);
    w.Bytes(t.description, 32);
}

template <typename Type>
void ReadTypeStart(tq::RoomClampedReader& r, Type& t)
{
    r.Field(t.id);
    r.Field(t.flags);
    r.Field(t.width);
    r.Field(t.height);
    r.Bytes(t.description, 32);
}

// What the standard layout stores of a type and a module beyond the shared
// fields: line count and group advance in the head; line maps and two line
// value runs behind the cells.
struct SStandardShape {
    using Type = CShapeModuleType;
    using Module = CShapeModuleInfo;
    using Types = CShapeModuleTypeList;
    using Modules = CShapeModuleList;
    static constexpr int64_t kTypeHeadBytes = kStandardTypeHeaderBytes;
    static constexpr int64_t kModuleBytes = kStandardModuleBytes;

    static int64_t Body(const Type& t) { return StandardBody(t.width, t.height, t.lineCount); }
    static int64_t StoredBody(const tq::ZeroPaddedBytes& h, size_t at)
    {
        return StandardBody(int32_t(h.U32LE(at + 5)), int32_t(h.U32LE(at + 9)), int32_t(h.U32LE(at + 45)));
    }

    static void WriteHead(tq::RoomClampedWriter& w, const Type& t)
    {
        WriteTypeStart(w, t);
        w.Field(t.lineCount);
        w.Field(t.groupAdvance);
        w.Zeros(16);
    }
    static void ReadHead(tq::RoomClampedReader& r, Type& t)
    {
        ReadTypeStart(r, t);
        r.Field(t.lineCount);
        r.Field(t.groupAdvance);
        r.Skip(16);
    }

    static void WriteBody(tq::RoomClampedWriter& w, const Type& t)
    {
        const int64_t lines = std::max(t.lineCount, 0);
        for (int64_t b = 0; b < lines; ++b) {
            const size_t at = size_t(b) * kShapeLineMapBytes;
            if (at + kShapeLineMapBytes <= t.lineMaps.size())
                w.Bytes(t.lineMaps.data() + at, kShapeLineMapBytes);
            else
                w.Skip(kShapeLineMapBytes);
        }
        for (int64_t b = 0; b < lines; ++b)
            w.Field(size_t(b) < t.lineValuesA.size() ? t.lineValuesA[size_t(b)] : 0);
        for (int64_t b = 0; b < lines; ++b)
            w.Field(size_t(b) < t.lineValuesB.size() ? t.lineValuesB[size_t(b)] : 0);
    }
    static void ReadBody(tq::RoomClampedReader& r, Type& t)
    {
        r.Bytes(t.lineMaps.data(), int64_t(t.lineMaps.size()));
        for (int32_t& v : t.lineValuesA)
            r.Field(v);
        for (int32_t& v : t.lineValuesB)
            r.Field(v);
    }

    static void WriteModuleTail(tq::RoomClampedWriter&, const Module&) {}
    static void ReadModuleTail(tq::RoomClampedReader&, Module&) {}
};

// The extended layout: entry rows, entry columns and a spare word in the
// head; a grid of chain entries behind the cells; pixels per line and a
// spare word behind each module.
struct SExtendedShape {
    using Type = CShapeModuleTypeEx;
    using Module = CShapeModuleInfoEx;
    using Types = CShapeModuleTypeListEx;
    using Modules = CShapeModuleListEx;
    static constexpr int64_t kTypeHeadBytes = kExtendedTypeHeaderBytes;
    static constexpr int64_t kModuleBytes = kExtendedModuleBytes;

    static int64_t Body(const Type& t) { return ExtendedBody(t.width, t.height, t.entryRows, t.entryCols); }
    static int64_t StoredBody(const tq::ZeroPaddedBytes& h, size_t at)
    {
        return ExtendedBody(int32_t(h.U32LE(at + 5)), int32_t(h.U32LE(at + 9)), int32_t(h.U32LE(at + 45)),
            int32_t(h.U32LE(at + 49)));
    }

    static void WriteHead(tq::RoomClampedWriter& w, const Type& t)
    {
        WriteTypeStart(w, t);
        w.Field(t.entryRows);
        w.Field(t.entryCols);
        w.Field(t.spare);
        w.Zeros(8);
    }
    static void ReadHead(tq::RoomClampedReader& r, Type& t)
    {
        ReadTypeStart(r, t);
        r.Field(t.entryRows);
        r.Field(t.entryCols);
        r.Field(t.spare);
        r.Skip(8);
    }

    static void WriteBody(tq::RoomClampedWriter& w, const Type& t)
    {
        const int64_t entries = Cells(t.entryRows, t.entryCols);
        for (int64_t i = 0; i < entries; ++i) {
            const SShapeChainEntry e = size_t(i) < t.entries.size() ? t.entries[size_t(i)] : SShapeChainEntry{};
            w.Field(e.line);
            w.Field(e.pixelIndex);
            w.Field(e.chainIndex);
            w.Field(e.colour);
            w.Field(e.subColumn);
            w.Field(e.row);
        }
    }
    static void ReadBody(tq::RoomClampedReader& r, Type& t)
    {
        for (SShapeChainEntry& e : t.entries) {
            // Packed fields are read into plain values, never through a reference.
            uint8_t line = e.line;
            uint16_t pixelIndex = e.pixelIndex, chainIndex = e.chainIndex, colour = e.colour;
            uint16_t subColumn = e.subColumn, row = e.row;
            r.Field(line);
            r.Field(pixelIndex);
            r.Field(chainIndex);
            r.Field(colour);
            r.Field(subColumn);
            r.Field(row);
            e = SShapeChainEntry{line, pixelIndex, chainIndex, colour, subColumn, row};
        }
    }

    static void WriteModuleTail(tq::RoomClampedWriter& w, const Module& m)
    {
        w.Field(m.pixelsPerLine);
        w.Field(m.spare);
    }
    static void ReadModuleTail(tq::RoomClampedReader& r, Module& m)
    {
        r.Field(m.pixelsPerLine);
        r.Field(m.spare);
    }
};

template <typename Shape>
int64_t LayoutLength(const typename Shape::Types& types, const typename Shape::Modules& modules)
{
    int64_t len = kHeaderBytes + 4;
    for (const auto& t : types.Items())
        if (t->IsEnabled())
            len += Shape::kTypeHeadBytes + Shape::Body(*t);
    for (const auto& m : modules.Items())
        if (m->IsEnabled())
            len += Shape::kModuleBytes;
    return len;
}

// The block: header, enabled type heads, their cells and bodies, enabled
// module records, checksum.
template <typename Shape>
int SaveLayout(const typename Shape::Types& types, const typename Shape::Modules& modules, uint8_t kind,
    uint8_t rotation, uint8_t* dst, int& length)
{
    if (!dst || length < 46)
        return hvn::E_BAD_MAGIC;
    const int64_t total = LayoutLength<Shape>(types, modules);
    if (total > kMaxPlainBytes)
        return hvn::E_BAD_MAGIC;
    std::vector<uint8_t> block(size_t(total), 0);
    int enabledModules = 0;
    for (const auto& m : modules.Items())
        enabledModules += m->IsEnabled() ? 1 : 0;
    WriteHeader(block.data(), uint32_t(total), kind, types.GetEnabledCount(), enabledModules, rotation);
    tq::RoomClampedWriter w(block.data() + kHeaderBytes, total - kHeaderBytes - 4);
    for (const auto& t : types.Items())
        if (t->IsEnabled())
            Shape::WriteHead(w, *t);
    for (const auto& t : types.Items()) {
        if (!t->IsEnabled())
            continue;
        const int64_t cells = Cells(t->width, t->height);
        for (int64_t i = 0; i < cells; ++i)
            WriteCell(w, size_t(i) < t->cells.size() ? t->cells[size_t(i)] : SShapeCell{});
        Shape::WriteBody(w, *t);
    }
    for (const auto& m : modules.Items()) {
        if (!m->IsEnabled())
            continue;
        WriteModule(w, *m);
        Shape::WriteModuleTail(w, *m);
    }
    return FinishBlock(block, dst, length);
}

// Reads a block into fresh lists and swaps them in only when it was whole.
template <typename Shape>
int LoadLayout(const uint8_t* block, int length, uint8_t refusedKind, typename Shape::Types& keptTypes,
    typename Shape::Modules& keptModules)
{
    std::vector<uint8_t> work;
    const uint8_t* payload = nullptr;
    int64_t payloadLen = 0;
    if (int rc = OpenBlock(block, length, refusedKind, work, payload, payloadLen))
        return rc;
    const int32_t typeCount = StoredCount(block, 33);
    const int32_t moduleCount = StoredCount(block, 37);

    // Sizes first: every body must fit in the bytes that remain.
    const int64_t headersPresent =
        std::min<int64_t>(typeCount, (payloadLen + Shape::kTypeHeadBytes - 1) / Shape::kTypeHeadBytes);
    int64_t bodies = 0;
    tq::ZeroPaddedBytes h(payload, size_t(payloadLen));
    for (int64_t i = 0; i < headersPresent; ++i) {
        bodies += Shape::StoredBody(h, size_t(i * Shape::kTypeHeadBytes));
        if (bodies > payloadLen - std::min(payloadLen, headersPresent * Shape::kTypeHeadBytes))
            return hvn::E_BAD_MAGIC;
    }

    typename Shape::Types types;
    tq::RoomClampedReader r(payload, payloadLen);
    for (int64_t i = 0; i < headersPresent; ++i) {
        typename Shape::Type t;
        Shape::ReadHead(r, t);
        types.Items().push_back(std::make_unique<typename Shape::Type>(std::move(t)));
    }
    for (auto& t : types.Items()) {
        t->MakeArrays();
        for (SShapeCell& c : t->cells)
            ReadCell(r, c);
        Shape::ReadBody(r, *t);
    }
    typename Shape::Modules modules;
    for (int32_t i = 0; i < moduleCount && r.Left() > 0; ++i) {
        typename Shape::Module m;
        ReadModule(r, m);
        Shape::ReadModuleTail(r, m);
        modules.Items().push_back(std::make_unique<typename Shape::Module>(m));
    }
    types.SortById();
    modules.SortByType();
    for (const auto& t : types.Items())
        if (t->IsEnabled())
            modules.NumberByType(t->id);
    keptTypes.Items().swap(types.Items());
    keptModules.Items().swap(modules.Items());
    return 0;
}

} // namespace

// ---- the two layouts ------------------------------------------------------------------

int64_t CShapeModuleLayout::GetBufferLength() const
{
    return LayoutLength<SStandardShape>(m_types, m_modules);
}

int CShapeModuleLayout::SaveToBuffer(uint8_t* dst, int& length) const
{
    return SaveLayout<SStandardShape>(m_types, m_modules, kKind, settings.rotation, dst, length);
}

int CShapeModuleLayout::LoadFromBuffer(const uint8_t* block, int length)
{
    return LoadLayout<SStandardShape>(block, length, CShapeModuleLayoutEx::kKind, m_types, m_modules);
}

int64_t CShapeModuleLayoutEx::GetBufferLength() const
{
    return LayoutLength<SExtendedShape>(m_types, m_modules);
}

int CShapeModuleLayoutEx::SaveToBuffer(uint8_t* dst, int& length) const
{
    return SaveLayout<SExtendedShape>(m_types, m_modules, kKind, settings.rotation, dst, length);
}

int CShapeModuleLayoutEx::LoadFromBuffer(const uint8_t* block, int length)
{
    return LoadLayout<SExtendedShape>(block, length, CShapeModuleLayout::kKind, m_types, m_modules);
}
