#include "rcvlayout/shape/ShapeModuleData.h"

#include "TQHVNDevice/ResultCodes.h"

#include <algorithm>

void CShapeModuleData::Reset()
{
    m_mode = 0;
    m_layoutExIndex = 0;
    m_layout = std::make_unique<CShapeModuleLayout>();
    m_layoutEx = std::make_unique<CShapeModuleLayoutEx>();
}

void CShapeModuleData::Release()
{
    m_layout.reset();
    m_layoutEx.reset();
}

void CShapeModuleData::CopyFrom(const CShapeModuleData* other)
{
    if (!other || other == this || !m_layout || !m_layoutEx || !other->m_layout || !other->m_layoutEx)
        return;
    m_mode = other->m_mode;
    m_layoutExIndex = other->m_layoutExIndex;
    m_layout->CopyFrom(*other->m_layout);
    m_layoutEx->CopyFrom(*other->m_layoutEx);
}

void CShapeModuleData::ClearLayouts()
{
    if (m_layout && m_layoutEx) {
        m_layout->Clear();
        m_layoutEx->Clear();
    }
}

void CShapeModuleData::SetScanMode(int scan)
{
    if (m_layout && m_layoutEx)
        m_layout->settings.scanCount = m_layoutEx->settings.scanCount = scan;
}

void CShapeModuleData::SetChipChannels(int channels)
{
    if (m_layout && m_layoutEx)
        m_layout->settings.chipChannels = m_layoutEx->settings.chipChannels = channels;
}

void CShapeModuleData::SetDataSendType(uint8_t type)
{
    if (m_layout && m_layoutEx)
        m_layout->settings.sendType = m_layoutEx->settings.sendType = type;
}

void CShapeModuleData::SetChannelAlign(uint8_t align)
{
    if (m_layoutEx) {
        m_layoutEx->channelAlign = align;
        m_layoutEx->GetModuleList()->channelAlign = align;
    }
}

void CShapeModuleData::SetLayoutParam(uint8_t rotation)
{
    if (Extended() && m_layoutEx)
        m_layoutEx->settings.rotation = rotation;
    else if (!Extended() && m_layout)
        m_layout->settings.rotation = rotation;
}

int64_t CShapeModuleData::GetBufferLength() const
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->GetBufferLength() : 0;
    return m_layout ? m_layout->GetBufferLength() : 0;
}

int CShapeModuleData::LoadFromBuffer(const uint8_t* block, uint8_t kind, int length)
{
    if (kind == CShapeModuleLayout::kKind)
        return m_layout ? m_layout->LoadFromBuffer(block, length) : hvn::E_NULL_ARG;
    if (kind == CShapeModuleLayoutEx::kKind)
        return m_layoutEx ? m_layoutEx->LoadFromBuffer(block, length) : hvn::E_NULL_ARG;
    return 0;
}

int CShapeModuleData::SaveToBuffer(uint8_t* dst, int& length) const
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->SaveToBuffer(dst, length) : hvn::E_NULL_ARG;
    return m_layout ? m_layout->SaveToBuffer(dst, length) : hvn::E_NULL_ARG;
}

int CShapeModuleData::DoDataConversion()
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->DoDataConversion() : hvn::E_NULL_ARG;
    return m_layout ? m_layout->DoDataConversion() : hvn::E_NULL_ARG;
}

int CShapeModuleData::GetDataGroupLength() const
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->GetBuilder().entriesPerGroup : 0;
    return m_layout ? m_layout->GetBuilder().groupLength : 0;
}

int CShapeModuleData::GetCardScanLen() const
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->GetBuilder().groupLength : 0;
    return m_layout ? m_layout->GetBuilder().groupLength : 0;
}

int CShapeModuleData::GetDataGroupCount() const
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->GetBuilder().groupCount : 0;
    return m_layout ? m_layout->GetBuilder().groupCount : 0;
}

void CShapeModuleData::GetModuleRange(int& right, int& bottom) const
{
    if (Extended() && m_layoutEx)
        m_layoutEx->GetModuleList()->GetModuleRange(right, bottom);
    else if (!Extended() && m_layout)
        m_layout->GetModuleList()->GetModuleRange(right, bottom);
}

int CShapeModuleData::RotateLayout(unsigned from, unsigned to)
{
    if ((Extended() && !m_layoutEx) || (!Extended() && !m_layout))
        return hvn::E_NULL_ARG;
    int step = ShapeRotationDegrees(to) - ShapeRotationDegrees(from);
    if (step < 0)
        step += 360;
    const int code = ShapeRotationIndex(step);
    if (Extended())
        m_layoutEx->Rotate(code);
    else
        m_layout->Rotate(code);
    return 0;
}

void CShapeModuleData::RegroupModules(int channels)
{
    if (Extended() && m_layoutEx)
        m_layoutEx->GetModuleList()->Regroup(channels);
    else if (!Extended() && m_layout)
        m_layout->GetModuleList()->Regroup();
}

int CShapeModuleData::GetModuleTypeCount() const
{
    if (Extended())
        return m_layoutEx ? m_layoutEx->GetTypeList()->GetCount() : 0;
    return m_layout ? m_layout->GetTypeList()->GetCount() : 0;
}

void CShapeModuleData::RemoveModulesAboveGroup(int limit)
{
    auto prune = [limit](auto& items) {
        items.erase(std::remove_if(items.begin(), items.end(), [limit](const auto& m) { return m->groupIndex > limit; }),
            items.end());
    };
    if (Extended() && m_layoutEx)
        prune(m_layoutEx->GetModuleList()->Items());
    else if (!Extended() && m_layout)
        prune(m_layout->GetModuleList()->Items());
}
