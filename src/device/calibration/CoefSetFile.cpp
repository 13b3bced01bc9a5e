// The coefficient-set file.
#include "calibration/CoefSetFile.h"

#include "TQHVNDevice/CNewBrightCorrectCoef.h"
#include "TQHVNDevice/CNewChromaCorrectCoef.h"
#include "TQHVNDevice/CaliBuf.h"
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/VirtualGreenBrightCorrectCoef.h"
#include "TQHVNDevice/VirtualGreenChromaCorrectCoef.h"
#include "calibration/CoefClassFile.h"
#include "calibration/CoefFileMagic.h"
#include "platform/WholeFileWriter.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <climits>
#include <cstring>
#include <fstream>

namespace tqcoef {

namespace {

constexpr size_t kCountOffset = 40;
constexpr size_t kRegionOffsets = 41;
constexpr size_t kRegionIds = 57;

struct SSetHeader {
    uint8_t bytes[kClassHeaderSize] = {};
    size_t count() const { return bytes[kCountOffset]; }
    uint32_t offset(size_t region) const { return tq::LoadU32LE(bytes + kRegionOffsets + 4 * (region - 1)); }
    uint32_t id(size_t region) const { return tq::LoadU16LE(bytes + kRegionIds + 2 * region); }
};

// Opens a set file and reads its header and length: E_HANDLE when it cannot
// be opened, 0xE0830010 for a region count above five.
int32_t OpenSet(const char* path, std::ifstream& in, SSetHeader& h, std::streamoff& size)
{
    in.open(path, std::ios::binary);
    if (!in.is_open())
        return E_HANDLE;
    in.seekg(0, std::ios::end);
    size = in.tellg();
    in.seekg(0);
    in.read(reinterpret_cast<char*>(h.bytes), sizeof(h.bytes));
    in.clear();
    return h.count() > kMaxSetRegions ? hvn::E_BAD_MAGIC : 0;
}

// The file position of a region's header, checked against the file's length.
int32_t RegionStart(const SSetHeader& h, size_t region, std::streamoff fileSize, std::streamoff& start)
{
    start = region == 0 ? 0 : std::streamoff(h.offset(region));
    if (region != 0 && (start < std::streamoff(kClassHeaderSize) || start + std::streamoff(kClassHeaderSize) > fileSize))
        return hvn::E_BAD_MAGIC;
    return 0;
}

} // namespace

CCaliBuf* TileStoreOf(CColorCorrectCoef* object)
{
    if (auto* b = dynamic_cast<CCNewBrightCorrectCoef*>(object))
        return b->GetCaliBuf();
    if (auto* c = dynamic_cast<CCNewChromaCorrectCoef*>(object))
        return c->GetCaliBuf();
    if (auto* vb = dynamic_cast<CVirtualGreenBrightCorrectCoef*>(object))
        return vb->GetCaliBuf();
    if (auto* vc = dynamic_cast<CVirtualGreenChromaCorrectCoef*>(object))
        return vc->GetCaliBuf();
    return nullptr;
}

int32_t SaveCoefSet(const char* path, const GUID& magic, const std::vector<int32_t>& ids,
                    const std::vector<CColorCorrectCoef*>& objects, const SRect* rect, int32_t openFailure)
{
    if (!path)
        return E_POINTER;
    if (ids.size() != objects.size() || objects.size() < 2 || objects.size() > kMaxSetRegions)
        return hvn::E_BAD_ARG;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i] || ids[i] < 0 || ids[i] > 0xFFFF)
            return hvn::E_BAD_ARG;
        if (objects[i]->GetWidth() != objects[0]->GetWidth() || objects[i]->GetHeight() != objects[0]->GetHeight() ||
            objects[i]->GetTileCount() != objects[0]->GetTileCount())
            return hvn::E_BAD_ARG;
        if (!TileStoreOf(objects[i]))
            return E_POINTER;
    }
    const int32_t width = objects[0]->GetWidth(), height = objects[0]->GetHeight();
    if (rect && (rect->left < 0 || rect->top < 0 || rect->right <= rect->left || rect->bottom <= rect->top ||
                 rect->right > width || rect->bottom > height))
        return hvn::E_BAD_ARG;

    CWholeFileWriter file;
    if (!file.Open(path))
        return openFailure;
    std::ofstream& out = file.Stream();
    auto regionHeader = [&](CColorCorrectCoef* object) {
        SClassFileHeader h;
        coefmagic::ToBytes(magic, h.magic);
        if (rect) {
            h.x = rect->left;
            h.y = rect->top;
            h.width = rect->right - rect->left;
            h.height = rect->bottom - rect->top;
            h.blocks = object->GetRectTileCount(*rect);
        } else {
            h.width = object->GetWidth();
            h.height = object->GetHeight();
            h.blocks = object->GetTileCount();
        }
        std::vector<uint8_t> bytes(kClassHeaderSize);
        EncodeClassHeader(h, bytes.data());
        return bytes;
    };
    std::vector<uint8_t> fileHeader = regionHeader(objects[0]);
    fileHeader[kCountOffset] = uint8_t(objects.size());
    out.write(reinterpret_cast<const char*>(fileHeader.data()), std::streamsize(fileHeader.size()));
    for (size_t i = 0; i < objects.size(); ++i) {
        if (i > 0) {
            const std::streamoff at = out.tellp();
            if (at < 0 || at > std::streamoff(UINT32_MAX))
                return E_FAIL;
            tq::StoreU32LE(fileHeader.data() + kRegionOffsets + 4 * (i - 1), uint32_t(at));
            const std::vector<uint8_t> h = regionHeader(objects[i]);
            out.write(reinterpret_cast<const char*>(h.data()), std::streamsize(h.size()));
        }
        const CCaliBuf* buf = TileStoreOf(objects[i]);
        const int32_t rc = rect ? buf->SaveRectToStream(out, *rect) : buf->SaveToStream(out);
        if (rc != 0)
            return rc;
        out.seekp(0, std::ios::end);
        tq::StoreU16LE(fileHeader.data() + kRegionIds + 2 * i, uint16_t(ids[i]));
    }
    out.seekp(0);
    out.write(reinterpret_cast<const char*>(fileHeader.data()), std::streamsize(fileHeader.size()));
    return file.Commit() ? 0 : E_FAIL;
}

