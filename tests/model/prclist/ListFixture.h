#pragma once
// A processor list and the run-time data it consults, wired to each other
// and to nothing else.
#include "VelmoraTQModel/PrcListDataDefine.h"
#include "prclist/PrcListData.h"
#include "runtime/RuntimeData.h"

namespace tqtest {

struct ListAndRuntime {
    CRuntimeData runtime{&list};
    CPrcListData list{&runtime};
};

inline QUuid Id(uint8_t n) { return QUuid(0x10000000u + n, 0, 0, 0, 0, 0, 0, 0, 0, 0, n); }

inline SProcessorNode Processor(uint8_t n, const char* name, int32_t ip = 2130706433)
{
    SProcessorNode p;
    p.id = Id(n);
    p.name = QString::fromUtf8(name);
    p.address.ip = ip;
    return p;
}

inline SProcessorGroupNode Group(uint8_t n, const char* name)
{
    SProcessorGroupNode g;
    g.id = Id(n);
    g.name = QString::fromUtf8(name);
    return g;
}

inline int32_t Ip(int a, int b, int c, int d)
{
    return static_cast<int32_t>(uint32_t(a) << 24 | uint32_t(b) << 16 | uint32_t(c) << 8 | uint32_t(d));
}

} // namespace tqtest
