// Frame multiplexing, frame images and 3D of the current processor, and the
// shutter sync of every online selected processor with a current project.
#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/RoundedValue.h"
#include "prcother/JpegBytes.h"
#include "prcother/OperationShapes.h"

namespace {

constexpr int kNetwork = IProcessorOtherControl::kEventNetworkChanged;

// Shutter speed, angle and custom camera rate travel in thousandths.
constexpr double kShutterThousandths = 1000.0;

bool ValidFrame(int32_t index) { return index >= 0 && index < kFrameCount; }

SPrcShutterSync ShutterCommand(const SShutterSync& sync)
{
    SPrcShutterSync command;
    command.shutterMode = sync.eMode;
    command.shutterPosition = sync.eShutterPos;
    command.prioritiseRefreshRate = sync.bPrioritiseRefreshRate;
    command.shutterSpeed = tqctl::Rounded(sync.dShutterSpeed, kShutterThousandths);
    command.shutterAngle = tqctl::Rounded(sync.dShutterAngle, kShutterThousandths);
    command.cameraFrameRate = sync.bCameraFrameRateMatchGenlock ? 1 : 0;
    command.customFrameRate = tqctl::Rounded(sync.dCameraFrameRateCustom, kShutterThousandths);
    command.sensorType = sync.SensorType;
    command.readoutTime = sync.ReadoutTime;
    return command;
}

SSignalMask EyeMask(const S3DEye& eye)
{
    return SSignalMask{eye.slotNum, eye.boardType, eye.sameBoardIndex, eye.signalIndex, eye.eSignalType};
}

SPrc3DInfo ThreeDCommand(const S3DInfo& info)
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

// The alpha values are the model's alone.
void CProcessorOtherControl::SetFrameMultiplexing(const FrameInfoArray& frames)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) {
            std::vector<SPrcFrameMultiplexing> command;
            for (const SFrameInfo& f : frames)
                command.push_back(SPrcFrameMultiplexing{f.eFrameType, f.iOffsetX, f.iOffsetY, f.sColorR, f.sColorG,
                                                        f.sColorB});
            return op.SetFrameMultiplexing(prc, command);
        },
        [&](INetwork& network) { return network.SetFrameMultiplexing(frames); });
}

FrameInfoArray CProcessorOtherControl::GetFrameMultiplexing()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, FrameInfoArray(),
                                  [](INetwork& network) { return network.GetFrameMultiplexing(); });
}

// As the test-pattern picture: the interface before the encoding, and a
// picture the model could not hold refused before the command. A frame the
// processor has not (outside 0 to 9) gets nothing.
void CProcessorOtherControl::SetFrameImage(int32_t index, const QImage& image)
{
    if (!ValidFrame(index) || !Refresh())
        return;
    INetwork* network = tqctl::CurFeature<INetwork>(tqiid::INetwork);
    if (!network)
        return;
    QByteArray bytes;
    if (!tqctl::EncodeJpeg(image, bytes) || uint64_t(bytes.size()) > kMaxStoredPictureBytes)
        return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (m_pPelorinOP->SetFrameImage(tqctl::CurPrcId(), SPrcFrameImage{index, int32_t(bytes.size()), data}) < 0)
        return;
    if (network->SetFrameImage(index, data, uint64_t(bytes.size())))
        Notify(kNetwork);
}

QImage CProcessorOtherControl::GetFrameImage(int32_t index) { return tqctl::DecodeJpeg(GetFrameImageBytes(index)); }

QByteArray CProcessorOtherControl::GetFrameImageBytes(int32_t index)
{
    if (!ValidFrame(index))
        return QByteArray();
    return GetOfCurrent<INetwork>(tqiid::INetwork, QByteArray(), [&](INetwork& network) {
        return tqctl::CopyOf(network.GetFrameImageData(index));
    });
}

void CProcessorOtherControl::Set3DInfo(const S3DInfo& info)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) { return op.Set3DInfo(prc, ThreeDCommand(info)); },
        [&](INetwork& network) { return network.Set3DInfo(info); });
}

S3DInfo CProcessorOtherControl::Get3DInfo()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, S3DInfo(), [](INetwork& network) { return network.Get3DInfo(); });
}

// Every processor gets the same values; sent also to a processor whose
// device object has no network settings.
void CProcessorOtherControl::SetShutterSync(const SShutterSync& sync)
{
    const SPrcShutterSync command = ShutterCommand(sync);
    SetOnSelected<INetwork>(
        tqiid::INetwork, kNetwork, EScope::OnlineWithProject, EOrder::CommandFirst,
        [&](IPelorinOP& op, const SUUID& prc, INetwork*) { return op.SetShuttersync(prc, command); },
        [&](INetwork& network, const SUUID&) { return network.SetShutterSync(sync); });
}

SShutterSync CProcessorOtherControl::GetShutterSync()
{
    return GetOfSelected<INetwork>(tqiid::INetwork, EScope::OnlineWithProject, SShutterSync(),
                                   [](INetwork& network) { return network.GetShutterSync(); });
}

// Each processor keeps its own other shutter values: the record sent is
// the one it holds with the new mode, and that record is what it stores.
void CProcessorOtherControl::SetShutterSyncMode(int32_t mode)
{
    SShutterSync changed;
    SetOnSelected<INetwork>(
        tqiid::INetwork, kNetwork, EScope::OnlineWithProject, EOrder::InterfaceFirst,
        [&](IPelorinOP& op, const SUUID& prc, INetwork* network) {
            changed = network->GetShutterSync();
            changed.eMode = mode;
            return op.SetShuttersync(prc, ShutterCommand(changed));
        },
        [&](INetwork& network, const SUUID&) { return network.SetShutterSync(changed); });
}