int32_t LoadCoefSet(const char* path, std::vector<uint32_t>* ids, const std::vector<CColorCorrectCoef*>& objects,
                    const SCoefPoint* origin)
{
    if (!path || !ids || !origin)
        return E_POINTER;
    std::ifstream in;
    SSetHeader h;
    std::streamoff size = 0;
    int32_t rc = OpenSet(path, in, h, size);
    if (rc != 0)
        return rc;
    const size_t n = h.count();
    if (n > objects.size())
        return hvn::E_BAD_ARG;
    std::vector<std::streamoff> starts(n);
    for (size_t i = 0; i < n; ++i) {
        if ((rc = RegionStart(h, i, size, starts[i])) != 0)
            return rc;
        if (!TileStoreOf(objects[i]))
            return E_POINTER;
    }
    // Every region is read into a scratch store of its object's size first:
    // a region that fails leaves all objects as they were.
    for (size_t i = 0; i < n; ++i) {
        const CCaliBuf* target = TileStoreOf(objects[i]);
        CCaliBuf scratch(target->GetRecordSize());
        scratch.SetMemoryBudget(UINT32_MAX);
        if ((rc = scratch.SetSize(uint16_t(target->GetWidth()), uint16_t(target->GetHeight()))) != 0)
            return rc;
        in.clear();
        in.seekg(starts[i]);
        if ((rc = scratch.LoadFromStream(in, origin->x, origin->y)) != 0)
            return rc;
    }
    ids->assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        (*ids)[i] = h.id(i);
        in.clear();
        in.seekg(starts[i]);
        if ((rc = TileStoreOf(objects[i])->LoadFromStream(in, origin->x, origin->y)) != 0)
            return rc;
    }
    return 0;
}

int32_t LoadCoefSetRegion(const char* path, CCaliBuf* buf, int32_t id, const SCoefPoint* origin)
{
    if (!path || !origin)
        return E_POINTER;
    std::ifstream in;
    SSetHeader h;
    std::streamoff size = 0;
    int32_t rc = OpenSet(path, in, h, size);
    if (rc != 0)
        return rc;
    for (size_t i = 0; i < h.count(); ++i) {
        if (int64_t(h.id(i)) != int64_t(id))
            continue;
        std::streamoff start = 0;
        if ((rc = RegionStart(h, i, size, start)) != 0)
            return rc;
        if (!buf)
            return E_POINTER;
        in.clear();
        in.seekg(start);
        return buf->LoadFromStream(in, origin->x, origin->y);
    }
    return E_FAIL;
}

int32_t ReadCoefSetHeader(const char* path, const GUID& magic, int32_t* width, int32_t* height,
                          std::vector<uint32_t>* ids)
{
    if (!width || !height || !ids)
        return hvn::E_BAD_ARG;
    SSetHeader h;
    const int32_t rc = ReadFileStart(path, h.bytes, sizeof(h.bytes));
    if (rc != 0)
        return rc;
    const SClassFileHeader fields = DecodeClassHeader(h.bytes);
    if (!coefmagic::Matches(magic, h.bytes) || h.count() > kMaxSetRegions || !ClassHeaderSizeValid(fields))
        return hvn::E_BAD_MAGIC;
    *width = fields.width;
    *height = fields.height;
    ids->clear();
    for (size_t i = 0; i < h.count(); ++i)
        ids->push_back(h.id(i));
    return 0;
}

} // namespace tqcoef
