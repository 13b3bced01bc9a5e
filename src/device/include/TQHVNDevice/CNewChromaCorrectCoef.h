#pragma once
// Chroma coefficients: a 3 x 3 colour matrix a pixel (row by row), held in
// the tiled store as S9WordCoef records, and an owned float matrix store that
// the exchange files pass through. The three words of a matrix column are
// kept at a sum of at most 0xFFFF by the single-element setters.
#include "TQHVNDevice/ColorCorrectCoef.h"

#include <memory>

class CCaliBuf;
class CCaliOperationData;
class CChromaCorrectCoef;
template <typename TRecord, typename TBuf>
class CCaliOperation;

class TQHVNDEVICE_EXPORT CCNewChromaCorrectCoef : public CColorCorrectCoef {
public:
    // The operation data is borrowed; a null one is reported and later table operations do nothing.
    explicit CCNewChromaCorrectCoef(CCaliOperationData* pCaliOperationData);
    ~CCNewChromaCorrectCoef() override;

    // Sizing and tiles
    int32_t SetSize(int32_t width, int32_t height) override;
    int32_t GetWidth() override;
    int32_t GetHeight() override;
    uint32_t GetTileCount() override;
    uint32_t GetRectTileCount(const SRect& rect) override;
    void SetLargeMemory(bool large) override;

