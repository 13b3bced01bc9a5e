#pragma once
// Canvas and view settings of one processor: canvas size and preset, the
// background picture and its placement, the grid, three display flags and
// the zoom and scroll position of the canvas view.
#include <cstddef>
#include <cstdint>
#include <string>

#include "VelmoraTQModel/SharedBytes.h"

struct SBackgroundInfo {
    bool bShow = false;
    bool bExistFile = false;
    std::string name;  // compared and copied, not saved
    double dZoomRatio = 1.0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};

struct SGridInfo {
    int32_t drawColorR = 0;
    int32_t drawColorG = 0;
    int32_t drawColorB = 0;
    int32_t drawColorA = 255;
    int32_t iSpacing = 64;
};

// Difference codes of the view parameters; every payload carries the other
// side's values.
constexpr int32_t kCmdCanvasSize = 54;          // SCanvasCommand
constexpr int32_t kCmdBackgroundInfo = 55;      // SBackgroundCommand
constexpr int32_t kCmdBackgroundPicture = 56;   // SPictureCommand
constexpr int32_t kCmdBackgroundRemoved = 57;   // no payload
constexpr int32_t kCmdGrid = 58;                // SGridCommand
constexpr int32_t kCmdHDREnable = 59;           // bool
constexpr int32_t kCmdCanvasEditEnable = 60;    // bool
constexpr int32_t kCmdShowGroupName = 61;       // bool

struct SCanvasCommand {
    int32_t canvasSelectItem = 0;
    int32_t width = 0;
    int32_t height = 0;
};
static_assert(sizeof(SCanvasCommand) == 12, "code-54 block is 12 bytes");

struct SBackgroundCommand {
    uint8_t bShow = 0;
    uint8_t zero[3] = {0, 0, 0};
    int32_t zoomRatioTimes10 = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
};
static_assert(sizeof(SBackgroundCommand) == 16 && offsetof(SBackgroundCommand, zoomRatioTimes10) == 4,
              "code-55 block is 16 bytes");

// The length and a reference that keeps the other side's picture alive.
struct SPictureCommand {
    int64_t length = 0;
    SharedBytes picture;
};

// The alpha value is not carried: offset 12 stays zero.
struct SGridCommand {
    int32_t drawColorR = 0;
    int32_t drawColorG = 0;
    int32_t drawColorB = 0;
    int32_t zero = 0;
    int32_t iSpacing = 0;
};
static_assert(sizeof(SGridCommand) == 20 && offsetof(SGridCommand, zero) == 12, "code-58 block is 20 bytes");

class IViewParam {
public:
    virtual bool SetCanvasSelectItem(int32_t item) = 0;
    virtual int32_t GetCanvasSelectItem() = 0;
    // Low 32 bits the width, high 32 bits the height.
    virtual bool SetCanvasSize(uint64_t packed) = 0;
    virtual uint64_t GetCanvasSize() = 0;
    virtual bool SetBackgroundInfo(const SBackgroundInfo& info) = 0;
    virtual SBackgroundInfo GetBackgroundInfo() = 0;
    // Refuses more than kMaxStoredPictureBytes; false when unchanged.
    virtual bool SetBackgroundPicture(const uint8_t* bytes, uint64_t length) = 0;
    virtual int64_t GetBackgroundPictureSize() = 0;
    // The picture's bytes, or null; the reference keeps them alive.
    virtual SharedBytes GetBackgroundPictureData() = 0;
    virtual std::string GetBackgroundPictureDigest() = 0;
    virtual bool SetGridInfo(const SGridInfo& grid) = 0;
    virtual SGridInfo GetGridInfo() = 0;
    virtual bool SetHDREnable(bool enable) = 0;
    virtual bool GetHDREnable() = 0;
    virtual bool SetCanvasEditEnable(bool enable) = 0;
    virtual bool GetCanvasEditEnable() = 0;
    virtual bool SetShowGroupName(bool show) = 0;
    virtual bool GetShowGroupName() = 0;
    // A value below 0.0001 becomes 0.5.
    virtual bool SetViewScaling(double scaling) = 0;
    virtual double GetViewScaling() = 0;
    // Low 32 bits x, high 32 bits y.
    virtual bool SetViewStartPos(uint64_t packed) = 0;
    virtual uint64_t GetViewStartPos() = 0;

protected:
    ~IViewParam() = default;
};
