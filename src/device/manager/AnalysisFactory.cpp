#include "link/CmdAnalysis.h"
#include "manager/DeviceLink.h"
#include "manager/FamilyFactories.h"

// The family analysers are added here as their families are built.
std::unique_ptr<CCmdAnalysis> CreateCmdAnalysis(const SDeviceLink&)
{
    return nullptr;
}
