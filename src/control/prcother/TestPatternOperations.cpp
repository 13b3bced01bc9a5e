// Test pattern, its picture, blackout and freeze. The switches, the pattern
// index, blackout and freeze act on every online selected processor; the
// format, adjustment, custom colour, fade time and picture on the current
// one.
#include "TQHVNDevice/PelorinPictureArgs.h"
#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/IFreeze.h"
#include "VelmoraTQModel/ITestPattern.h"
#include "VelmoraTQModel/InterfaceIds.h"
#include "VelmoraTQModel/PackedValue.h"
#include "base/ScaledValue.h"
#include "prcother/JpegBytes.h"
#include "prcother/OperationShapes.h"

namespace {

constexpr int kTestPattern = IProcessorOtherControl::kEventTestPatternChanged;
constexpr int kFreeze = IProcessorOtherControl::kEventFreezeChanged;
constexpr int kBlackout = IProcessorOtherControl::kEventBlackoutChanged;

// The fade time goes to the processor in tenths of a second.
constexpr double kFadeTenths = 10.0;

STestPatternColor NoColor()
{
    STestPatternColor color;
    color.red = color.green = color.blue = 0;
    color.reserved = 255;
    return color;
}

} // namespace

// --- selection-wide: each command carries both halves, the other half being
// what the model holds for that processor ---

void CProcessorOtherControl::SetTestPatternMode(bool on)
{
    SetOnSelected<ITestPattern>(
        tqiid::ITestPattern, kTestPattern, EScope::Online, EOrder::InterfaceFirst,
        [&](IPelorinOP& op, const SUUID& prc, ITestPattern* pattern) {
            return op.SetPrcTestpattern(prc, on, pattern->GetTestPatternType());
        },
        [&](ITestPattern& pattern, const SUUID&) { return pattern.SetTestPatternEnable(on); },
        [](ITestPattern& pattern) { return pattern.GetTestPatternEnable(); });
}

bool CProcessorOtherControl::GetTestPatternMode()
{
    return GetOfSelected<ITestPattern>(tqiid::ITestPattern, EScope::Online, false,
                                       [](ITestPattern& pattern) { return pattern.GetTestPatternEnable(); });
}

void CProcessorOtherControl::SetTestPatternIndex(int32_t index)
{
    SetOnSelected<ITestPattern>(
        tqiid::ITestPattern, kTestPattern, EScope::Online, EOrder::InterfaceFirst,
        [&](IPelorinOP& op, const SUUID& prc, ITestPattern* pattern) {
            return op.SetPrcTestpattern(prc, pattern->GetTestPatternEnable(), index);
        },
        [&](ITestPattern& pattern, const SUUID&) { return pattern.SetTestPatternType(index); },
        [](ITestPattern& pattern) { return pattern.GetTestPatternType(); });
}

int32_t CProcessorOtherControl::GetTestPatternIndex()
{
    return GetOfSelected<ITestPattern>(tqiid::ITestPattern, EScope::Online, int32_t(0),
                                       [](ITestPattern& pattern) { return pattern.GetTestPatternType(); });
}

void CProcessorOtherControl::SetBlackout(bool on)
{
    SetOnSelected<IBlackout>(
        tqiid::IBlackout, kBlackout, EScope::Online, EOrder::InterfaceFirst,
        [&](IPelorinOP& op, const SUUID& prc, IBlackout*) { return op.SetPrcBlackout(prc, on); },
        [&](IBlackout& blackout, const SUUID&) { return blackout.SetBlackout(on); },
        [](IBlackout& blackout) { return blackout.GetBlackout(); });
}

bool CProcessorOtherControl::GetBlackout()
{
    return GetOfSelected<IBlackout>(tqiid::IBlackout, EScope::Online, false,
                                    [](IBlackout& blackout) { return blackout.GetBlackout(); });
}

void CProcessorOtherControl::SetFreeze(bool on)
{
    SetOnSelected<IFreeze>(
        tqiid::IFreeze, kFreeze, EScope::Online, EOrder::CommandFirst,
        [&](IPelorinOP& op, const SUUID& prc, IFreeze*) { return op.SetPrcFreezeout(prc, on); },
        [&](IFreeze& freeze, const SUUID&) { return freeze.SetFreeze(on); },
        [](IFreeze& freeze) { return freeze.GetFreeze(); });
}

bool CProcessorOtherControl::GetFreeze()
{
    return GetOfSelected<IFreeze>(tqiid::IFreeze, EScope::Online, false,
                                  [](IFreeze& freeze) { return freeze.GetFreeze(); });
}

// --- current processor ---

