#pragma once
// Test pattern settings and custom picture; see ITestPattern.
#include "VelmoraTQModel/ITestPattern.h"
#include "features/StoredPicture.h"
#include "lock/RWLock.h"

class CTestPattern {
public:
    static constexpr int32_t kDefaultType = 7;
    static constexpr int32_t kCheckerboardType = 21;

    CTestPattern() { Reset(true); }
    CTestPattern(const CTestPattern&) = delete;
    CTestPattern& operator=(const CTestPattern&) = delete;

    bool SetTestPatternEnable(bool enable);
    bool GetTestPatternEnable() const;
    bool SetTestPatternType(int32_t type);
    int32_t GetTestPatternType() const;
    bool SetTestpatternFormat(uint64_t packed);
    uint64_t GetTestpatternFormat() const;
    std::string GetTestPatternPictureString() const;
    bool SetAdjustment(const STestPatternAdjustment& adjustment);
    STestPatternAdjustment GetAdjustment() const;
    bool SetCustomColor(const STestPatternColor& color);
    STestPatternColor GetCustomColor() const;
    bool SetTestPatternPicture(const uint8_t* bytes, uint64_t length);
    // The same, taking over a buffer instead of copying it (null: no bytes).
    bool SetTestPatternPicture(SharedBytes bytes);
    SharedBytes GetTestPatternPictureData() const;
    uint64_t GetTestPatternPictureSize() const;
    std::string GetTestPatternPictureDigest() const;

    // full: pattern off and type 7; otherwise only type 21 becomes 7. Both
    // restore format, adjustment and custom red, green and blue and drop the
    // picture.
    void Reset(bool full);

private:
    mutable CRWLock m_lock;
    bool m_bEnable = false;
    int32_t m_type = kDefaultType;
    int32_t m_pictureFormat = 0;
    bool m_bPictureRestrict = false;
    STestPatternAdjustment m_adjustment;
    STestPatternColor m_color;
    CStoredPicture m_picture;
};
