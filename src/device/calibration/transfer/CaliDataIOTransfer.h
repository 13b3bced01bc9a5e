#pragma once
// The calibration transfer the card operations use: the calls of
// ICaliCoefTransfer passed to one CaliDataIO (borrowed; its owner frees it
// after this object); every call is forwarded as it is.
#include "calibration/transfer/ICaliCoefTransfer.h"

class CaliDataIO;

class CCaliDataIOTransfer : public ICaliCoefTransfer {
public:
    explicit CCaliDataIOTransfer(CaliDataIO& io) : m_io(io) {}

    CaliDataIO& Object() { return m_io; }

    void Reset() override;

    int32_t AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef) override;
    int32_t SetCoefOrigin(int32_t x, int32_t y) override;
    int32_t SetUseCoefOrigin(bool use) override;
    int32_t SetTransferOption(uint8_t option) override;
    int32_t SetSenderIndex(int32_t senderIndex) override;
    int32_t CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool chroma, bool virtualPixel) override;
    int32_t SetCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height) override;
    int32_t SetVirtualCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height) override;

    int32_t CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height, uint8_t chroma) override;
    int32_t CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, uint8_t chroma,
                                 const char* path) override;
    int32_t CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x, int32_t y,
                               int32_t width, int32_t height, uint8_t chroma, const char* path) override;
    int32_t CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height,
                                           uint8_t chroma) override;
    int32_t CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path) override;
    int32_t CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height, const char* path) override;
    int32_t CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                            int32_t y, int32_t width, int32_t height, const char* path) override;
    int32_t CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                            int32_t y, int32_t width, int32_t height, const char* path) override;

    int32_t RunCaliCoefTransfer(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards,
                                uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4) override;
    int32_t SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, uint8_t o1, uint8_t o2,
                                    uint8_t o3) override;
    int32_t SendOrSaveCaliCoefByRcvEx(SProgressRange* range, uint8_t option, uint8_t port, uint16_t card, uint8_t o1,
                                      uint8_t o2) override;
    int32_t SendOrSaveCaliCoefByList(SProgressRange* range, int32_t count, const int32_t* ports, const int32_t* cards,
                                     const uint16_t* values, uint8_t o1, uint8_t o2, uint8_t o3) override;
    int32_t SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t count, const int32_t* ports,
                                      const int32_t* cards, const uint16_t* values, uint8_t o1, uint8_t o2,
                                      uint8_t o3) override;
    int32_t SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint8_t o1, uint8_t o2,
                                     uint8_t o3) override;

    int32_t ReadbackCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target,
                             uint8_t o1, uint8_t o2, uint8_t o3) override;
    int32_t ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* target, uint8_t o1,
                               uint8_t o2) override;
    int32_t ReadbackCaliCoefByList(SProgressRange* range, uint8_t option, int32_t port, int32_t card, uint16_t value,
                                   void* target) override;
    int32_t ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card, uint16_t value, void* target,
                                    uint8_t o1, uint8_t o2) override;
    int32_t ReadbackModuleCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target,
                                   uint8_t o1, uint8_t o2) override;

    int32_t WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param) override;

private:
    CaliDataIO& m_io;
};