void CProcessorOtherControl::SetTestpatternFormat(const STestPatternFormat& format)
{
    SetOnCurrent<ITestPattern>(
        tqiid::ITestPattern, kTestPattern,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetTestpatternFormat(prc, SPrcTestpatternFormat{format.PictureFormat, format.PictureRestrict});
        },
        [&](ITestPattern& pattern) {
            return pattern.SetTestpatternFormat(tqmodel::PackPair(format.PictureFormat, format.PictureRestrict));
        });
}

STestPatternFormat CProcessorOtherControl::GetTestpatternFormat()
{
    return GetOfCurrent<ITestPattern>(tqiid::ITestPattern, STestPatternFormat(), [](ITestPattern& pattern) {
        const uint64_t packed = pattern.GetTestpatternFormat();
        return STestPatternFormat{tqmodel::LowHalf(packed), ((packed >> 32) & 0xFFu) != 0};
    });
}

void CProcessorOtherControl::SetAdjustment(const STestPatternAdjustment& adjustment)
{
    SetOnCurrent<ITestPattern>(
        tqiid::ITestPattern, kTestPattern,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetAdjustment(
                prc, SPrcPatternAdjustment{adjustment.speed, adjustment.spacing, adjustment.gradientStretch});
        },
        [&](ITestPattern& pattern) { return pattern.SetAdjustment(adjustment); });
}

STestPatternAdjustment CProcessorOtherControl::GetAdjustment()
{
    return GetOfCurrent<ITestPattern>(tqiid::ITestPattern, STestPatternAdjustment(),
                                      [](ITestPattern& pattern) { return pattern.GetAdjustment(); });
}

void CProcessorOtherControl::SetCustomColor(const STestPatternColor& color)
{
    SetOnCurrent<ITestPattern>(
        tqiid::ITestPattern, kTestPattern,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetCustomColor(prc, SPrcRgb{color.red, color.green, color.blue});
        },
        [&](ITestPattern& pattern) { return pattern.SetCustomColor(color); });
}

STestPatternColor CProcessorOtherControl::GetCustomColor()
{
    return GetOfSelected<ITestPattern>(tqiid::ITestPattern, EScope::OnlineWithProject, NoColor(),
                                       [](ITestPattern& pattern) { return pattern.GetCustomColor(); });
}

void CProcessorOtherControl::SetBlackoutFadeTime(double seconds)
{
    SetOnCurrent<IBlackout>(
        tqiid::IBlackout, kBlackout,
        [&](IPelorinOP& op, const SUUID& prc) {
            return op.SetBlackoutFadeTime(prc, tqctl::Scaled(seconds, kFadeTenths));
        },
        [&](IBlackout& blackout) { return blackout.SetBlackoutFadeTime(seconds); });
}

double CProcessorOtherControl::GetBlackoutFadeTime()
{
    return GetOfCurrent<IBlackout>(tqiid::IBlackout, 0.0,
                                   [](IBlackout& blackout) { return blackout.GetBlackoutFadeTime(); });
}

// --- the picture ---

// The interface is looked for before anything is encoded; a picture the
// model could not hold is refused before the command, so processor and
// project never disagree about it.
void CProcessorOtherControl::ImportPicture(const QImage& image)
{
    if (!Refresh())
        return;
    auto* pattern = tqctl::CurFeature<ITestPattern>(tqiid::ITestPattern);
    if (!pattern)
        return;
    QByteArray bytes;
    if (!tqctl::EncodeJpeg(image, bytes) || uint64_t(bytes.size()) > kMaxStoredPictureBytes)
        return;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.constData());
    if (m_pPelorinOP->ImportPicture(tqctl::CurPrcId(), SPrcPicture{int32_t(bytes.size()), data}) < 0)
        return;
    if (pattern->SetTestPatternPicture(data, uint64_t(bytes.size())))
        Notify(kTestPattern);
}

// The first selected processor's picture that is not empty.
QImage CProcessorOtherControl::GetTestPatternPicture()
{
    for (const SUUID& prc : Selected(EScope::OnlineWithProject)) {
        auto* pattern = tqctl::DeviceFeature<ITestPattern>(prc, tqiid::ITestPattern);
        if (!pattern)
            continue;
        const QByteArray bytes = tqctl::CopyOf(pattern->GetTestPatternPictureData());
        if (!bytes.isEmpty())
            return tqctl::DecodeJpeg(bytes);
    }
    return QImage();
}

QByteArray CProcessorOtherControl::GetTestPatternPictureBytes()
{
    return GetOfSelected<ITestPattern>(
        tqiid::ITestPattern, EScope::OnlineWithProject, QByteArray(),
        [](ITestPattern& pattern) { return tqctl::CopyOf(pattern.GetTestPatternPictureData()); });
}
