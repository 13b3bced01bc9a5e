// The video network and genlock: the bit depth acts on every online selected
// processor with a current project and carries each one's custom
// test-pattern colour to the new depth; the other settings act on the
// current processor.
#include <cmath>

#include "TQHVNDevice/PelorinLayoutArgs.h"
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "VelmoraTQModel/IFailover.h"
#include "VelmoraTQModel/INetwork.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "base/ScaledValue.h"
#include "prcother/OperationShapes.h"

namespace {

constexpr int kNetwork = IProcessorOtherControl::kEventNetworkChanged;

// Bit-depth codes 0, 1, 2: 8, 10, 12 bits.
constexpr int32_t kLowestDepthCode = 0;
constexpr int32_t kHighestDepthCode = 2;
constexpr int32_t kDefaultDepthCode = 1;

// Genlock rates travel in thousandths of a hertz, phase angles in millionths
// of a degree, phase fractions in hundred-thousandths of a percent.
constexpr double kRateThousandths = 1000.0;
constexpr double kAngleMillionths = 1000000.0;
constexpr double kFractionHundredThousandths = 100000.0;

int BitsOf(int32_t code) { return 2 * code + 8; }

bool KnownDepth(int32_t code) { return code >= kLowestDepthCode && code <= kHighestDepthCode; }

// One colour value from o bits to n bits: the old middle code goes to the
// new middle code exactly, every other value by the ratio of the full
// scales (truncated), never past the new full scale.
int32_t RescaledValue(int32_t value, int oldBits, int newBits)
{
    const int32_t top = (int32_t(1) << newBits) - 1;
    const double ratio = double(top) / double((int32_t(1) << oldBits) - 1);
    const int32_t scaled = value == (int32_t(1) << (oldBits - 1))
                               ? tqctl::Scaled(double(value), std::ldexp(1.0, newBits - oldBits))
                               : tqctl::Scaled(double(value), ratio);
    return scaled > top ? top : scaled;
}

} // namespace

void CProcessorOtherControl::SetVideoNetworkBitDepth(int32_t code)
{
    SetOnSelected<INetwork>(
        tqiid::INetwork, kNetwork, EScope::OnlineWithProject, EOrder::CommandFirst,
        [&](IPelorinOP& op, const SUUID& prc, INetwork*) { return op.SetVideoNetworkBitDepth(prc, code); },
        [&](INetwork& network, const SUUID& prc) {
            auto* pattern = tqctl::DeviceFeature<ITestPattern>(prc, tqiid::ITestPattern);
            if (!pattern)
                return false;
            const int32_t old = network.GetVideoNetworkBitDepth();
            if (old != code)
                RescaleCustomColor(prc, *pattern, old, code);
            return network.SetVideoNetworkBitDepth(code);
        });
}

// A code outside 0 to 2 names no depth this control can scale to or from:
// the colour stays as it is.
void CProcessorOtherControl::RescaleCustomColor(const SUUID& prc, ITestPattern& pattern, int32_t oldCode,
                                                int32_t newCode)
{
    if (!KnownDepth(oldCode) || !KnownDepth(newCode))
        return;
    STestPatternColor color = pattern.GetCustomColor();
    const int oldBits = BitsOf(oldCode);
    const int newBits = BitsOf(newCode);
    color.red = RescaledValue(color.red, oldBits, newBits);
    color.green = RescaledValue(color.green, oldBits, newBits);
    color.blue = RescaledValue(color.blue, oldBits, newBits);
    if (m_pPelorinOP->SetCustomColor(prc, SPrcRgb{color.red, color.green, color.blue}) >= 0)
        pattern.SetCustomColor(color);
}

int32_t CProcessorOtherControl::GetVideoNetworkBitDepth()
{
    return GetOfSelected<INetwork>(tqiid::INetwork, EScope::OnlineWithProject, kDefaultDepthCode,
                                   [](INetwork& network) { return network.GetVideoNetworkBitDepth(); });
}

void CProcessorOtherControl::SetAdditionalVideoDelay(int32_t delay)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) { return op.SetAdditionalVideoDelay(prc, delay); },
        [&](INetwork& network) { return network.SetAdditionalVideoDelay(delay); });
}

