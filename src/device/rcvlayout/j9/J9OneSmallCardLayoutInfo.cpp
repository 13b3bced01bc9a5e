// One placed small card and one small-card type, with their stored records.
#include "TQHVNDevice/J9LayoutInfo.h"
#include "TQHVNDevice/ResultCodes.h"

#include "tqcommon/RoomClampedFields.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kCardFieldLens[CJ9OneSmallCardLayoutInfo::kFieldCount] = {2, 1, 1, 2, 2, 2, 2, 1, 64};
constexpr int kTypeFieldLens[CJ9LayoutOneSmallCardTypeInfo::kFieldCount] = {4, 4, 4, 1, 32, 64};
} // namespace

int CJ9OneSmallCardLayoutInfo::GetSmallCardLayoutParamLen(int field)
{
    return field >= 0 && field < kFieldCount ? kCardFieldLens[field] : 0;
}

void CJ9OneSmallCardLayoutInfo::Copy(const CJ9OneSmallCardLayoutInfo* src)
{
    if (!src || src == this)
        return;
    m_index = src->m_index;
    m_flags = src->m_flags;
    m_rotation = src->m_rotation;
    m_x = src->m_x;
    m_y = src->m_y;
    m_width = src->m_width;
    m_height = src->m_height;
    m_type = src->m_type;
}

int CJ9OneSmallCardLayoutInfo::SaveOneSmallCardToBuffer(unsigned char* buf, int room) const
{
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_index);
    w.Field(m_flags);
    w.Field(m_rotation);
    w.Field(m_x);
    w.Field(m_y);
    w.Field(m_width);
    w.Field(m_height);
    w.Field(m_type);
    w.Bytes(m_reserved, sizeof m_reserved);
    return 0;
}

int CJ9OneSmallCardLayoutInfo::LoadOneSmallCardFromBuffer(const unsigned char* buf, int room)
{
    tq::RoomClampedReader r(buf, room);
    r.Field(m_index);
    r.Field(m_flags);
    r.Field(m_rotation);
    r.Field(m_x);
    r.Field(m_y);
    r.Field(m_width);
    r.Field(m_height);
    r.Field(m_type);
    r.Bytes(m_reserved, sizeof m_reserved);
    return 0;
}

int CJ9LayoutOneSmallCardTypeInfo::GetOneSmallCardTypeParamLen(int field)
{
    return field >= 0 && field < kFieldCount ? kTypeFieldLens[field] : 0;
}

void CJ9LayoutOneSmallCardTypeInfo::SetName(const char* src, int len)
{
    if (src && len >= 1)
        std::memcpy(m_name, src, size_t(std::min(len, int(sizeof m_name))));
}

void CJ9LayoutOneSmallCardTypeInfo::GetName(char* dst, int len) const
{
    if (dst && len >= 1)
        std::memcpy(dst, m_name, size_t(std::min(len, int(sizeof m_name))));
}

void CJ9LayoutOneSmallCardTypeInfo::Copy(const CJ9LayoutOneSmallCardTypeInfo* src)
{
    if (!src || src == this)
        return;
    m_type = src->m_type;
    m_width = src->m_width & 0xFFFF;
    m_height = src->m_height & 0xFFFF;
    m_flags = src->m_flags;
    std::memcpy(m_name, src->m_name, sizeof m_name);
}

int CJ9LayoutOneSmallCardTypeInfo::SaveOneSmallCardTypeToBuffer(unsigned char* buf, int room) const
{
    if (!buf)
        return hvn::E_LIST_MISSING;
    tq::RoomClampedWriter w(buf, room);
    w.Field(m_type);
    w.Field(m_width);
    w.Field(m_height);
    w.Field(m_flags);
    w.Bytes(m_name, sizeof m_name);
    w.Bytes(m_reserved, sizeof m_reserved);
    return 0;
}

int CJ9LayoutOneSmallCardTypeInfo::LoadOneSmallCardTypeFromBuffer(const unsigned char* buf, int room)
{
    if (!buf)
        return hvn::E_MALFORMED;
    tq::RoomClampedReader r(buf, room);
    r.Field(m_type);
    r.Field(m_width);
    r.Field(m_height);
    r.Field(m_flags);
    r.Bytes(m_name, sizeof m_name);
    r.Bytes(m_reserved, sizeof m_reserved);
    return 0;
}
