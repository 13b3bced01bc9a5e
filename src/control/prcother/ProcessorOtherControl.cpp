#include "prcother/ProcessorOtherControl.h"

#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ModelAccess.h"

namespace {

constexpr int kNetworkChanged = 17;

INetwork* CurNetwork() { return tqctl::CurFeature<INetwork>(tqiid::INetwork); }

SSignalMask EyeMask(const S3DEye& eye)
{
    return SSignalMask{eye.slotNum, eye.boardType, eye.sameBoardIndex, eye.signalIndex, eye.eSignalType};
}

SPrc3DInfo ToCommand(const S3DInfo& info)
{
    SPrc3DInfo command;
    command.type3d = info.eType;
    for (const S3DInput& input : info.inputs) {
        command.inputs.push_back(SPrc3DInput{
            SSignalMask{input.slotNum, input.boardType, input.sameBoardIndex, input.signalIndex, input.eSignalType},
            input.eSourceFormat});
    }
    command.leftPriority = info.bLeftPriority;
    command.singleMsDelay = info.iMsDelay;
    command.singleUsDelay = info.iUsDelay;
    command.singleNsDelay = info.iNsDelay;
    command.rightEye1 = EyeMask(info.RightEye1);
    command.sourceFormat1 = info.iSourceFormat1;
    command.leftEye2 = EyeMask(info.LeftEye2);
    command.rightEye2 = EyeMask(info.RightEye2);
    command.sourceFormat2 = info.iSourceFormat2;
    command.eyePriority = {info.P0, info.P1, info.P2, info.P3};
    command.doubleMsDelay = info.iDoubleMsDelay;
    command.doubleUsDelay = info.iDoubleUsDelay;
    command.doubleNsDelay = info.iDoubleNsDelay;
    return command;
}

} // namespace

void CProcessorOtherControl::Attach(CObserver* observer) { CSubject::Attach(observer); }
void CProcessorOtherControl::Detach(CObserver* observer) { CSubject::Detach(observer); }

SFramerateMulti CProcessorOtherControl::GetFramerateMulti()
{
    INetwork* network = CurNetwork();
    return network ? network->GetFramerateMulti() : SFramerateMulti();
}

void CProcessorOtherControl::Set3DInfo(const S3DInfo& info)
{
    if (!Refresh())
        return;
    if (m_pPelorinOP->Set3DInfo(tqctl::CurPrcId(), ToCommand(info)) < 0)
        return;
    INetwork* network = CurNetwork();
    if (network && network->Set3DInfo(info))
        Notify(kNetworkChanged);
}

S3DInfo CProcessorOtherControl::Get3DInfo()
{
    INetwork* network = CurNetwork();
    return network ? network->Get3DInfo() : S3DInfo();
}
