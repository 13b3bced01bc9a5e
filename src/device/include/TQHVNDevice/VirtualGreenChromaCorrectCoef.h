#pragma once
// Chroma coefficients of panels whose pixels carry a second green emitter: a
// matrix of 3 rows (red, green, blue channel) by 4 columns (red, green,
// second green, blue emitter) a pixel, held in the tiled store as S12WordCoef
// records. The three words of a column are kept at a sum of at most 0xFFFF
// by the single-element setters. No matrix store.
#include "TQHVNDevice/ColorCorrectCoef.h"

#include <memory>

class CCaliBuf;
class CCaliOperationData;
template <typename TRecord, typename TBuf>
class CCaliOperation;

class TQHVNDEVICE_EXPORT CVirtualGreenChromaCorrectCoef : public CColorCorrectCoef {
public:
    // The operation data is borrowed; a null one is reported and later table operations do nothing.
    explicit CVirtualGreenChromaCorrectCoef(CCaliOperationData* pCaliOperationData);
    ~CVirtualGreenChromaCorrectCoef() override;

    // Sizing and tiles
    int32_t SetSize(int32_t width, int32_t height) override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    uint32_t GetTileCount() override;
    uint32_t GetRectTileCount(const SRect& rect) override;
    void SetLargeMemory(bool large) override;

    // Pixel and rectangle access (elements 0..11)
    bool SetCoefValue(int32_t element, int32_t x, int32_t y, float value, int32_t operation) override;
    bool SetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height, float value,
                          int32_t operation, SProgressRange* progress) override;
    int32_t ScaleCoef(int32_t x, int32_t y, int32_t unused1, int32_t unused2, int32_t width, int32_t height,
                      int32_t factorWidth, int32_t factorHeight, const float* factors) override;
    float GetCoefValue(int32_t element, int32_t x, int32_t y) override;
    int32_t GetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height,
                             float* out) override;
    int32_t CopyRect(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width, int32_t height) override;
    int32_t CopyRectRightToLeft(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                                int32_t height) override;
    int32_t CopyRectBottomUp(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                             int32_t height) override;
    int32_t CopyCoefTo(CCaliBuf* other) override;
    int32_t CopyCoefFrom(CCaliBuf* other) override;

    // Class coefficient files (the kind byte must equal m_kind)
    int32_t SaveWholeCoefFile(const char* path) override;
    int32_t SaveCoefFile(const char* path, const SRect* rect, const uint8_t* serial, int32_t moduleFlag) override;
    int32_t LoadWholeCoefFile(const char* path) override;
    int32_t LoadCoefFile(const char* path, SRect* rect, int32_t clipFlag) override;
    int32_t GetSizeFromVirtualChromaCoefFile(const char* path, int32_t* width, int32_t* height) override;

    // Text files: only the bare form, read by a parser of this class
    int32_t ExportTextCoefFile(const char* path, const CMassiveBuf* source) override;
    int32_t ExportTextCoefFileEx(const SProgressRange* progress, const char* path, const CMassiveBuf* source) override;
    int32_t ImportTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width, int32_t* height,
                               bool diagonalOnly) override;
    // Lines "row, column, m00, ..., m22" (1-based) into pixel (x + column - 1,
    // y + row - 1) when it lies inside the object; *width and *height become
    // the largest column and row applied. The whole file is checked first:
    // a short, over-long or unnumbered line fails it with E_FAIL and nothing changes.
    int32_t ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width, int32_t* height,
                                   bool diagonalOnly) override;
    int32_t ImportTextCoefFileEx(SProgressRange* progress, const char* path, int32_t x, int32_t y, int32_t* width,
                                 int32_t* height, bool diagonalOnly) override;
    int32_t LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2, bool f3,
                                     bool f4, bool f5, bool f6, bool f7, bool f8) override;

    // Loads a class coefficient file with its saved area moved to (x, y).
    int32_t LoadCoefFileAt(const char* path, int32_t x, int32_t y);

    // Virtual-pixel records
    int32_t FillVirtualChromaCoef(int32_t x, int32_t y, int32_t width, int32_t height, const S12WordCoef* record,
                                  SProgressRange* progress) override;
    int32_t SetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                     const S12WordCoef* records) override;
    int32_t SetPixelVirtualChromaCoefData(int32_t x, int32_t y, const S12WordCoef* record) override;
    S12WordCoef GetPixelVirtualChromaCoefData(int32_t x, int32_t y) override;
    int32_t GetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height, S12WordCoef* out) override;

    // The record of pixel (x, y) in its tile; null (reported) without a store or tile.
    S12WordCoef* GetPixelRecord(int32_t x, int32_t y);
    // Word `element` (0..11) of pixel (x, y); the identity's word when the pixel is missing.
    uint16_t GetPixelWord(int32_t element, int32_t x, int32_t y);

    // Region operations
    int32_t GetChannelImage(int32_t index, float* image, int32_t x, int32_t y, int32_t width,
                            int32_t height) override;
    int32_t AdjustByMask(const uint8_t* mask, const SCoefMask* param) override;
    int32_t ApplyColorMatrix(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrix,
                             SProgressRange* progress) override;

    // Previews (the coefficients never change)
    int32_t RenderPreview(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t reserved, void* image, void* image2, int32_t imageWidth, int32_t imageHeight,
                          bool spare, bool raw) override;
    int32_t RenderMaskPreview(const SCoefMask* mask, int32_t originX, int32_t originY, int32_t x, int32_t y,
                              int32_t width, int32_t height, int32_t reserved, void* image, void* image2,
                              int32_t imageWidth, int32_t imageHeight, bool flagA, bool flagB, bool raw) override;

    // The tile store (null without one).
    CCaliBuf* GetCaliBuf() const;

protected:
    std::unique_ptr<CCaliOperation<S12WordCoef, CCaliBuf>> m_pCaliOperation;
    CCaliOperationData* m_pCaliOperationData = nullptr;
};
