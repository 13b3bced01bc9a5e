#pragma once
// The shaped-module part of a receiving-card parameter set: a standard and an
// extended layout, of which the mode picks the active one.
#include "rcvlayout/shape/ShapeModuleLayout.h"

#include <cstdint>
#include <memory>

class CShapeModuleData {
public:
    CShapeModuleData() = default;
    CShapeModuleData(const CShapeModuleData&) = delete;
    CShapeModuleData& operator=(const CShapeModuleData&) = delete;

    void Reset();
    void Release();
    void CopyFrom(const CShapeModuleData* other);
    void ClearLayouts();

    void SetMode(uint8_t mode) { m_mode = mode; }
    uint8_t GetMode() const { return m_mode; }
    // The extended layout's start index the card reports (its record's
    // shape flag); kept for the card it is sent to, read by no conversion.
    void SetLayoutExIndex(uint8_t index) { m_layoutExIndex = index; }
    uint8_t GetLayoutExIndex() const { return m_layoutExIndex; }
    void SetScanMode(int scan);
    void SetChipChannels(int channels);
    void SetDataSendType(uint8_t type);
    void SetChannelAlign(uint8_t align);
    void SetLayoutParam(uint8_t rotation);
    CShapeModuleLayout* GetLayout() const { return m_layout.get(); }
    CShapeModuleLayoutEx* GetLayoutEx() const { return m_layoutEx.get(); }

    int64_t GetBufferLength() const;
    int LoadFromBuffer(const uint8_t* block, uint8_t kind, int length);
    int SaveToBuffer(uint8_t* dst, int& length) const;
    int DoDataConversion();
    int GetDataGroupLength() const;
    int GetCardScanLen() const;
    int GetDataGroupCount() const;
    void GetModuleRange(int& right, int& bottom) const;
    static int GetModuleRotation(unsigned index) { return ShapeRotationDegrees(index); }
    static uint8_t GetRotationIndex(int degrees) { return ShapeRotationIndex(degrees); }
    int RotateLayout(unsigned from, unsigned to);
    void RegroupModules(int channels);
    int GetModuleTypeCount() const;
    void RemoveModulesAboveGroup(int limit);

private:
    bool Extended() const { return m_mode == 1; }

    uint8_t m_mode = 0;
    uint8_t m_layoutExIndex = 0;
    std::unique_ptr<CShapeModuleLayout> m_layout;
    std::unique_ptr<CShapeModuleLayoutEx> m_layoutEx;
};
