#pragma once
// Output scaling of one processor: viewport and active area.
#include <cstdint>

struct SAreaRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 1920;
    int32_t height = 1080;
};

inline bool operator==(const SAreaRect& a, const SAreaRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const SAreaRect& a, const SAreaRect& b) { return !(a == b); }

class IScaler {
public:
    virtual bool SetScalerEnable(bool enable) = 0;
    virtual bool GetScalerEnable() = 0;
    virtual bool SetViewportSize(const SAreaRect& viewport) = 0;
    virtual SAreaRect GetViewportSize() = 0;
    virtual bool SetZoomMode(int32_t mode) = 0;
    virtual int32_t GetZoomMode() = 0;
    virtual bool SetAspectRatio(int32_t ratio) = 0;
    virtual int32_t GetAspectRatio() = 0;
    virtual bool SetActiveAreaRect(const SAreaRect& area) = 0;
    virtual SAreaRect GetActiveAreaRect() = 0;

protected:
    ~IScaler() = default;
};
