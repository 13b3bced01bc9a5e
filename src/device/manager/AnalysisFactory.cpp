#include "link/CmdAnalysis.h"
#include "manager/DeviceLink.h"
#include "manager/FamilyFactories.h"
#include "pelorin/CmdAnalysisProtocolPelorin.h"

// The family analysers are added here as their families are built.
std::unique_ptr<CCmdAnalysis> CreateCmdAnalysis(const SDeviceLink& link)
{
    if (link.processorType == kProcessorV && link.subType == 2)
        return std::make_unique<CCmdAnalysisProtocolPelorin>(link);
    return nullptr;
}
