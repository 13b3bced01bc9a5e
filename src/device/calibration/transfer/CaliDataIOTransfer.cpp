#include "calibration/transfer/CaliDataIOTransfer.h"

#include "calibration/transfer/CaliDataIO.h"

#include "tqcommon/ResultCodes.h"

void CCaliDataIOTransfer::Reset()
{
    m_io.Reset();
}

// --- what CaliDataIO offers ------------------------------------------------------

int32_t CCaliDataIOTransfer::AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef)
{
    return m_io.AttachBrightCoef(senderIndex, coef);
}

int32_t CCaliDataIOTransfer::SetCoefOrigin(int32_t x, int32_t y)
{
    return m_io.SetCoefOrigin(x, y);
}

int32_t CCaliDataIOTransfer::SetUseCoefOrigin(bool use)
{
    m_io.SetUseCoefOrigin(use);
    return 0;
}

int32_t CCaliDataIOTransfer::SetTransferOption(uint8_t option)
{
    return m_io.SetTransferOption(option);
}

int32_t CCaliDataIOTransfer::SetSenderIndex(int32_t senderIndex)
{
    return m_io.SetSenderIndex(senderIndex);
}

int32_t CCaliDataIOTransfer::CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool chroma,
                                      bool virtualPixel)
{
    return m_io.CaliInit(width, height, senderIndex, chroma, virtualPixel);
}

int32_t CCaliDataIOTransfer::SetCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height)
{
    return m_io.SetCaliCoefRegion(static_cast<const float*>(coef), x, y, width, height);
}

int32_t CCaliDataIOTransfer::SetVirtualCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width,
                                                      int32_t height)
{
    return m_io.SetVirtualCaliCoefRegion(coef, x, y, width, height);
}

int32_t CCaliDataIOTransfer::CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height,
                                                     uint8_t chroma)
{
    return CaliDataIO::CaliGetSizeFromCoefFile(path, width, height, chroma != 0);
}

int32_t CCaliDataIOTransfer::CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, uint8_t chroma,
                                                  const char* path)
{
    return CaliDataIO::CaliLoadCoefFromFile(buffer, width, height, chroma != 0, path);
}

int32_t CCaliDataIOTransfer::CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                int32_t x, int32_t y, int32_t width, int32_t height, uint8_t chroma,
                                                const char* path)
{
    return CaliDataIO::CaliSaveCoefToFile(buffer, bufferWidth, bufferHeight, x, y, width, height, chroma != 0, path);
}

int32_t CCaliDataIOTransfer::CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height,
                                                            uint8_t chroma)
{
    return CaliDataIO::CaliGetSizeFromVirtualCoefFile(path, width, height, chroma != 0);
}

int32_t CCaliDataIOTransfer::CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height,
                                                               const char* path)
{
    return CaliDataIO::CaliLoadVirtualChromaCoefFromFile(buffer, width, height, path);
}

int32_t CCaliDataIOTransfer::CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height,
                                                               const char* path)
{
    return CaliDataIO::CaliLoadVirtualBrightCoefFromFile(buffer, width, height, path);
}

int32_t CCaliDataIOTransfer::CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth,
                                                             int32_t bufferHeight, int32_t x, int32_t y,
                                                             int32_t width, int32_t height, const char* path)
{
    return CaliDataIO::CaliSaveVirtualChromaCoefToFile(buffer, bufferWidth, bufferHeight, x, y, width, height, path);
}

int32_t CCaliDataIOTransfer::CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth,
                                                             int32_t bufferHeight, int32_t x, int32_t y,
                                                             int32_t width, int32_t height, const char* path)
{
    return CaliDataIO::CaliSaveVirtualBrightCoefToFile(buffer, bufferWidth, bufferHeight, x, y, width, height, path);
}

int32_t CCaliDataIOTransfer::WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex,
                                          SPictureSaveParam& param)
{
    return m_io.WritePicture(scIndex, portIndex, rcvIndex, param);
}

int32_t CCaliDataIOTransfer::ReadbackCaliCoef(SProgressRange* range, uint8_t chroma, int32_t port, int32_t card,
                                              void* target, uint8_t byteForm, uint8_t bank, uint8_t upperHalf)
{
    return m_io.ReadbackCaliCoef(range, chroma != 0, port, card, target, byteForm != 0, bank, upperHalf != 0);
}

// Options: the byte form, six bits of the words.
int32_t CCaliDataIOTransfer::ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* target,
                                                uint8_t o1, uint8_t o2)
{
    return m_io.ReadbackCaliCoefEx(range, port, card, target, o1 != 0, o2 != 0);
}

// Options: chroma, legacy six bits, scaled words.
int32_t CCaliDataIOTransfer::SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, uint8_t o1,
                                                     uint8_t o2, uint8_t o3)
{
    return m_io.SendOrSaveCaliCoefByRcv(range, port, card, o1 != 0, o2 != 0, o3 != 0);
}

// Options: chroma; then the pack way (else the direct way) and scaled words.
int32_t CCaliDataIOTransfer::SendOrSaveCaliCoefByRcvEx(SProgressRange* range, uint8_t option, uint8_t port,
                                                       uint16_t card, uint8_t o1, uint8_t o2)
{
    return m_io.SendOrSaveCaliCoefByRcvEx(range, option != 0, port, card, o1 != 0, o2 != 0);
}

// Options: chroma, then the three option bytes.
int32_t CCaliDataIOTransfer::RunCaliCoefTransfer(SProgressRange* range, int32_t count, const int32_t* ports,
                                                 const int32_t* cards, uint8_t o1, uint8_t o2, uint8_t o3,
                                                 uint8_t o4)
{
    return m_io.RunCaliCoefTransfer(range, count, ports, cards, o1 != 0, o2, o3, o4);
}

// Options: chroma, then the two option bytes.
int32_t CCaliDataIOTransfer::SendOrSaveCaliCoefByList(SProgressRange* range, int32_t count, const int32_t* ports,
                                                      const int32_t* cards, const uint16_t* values, uint8_t o1,
                                                      uint8_t o2, uint8_t o3)
{
    return m_io.SendOrSaveCaliCoefByList(range, count, ports, cards, values, o1 != 0, o2, o3);
}

int32_t CCaliDataIOTransfer::SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t count, const int32_t* ports,
                                                       const int32_t* cards, const uint16_t* values, uint8_t o1,
                                                       uint8_t o2, uint8_t o3)
{
    return m_io.SendOrSaveCaliCoefByList2(range, count, ports, cards, values, o1, o2, o3);
}

// Options: chroma, then the two option bytes.
int32_t CCaliDataIOTransfer::SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint8_t o1,
                                                      uint8_t o2, uint8_t o3)
{
    return m_io.SendOrSaveModuleCaliCoef(range, port, card, o1 != 0, o2, o3);
}

int32_t CCaliDataIOTransfer::ReadbackCaliCoefByList(SProgressRange* range, uint8_t option, int32_t port, int32_t card,
                                                    uint16_t value, void* target)
{
    return m_io.ReadbackCaliCoefByList(range, option != 0, port, card, value, static_cast<float*>(target));
}

int32_t CCaliDataIOTransfer::ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card,
                                                     uint16_t value, void* target, uint8_t o1, uint8_t o2)
{
    return m_io.ReadbackCaliCoefByList2(range, port, card, value, target, o1, o2);
}

int32_t CCaliDataIOTransfer::ReadbackModuleCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card,
                                                    void* target, uint8_t o1, uint8_t o2)
{
    return m_io.ReadbackModuleCaliCoef(range, option != 0, port, card, target, o1, o2);
}
