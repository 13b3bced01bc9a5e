// The matrix store's raw coefficient file: magic, version, width, height and
// the uncompressed cells in grid order.
#include "TQHVNDevice/ChromaCorrectCoef.h"

#include "calibration/CoefFileMagic.h"
#include "platform/WholeFileWriter.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/MassiveBuf.h"
#include "tqcommon/ResultCodes.h"

#include <fstream>
#include <istream>
#include <ostream>

namespace {

// Saves and loads the store as a 24-byte header (16 of magic, 4 of version, 2 each for width and
// height, little-endian) followed by 36 bytes per cell. The path versions only open the file and
// delegate to the stream versions. Loading fills a separate grid and swaps it in at the end, so a
// failed load leaves the store as it was.
constexpr size_t kRawHeaderSize = 24;
constexpr int32_t kCellBytes = 36;

} // namespace

int32_t CChromaCorrectCoef::SaveToRawStream(std::ostream& out) const
{
    const bool sized = m_width != 0 && m_height != 0;
    // A store with a zero side is saved as a header alone; missing cells are refused before any
    // byte goes out.
    if (sized && !HasPixels())
        return E_FAIL;
    uint8_t magic[16];
    coefmagic::ToBytes(coefmagic::kRaw, magic);
    tq::ByteWriter w(kRawHeaderSize);
    w.Bytes(magic, sizeof(magic));
    w.U32LE(uint32_t(m_version));
    w.U16LE(m_width);
    w.U16LE(m_height);
    out.write(reinterpret_cast<const char*>(w.Data().data()), std::streamsize(w.Size()));
    if (sized && !m_pCaliCoef->WriteRawToStream(out))
        return E_FAIL;
    // The stream's state also catches a header write that failed.
    return out ? 0 : E_FAIL;
}

int32_t CChromaCorrectCoef::SaveToRawCoefFile(const char* path) const
{
    if (!path)
        return hvn::E_BAD_ARG;
    if (m_width != 0 && m_height != 0 && !HasPixels())
        return E_FAIL;
    CWholeFileWriter file;
    if (!file.Open(path))
        return hvn::E_FILE_OPEN;
    const int32_t rc = SaveToRawStream(file.Stream());
    // Commit is reached only when the header and cells were written without error.
    if (rc != 0)
        return rc;
    return file.Commit() ? 0 : E_FAIL;
}

int32_t CChromaCorrectCoef::LoadFromRawStream(std::istream& in)
{
    uint8_t head[kRawHeaderSize] = {};
    in.read(reinterpret_cast<char*>(head), sizeof(head));
    if (in.gcount() != std::streamsize(sizeof(head)) || !coefmagic::Matches(coefmagic::kRaw, head))
        return hvn::E_BAD_MAGIC;
    tq::ByteReader r(head + 16, sizeof(head) - 16);
    uint32_t version = 0;
    uint16_t width = 0, height = 0;
    r.U32LE(version);
    r.U16LE(width);
    r.U16LE(height);
    // Versions up to kVersion are read with one layout; a newer one gets the same code as a
    // foreign file.
    if (version > kVersion)
        return hvn::E_BAD_MAGIC;

    // The payload must hold every cell the header promises: checked before allocating.
    const int64_t need = int64_t(width) * height * kCellBytes;
    // Measures the rest by seeking to the end and back, so the stream must be seekable. A 2 x 3
    // store needs 216 bytes after the header; surplus bytes are accepted.
    const std::streampos start = in.tellg();
    in.seekg(0, std::ios::end);
    const std::streampos end = in.tellg();
    in.seekg(start);
    if (start == std::streampos(-1) || end == std::streampos(-1) || int64_t(end - start) < need)
        return hvn::E_BAD_MAGIC;

    std::unique_ptr<CMassiveBuf> grid(new CMassiveBuf(int32_t(kCellBytes * kBlockCells)));
    if (need > 0) {
        if (!grid->SetGridSize36(width, height))
            return E_FAIL;
        // Chunks are filled in index order straight from the stream, so the file's cell order is
        // the grid's own.
        for (int i = 0; i < grid->ChunkCount(); ++i) {
            const SMassiveChunk* chunk = grid->Chunk(i);
            in.read(reinterpret_cast<char*>(chunk->lpBuf), chunk->bufSize);
            if (in.gcount() != chunk->bufSize)
                return hvn::E_BAD_MAGIC;
        }
    }
    // Parsed whole: only now does the store change.
    m_pCaliCoef.swap(grid);
    m_width = width;
    m_height = height;
    if (need == 0)
        m_pCaliCoef->ClearGrid();
    return 0;
}

int32_t CChromaCorrectCoef::LoadFromRawCoefFile(const char* path)
{
    if (!path)
        return hvn::E_BAD_ARG;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open())
        return hvn::E_FILE_OPEN;
    return LoadFromRawStream(in);
}
