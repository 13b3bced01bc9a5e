#pragma once
// The float matrix store of the coefficient objects: one 3 x 3 matrix of
// floats per pixel (element e = 3 x row + column; the identity is the neutral
// pixel), kept in a chunked grid of 36-byte cells. Coefficients pass through
// it on their way to and from the exchange files, and it has its own raw dump.
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <iosfwd>
#include <memory>

class CMassiveBuf;
struct SProgressRange;

struct SCoefMatrix {
    float e[9];
};
static_assert(sizeof(SCoefMatrix) == 36, "SCoefMatrix layout");

// One parsed line of a text coefficient file.
struct SCoefLine {
    int32_t x = 0;
    int32_t y = 0;
    float m[9] = {};
};

constexpr int32_t chroma_Component_max = 9;

// Cells of the exchange files' grids.
enum class ECoefGridKind { F9, F3, B9, B3 };

class TQHVNDEVICE_EXPORT CChromaCorrectCoef {
public:
    static constexpr int64_t kBlockCells = int64_t(1) << 18; // ONE_BLOCK_COEF_PIXEL_COUNT
    static constexpr uint32_t kVersion = 1;

    CChromaCorrectCoef();
    CChromaCorrectCoef(const CChromaCorrectCoef&) = delete;
    ~CChromaCorrectCoef();
    CChromaCorrectCoef& operator=(const CChromaCorrectCoef& source);

    // Sizing
    void SetSize(int32_t width, int32_t height);
    bool Allocate();
    void ResetIdentity();
    void Release();
    CChromaCorrectCoef& CopyFrom(const CChromaCorrectCoef& source);
    uint16_t GetWidth() const { return m_width; }
    uint16_t GetHeight() const { return m_height; }
    // True while the store holds its width x height pixels.
    bool HasPixels() const;
    SCoefMatrix* GetBuffer();
    const CMassiveBuf* GetGrid() const { return m_pCaliCoef.get(); }
    int32_t GetVersion() const { return m_version; }

    // Pixels
    SCoefMatrix* GetPixel(int32_t x, int32_t y) const;
    const SCoefMatrix* GetPixelOrIdentity(int32_t x, int32_t y) const;
    SCoefMatrix* GetPixelChecked(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, const SCoefMatrix* matrix);
    float GetComponent(int32_t c, int32_t x, int32_t y) const;
    float GetComponentChecked(int32_t c, int32_t x, int32_t y) const;
    void SetComponent(int32_t c, int32_t x, int32_t y, float value);
    bool SetComponentLimited(int32_t c, int32_t x, int32_t y, float value);