    // Pixel and rectangle access
    bool SetCoefValue(int32_t element, int32_t x, int32_t y, float value, int32_t operation) override;
    bool SetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height, float value,
                          int32_t operation, SProgressRange* progress) override;
    int32_t FillChromaCoef(int32_t x, int32_t y, int32_t width, int32_t height, const S9WordCoef* record,
                           SProgressRange* progress) override;
    int32_t SetChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                              const S9WordCoef* records) override;
    int32_t SetCoef(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrices) override;
    int32_t SetPixelCoefData(int32_t x, int32_t y, const S9WordCoef* record) override;
    int32_t SetCoefFromBytes(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* bytes) override;
    int32_t ScaleCoef(int32_t x, int32_t y, int32_t unused1, int32_t unused2, int32_t width, int32_t height,
                      int32_t factorWidth, int32_t factorHeight, const float* factors) override;
    float GetCoefValue(int32_t element, int32_t x, int32_t y) override;
    int32_t GetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height,
                             float* out) override;
    S9WordCoef GetPixelChromaCoefData(int32_t x, int32_t y) override;
    int32_t GetChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height, S9WordCoef* out) override;
    int32_t CopyRect(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width, int32_t height) override;
    int32_t CopyRectRightToLeft(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                                int32_t height) override;
    int32_t CopyRectBottomUp(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                             int32_t height) override;
    int32_t CopyCoefTo(CCaliBuf* other) override;
    int32_t CopyCoefFrom(CCaliBuf* other) override;

    // Class coefficient files (the class's own file, its float exchange file and the raw file)
    int32_t SaveWholeCoefFile(const char* path) override;
    int32_t SaveCoefFile(const char* path, const SRect* rect, const uint8_t* serial, int32_t moduleFlag) override;
    int32_t LoadWholeCoefFile(const char* path) override;
    int32_t LoadCoefFile(const char* path, SRect* rect, int32_t clipFlag) override;
    int32_t GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height) override;
    int32_t GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height) override;

    // Exchange and text files through the matrix store
    int32_t Export9fCoefFile(const char* path, const CMassiveBuf* source) override;
    int32_t Export3fCoefFile(const char* path, const CMassiveBuf* source) override;
    int32_t Export9fCoefFileRect(const char* path, const SRect* rect) override;
    int32_t Export3fCoefFileRect(const char* path, const SRect* rect) override;
    int32_t Export9BCoefFile(const char* path, const CMassiveBuf* source) override;
    int32_t Export3BCoefFile(const char* path, const CMassiveBuf* source) override;
    int32_t Export9BCoefFileRect(const char* path, const SRect* rect) override;
    int32_t Export3BCoefFileRect(const char* path, const SRect* rect) override;
    int32_t Export9fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType) override;
    int32_t Export9BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType) override;
    int32_t Export3fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType) override;
    int32_t Export3BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType) override;
    int32_t ExportTextCoefFile(const char* path, const CMassiveBuf* source) override;
    int32_t ExportTextCoefFileEx(const SProgressRange* progress, const char* path, const CMassiveBuf* source) override;
    int32_t Import9BCoefFile(const char* path) override;
    int32_t Import3BCoefFile(const char* path) override;
    int32_t Import9fCoefFile(const char* path) override;
    int32_t Import3fCoefFile(const char* path) override;
    int32_t Import3fCoefFileEx(const char* path, SProgressRange* progress) override;
    int32_t ImportTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width, int32_t* height,
                               bool diagonalOnly) override;
    int32_t ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width, int32_t* height,
                                   bool diagonalOnly) override;
    // The record's start and end percent are set to 0..50 for the size reading and 50..100 for the load.
    int32_t ImportTextCoefFileEx(SProgressRange* progress, const char* path, int32_t x, int32_t y, int32_t* width,
                                 int32_t* height, bool diagonalOnly) override;
    int32_t LoadFrom9BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2, bool f3,
                               bool f4, bool f5, bool f6, bool f7, bool f8) override;
    int32_t LoadFrom3fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4, bool f8) override;
    int32_t LoadFrom3BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4, bool f8) override;
    int32_t LoadFromTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2, bool f3,
                                 bool f4, bool f5, bool f6, bool f7, bool f8) override;
    int32_t LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2, bool f3,
                                     bool f4, bool f5, bool f6, bool f7, bool f8) override;
    int32_t GetSizeFrom9BCoefFile(const char* path, int32_t* width, int32_t* height) override;
    int32_t GetSizeFrom3BCoefFile(const char* path, int32_t* width, int32_t* height) override;

    // Copies the tiles of a rectangle into the matrix store (sized to its
    // right and bottom) at the same coordinates; of the whole object.
    int32_t CopyTilesToStore(const SRect& rect);
    int32_t CopyAllTilesToStore();

    // Coefficient-set files: two to five objects of one size (of any class) in one file
    int32_t GetSizeFromChromaCoefSetFile(const char* path, int32_t* width, int32_t* height, std::vector<uint32_t>* ids) override;
    int32_t SaveCoefSetFile(const char* path, const std::vector<int32_t>& ids,
                            const std::vector<CColorCorrectCoef*>& objects) override;
    int32_t SaveCoefSetFileRect(const char* path, const std::vector<int32_t>& ids,
                                const std::vector<CColorCorrectCoef*>& objects, const SRect* rect) override;
    int32_t LoadCoefSetFile(const char* path, std::vector<uint32_t>* ids, const std::vector<CColorCorrectCoef*>& objects,
                            const SCoefPoint* origin) override;
    int32_t LoadCoefSetPart(const char* path, int32_t id, const SCoefPoint* origin) override;

    // Loads a class coefficient file with its saved area moved to (x, y).
    int32_t LoadCoefFileAt(const char* path, int32_t x, int32_t y);
    // Copies the destination rectangle of the tiles from the matrix store,
    // reading the store from (srcX, srcY) on. E_POINTER when a tile is missing.
    int32_t CopyStoreToTiles(const SRect& dest, int32_t srcX, int32_t srcY);
    // The raw coefficient file into the tiles at (0, 0), through the matrix store.
    int32_t LoadRawCoefFileToTiles(const char* path);
    // The class's float exchange file into the tiles at the rectangle's
    // origin, through the matrix store; the rectangle becomes the area written.
    int32_t LoadFloatCoefFileRect(const char* path, SRect* rect, int32_t clipFlag);

    // Region operations
    int32_t GetChannelImage(int32_t index, float* image, int32_t x, int32_t y, int32_t width,
                            int32_t height) override;
    int32_t AdjustByMask(const uint8_t* mask, const SCoefMask* param) override;
    int32_t ApplyGradient(CGradientCoef* gradient) override;
    int32_t ApplyColorMatrix(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrix,
                             SProgressRange* progress) override;

    // Previews (the coefficients never change)
    int32_t RenderPreview(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t reserved, void* image, void* image2, int32_t imageWidth, int32_t imageHeight,
                          bool spare, bool raw) override;
    int32_t RenderMaskPreview(const SCoefMask* mask, int32_t originX, int32_t originY, int32_t x, int32_t y,
                              int32_t width, int32_t height, int32_t reserved, void* image, void* image2,
                              int32_t imageWidth, int32_t imageHeight, bool flagA, bool flagB, bool raw) override;
    int32_t RenderGradientPreview(CGradientCoef* gradient, int32_t originX, int32_t originY, int32_t x, int32_t y,
                                  int32_t width, int32_t height, int32_t reserved, void* image, void* image2,
                                  int32_t imageWidth, int32_t imageHeight, bool withCoefficients,
                                  bool raw) override;

    // The tile store (null without one) and the matrix store.
    CCaliBuf* GetCaliBuf() const;
    CChromaCorrectCoef* GetCoefStore() const { return m_pCoefStore.get(); }

protected:
    std::unique_ptr<CCaliOperation<S9WordCoef, CCaliBuf>> m_pCaliOperation;
    std::unique_ptr<CChromaCorrectCoef> m_pCoefStore;
    CCaliOperationData* m_pCaliOperationData = nullptr;
};
