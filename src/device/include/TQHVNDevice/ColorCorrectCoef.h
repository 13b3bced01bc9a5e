#pragma once
// The coefficient object interface: the per-pixel calibration coefficients of
// one screen area (a card, a module or a screen of up to 65535 x 65535
// pixels) behind one table of virtual operations shared by the brightness,
// chroma and virtual-green classes. Callers hold a CColorCorrectCoef pointer
// and never need the concrete class.
//
// Each operation's body here answers what a class that does not offer it
// returns: E_FAIL, 0 or false for the operations every class offers; the
// default records for the pixel readers; 0xE0830003 for the gradient
// operations. Conventions of the virtual operations:
// - coordinates are pixels from the top-left corner; rectangles passed as
//   records are {left, top, right, bottom}, right and bottom exclusive;
// - `element` picks a word of the pixel record; `operation` 0 sets the word
//   from the value, 1..44 applies that row of the operation table.
#include "TQHVNDevice/CoefRecords.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/RcvLayoutTypes.h"
#include "TQHVNDevice/TQHVNDeviceExport.h"

#include <cstdint>
#include <memory>
#include <vector>

class CCaliBuf;
class CGamma;
class CGradientCoef;
class CMassiveBuf;
struct SCoefMask;

// The caller's progress callback of the coefficient operations: begin,
// progress, (unused), result and the cancel question.
using ICoefProgressSink = IProgressSink;

class TQHVNDEVICE_EXPORT CColorCorrectCoef {
public:
    virtual ~CColorCorrectCoef();
    CColorCorrectCoef(const CColorCorrectCoef&) = delete;
    CColorCorrectCoef& operator=(const CColorCorrectCoef&) = delete;

    // Sizing and tiles
    virtual int32_t SetSize(int32_t width, int32_t height);
    virtual int32_t GetWidth();
    virtual int32_t GetHeight();
    virtual uint32_t GetTileCount();
    virtual uint32_t GetRectTileCount(const SRect& rect);
    virtual void SetLargeMemory(bool large);

