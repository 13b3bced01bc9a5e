#pragma once
// The rows of the receiving-card list: one record per card as the list shows
// it, the progress of one row, the columns in both layouts and the texts the
// cells carry, formed from a card's status record.
//
// Card records come from the cards themselves and may carry any value:
// every text here stays short and defined for counters at their limits and
// for NaN, infinite or huge readings (those show "--").
#include <QHash>
#include <QMap>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <map>
#include <string>

#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

class IReceiverControl;

namespace rcvlist {

// Columns by their logical index: the processor-mode layout. In
// network-interface mode the port column is left out and every other column
// moves one place to the left (view column = logical column - offset).
enum ELogicalColumn {
    enColPort = 0,
    enColStringPos = 1,
    enColType = 2,
    enColSerial = 3,
    enColFirmware = 4,
    enColError = 5,
    enColProgress = 6,
    enColFailedModule = 7,
    enColTemperature = 8,
    enColHumidity = 9,
    enColVoltage = 10,
    enColAuthor = 11,
    enColTimestamp = 12,
    enColCount = 13,
};

// Width of a logical column in pixels.
int ColumnWidth(int logical);

// The list sorts by this role; the painted columns keep their extra value
// under the next one.
constexpr int kSortRole = Qt::UserRole;
constexpr int kExtraRole = Qt::UserRole + 1;
// True on the cells of a row of a place the last detection looked past.
constexpr int kSilentRole = Qt::UserRole + 2;
constexpr int kRowHeight = 36;

// The sort key of a cable-error cell: the error count in the high and the
// total in the low 32 bits, so the column sorts by errors, then by total,
// and both counts come back exactly.
quint64 CableErrorKey(uint32_t errors, uint32_t total);
uint32_t ErrorsOfKey(quint64 key);
uint32_t TotalOfKey(quint64 key);
// Decimal digits of a count (1 for 0).
int DigitCount(uint32_t value);
// Whether the errors exceed one in a million of the total.
bool ErrorsOverLimit(uint32_t errors, uint32_t total);

// Texts of the cells.
QString FirmwareText(int32_t major, int32_t minor);
QString TemperatureText(bool valid, double celsius, bool fahrenheit);
QString HumidityText(bool valid, double percent);
QString VoltageText(const std::map<int32_t, SPVoltageInfo>& voltages);
QString FailedModulesText(const std::map<int32_t, SPModuleInfo>& modules);
// A port or string position as the operator counts it (from 1).
QString PositionText(int32_t zeroBased);

} // namespace rcvlist

// One receiving card as the list shows it. Texts are UTF-8.
struct SRcvRowInfo {
    int nPort = 0;
    int nStringPos = -1;
    std::string strType;
    std::string strCabinetSN;
    std::string strFirmware;
    uint32_t uiErrorFrameCount = 0;
    uint32_t uiFrameSum = 0;
    std::string strFailedModule;
    std::string strTemperature;
    std::string strHumidity;
    std::string strVoltage;
    std::string strAuthor;
    std::string strTimestamp;
    // False for a position the last detection looked past: it answered none
    // of its card queries while a card after it answered. Such a row says
    // so in its type cell, holds nothing else and cannot be selected.
    bool bAnswers = true;
};

// The progress of one row: state 0 no bar (text only), 2 running, 3 failed,
// 4 succeeded; the percentage 0 to 100 and the text drawn with the bar.
struct SRowProgressInfo {
    SRowProgressInfo() = default;
    SRowProgressInfo(int state, int value, QString text, QString toolTip = QString())
        : nState(state), nValue(value), strText(std::move(text)), strToolTip(std::move(toolTip))
    {
    }
    int nState = 0;
    int nValue = 0;
    QString strText = QStringLiteral("N/A");
    QString strToolTip;   // why a configuration failed the card (empty: none)
};
Q_DECLARE_METATYPE(SRowProgressInfo)

namespace rcvlist {

using CabinetTypeMap = QMap<uint32_t, SCabinetParam>;

// Model names of card types, each asked of the receiver control once (empty
// without one).
class CRcvTypeNames {
public:
    explicit CRcvTypeNames(IReceiverControl* receivers) : m_pReceivers(receivers) {}
    const std::string& Of(int32_t type);

private:
    IReceiverControl* m_pReceivers;
    QHash<int32_t, std::string> m_names;
};

// The row of a card: its type is the short name of its cabinet type in the
// library, else the model name of its card type.
SRcvRowInfo RowFromStatus(const SReceiverStatus& status, const CabinetTypeMap& types, bool fahrenheit,
                          CRcvTypeNames& typeNames);

} // namespace rcvlist
