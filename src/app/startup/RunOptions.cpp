#include "startup/RunOptions.h"

#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/RunStartAdapter.h"

void ApplyRunOptions(const SSimulatorOption& simulators, const SAdapterOption& adapter,
                     IPreferenceControl* preference, IRcvOperationControl* rcvOp)
{
    if (adapter.valid)
        SetRunStartAdapter(adapter.name);
    if (!simulators.valid && !adapter.valid)
        return;
    const bool networkMode = !simulators.valid;
    if (preference)
        preference->OverrideNetworkModeForRun(networkMode);
    if (rcvOp)
        rcvOp->ApplyNetworkMode(networkMode);
}