    // Pixel and rectangle access
    virtual bool SetCoefValue(int32_t element, int32_t x, int32_t y, float value, int32_t operation);
    virtual bool SetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height, float value,
                                  int32_t operation, SProgressRange* progress);
    virtual int32_t FillBrightCoef(int32_t x, int32_t y, int32_t width, int32_t height, const S3WordCoef* record);
    virtual int32_t SetBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height, const S3WordCoef* records);
    virtual int32_t SetBrightCoef(int32_t x, int32_t y, int32_t width, int32_t height, const float* gains);
    virtual int32_t SetPixelBrightCoefData(int32_t x, int32_t y, const S3WordCoef* record);
    virtual int32_t FillChromaCoef(int32_t x, int32_t y, int32_t width, int32_t height, const S9WordCoef* record,
                                   SProgressRange* progress);
    virtual int32_t SetChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height, const S9WordCoef* records);
    virtual int32_t SetCoef(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrices);
    virtual int32_t SetPixelCoefData(int32_t x, int32_t y, const S9WordCoef* record);
    virtual int32_t SetCoefFromBytes(int32_t x, int32_t y, int32_t width, int32_t height, const uint8_t* bytes);
    virtual int32_t ScaleCoef(int32_t x, int32_t y, int32_t unused1, int32_t unused2, int32_t width, int32_t height,
                              int32_t factorWidth, int32_t factorHeight, const float* factors);
    virtual S3WordCoef GetPixelBrightCoefData(int32_t x, int32_t y);
    virtual int32_t GetBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height, S3WordCoef* out);
    virtual float GetCoefValue(int32_t element, int32_t x, int32_t y);
    virtual int32_t GetRectCoefValue(int32_t element, int32_t x, int32_t y, int32_t width, int32_t height, float* out);
    virtual S9WordCoef GetPixelChromaCoefData(int32_t x, int32_t y);
    virtual int32_t GetChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height, S9WordCoef* out);
    virtual int32_t CopyRect(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width, int32_t height);
    virtual int32_t CopyRectRightToLeft(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                                        int32_t height);
    virtual int32_t CopyRectBottomUp(int32_t dstX, int32_t dstY, int32_t srcX, int32_t srcY, int32_t width,
                                     int32_t height);
    // The other object's tile store (its holder's m_pCaliBuf).
    virtual int32_t CopyCoefTo(CCaliBuf* other);
    virtual int32_t CopyCoefFrom(CCaliBuf* other);

    // Class coefficient files
    virtual int32_t SaveWholeCoefFile(const char* path);
    virtual int32_t SaveCoefFile(const char* path, const SRect* rect, const uint8_t* serial, int32_t moduleFlag);

    // Exchange and text file exports
    virtual int32_t Export9fCoefFile(const char* path, const CMassiveBuf* source);
    virtual int32_t Export3fCoefFile(const char* path, const CMassiveBuf* source);
    virtual int32_t Export9fCoefFileRect(const char* path, const SRect* rect);
    virtual int32_t Export3fCoefFileRect(const char* path, const SRect* rect);
    virtual int32_t Export9BCoefFile(const char* path, const CMassiveBuf* source);
    virtual int32_t Export3BCoefFile(const char* path, const CMassiveBuf* source);
    virtual int32_t Export9BCoefFileRect(const char* path, const SRect* rect);
    virtual int32_t Export3BCoefFileRect(const char* path, const SRect* rect);
    virtual int32_t Export9fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType);
    virtual int32_t Export9BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType);
    virtual int32_t Export3fCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType);
    virtual int32_t Export3BCoefFileRectEx(const char* path, const SRect* rect, int32_t layoutType);
    virtual int32_t ExportTextCoefFile(const char* path, const CMassiveBuf* source);
    virtual int32_t ExportTextCoefFileEx(const SProgressRange* progress, const char* path, const CMassiveBuf* source);

    // Loads and imports
    virtual int32_t LoadWholeCoefFile(const char* path);
    virtual int32_t LoadCoefFile(const char* path, SRect* rect, int32_t clipFlag);
    virtual int32_t Import9BCoefFile(const char* path);
    virtual int32_t Import3BCoefFile(const char* path);
    virtual int32_t Import9fCoefFile(const char* path);
    virtual int32_t Import3fCoefFile(const char* path);
    virtual int32_t Import3fCoefFileEx(const char* path, SProgressRange* progress);
    virtual int32_t Import9fCoefFileEx(const char* path, SProgressRange* progress);
    virtual int32_t ImportTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width, int32_t* height,
                                       bool diagonalOnly);
    virtual int32_t ImportBareTextCoefFile(const char* path, int32_t x, int32_t y, int32_t* width, int32_t* height,
                                           bool diagonalOnly);
    virtual int32_t ImportTextCoefFileEx(SProgressRange* progress, const char* path, int32_t x, int32_t y,
                                         int32_t* width, int32_t* height, bool diagonalOnly);
    virtual int32_t LoadFrom9BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2,
                                       bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);
    virtual int32_t LoadFrom3fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4, bool f8);
    virtual int32_t LoadFrom9fCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2,
                                       bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);
    virtual int32_t LoadFrom3BCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f4, bool f8);
    virtual int32_t LoadFromTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2,
                                         bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);
    virtual int32_t LoadFromBareTextCoefFile(const char* path, SRect* rect, bool useRect, bool f0, bool f1, bool f2,
                                             bool f3, bool f4, bool f5, bool f6, bool f7, bool f8);

    // File sizes
    virtual int32_t GetSizeFrom3fCoefFile(const char* path, int32_t* width, int32_t* height);
    virtual int32_t GetSizeFrom9fCoefFile(const char* path, int32_t* width, int32_t* height);
    virtual int32_t GetSizeFrom9BCoefFile(const char* path, int32_t* width, int32_t* height);
    virtual int32_t GetSizeFrom3BCoefFile(const char* path, int32_t* width, int32_t* height);
    virtual int32_t GetSizeFromBrightCoefSetFile(const char* path, int32_t* width, int32_t* height,
                                                 std::vector<uint32_t>* ids);
    virtual int32_t GetSizeFromChromaCoefSetFile(const char* path, int32_t* width, int32_t* height,
                                                 std::vector<uint32_t>* ids);

    // Region operations
    virtual int32_t GetChannelImage(int32_t index, float* image, int32_t x, int32_t y, int32_t width, int32_t height);
    virtual int32_t AdjustByMask(const uint8_t* mask, const SCoefMask* param);
    virtual int32_t ApplyGradient(CGradientCoef* gradient);
    virtual int32_t ApplyColorMatrix(int32_t x, int32_t y, int32_t width, int32_t height, const float* matrix,
                                     SProgressRange* progress);

    // Previews. `image` holds 32-bit pixels (colour mode, brightness raw mode)
    // or 64-bit pixels (chroma raw mode); `image2` the second 64-bit raw image.
    virtual int32_t RenderPreview(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
                                  int32_t height, int32_t reserved, void* image, void* image2, int32_t imageWidth,
                                  int32_t imageHeight, bool spare, bool raw);
    virtual int32_t RenderMaskPreview(const SCoefMask* mask, int32_t originX, int32_t originY, int32_t x, int32_t y,
                                      int32_t width, int32_t height, int32_t reserved, void* image, void* image2,
                                      int32_t imageWidth, int32_t imageHeight, bool flagA, bool flagB, bool raw);
    virtual int32_t RenderGradientPreview(CGradientCoef* gradient, int32_t originX, int32_t originY, int32_t x,
                                          int32_t y, int32_t width, int32_t height, int32_t reserved, void* image,
                                          void* image2, int32_t imageWidth, int32_t imageHeight,
                                          bool withCoefficients, bool raw);

    // Coefficient-set files
    virtual int32_t SaveCoefSetFile(const char* path, const std::vector<int32_t>& ids,
                                    const std::vector<CColorCorrectCoef*>& objects);
    virtual int32_t SaveCoefSetFileRect(const char* path, const std::vector<int32_t>& ids,
                                        const std::vector<CColorCorrectCoef*>& objects, const SRect* rect);
    virtual int32_t LoadCoefSetFile(const char* path, std::vector<uint32_t>* ids,
                                    const std::vector<CColorCorrectCoef*>& objects, const SCoefPoint* origin);
    virtual int32_t LoadCoefSetPart(const char* path, int32_t id, const SCoefPoint* origin);

    // Virtual-pixel access
    virtual int32_t FillVirtualBrightCoef(int32_t x, int32_t y, int32_t width, int32_t height, S4WordCoef record);
    virtual int32_t SetVirtualBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                             const S4WordCoef* records);
    virtual int32_t SetPixelVirtualBrightCoefData(int32_t x, int32_t y, S4WordCoef record);
    virtual int32_t FillVirtualChromaCoef(int32_t x, int32_t y, int32_t width, int32_t height,
                                          const S12WordCoef* record, SProgressRange* progress);
    virtual int32_t SetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height,
                                             const S12WordCoef* records);
    virtual int32_t SetPixelVirtualChromaCoefData(int32_t x, int32_t y, const S12WordCoef* record);
    // Word 0 in the low 16 bits.
    virtual uint64_t GetPixelVirtualBrightCoefData(int32_t x, int32_t y);
    virtual int32_t GetVirtualBrightCoefData(int32_t x, int32_t y, int32_t width, int32_t height, S4WordCoef* out);
    virtual S12WordCoef GetPixelVirtualChromaCoefData(int32_t x, int32_t y);
    virtual int32_t GetVirtualChromaCoefData(int32_t x, int32_t y, int32_t width, int32_t height, S12WordCoef* out);
    virtual int32_t GetSizeFromVirtualBrightCoefFile(const char* path, int32_t* width, int32_t* height);
    virtual int32_t GetSizeFromVirtualChromaCoefFile(const char* path, int32_t* width, int32_t* height);

    // Non-virtual operations
    bool IsVirtualCoef() const { return m_kind != 0; }
    // Takes the sink and the two identifiers of a progress record (null: nothing changes).
    void SetProgress(const SProgressRange* progress);
    // Reports progress to the sink (0 without one). With `checkCancel`, a sink
    // that asks to cancel gets the result E_FAIL and 0xE083101B is returned.
    int32_t ReportProgress(float progress, bool checkCancel);
    bool HasProgressSink() const { return m_pProgressSink != nullptr; }
    void SetVirtualGreenOnly(bool on) { m_bVirtualGreenOnly = on; }
    bool IsVirtualGreenOnly() const { return m_bVirtualGreenOnly; }
    void SetClearVirtualGreen(bool on) { m_bClearVirtualGreen = on; }
    bool IsClearVirtualGreen() const { return m_bClearVirtualGreen; }
    void SetShowSecondGreen(bool on) { m_bShowSecondGreen = on; }
    bool IsShowSecondGreen() const { return m_bShowSecondGreen; }

    // Replaces the inverse curve by the nearest-entry inverse of the forward
    // curve and loads both as the gamma holder's secondary curves.
    void LoadSecondaryGamma();
    bool IsSecondaryGammaLoaded() const { return m_bSecondaryGammaLoaded; }
    // 0 while a preview renders, 1 once one has returned.
    bool IsPreviewDone() const { return m_bPreviewDone != 0; }
    CGamma* GetGamma() const { return m_pGamma.get(); }
    const float* GetGammaLut() const { return m_pGammaLut.get(); }
    const int32_t* GetInvGammaLut() const { return m_pInvGammaLut.get(); }

    // The creator sets this right after construction: 0 for the brightness and
    // chroma classes, 2 for the virtual-green classes.
    uint32_t m_kind = 0;

protected:
    CColorCorrectCoef();

    std::unique_ptr<CGamma> m_pGamma;
    ICoefProgressSink* m_pProgressSink = nullptr;
    int32_t m_progressId = 0;
    int32_t m_progressSubId = 0;
    uint8_t m_bPreviewDone = 0;
    std::unique_ptr<float[]> m_pGammaLut;
    std::unique_ptr<int32_t[]> m_pInvGammaLut;
    bool m_bShowSecondGreen = false;
    bool m_bVirtualGreenOnly = false;
    bool m_bClearVirtualGreen = false;
    bool m_bSecondaryGammaLoaded = false;

private:
    void BuildGammaLuts();
};
