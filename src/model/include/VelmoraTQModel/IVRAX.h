#pragma once
// VRAX seam correction of one processor: the mode flag, the cards'
// calibration type, a screen-show value and two tables of seam strips, the
// levels measured along each seam and the correction points set for it.
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

// Identity and shape of one seam strip. A strip holds areaWidth x areaHeight
// values; a vertical strip stores its rows one after another (one value per
// line in each row), a horizontal one its lines one after another.
struct SSeamArea {
    int32_t rcvInPort = 0;
    int32_t rcvIndex = 0;
    int32_t areaX = 0;
    int32_t areaY = 0;
    int32_t areaWidth = 0;
    int32_t areaHeight = 0;
    int32_t moduleWidth = 0;
    int32_t moduleHeight = 0;
    bool bVertical = false;
    bool bFirstLine = false;   // two-line strip: the first line is corrected, else the second
    bool bFourLines = false;
    bool bStartJoined = false;
    bool bEndJoined = false;
    bool bFirstOuterJoined = false;
    bool bLastOuterJoined = false;
    int32_t id = 0;
};

// Table order: id, card, rectangle, then the remaining fields in declaration order.
inline bool operator<(const SSeamArea& a, const SSeamArea& b)
{
    auto key = [](const SSeamArea& s) {
        return std::tie(s.id, s.rcvInPort, s.rcvIndex, s.areaX, s.areaY, s.areaWidth, s.areaHeight, s.moduleWidth,
                        s.moduleHeight, s.bVertical, s.bFirstLine, s.bFourLines, s.bStartJoined, s.bEndJoined,
                        s.bFirstOuterJoined, s.bLastOuterJoined);
    };
    return key(a) < key(b);
}
inline bool operator==(const SSeamArea& a, const SSeamArea& b) { return !(a < b) && !(b < a); }
inline bool operator!=(const SSeamArea& a, const SSeamArea& b) { return !(a == b); }

// Levels 0 to 254 measured along a seam; an entry without values holds an empty array.
struct SSeamRealData {
    SSeamArea area;
    std::vector<double> values;
};

enum ESeamPointType : int32_t {
    enSeamPointPlain = 0,
    enSeamPointNearEnd = 1,  // next to an end of a corrected line
    enSeamPointEnd = 2,      // end point of a corrected line
};

struct SSeamPoint {
    int32_t type = enSeamPointPlain;
    double delta = 0.0;  // correction in levels
};

struct SSeamDeltaData {
    SSeamArea area;
    std::vector<SSeamPoint> points;
};

using SeamRealDataMap = std::map<SSeamArea, SSeamRealData>;
using SeamDeltaDataMap = std::map<SSeamArea, SSeamDeltaData>;

class IVRAX {
public:
    virtual bool GetVRAXStatus() = 0;
    virtual bool SetVRAXStatus(bool status) = 0;
    virtual int32_t GetCalibrationType() = 0;
    virtual bool SetCalibrationType(int32_t type) = 0;
    virtual int32_t GetScreenShowInfo() = 0;
    virtual bool SetScreenShowInfo(int32_t info) = 0;
    virtual bool SetSeamRealData(const SSeamRealData& data) = 0;
    virtual bool RemoveSeamRealData(const SSeamArea& area) = 0;
    virtual bool ClearSeamRealData() = 0;
    virtual bool GetSeamRealDataMap(SeamRealDataMap& out) = 0;
    virtual bool GetSeamRealDataList(std::vector<SSeamRealData>& out) = 0;
    virtual bool AdjustSeamRealData(int32_t type, double amount) = 0;
    virtual bool FillSeamValues(int32_t unused, int32_t value) = 0;
    virtual bool FillSeamDelta(const SSeamArea& area, int32_t value) = 0;
    virtual bool SetSeamDeltaData(const SSeamDeltaData& data) = 0;
    virtual bool RemoveSeamDeltaData(const SSeamArea& area) = 0;
    virtual bool ClearSeamDeltaData() = 0;
    virtual bool GetSeamDeltaDataMap(SeamDeltaDataMap& out) = 0;
    virtual bool AdjustSeamDeltaData(int32_t type, double amount) = 0;

protected:
    ~IVRAX() = default;
};
