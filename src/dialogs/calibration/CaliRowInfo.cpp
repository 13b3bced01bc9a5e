/*
 * Gives row records equality by value and a hash that agrees with it, so that they can serve as
 * QHash keys, and moves a row's status code and text into and out of a QVariant.
 */
#include "calibration/CaliRowInfo.h"

#include <QHash>

#include <functional>
#include <mutex>

// File and status count too, so the same module before and after a write is two different records.
// A record used as a hash key is found again only with the file and status it was stored with.
bool operator==(const SCaliRowInfo& a, const SCaliRowInfo& b)
{
    return a.sType == b.sType && a.sCabinetSN == b.sCabinetSN && a.sModuleSN == b.sModuleSN &&
           a.iJxIndex == b.iJxIndex && a.iInIndex == b.iInIndex && a.iOffsetX == b.iOffsetX &&
           a.iOffsetY == b.iOffsetY && a.iModuleWidth == b.iModuleWidth && a.iModuleHeight == b.iModuleHeight &&
           a.iCabinetWidth == b.iCabinetWidth && a.iCabinetHeight == b.iCabinetHeight && a.iPort == b.iPort &&
           a.iStringPos == b.iStringPos && a.iModuleRow == b.iModuleRow && a.iModuleColumn == b.iModuleColumn &&
           a.strFileName == b.strFileName && a.bSupportMultiCali == b.bSupportMultiCali &&
           a.strFilePath == b.strFilePath && a.strStatus == b.strStatus && a.iStatus == b.iStatus;
}

// Must not mix in a field that operator== leaves out, or equal rows could hash differently and
// lookups would miss them.
uint qHash(const SCaliRowInfo& row, uint seed)
{
    const std::hash<std::string> text;
    // Each step depends on the hash so far, so the order of the fields matters; unsigned overflow
    // simply wraps.
    const auto combine = [](uint h, uint v) { return h ^ (v + 0x9e3779b9u + (h << 6) + (h >> 2)); };
    uint h = seed;
    h = combine(h, uint(text(row.sType)));
    h = combine(h, uint(text(row.sCabinetSN)));
    h = combine(h, uint(text(row.sModuleSN)));
    for (int32_t v : {row.iJxIndex, row.iInIndex, row.iOffsetX, row.iOffsetY, row.iModuleWidth, row.iModuleHeight,
                      row.iCabinetWidth, row.iCabinetHeight, row.iPort, row.iStringPos, row.iModuleRow,
                      row.iModuleColumn, row.iStatus, int32_t(row.bSupportMultiCali)})
        h = combine(h, ::qHash(v));
    h = combine(h, ::qHash(row.strFileName));
    h = combine(h, ::qHash(row.strFilePath));
    h = combine(h, ::qHash(row.strStatus));
    return h;
}

namespace tqcali {

void RegisterRowStatusType()
{
    // The registration runs once, even when several threads get here together.
    static std::once_flag once;
    std::call_once(once, []() { qRegisterMetaType<SRowStatusInfo>("SRowStatusInfo"); });
}

SRowStatusInfo RowStatusOf(const QVariant& value)
{
    // A value that holds no status, such as an invalid QVariant, yields a default record.
    if (value.canConvert<SRowStatusInfo>())
        return value.value<SRowStatusInfo>();
    return SRowStatusInfo();
}

QVariant RowStatusValue(const SCaliRowInfo& row)
{
    RegisterRowStatusType();
    SRowStatusInfo status;
    status.iStatus = row.iStatus;
    status.strText = row.strStatus;
    return QVariant::fromValue(status);
}

} // namespace tqcali