int32_t CProcessorOtherControl::GetAdditionalVideoDelay()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, int32_t(0),
                                  [](INetwork& network) { return network.GetAdditionalVideoDelay(); });
}

void CProcessorOtherControl::SetGenlockSource(const SGenlockSource& source)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) {
            SPrcGenlockSource command;
            command.genlockSource = source.source;
            command.signal = SSignalMask{source.slotNum, source.boardType, source.sameBoardIndex, source.signalIndex,
                                         source.signalType};
            command.internalFramerate = tqctl::Scaled(source.frameRate, kRateThousandths);
            return op.SetGenlockSource(prc, command);
        },
        [&](INetwork& network) { return network.SetGenlockSource(source); });
}

SGenlockSource CProcessorOtherControl::GetGenlockSource()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, SGenlockSource(),
                                  [](INetwork& network) { return network.GetGenlockSource(); });
}

void CProcessorOtherControl::SetGenLockFrameMulti(int32_t multiple)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) { return op.SetGenLockFrameMulti(prc, multiple); },
        [&](INetwork& network) { return network.SetGenLockFrameMulti(multiple); });
}

int32_t CProcessorOtherControl::GetGenLockFrameMulti()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, int32_t(0),
                                  [](INetwork& network) { return network.GetGenLockFrameMulti(); });
}

void CProcessorOtherControl::SetPhaseOffset(const SPhaseOffset& offset)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetPhaseOffset(prc, SPrcPhaseOffset{offset.offset,
                                                          tqctl::Scaled(offset.angleDegree, kAngleMillionths),
                                                          tqctl::Scaled(offset.fractionPercent,
                                                                        kFractionHundredThousandths),
                                                          offset.absoluteRows, offset.absolutePixels});
        },
        [&](INetwork& network) { return network.SetPhaseOffset(offset); });
}

SPhaseOffset CProcessorOtherControl::GetPhaseOffset()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, SPhaseOffset(),
                                  [](INetwork& network) { return network.GetPhaseOffset(); });
}

void CProcessorOtherControl::SetFramerateMulti(const SFramerateMulti& multi)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetFramerateMulti(prc, SPrcFramerateMulti{multi.FramerateMultiMode,
                                                                multi.FrequencyMultiplication,
                                                                multi.FramerateMultiplication});
        },
        [&](INetwork& network) { return network.SetFramerateMulti(multi); });
}

SFramerateMulti CProcessorOtherControl::GetFramerateMulti()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, SFramerateMulti(),
                                  [](INetwork& network) { return network.GetFramerateMulti(); });
}

void CProcessorOtherControl::SetLowLatency(bool on)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork, [&](IPelorinOP& op, const SUUID& prc) { return op.SetLowLatency(prc, on); },
        [&](INetwork& network) { return network.SetLowLatency(on); });
}

bool CProcessorOtherControl::GetLowLatency()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, false, [](INetwork& network) { return network.GetLowLatency(); });
}

void CProcessorOtherControl::SetVirtualPixels(const SVirtualPixels& pixels)
{
    SetOnCurrent<INetwork>(
        tqiid::INetwork, kNetwork,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetVirtualPixels(prc, SPrcVirtualPixels{pixels.eMode, pixels.eRouting, pixels.eRow, pixels.eCol});
        },
        [&](INetwork& network) { return network.SetVirtualPixels(pixels); });
}

SVirtualPixels CProcessorOtherControl::GetVirtualPixels()
{
    return GetOfCurrent<INetwork>(tqiid::INetwork, SVirtualPixels(),
                                  [](INetwork& network) { return network.GetVirtualPixels(); });
}

void CProcessorOtherControl::SetForbiddenVSyncSwitch(bool forbidden)
{
    SetOnCurrent<IFailover>(
        tqiid::IFailover, kEventVSyncSwitchChanged,
        [&](IPelorinOP& op, const SUUID& prc) { return op.SetForbiddenVSyncSwitch(prc, forbidden); },
        [&](IFailover& failover) { return failover.SetForbiddenVSyncSwitch(forbidden); });
}

bool CProcessorOtherControl::GetForbiddenVSyncSwitch()
{
    return GetOfCurrent<IFailover>(tqiid::IFailover, false,
                                   [](IFailover& failover) { return failover.GetForbiddenVSyncSwitch(); });
}
