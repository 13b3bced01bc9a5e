/*
 * Turns the receiving cards into sorted list rows. LoadRows takes the cards and the cabinet types
 * from the global controls and passes them to MakeRows, which works on its arguments alone: it
 * filters the cards, settles each card's type name, builds the rows through CardRow and AddModule
 * and sorts them with SortRows. IsFileSafeSerial takes no part in this, so a row may carry a
 * serial number that it refuses.
 */
#include "calibration/CaliRows.h"

#include <QHash>

#include <algorithm>

#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "VelmoraTQModel/CabinetRecords.h"
#include "tqcommon/DevicesDataDefine.h"

namespace tqcali {

namespace {

SCaliRowInfo CardRow(const SReceiverStatus& card, const std::string& type, const SRowSource& source)
{
    SCaliRowInfo row;
    row.sType = type;
    row.sCabinetSN = card.sSerialNum;
    row.iCabinetWidth = card.width;
    row.iCabinetHeight = card.height;
    row.iPort = card.sPortMask.globalPortIndex;
    row.iStringPos = card.index;
    row.bSupportMultiCali = card.bSupportMultiCali;
    row.bFCCLChip = source.chipLowBright;
    row.bFCCLChipSpecial = source.chipSpecial;
    row.iStatus = 0;
    // A new row shows an empty status, not the record's default "N/A".
    row.strStatus.clear();
    return row;
}

void AddModule(SCaliRowInfo& row, const SPModuleInfo& module)
{
    row.sModuleSN = module.id;
    row.iJxIndex = module.jxIndex;
    row.iInIndex = module.inIndex;
    row.iOffsetX = module.offsetX;
    row.iOffsetY = module.offsetY;
    row.iModuleWidth = module.width;
    row.iModuleHeight = module.height;
    // Guards the divisions; without a size, row and column stay -1. The remainder is dropped: with
    // height 64, offsetY 128 gives row 2 and offsetY 100 gives row 1.
    if (module.width > 0 && module.height > 0) {
        row.iModuleRow = module.offsetY / module.height;
        row.iModuleColumn = module.offsetX / module.width;
    }
}

} // namespace

QList<SCaliRowInfo> MakeRows(const QList<SReceiverStatus>& cards, const QMap<uint32_t, SCabinetParam>& types,
                             const std::function<QString(int32_t)>& typeName, const SRowSource& source)
{
    QList<SCaliRowInfo> rows;
    QHash<int32_t, std::string> modelNames;  // asked once per type code
    for (const SReceiverStatus& card : cards) {
        // Cabinet mode skips a card without a serial number whatever requireCabinetSN says; in
        // module mode with that flag off, its modules are listed with an empty sCabinetSN.
        if (card.sSerialNum.empty() && (!source.moduleMode || source.requireCabinetSN))
            continue;
        std::string type;
        const auto known = types.constFind(card.GetParamID());
        if (known != types.constEnd()) {
            type = known->paramName;
        } else {
            auto name = modelNames.find(card.type);
            if (name == modelNames.end())
                name = modelNames.insert(card.type, typeName ? typeName(card.type).toStdString() : std::string());
            type = *name;
        }
        if (!source.moduleMode) {
            rows.append(CardRow(card, type, source));
            continue;
        }
        // Modules are numbered 0 to count - 1; a number the card does not
        // hold is skipped.
        const int count = int(card.moduleInfos.size());
        for (int k = 0; k < count; ++k) {
            const auto it = card.moduleInfos.find(k);
            if (it == card.moduleInfos.end() || it->second.id.empty() || !it->second.bValid)
                continue;
            SCaliRowInfo row = CardRow(card, type, source);
            AddModule(row, it->second);
            rows.append(row);
        }
    }
    SortRows(rows);
    return rows;
}

QList<SCaliRowInfo> LoadRows(const SRowSource& source)
{
    IReceiverControl* receivers = g_pReceiverControl;
    if (!receivers)
        return {};
    QList<SReceiverStatus> cards;
    receivers->GetRcvList(cards);
    QMap<uint32_t, SCabinetParam> types;
    if (ICabinetLibraryControl* library = g_pCabinetLibControl)
        library->GetCabinetTypeMap(types);
    return MakeRows(cards, types, [receivers](int32_t type) { return receivers->GetRcvTypeName(type); }, source);
}

void SortRows(QList<SCaliRowInfo>& rows)
{
    // Cabinet rows hold -1 for both module row and column, so among them port and string position
    // alone decide.
    std::stable_sort(rows.begin(), rows.end(), [](const SCaliRowInfo& a, const SCaliRowInfo& b) {
        if (a.iPort != b.iPort)
            return a.iPort < b.iPort;
        if (a.iStringPos != b.iStringPos)
            return a.iStringPos < b.iStringPos;
        if (a.iModuleRow != b.iModuleRow)
            return a.iModuleRow < b.iModuleRow;
        return a.iModuleColumn < b.iModuleColumn;
    });
}

bool IsFileSafeSerial(const std::string& serial)
{
    // std::all_of is true for an empty range, so an empty serial number needs its own refusal.
    if (serial.empty())
        return false;
    // Explicit ranges do not depend on the locale, and the bytes of non-ASCII UTF-8 characters
    // fall outside them: "A-01_b" passes, "A.01" does not.
    return std::all_of(serial.begin(), serial.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

} // namespace tqcali
