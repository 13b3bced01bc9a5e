// Brightness coefficients: region operations and previews, run by
// the shared tile walks over this class's records.
#include "TQHVNDevice/CNewBrightCorrectCoef.h"

#include "calibration/CaliOperation.h"
#include "calibration/CoefPreview.h"
#include "calibration/CoefRegionOps.h"

using namespace tqcoef;
using Ops = CRegionOps<SBrightKind>;
using Preview = CPreview<SBrightKind>;

int32_t CCNewBrightCorrectCoef::GetChannelImage(int32_t index, float* image, int32_t x, int32_t y, int32_t width,
                                                int32_t height)
{
    return Ops::ChannelImage(m_pCaliOperation != nullptr, GetCaliBuf(), index, image, x, y, width, height);
}

int32_t CCNewBrightCorrectCoef::AdjustByMask(const uint8_t* mask, const SCoefMask* param)
{
    return Ops::AdjustByMask(m_pCaliOperation != nullptr, GetCaliBuf(), mask, param);
}

int32_t CCNewBrightCorrectCoef::ApplyGradient(CGradientCoef* gradient)
{
    return Ops::ApplyGradient(m_pCaliOperation != nullptr, GetCaliBuf(), gradient);
}

int32_t CCNewBrightCorrectCoef::RenderPreview(int32_t originX, int32_t originY, int32_t x, int32_t y, int32_t width,
                                              int32_t height, int32_t reserved, void* image, void* image2,
                                              int32_t imageWidth, int32_t imageHeight, bool, bool raw)
{
    CPreviewDoneMark done(m_bPreviewDone);
    const SPreviewArea area{originX, originY, x, y, width, height, reserved, image, image2, imageWidth, imageHeight};
    return Preview::Preview(*this, m_pCaliOperation != nullptr, GetCaliBuf(), area, raw);
}

int32_t CCNewBrightCorrectCoef::RenderMaskPreview(const SCoefMask* mask, int32_t originX, int32_t originY, int32_t x,
                                                  int32_t y, int32_t width, int32_t height, int32_t reserved,
                                                  void* image, void* image2, int32_t imageWidth, int32_t imageHeight,
                                                  bool flagA, bool flagB, bool raw)
{
    CPreviewDoneMark done(m_bPreviewDone);
    const SPreviewArea area{originX, originY, x, y, width, height, reserved, image, image2, imageWidth, imageHeight};
    return Preview::MaskPreview(*this, m_pCaliOperation != nullptr, GetCaliBuf(), mask, area, flagA, flagB, raw);
}

int32_t CCNewBrightCorrectCoef::RenderGradientPreview(CGradientCoef* gradient, int32_t originX, int32_t originY,
                                                      int32_t x, int32_t y, int32_t width, int32_t height,
                                                      int32_t reserved, void* image, void* image2, int32_t imageWidth,
                                                      int32_t imageHeight, bool withCoefficients, bool raw)
{
    CPreviewDoneMark done(m_bPreviewDone);
    const SPreviewArea area{originX, originY, x, y, width, height, reserved, image, image2, imageWidth, imageHeight};
    return Preview::GradientPreview(*this, m_pCaliOperation != nullptr, GetCaliBuf(), gradient, area, withCoefficients,
                                    raw);
}
