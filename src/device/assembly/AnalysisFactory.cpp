/*
 * Chooses the command analyser by processor type and, within types S and V, by sub-type: sub-type
 * 1 of S and sub-type 2 of V have classes of their own. The analyser is built on the given link
 * and belongs to the caller.
 */
#include "link/CmdAnalysis.h"
#include "core/DeviceLink.h"
#include "core/FamilyFactories.h"
#include "pelorin/CmdAnalysisProtocolPelorin.h"
#include "processor/base/CmdAnalysisProtocolNic.h"
#include "processor/s/CmdAnalysisProtocolS.h"
#include "processor/v/CmdAnalysisProtocolV.h"
#include "processor/z/CmdAnalysisProtocolZ.h"

// The analyser of the link's processor family.
std::unique_ptr<CCmdAnalysis> CreateCmdAnalysis(const SDeviceLink& link)
{
    switch (link.processorType) {
    case kProcessorS:
        if (link.subType == 1)
            return std::make_unique<CCmdAnalysisProtocolSCastPod>(link);
        return std::make_unique<CCmdAnalysisProtocolS>(link);
    case kProcessorZ:
        return std::make_unique<CCmdAnalysisProtocolZ>(link);
    case kProcessorV:
        if (link.subType == 2)
            return std::make_unique<CCmdAnalysisProtocolPelorin>(link);
        return std::make_unique<CCmdAnalysisProtocolV>(link);
    case kProcessorNic:
        return std::make_unique<CCmdAnalysisProtocolNic>(link);
    default:
        // A processor type without an analyser gives null, so test the result before use.
        return nullptr;
    }
}
