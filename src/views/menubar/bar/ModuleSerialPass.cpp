/*
 * Walks the current processor's cards one after another, has each read its module serials and
 * publishes the percentage after each card.
 */
#include "bar/ModuleSerialPass.h"

#include <QList>

#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace tqmenubar {

namespace {

// Without a run-time control the report is dropped and the pass goes on.
void Report(int state, int value)
{
    if (IRuntimeControl* runtime = g_pRuntimeControl) {
        SProgressInfo info;
        info.type = kModuleSerialPassProgress;
        info.state = state;
        info.value = value;
        runtime->SetProgressInfo(info);
    }
}

} // namespace

void ReadModuleSerials()
{
    Report(0, 0);
    if (IReceiverControl* receivers = g_pReceiverControl) {
        QList<SReceiverStatus> cards;
        receivers->GetRcvList(cards);
        const int count = cards.size();
        double sum = 0.0;
        for (const SReceiverStatus& card : cards) {
            receivers->ReadModuleUIDs(card.sPortMask.globalPortIndex, card.index);
            // Inside the loop count is at least 1. The sum stays fractional and is cut only for
            // the report: 8 cards give 12, 25, 37 and so on.
            sum += 100.0 / count;
            Report(0, int(sum));
        }
    }
    Report(1, 100);
}

} // namespace tqmenubar
