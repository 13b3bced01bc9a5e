#pragma once
// Test pattern of one processor: on/off, type, format, adjustment, custom
// colour and a custom picture.
#include <cstdint>
#include <string>

#include "VelmoraTQModel/SharedBytes.h"

struct STestPatternAdjustment {
    int32_t speed = 50;
    int32_t spacing = 8;
    int32_t gradientStretch = 1;
};

struct STestPatternColor {
    int32_t red = 512;
    int32_t green = 512;
    int32_t blue = 512;
    int32_t reserved = 255;  // compared, not saved
};

class ITestPattern {
public:
    virtual bool SetTestPatternEnable(bool enable) = 0;
    virtual bool GetTestPatternEnable() = 0;
    virtual bool SetTestPatternType(int32_t type) = 0;
    virtual int32_t GetTestPatternType() = 0;
    // Low 32 bits the picture format, bits 32 to 39 the restrict flag.
    virtual bool SetTestpatternFormat(uint64_t packed) = 0;
    virtual uint64_t GetTestpatternFormat() = 0;
    // A copy of the picture; empty when there is none.
    virtual std::string GetTestPatternPictureString() = 0;
    virtual bool SetAdjustment(const STestPatternAdjustment& adjustment) = 0;
    virtual STestPatternAdjustment GetAdjustment() = 0;
    virtual bool SetCustomColor(const STestPatternColor& color) = 0;
    virtual STestPatternColor GetCustomColor() = 0;
    // Refuses more than kMaxStoredPictureBytes; false when unchanged.
    virtual bool SetTestPatternPicture(const uint8_t* bytes, uint64_t length) = 0;
    // The picture's bytes, or null; the reference keeps them alive.
    virtual SharedBytes GetTestPatternPictureData() = 0;
    virtual uint64_t GetTestPatternPictureSize() = 0;
    // Lower-case MD5 text of the picture's bytes; empty while none was stored.
    virtual std::string GetTestPatternPictureDigest() = 0;

protected:
    ~ITestPattern() = default;
};
