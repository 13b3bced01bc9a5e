#include "VelmoraTQControl/GuidText.h"

#include <cstring>

#include "tqcommon/Guid.h"

SUUID GuidFromText(const std::string& text)
{
    GUID id;
    if (!tq::GuidFromText(text, id))
        return SUUID();
    return id;
}

QUuid ToQUuid(const SUUID& id)
{
    return QUuid(id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3], id.Data4[4],
                 id.Data4[5], id.Data4[6], id.Data4[7]);
}

SUUID ToSUUID(const QUuid& id)
{
    SUUID out;
    out.Data1 = id.data1;
    out.Data2 = id.data2;
    out.Data3 = id.data3;
    std::memcpy(out.Data4, id.data4, sizeof(out.Data4));
    return out;
}