    // Rectangles and caller memory
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, const SCoefMatrix* matrix);
    void FillRectComponent(int32_t c, int32_t x, int32_t y, int32_t w, int32_t h, float value);
    int32_t CopyRect(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h);
    int32_t CopyRectRightToLeft(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h);
    int32_t CopyRectBottomUp(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t w, int32_t h);
    void CopyRectFrom(const CChromaCorrectCoef* pSourceCoef, int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY,
                      int32_t w, int32_t h);
    void CopyRectToBuffer(int32_t x, int32_t y, int32_t w, int32_t h, SCoefMatrix* lpBuf) const;
    bool CopyToBuffer(void* destination) const;
    int32_t CopyFromBuffer(const SCoefMatrix* source, int32_t x, int32_t y, int32_t w, int32_t h);
    int32_t CopyFromGrid(const CMassiveBuf* grid, int32_t x, int32_t y, int32_t w, int32_t h);
    int32_t CopyFromStore(const CChromaCorrectCoef* pParamCorrection, int32_t x, int32_t y);

    // Element operations over a rectangle
    void GetComponentPlane(int32_t c, float* plane, int32_t x, int32_t y, int32_t w, int32_t h) const;
    void AddComponent(bool limited, float delta, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
    void SubtractComponent(float delta, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
    void IncreaseComponentPercent(bool limited, float percent, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
    void DecreaseComponentPercent(float percent, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);
    void AssignComponent(bool limited, float value, int32_t c, int32_t x, int32_t y, int32_t w, int32_t h);

    static void NormalizeCoef(SCoefLine& line);

    // Raw coefficient file: magic, version, width, height, the cells.
    int32_t SaveToRawCoefFile(const char* path) const;
    int32_t SaveToRawStream(std::ostream& out) const;
    int32_t LoadFromRawCoefFile(const char* path);
    // The whole stream is parsed before the store is released: a failure leaves it unchanged.
    int32_t LoadFromRawStream(std::istream& in);

    // Grid conversions: store rectangle (x0, y0, w, h), grid cell (i, j) for pixel (x0 + i, y0 + j).
    int32_t ImportFrom9fGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h);
    int32_t ImportFrom9fGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h, bool f0,
                                   bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8,
                                   SProgressRange* progress);
    int32_t ImportFrom3fGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                             SProgressRange* progress);
    int32_t ImportFrom3fGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h, bool f0,
                                   bool f4, bool f8);
    int32_t ImportFrom9BGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h);
    int32_t ImportFrom9BGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h, bool f0,
                                   bool f1, bool f2, bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);
    int32_t ImportFrom3BGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h);
    int32_t ImportFrom3BGridMasked(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h, bool f0,
                                   bool f4, bool f8);
    int32_t ImportFrom4BGrid(const CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h);
    int32_t ExportTo9fGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const;
    int32_t ExportTo3fGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const;
    int32_t ExportTo9BGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const;
    int32_t ExportTo3BGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const;
    int32_t ExportTo4BGrid(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h) const;
    int32_t ExportTo9fGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                  int32_t type) const;
    int32_t ExportTo3fGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                  int32_t type) const;
    int32_t ExportTo9BGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                  int32_t type) const;
    int32_t ExportTo3BGridRotated(CMassiveBuf* grid, int32_t x0, int32_t y0, int32_t w, int32_t h,
                                  int32_t type) const;

    // Exchange files: writers
    int32_t SaveWholeTo9fCoefFile(const char* path, const CMassiveBuf* source) const;
    int32_t SaveWholeTo3fCoefFile(const char* path, const CMassiveBuf* source) const;
    int32_t SaveWholeTo9BCoefFile(const char* path, const CMassiveBuf* source) const;
    int32_t SaveWholeTo3BCoefFile(const char* path, const CMassiveBuf* source) const;
    int32_t SaveTo9fCoefFile(const char* path, const SRect* rect) const;
    int32_t SaveTo3fCoefFile(const char* path, const SRect* rect) const;
    int32_t SaveTo9BCoefFile(const char* path, const SRect* rect) const;
    int32_t SaveTo3BCoefFile(const char* path, const SRect* rect) const;
    int32_t SaveTo9fCoefFileRotated(const char* path, const SRect* rect, int32_t type) const;
    int32_t SaveTo3fCoefFileRotated(const char* path, const SRect* rect, int32_t type) const;
    int32_t SaveTo9BCoefFileRotated(const char* path, const SRect* rect, int32_t type) const;
    int32_t SaveTo3BCoefFileRotated(const char* path, const SRect* rect, int32_t type) const;

    // Exchange files: whole loaders (file at the store's origin)
    int32_t LoadFrom9fCoefFile(const char* path);
    int32_t LoadDiagonalFrom9fCoefFile(const char* path, SProgressRange* progress);
    int32_t LoadFrom3fCoefFile(const char* path);
    int32_t LoadFrom3fCoefFile(const char* path, SProgressRange* progress);
    int32_t LoadWholeFrom9BCoefFile(const char* path);
    int32_t LoadDiagonalFrom9BCoefFile(const char* path);
    int32_t LoadWholeFrom3BCoefFile(const char* path);
    // Masked loaders: file into the rectangle's origin, flagged elements only;
    // the rectangle becomes the region written.
    int32_t LoadFrom9fCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f1, bool f2, bool f3,
                                     bool f4, bool f5, bool f6, bool f7, bool f8);
    int32_t LoadFrom3fCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f4, bool f8);
    int32_t LoadFrom9BCoefFile(const char* path, SRect& rect, bool useRect, bool f0, bool f1, bool f2, bool f3,
                               bool f4, bool f5, bool f6, bool f7, bool f8);
    int32_t LoadFrom3BCoefFile(const char* path, SRect& rect, bool useRect, bool f0, bool f4, bool f8);

    // Text coefficient files. Tagged: "[R7COEF20]" with width and height lines
    // (what the writers produce), or "[R7COEF10]" / "[VU30]" whose size is
    // the largest coordinates plus one; then lines "x, y, e0, ..., e8" of the
    // pixels that are not the identity. Bare: lines "row, column, e0, ..., e8"
    // with 1-based row and column. Loaders reset the store to the identity
    // and place the file at (x0, y0); they never resize the store.
    int32_t SaveToTextCoefFile(const char* path, const CMassiveBuf* source) const;
    // With progress and cancel; the record is required (E_FAIL without it).
    int32_t SaveToTextCoefFile(const SProgressRange* progress, const char* path, const CMassiveBuf* source) const;
    int32_t SaveRectToTextCoefFile(const char* path, const SRect* rect) const;
    int32_t LoadFromTextCoefFile(const char* path, int32_t x0, int32_t y0, int32_t* width, int32_t* height,
                                 bool diagonalOnly);
    // With progress and cancel; the record is required (E_FAIL without it).
    int32_t LoadFromTextCoefFile(SProgressRange* progress, const char* path, int32_t x0, int32_t y0, int32_t* width,
                                 int32_t* height, bool diagonalOnly);
    int32_t LoadFromTextCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f1, bool f2,
                                       bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);
    int32_t LoadFromBareTextCoefFile(const char* path, int32_t x0, int32_t y0, int32_t* width, int32_t* height,
                                     bool diagonalOnly);
    int32_t LoadFromBareTextCoefFileMasked(const char* path, SRect& rect, bool useRect, bool f0, bool f1, bool f2,
                                           bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);

    // The loaders on a stream; `flags` bit k allows element k (masked forms).
    // `rect` null: whole loader at (0, 0). `diagonal`: 9f/9B into e0, e4, e8 only.
    enum class ELoad { Whole, Diagonal, Masked };
    int32_t LoadExchangeStream(std::istream& in, ECoefGridKind kind, ELoad mode, SRect* rect, bool useRect,
                               uint32_t flags, SProgressRange* progress);

