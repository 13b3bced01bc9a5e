#pragma once
// A processor device with two inputs, two output ports, a fibre, a cabinet
// type, a group and two cabinets: enough for every section of the project
// documents to have something to write and somewhere to read into.
#include <string>

#include "VelmoraTQModel/PackedValue.h"
#include "registry/ProcessorW7M.h"

namespace tqtest {

inline SUUID ProjectId(uint32_t n)
{
    SUUID id;
    id.Data1 = n;
    return id;
}

struct ProjectFixture {
    CProcessorW7M device{ProjectId(0x100), 3};
    SSignalMask source{1, 2, 0, 0, 1};
    SSignalMask source2{1, 2, 0, 1, 1};
    SOutputMask port{1, 3, 0, 0};
    SOutputMask port2{1, 3, 0, 1};
    SOutputMask fiber{2, 4, 0, 0};
    SUUID tier = ProjectId(0x801);
    SUUID group = ProjectId(0x701);
    SUUID cabinet = ProjectId(0x601);
    SUUID cabinet2 = ProjectId(0x602);
    SUUID package = ProjectId(0xA01);
    static constexpr uint32_t kType = 5;

    ProjectFixture()
    {
        SNewProjectParam project;
        project.projectId = ProjectId(0x900);
        project.layerId = tier;
        project.layerName = "Tier 1";
        device.CreateProject(project);
        SInputSourceInfo a;
        a.sMask = source;
        SInputSourceInfo b;
        b.sMask = source2;
        device.SetInputSources({a, b});
        SOutputPortInfo p;
        p.sPortMask = port;
        SOutputPortInfo q;
        q.sPortMask = port2;
        device.SetOutputPortList({p, q});
        SFiberPortInfo f;
        f.sFiberMask = fiber;
        f.ports = {port};
        device.SetFiberPortList({f});
        SCabinetPackInfo pack;
        pack.PackId = package;
        device.AddPackage(pack);
        SCabinetParam param;
        param.paramID = kType;
        param.packID = package;
        device.AddPackageParam(param);
        SGroupInfo g;
        g.id = group;
        device.AddGroup(g);
        for (const SUUID& id : {cabinet, cabinet2}) {
            SCabinetInfo c;
            c.id = id;
            c.ParamType = kType;
            c.BelongLayer = tier;
            c.BelongGroup = group;
            device.AddCabinet(c);
        }
        device.TakeModified(true);
    }
};

} // namespace tqtest
