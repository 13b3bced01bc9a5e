/*
 * Runs the opening reads one after another on the calling thread: module serials card by card,
 * then the chip type, with progress sent through the runtime control. A control whose global
 * pointer is null is skipped and the sequence goes on.
 */
#include "calibration/CaliOpeningRead.h"

#include <QCoreApplication>
#include <QList>

#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace tqcali {

namespace {

void Report(int type, int state, int value)
{
    if (IRuntimeControl* runtime = g_pRuntimeControl) {
        SProgressInfo info;
        info.type = type;
        info.state = state;
        info.value = value;
        runtime->SetProgressInfo(info);
    }
}

} // namespace

int ReadCardsOnOpening(int progressType)
{
    Report(progressType, 0, 0);
    if (IReceiverControl* receivers = g_pReceiverControl) {
        QList<SReceiverStatus> cards;
        receivers->GetRcvList(cards);
        const int count = cards.size();
        double sum = 0.0;
        for (const SReceiverStatus& card : cards) {
            receivers->ReadModuleUIDs(card.sPortMask.globalPortIndex, card.index);
            // The share is summed as a double and cut only when reported: 8 cards give 12, 25, 37
            // and so on. Inside the loop count is at least 1, so the division is sound.
            sum += 100.0 / count;
            Report(progressType, 0, int(sum));
        }
    }
    const int chipType = g_pRcvOpControl ? g_pRcvOpControl->ReadRcvChipType() : -1;
    Report(progressType, 1, 100);
    return chipType;
}

QString OpeningReadTip()
{
    return QCoreApplication::translate("tqcali", "Reading the modules' S/N,\nplease wait a moment...");
}

} // namespace tqcali