private:
    template <typename F>
    void ForEachClipped(int32_t x, int32_t y, int32_t w, int32_t h, F f) const;
    int32_t WriteExchange(const char* path, ECoefGridKind kind, uint16_t width, uint16_t height,
                          CMassiveBuf& grid) const;
    int32_t SaveRect(const char* path, const SRect* rect, ECoefGridKind kind) const;
    int32_t SaveRotated(const char* path, const SRect* rect, int32_t type, ECoefGridKind kind) const;
    int32_t SaveWhole(const char* path, const CMassiveBuf* source, ECoefGridKind kind) const;
    int32_t SaveToTextCoefFile(const SProgressRange* progress, const char* path, const CMassiveBuf* source,
                               bool report) const;
    int32_t LoadText(SProgressRange* progress, bool report, bool bare, const char* path, int32_t x0, int32_t y0,
                     int32_t* width, int32_t* height, bool diagonalOnly);
    int32_t LoadTextMasked(bool bare, const char* path, SRect& rect, bool useRect, uint32_t flags);

    int32_t m_version = 1;
    uint16_t m_width = 0;
    uint16_t m_height = 0;
    std::unique_ptr<CMassiveBuf> m_pCaliCoef;
    std::unique_ptr<SCoefMatrix> m_pIdentity;
};

// Header readers of the exchange files: width and height without reading the payload.
TQHVNDEVICE_EXPORT int32_t GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height);
TQHVNDEVICE_EXPORT int32_t GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height);
TQHVNDEVICE_EXPORT int32_t GetSizeFrom9BCoefFile(const char* path, int32_t* width, int32_t* height);
TQHVNDEVICE_EXPORT int32_t GetSizeFrom3BCoefFile(const char* path, int32_t* width, int32_t* height);
// Size of a tagged text file: from its width and height lines, or the largest
// coordinates plus one (growing the caller's starting values). Progress is
// reported only with a record whose start percent is 0.
TQHVNDEVICE_EXPORT int32_t GetSizeFromTextCoefFile(const SProgressRange* progress, const char* path, int32_t* width,
                                                   int32_t* height);
// Size of a bare text file: the largest column and row, up to the first empty line.
TQHVNDEVICE_EXPORT int32_t GetSizeFromBareTextCoefFile(const char* path, int32_t* width, int32_t* height);
// The same from a stream holding such a file.
TQHVNDEVICE_EXPORT int32_t ReadExchangeHeader(std::istream& in, ECoefGridKind kind, int32_t* width, int32_t* height);
