// The write run of the write-calibration-data dialog: every checked row of
// every tab with a folder, one control call per cabinet or one per card
// with all its checked modules of the tab, with the run-time progress record
// the dialog's overlay follows.
#include "TQModuleDialog/WriteCaliDataDialog.h"

#include "calibration/CaliRowInfo.h"

#include "TQCustomControl/ProgressType.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/RcvOperationRecords.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "tqcommon/Clock.h"

namespace {

// What a write answers for a tab whose button is not shown.
constexpr int32_t kNotWritten = int32_t(0x80000008u);
constexpr int kEndPauseMs = 100;

// The port goes in the last of the mask's four initialisers, the others being zero, and the row's
// string position becomes the card index.
SRcvCardKey CardOf(const SCaliRowInfo& row)
{
    SRcvCardKey card;
    card.sPortMask = SOutputMask{0, 0, 0, row.iPort};
    card.index = row.iStringPos;
    return card;
}

// Packs the size into one number, width in the low 32 bits and height in the high 32. Going
// through uint32_t first keeps a negative width from spreading its sign bits over the height. A
// cabinet of 128 by 256 gives 0x0000010000000080.
uint64_t CardSizeOf(const SCaliRowInfo& row)
{
    return uint64_t(uint32_t(row.iCabinetWidth)) | (uint64_t(uint32_t(row.iCabinetHeight)) << 32);
}

SModuleCoefFile ModuleFileOf(const SCaliRowInfo& row)
{
    SModuleCoefFile module;
    module.iOffsetX = row.iOffsetX;
    module.iOffsetY = row.iOffsetY;
    module.iWidth = row.iModuleWidth;
    module.iHeight = row.iModuleHeight;
    module.iJxIndex = row.iJxIndex;
    module.iInIndex = row.iInIndex;
    module.strFilePath = row.strFilePath.toStdString();
    return module;
}

} // namespace

SCaliCoefFileOption CWriteCaliDataDialog::TabOption(int tab, bool chroma, bool fccl)
{
    SCaliCoefFileOption option;
    option.bChroma = chroma;
    switch (tab) {
    case enTabNormal:
        option.bNormal = true;
        break;
    case enTabHighLayer:
        option.bHighLayer = true;
        break;
    case enTabLowBright:
        option.bLowBright = true;
        option.bFCCL = fccl;
        break;
    default:
        // Neither normal, high layer nor low brightness: the low layer.
        break;
    }
    return option;
}

void CWriteCaliDataDialog::SendProgress(int state, int value)
{
    if (IRuntimeControl* runtime = g_pRuntimeControl) {
        SProgressInfo info;
        info.type = m_bChroma ? enProgressWriteChromaCali : enProgressWriteBrightCali;
        info.state = state;
        info.value = value;
        runtime->SetProgressInfo(info);
    }
}

void CWriteCaliDataDialog::WriteCaliData()
{
    SendProgress(0, 0);
    int count = 0;
    for (int t = 0; t < kTabCount; ++t) {
        if (!m_mapFolder.value(t).isEmpty())
            count += m_mapRows.value(t).size();
    }
    // Each row is worth an equal share of 100, so 8 rows give 12.5 each. With no rows the fallback
    // avoids a division by zero.
    const double step = count > 0 ? 100.0 / count : 100.0;
    double total = 0.0;
    IRcvOperationControl* control = g_pRcvOpControl;

    for (int t = 0; t < kTabCount; ++t) {
        if (m_mapFolder.value(t).isEmpty())
            continue;
        // The list is held by value, so the row references below stay valid even if the stored
        // rows change during the run.
        const QList<SCaliRowInfo> rows = m_mapRows.value(t);
        const SCaliCoefFileOption option = TabOption(t, m_bChroma, m_bFCCL);
        const bool shown = m_mapTabShown.value(t);
        // Flags already present are kept and only the lacking ones are added as false, so that
        // handled[i] exists for each row.
        QList<bool>& handled = m_mapHandled[t];
        while (handled.size() < rows.size())
            handled.append(false);

        for (int i = 0; i < rows.size(); ++i) {
            const SCaliRowInfo& row = rows[i];
            if (!m_bModule) {
                // A tab that is not shown, or a null control, leaves this value in place, and the
                // row is still marked and counted in the progress.
                int32_t result = kNotWritten;
                if (shown && control)
                    result = control->WriteCabinetCaliCoef(CardOf(row), CardSizeOf(row), row.strFilePath, option, step);
                MarkRow(t, i, result, row);
                total += step;
                SendProgress(0, int(total));
                continue;
            }
            if (handled[i])
                continue;
            // Row i opens the group of every unhandled row of its card.
            QList<int> group;
            QList<SModuleCoefFile> modules;
            // Starting at i is enough, since earlier rows of this card are already handled. With
            // rows on cards A, B, A, the first pass takes rows 0 and 2, the second takes row 1,
            // and row 2 is then skipped.
            for (int j = i; j < rows.size(); ++j) {
                if (handled[j] || rows[j].iPort != row.iPort || rows[j].iStringPos != row.iStringPos)
                    continue;
                group << j;
                modules << ModuleFileOf(rows[j]);
                handled[j] = true;
            }
            int32_t result = kNotWritten;
            if (shown && control)
                result = control->WriteModuleCaliCoef(CardOf(row), CardSizeOf(row), modules, option, step);
            // The card gives one result for the whole call, so each row of the group is marked
            // with it.
            for (int j : qAsConst(group)) {
                MarkRow(t, j, result, rows[j]);
                total += step;
            }
            SendProgress(0, int(total));
        }
    }
    // The truncated running total may stop short of 100, so the end is sent explicitly with state
    // 1 before the list is refreshed.
    tq::SleepMs(kEndPauseMs);
    SendProgress(1, 100);
    emit UpdateListShow();
}
