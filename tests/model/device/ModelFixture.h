#pragma once
// The model's registry, run-time data and processor list wired to each
// other and to nothing else (the exported pointers stay untouched).
#include <QUuid>

#include "VelmoraTQModel/PrcListDataDefine.h"
#include "prclist/PrcListData.h"
#include "registry/DevicesData.h"
#include "runtime/RuntimeData.h"

namespace tqtest {

struct ModelFixture {
    // Destroyed in reverse: the registry goes before the run-time data.
    CRuntimeData runtime{&list, &devices};
    CPrcListData list{&runtime};
    CDevicesData devices{&runtime};

    // Adds a W7m processor to the list and the registry and selects it.
    SUUID AddCurrent(uint8_t n)
    {
        const SUUID id = AddProcessor(n);
        runtime.SetSelectedNodes({id});
        return id;
    }
    SUUID AddProcessor(uint8_t n, int32_t type = 12)
    {
        SProcessorNode node;
        node.id = QUuid(0x20000000u + n, 0, 0, 0, 0, 0, 0, 0, 0, 0, n);
        list.AddProcessor(node, false);
        const SUUID id = ToGuid(node.id);
        devices.AddDevice(id, type, "P", 0);
        runtime.AddPrcRuntime(id);
        return id;
    }
};

inline SUUID TestId(uint32_t data1, uint8_t last = 0)
{
    SUUID id;
    id.Data1 = data1;
    id.Data4[7] = last;
    return id;
}

} // namespace tqtest
