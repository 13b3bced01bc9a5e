#pragma once
// The row record of the calibration-data lists (reading coefficients from
// the wall, writing files into it) and the status its status cell carries.
// Both lists keep their rows as copies of this record; a checked row is
// found again in the full list by equality, which leaves out the check mark
// and the flags that every row of a list shares.
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <string>

struct SCaliRowInfo {
    std::string sType;        // cabinet type short name, else the card's model name (UTF-8)
    std::string sCabinetSN;   // the receiving card's serial number (UTF-8)
    int32_t iCabinetWidth = 0;
    int32_t iCabinetHeight = 0;
    int32_t iPort = 0;        // global output-port index, 0-based
    int32_t iStringPos = -1;  // the card's position on its port's string, 0-based
    bool bSupportMultiCali = false;
    std::string sModuleSN;    // module rows only (UTF-8)
    bool bChecked = false;
    int32_t iJxIndex = 0;
    int32_t iInIndex = 0;
    int32_t iOffsetX = 0;
    int32_t iOffsetY = 0;
    int32_t iModuleWidth = 0;
    int32_t iModuleHeight = 0;
    int32_t iModuleRow = -1;     // offsetY / module height, -1 without a module size
    int32_t iModuleColumn = -1;  // offsetX / module width, likewise
    QString strFileName;         // the write list's matched file (name only)
    QString strFilePath;         // ... and its full path
    bool bFileFound = false;
    // The driver chip of the wall: offers a low-brightness calibration (the
    // read list counts FCCL and XM chips, the write list FCCL chips), and
    // whether it is one of the special FCCL chips.
    bool bFCCLChip = false;
    bool bFCCLChipSpecial = false;
    int32_t iStatus = 0;  // 0 not done, 1 succeeded, 2 failed
    QString strStatus = QStringLiteral("N/A");
    // Why the last read or write of the row failed (the status cell's tool
    // tip), and why the file named after the row cannot be used (the file
    // cell's); they go with the status and the file name.
    QString strReason;
    QString strFileTip;
};

// Every field but bChecked, bFileFound, bFCCLChip, bFCCLChipSpecial,
// strReason and strFileTip.
bool operator==(const SCaliRowInfo& a, const SCaliRowInfo& b);
inline bool operator!=(const SCaliRowInfo& a, const SCaliRowInfo& b) { return !(a == b); }
// Over the fields the equality compares, so equal rows hash alike (for
// finding a row among thousands of checked ones).
uint qHash(const SCaliRowInfo& row, uint seed = 0);

// The status cell's value (user role + 1): the row's status and its text.
struct SRowStatusInfo {
    int32_t iStatus = 0;
    QString strText = QStringLiteral("N/A");
};
Q_DECLARE_METATYPE(SRowStatusInfo)

namespace tqcali {

// The role under which the status cell holds its SRowStatusInfo.
constexpr int kStatusRole = Qt::UserRole + 1;

// Registers SRowStatusInfo under its name with Qt's meta-type system (once).
void RegisterRowStatusType();
// The status a cell value holds; the default ({0, "N/A"}) for a value that
// is no SRowStatusInfo and cannot be converted into one.
SRowStatusInfo RowStatusOf(const QVariant& value);
QVariant RowStatusValue(const SCaliRowInfo& row);

} // namespace tqcali
