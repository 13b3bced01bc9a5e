// Progress records: one global record in the run-time data, one per
// processor in its run-time object, and which of them the progress bar sees.
#include "VelmoraTQControl/GuidText.h"
#include "VelmoraTQModel/IPrcRuntimeData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"
#include "runtime/RuntimeControl.h"

namespace {

constexpr int kProgressChanged = 51;
constexpr int kOperationRunningSet = 53;
// A record of this type goes to the global slot; SetProgressInfo sends the others to the current
// processor.
constexpr int32_t kGlobalProgress = 3;

IPrcRuntimeData* Of(const SUUID& id) { return g_pRuntimeData->GetPrcRuntime(id); }

std::vector<SUUID> SelectedProcessors()
{
    std::vector<SUUID> ids;
    g_pRuntimeData->GetSelectedPrcList(ids);
    return ids;
}

// Stores a record and lets the operation-running flag follow it: set while
// it runs, cleared once it ended or was cleared (a cleared record, type 0,
// is not a running one). True when either changed.
bool StoreRecord(IPrcRuntimeData& rt, const SProgressInfo& info)
{
    // Both setters run before their results are joined. Joined directly with ||, a changed flag
    // would skip the second call and the record would not be stored.
    const bool flagChanged = rt.SetPrcFlagF(info.state == 0 && info.type != 0);
    const bool recordChanged = rt.SetPrcProgressInfo(info);
    return flagChanged || recordChanged;
}

} // namespace

void CRuntimeControl::SetProgressInfo(const SProgressInfo& info)
{
    if (info.type == kGlobalProgress) {
        if (g_pRuntimeData->SetProgressInfo(info))
            Notify(kProgressChanged);
        return;
    }
    // Type 0 lands here too, so an empty record clears the current processor's progress and not
    // the global one.
    SetPrcProgressInfo(GetCurPrcId(), info);
}

void CRuntimeControl::SetPrcProgressInfo(const QUuid& id, const SProgressInfo& info)
{
    IPrcRuntimeData* rt = Of(ToGuid(id));
    if (!rt)
        return;
    if (StoreRecord(*rt, info))
        Notify(kProgressChanged);
}

SProgressInfo CRuntimeControl::GetProgressInfo()
{
    // The global record hides the processors' records while its type is not 0; after it, the first
    // selected processor with a record wins.
    const SProgressInfo global = g_pRuntimeData->GetProgressInfo();
    if (global.type != 0)
        return global;
    for (const SUUID& id : SelectedProcessors()) {
        IPrcRuntimeData* rt = Of(id);
        if (!rt)
            continue;
        const SProgressInfo record = rt->GetPrcProgressInfo();
        if (record.type != 0)
            return record;
    }
    return SProgressInfo();
}

void CRuntimeControl::ClearProgress(bool succeeded)
{
    // Only records that ended this way are cleared: true clears state 1 and leaves 0 (running) and
    // 2 alone.
    const int32_t ended = succeeded ? 1 : 2;
    if (g_pRuntimeData->GetProgressInfo().state == ended)
        g_pRuntimeData->SetProgressInfo(SProgressInfo());
    for (const SUUID& id : SelectedProcessors()) {
        IPrcRuntimeData* rt = Of(id);
        if (rt && rt->GetPrcProgressInfo().state == ended)
            StoreRecord(*rt, SProgressInfo());
    }
    Notify(kProgressChanged);
}

void CRuntimeControl::FinishPrcProgress(const QUuid& id, bool succeeded)
{
    // Works in two steps: with succeeded true, a record in state 0 goes to 1, and a second such
    // call finds 1 and empties it. A processor that is not selected keeps its record, yet the
    // notification still goes out.
    const int32_t ended = succeeded ? 1 : 2;
    const SUUID wanted = ToGuid(id);
    for (const SUUID& selected : SelectedProcessors()) {
        if (selected != wanted)
            continue;
        if (IPrcRuntimeData* rt = Of(selected)) {
            SProgressInfo record = rt->GetPrcProgressInfo();
            if (record.state == ended) {
                record = SProgressInfo();
            } else {
                record.state = ended;
            }
            StoreRecord(*rt, record);
        }
        break;
    }
    Notify(kProgressChanged);
}

bool CRuntimeControl::IsPrcOperationRunning(const QUuid& id)
{
    IPrcRuntimeData* rt = Of(ToGuid(id));
    return rt && rt->GetPrcFlagF();
}

void CRuntimeControl::SetPrcOperationRunning(const QUuid& id, bool running)
{
    IPrcRuntimeData* rt = Of(ToGuid(id));
    if (!rt)
        return;
    // Writes the flag alone; the next StoreRecord derives it from the record again.
    rt->SetPrcFlagF(running);
    Notify(kOperationRunningSet);
}
