/*
 * Turns a card's status record into the texts and counters of one list row. RowFromStatus drives
 * the conversion: it copies position, serial number and counters, then hands each reading to its
 * formatter, which returns a short text or a placeholder. The type comes from the cabinet map and,
 * failing that, from the caching name lookup, so one CRcvTypeNames can serve a whole fill. The
 * error-key helpers pack two counters for sorting and unpack them again.
 */
#include "view/ReceiverRows.h"

#include <cmath>
#include <limits>

#include "VelmoraTQControl/IReceiverControl.h"

namespace rcvlist {

namespace {

// Indexed by ELogicalColumn: the order must follow the enum, and a column added there without a
// width here would get 0.
constexpr int kWidths[enColCount] = {90, 90, 90, 130, 80, 160, 220, 120, 100, 100, 100, 100, 80};
// The voltage the list shows.
constexpr int32_t kShownVoltage = 3;
constexpr uint64_t kErrorLimitFactor = 1000000;

QString Dashes() { return QStringLiteral("--"); }

} // namespace

int ColumnWidth(int logical)
{
    return logical >= 0 && logical < enColCount ? kWidths[logical] : 0;
}

quint64 CableErrorKey(uint32_t errors, uint32_t total)
{
    // Widened before the shift, as shifting a 32-bit value by 32 is undefined. 2 errors of 5 give
    // 0x0000000200000005.
    return (quint64(errors) << 32) | quint64(total);
}

uint32_t ErrorsOfKey(quint64 key) { return uint32_t(key >> 32); }
uint32_t TotalOfKey(quint64 key) { return uint32_t(key & 0xFFFFFFFFu); }

int DigitCount(uint32_t value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

bool ErrorsOverLimit(uint32_t errors, uint32_t total)
{
    // Multiplying in 64 bits avoids both overflow and a division by a zero total. 3 errors in
    // 3000000 are not over the limit, 3 in 2999999 are; with a total of 0 a single error is.
    return uint64_t(errors) * kErrorLimitFactor > uint64_t(total);
}

QString FirmwareText(int32_t major, int32_t minor)
{
    // The minor number is padded to two digits: 3 and 7 give "3.07".
    return QString::asprintf("%d.%02d", major, minor);
}

QString TemperatureText(bool valid, double celsius, bool fahrenheit)
{
    if (!valid || !std::isfinite(celsius))
        return Dashes();
    if (!fahrenheit)
        return QString::asprintf("%.2f", celsius) + QStringLiteral("°C");
    const double degrees = 1.8 * celsius + 32.0;
    // A huge finite Celsius reading can still overflow to infinity in the conversion, hence the
    // second check.
    if (!std::isfinite(degrees))
        return Dashes();
    return QString::asprintf("%.2f", degrees) + QStringLiteral("°F");
}

QString HumidityText(bool valid, double percent)
{
    // Cut towards zero; a reading no int holds is not a humidity.
    if (!valid || !std::isfinite(percent) || std::fabs(percent) >= double(std::numeric_limits<int>::max()))
        return Dashes();
    return QString::asprintf("%d%%", int(percent));
}

QString VoltageText(const std::map<int32_t, SPVoltageInfo>& voltages)
{
    const auto it = voltages.find(kShownVoltage);
    if (it == voltages.end() || !it->second.valid || !std::isfinite(it->second.voltage))
        return Dashes();
    return QString::asprintf("%.1fV", it->second.voltage);
}

QString FailedModulesText(const std::map<int32_t, SPModuleInfo>& modules)
{
    QString text;
    for (const auto& entry : modules) {
        if (entry.second.bValid)
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        // Numbers count from 1 and are widened before adding: invalid modules with jxIndex 0 and 4
        // give "1, 5". "N/A" stands for no invalid module, an empty map included.
        text += QString::number(qint64(entry.second.jxIndex) + 1);
    }
    return text.isEmpty() ? QStringLiteral("N/A") : text;
}

QString PositionText(int32_t zeroBased)
{
    return QString::number(qint64(zeroBased) + 1);
}

const std::string& CRcvTypeNames::Of(int32_t type)
{
    auto it = m_names.find(type);
    // An empty name is stored too, so an unknown type is not asked for again. The reference points
    // into the hash: copy it before the next call, as RowFromStatus does.
    if (it == m_names.end())
        it = m_names.insert(type, m_pReceivers ? m_pReceivers->GetRcvTypeName(type).toStdString() : std::string());
    return *it;
}

SRcvRowInfo RowFromStatus(const SReceiverStatus& s, const CabinetTypeMap& types, bool fahrenheit,
                          CRcvTypeNames& typeNames)
{
    SRcvRowInfo row;
    row.nPort = s.sPortMask.globalPortIndex;
    row.nStringPos = s.index;
    row.strCabinetSN = s.sSerialNum;
    row.uiErrorFrameCount = s.uiErrorFrameCount;
    row.uiFrameSum = s.uiFrameSum;
    const auto type = types.constFind(s.GetParamID());
    if (type != types.constEnd())
        row.strType = type->paramName;
    else
        row.strType = typeNames.Of(s.type);
    row.strFirmware = FirmwareText(s.iFPGAVersionMain, s.iFPGAVersionSub).toStdString();
    row.strFailedModule = FailedModulesText(s.moduleInfos).toStdString();
    row.strTemperature = TemperatureText(s.bTemperatureValid, s.dTemperature, fahrenheit).toStdString();
    row.strHumidity = HumidityText(s.bHumidityValid, s.dHumidity).toStdString();
    row.strVoltage = VoltageText(s.voltageInfos).toStdString();
    return row;
}

} // namespace rcvlist
