#pragma once
// Canvas and view settings; see IViewParam. The device object also copies,
// compares and diffs them between devices.
#include "VelmoraTQModel/IViewParam.h"
#include "VelmoraTQModel/SDeviceCommand.h"
#include "features/StoredPicture.h"
#include "lock/RWLock.h"

class CViewParam {
public:
    CViewParam() { Reset(); }
    CViewParam(const CViewParam&) = delete;
    CViewParam& operator=(const CViewParam&) = delete;

    bool SetCanvasSelectItem(int32_t item);
    int32_t GetCanvasSelectItem() const;
    bool SetCanvasSize(uint64_t packed);
    uint64_t GetCanvasSize() const;
    bool SetBackgroundInfo(const SBackgroundInfo& info);
    SBackgroundInfo GetBackgroundInfo() const;
    bool SetBackgroundPicture(const uint8_t* bytes, uint64_t length);
    // The same, taking over a buffer instead of copying it (null: no bytes).
    bool SetBackgroundPicture(SharedBytes bytes);
    int64_t GetBackgroundPictureSize() const;
    SharedBytes GetBackgroundPictureData() const;
    std::string GetBackgroundPictureDigest() const;
    bool SetGridInfo(const SGridInfo& grid);
    SGridInfo GetGridInfo() const;
    bool SetHDREnable(bool enable);
    bool GetHDREnable() const;
    bool SetCanvasEditEnable(bool enable);
    bool GetCanvasEditEnable() const;
    bool SetShowGroupName(bool show);
    bool GetShowGroupName() const;
    bool SetViewScaling(double scaling);
    double GetViewScaling() const;
    bool SetViewStartPos(uint64_t packed);
    uint64_t GetViewStartPos() const;

    void Reset();
    // Copies everything but the view scaling and start position; the
    // picture is shared, not duplicated.
    void CopyTo(CViewParam* other) const;
    bool IsEqual(const CViewParam* other) const;
    // Appends codes 54 to 61 carrying other's values where they differ.
    void GetDifferences(const CViewParam* other, SDeviceCommandList& out) const;

private:
    struct State {
        int32_t canvasWidth = 8192;
        int32_t canvasHeight = 2160;
        int32_t canvasSelectItem = 0;
        SBackgroundInfo background;
        CStoredPicture picture;
        SGridInfo grid;
        bool bHDREnable = false;
        bool bCanvasEditEnable = true;
        bool bShowGroupName = false;
        double viewScaling = 0.5;
        int32_t viewStartX = 0;
        int32_t viewStartY = 0;
    };
    State Snapshot() const;

    mutable CRWLock m_lock;
    State m_state;
};
