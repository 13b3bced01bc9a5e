/*
 * Builds the two processor models by filling the inherited device state; Release deletes the
 * object, so each must come from new.
 */
#include "registry/ProcessorW7M.h"
#include "registry/ProcessorW7j.h"

CProcessorW7M::CProcessorW7M(const SUUID& id, int32_t kind)
{
    SetProcessorType(kTypeCode);
    SetDeviceId(id);
    SetDeviceKind(kind);
}

void CProcessorW7M::Release() { delete this; }

CProcessorW7j::CProcessorW7j(const SUUID& id, int32_t kind)
{
    SetProcessorType(kTypeCode);
    SetDeviceId(id);
    SetDeviceKind(kind);
}

void CProcessorW7j::Release() { delete this; }
