#pragma once
// The calls the card operations make of the calibration transfer: set-up of
// the coefficient object, the coefficient files, the transfers and read-backs
// by card, list and module, and the picture write. The card operations object
// holds one implementation (CaliDataIO behind CCaliDataIOTransfer; tests put
// a recording one in its place) and returns its results unchanged.
//
// Option bytes mean what the transfer makes of them; the card operations
// only choose which byte of their parameter record goes where. Progress
// windows and targets are the caller's and stay alive until the call or the
// long operation that made it has ended.
#include <cstdint>

class CColorCorrectCoef;
struct SPictureSaveParam;
struct SProgressRange;

class ICaliCoefTransfer {
public:
    virtual ~ICaliCoefTransfer() = default;

    // Frees what the transfer owns and empties its lists (before it is freed).
    virtual void Reset() = 0;

    // --- set-up ---------------------------------------------------------------
    virtual int32_t AttachBrightCoef(int32_t senderIndex, CColorCorrectCoef* coef) = 0;
    virtual int32_t SetCoefOrigin(int32_t x, int32_t y) = 0;
    // Set: the coefficient object covers the screen and a card's rectangle
    // starts at its screen place; clear: the object holds the one card and
    // its rectangle starts at (0, 0). 0.
    virtual int32_t SetUseCoefOrigin(bool use) = 0;
    virtual int32_t SetTransferOption(uint8_t option) = 0;
    // The sending card alone, the coefficient object untouched.
    virtual int32_t SetSenderIndex(int32_t senderIndex) = 0;
    virtual int32_t CaliInit(int32_t width, int32_t height, int32_t senderIndex, bool chroma, bool virtualPixel) = 0;
    virtual int32_t SetCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    virtual int32_t SetVirtualCaliCoefRegion(const void* coef, int32_t x, int32_t y, int32_t width,
                                             int32_t height) = 0;

    // --- coefficient files ---------------------------------------------------------
    virtual int32_t CaliGetSizeFromCoefFile(const char* path, int32_t* width, int32_t* height, uint8_t chroma) = 0;
    virtual int32_t CaliLoadCoefFromFile(void* buffer, int32_t width, int32_t height, uint8_t chroma,
                                         const char* path) = 0;
    virtual int32_t CaliSaveCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight, int32_t x,
                                       int32_t y, int32_t width, int32_t height, uint8_t chroma,
                                       const char* path) = 0;
    virtual int32_t CaliGetSizeFromVirtualCoefFile(const char* path, int32_t* width, int32_t* height,
                                                   uint8_t chroma) = 0;
    virtual int32_t CaliLoadVirtualChromaCoefFromFile(void* buffer, int32_t width, int32_t height,
                                                      const char* path) = 0;
    virtual int32_t CaliLoadVirtualBrightCoefFromFile(void* buffer, int32_t width, int32_t height,
                                                      const char* path) = 0;
    virtual int32_t CaliSaveVirtualChromaCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                    int32_t x, int32_t y, int32_t width, int32_t height,
                                                    const char* path) = 0;
    virtual int32_t CaliSaveVirtualBrightCoefToFile(const void* buffer, int32_t bufferWidth, int32_t bufferHeight,
                                                    int32_t x, int32_t y, int32_t width, int32_t height,
                                                    const char* path) = 0;

    // --- sends and saves -------------------------------------------------------------
    virtual int32_t RunCaliCoefTransfer(SProgressRange* range, int32_t count, const int32_t* ports,
                                        const int32_t* cards, uint8_t o1, uint8_t o2, uint8_t o3, uint8_t o4) = 0;
    virtual int32_t SendOrSaveCaliCoefByRcv(SProgressRange* range, int32_t port, int32_t card, uint8_t o1,
                                            uint8_t o2, uint8_t o3) = 0;
    virtual int32_t SendOrSaveCaliCoefByRcvEx(SProgressRange* range, uint8_t option, uint8_t port, uint16_t card,
                                              uint8_t o1, uint8_t o2) = 0;
    virtual int32_t SendOrSaveCaliCoefByList(SProgressRange* range, int32_t count, const int32_t* ports,
                                             const int32_t* cards, const uint16_t* values, uint8_t o1, uint8_t o2,
                                             uint8_t o3) = 0;
    virtual int32_t SendOrSaveCaliCoefByList2(SProgressRange* range, int32_t count, const int32_t* ports,
                                              const int32_t* cards, const uint16_t* values, uint8_t o1, uint8_t o2,
                                              uint8_t o3) = 0;
    virtual int32_t SendOrSaveModuleCaliCoef(SProgressRange* range, int32_t port, int32_t card, uint8_t o1,
                                             uint8_t o2, uint8_t o3) = 0;

    // --- read-backs --------------------------------------------------------------------
    virtual int32_t ReadbackCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card, void* target,
                                     uint8_t o1, uint8_t o2, uint8_t o3) = 0;
    virtual int32_t ReadbackCaliCoefEx(SProgressRange* range, int32_t port, int32_t card, void* target, uint8_t o1,
                                       uint8_t o2) = 0;
    virtual int32_t ReadbackCaliCoefByList(SProgressRange* range, uint8_t option, int32_t port, int32_t card,
                                           uint16_t value, void* target) = 0;
    virtual int32_t ReadbackCaliCoefByList2(SProgressRange* range, int32_t port, int32_t card, uint16_t value,
                                            void* target, uint8_t o1, uint8_t o2) = 0;
    virtual int32_t ReadbackModuleCaliCoef(SProgressRange* range, uint8_t option, int32_t port, int32_t card,
                                           void* target, uint8_t o1, uint8_t o2) = 0;

    // --- pictures ------------------------------------------------------------------------
    virtual int32_t WritePicture(int32_t scIndex, int32_t portIndex, int32_t rcvIndex, SPictureSaveParam& param) = 0;
};
