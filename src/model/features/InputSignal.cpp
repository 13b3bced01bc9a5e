/*
 * Keeps the known input sources, the layers that show them, and the global reference, layout and
 * HDR settings, all behind one lock. A source record joins what detection reports (connection,
 * status, EDID limits) with what the user sets, and updates from detection keep the user's part of
 * a known source. Layers refer to a source by its mask, and GetLayerDisplayRects combines the
 * source's viewport with the layer's rectangle. Comparing, copying and diffing two objects cover
 * the sources alone and start from a snapshot, so two locks are never held together.
 */
#include "features/InputSignal.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "features/ColorSpaceCommand.h"

using tqmodel::SameWithin;

namespace {

// Returned for an index out of range and for the input of an unknown layer.
const SSignalMask kInvalidMask{0, 0, 0, 0, -1};

bool SameEDID(const SSignalEDID& a, const SSignalEDID& b)
{
    return a.width == b.width && a.height == b.height && SameWithin(a.frameRate, b.frameRate) &&
           a.SelectIndex == b.SelectIndex && a.bitDepth == b.bitDepth;
}
bool SameRange(const SSignalEDIDRange& a, const SSignalEDIDRange& b)
{
    return a.iMaxWidth == b.iMaxWidth && a.iMaxHeight == b.iMaxHeight && a.iMaxPixels == b.iMaxPixels;
}
bool SameFormat(const SSignalFormat& a, const SSignalFormat& b)
{
    return a.eColorFormat == b.eColorFormat && a.eQuanRange == b.eQuanRange;
}
// Compared exactly, unlike highlight and shadow. GetDifferences also sends these four values
// without scaling.
bool SameAdjust(const SColorAdjustInfo& a, const SColorAdjustInfo& b)
{
    return a.dBlackLevel == b.dBlackLevel && a.dConstrast == b.dConstrast && a.dHue == b.dHue &&
           a.dSaturation == b.dSaturation;
}
bool SameHighlight(const SColorHighlight& a, const SColorHighlight& b)
{
    return SameWithin(a.dRedHightlight, b.dRedHightlight) && SameWithin(a.dGreenHightlight, b.dGreenHightlight) &&
           SameWithin(a.dBlueHightlight, b.dBlueHightlight);
}
bool SameShadow(const SColorShadow& a, const SColorShadow& b)
{
    return SameWithin(a.dRedShadow, b.dRedShadow) && SameWithin(a.dGreenShadow, b.dGreenShadow) &&
           SameWithin(a.dBlueShadow, b.dBlueShadow);
}
bool SameBalance(const SSignalBalance& a, const SSignalBalance& b)
{
    return a.iBalance == b.iBalance && a.iDeEmphasis == b.iDeEmphasis && a.iOutputSwing == b.iOutputSwing;
}
bool SameRect(const SViewportRect& a, const SViewportRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// Wraps the != operator in a function that can be passed to SetSourceField as its comparison.
bool SameSpace(const SInputColorSpace& a, const SInputColorSpace& b) { return !(a != b); }
// For plain values such as the flags and the viewport type, where == is enough.
template <class T>
bool SameValue(const T& a, const T& b)
{
    return a == b;
}

// The detected state detection compares: the status block without the
// interface type and the network protocol, and the connected flag.
bool SameDetected(const SInputSourceInfo& a, const SInputSourceInfo& b)
{
    return a.bConnected == b.bConnected && a.iResolutionHeight == b.iResolutionHeight &&
           a.iResolutionWidth == b.iResolutionWidth && SameWithin(a.dFrameRate, b.dFrameRate) &&
           a.iColorDepth == b.iColorDepth && a.eSampling == b.eSampling && a.eSignalHDRFormat == b.eSignalHDRFormat &&
           a.eSignalHDRColorSpace == b.eSignalHDRColorSpace && SameWithin(a.dHDRMinLuminance, b.dHDRMinLuminance) &&
           a.iHDRMaxLuminance == b.iHDRMaxLuminance && a.iMaxCLL == b.iMaxCLL && a.iMaxFALL == b.iMaxFALL &&
           SameWithin(a.dRedX, b.dRedX) && SameWithin(a.dRedY, b.dRedY) && SameWithin(a.dGreenX, b.dGreenX) &&
           SameWithin(a.dGreenY, b.dGreenY) && SameWithin(a.dBlueX, b.dBlueX) && SameWithin(a.dBlueY, b.dBlueY) &&
           SameWithin(a.dWhiteX, b.dWhiteX) && SameWithin(a.dWhiteY, b.dWhiteY) && a.bInterlaced == b.bInterlaced &&
           a.iCurSFP == b.iCurSFP && a.bRJ45Connected == b.bRJ45Connected && a.sSFP1 == b.sSFP1 &&
           a.sSFP2 == b.sSFP2 && a.bPTPOnline == b.bPTPOnline && a.bPTPSync == b.bPTPSync &&
           a.iSyncYear == b.iSyncYear && a.iSyncMonth == b.iSyncMonth && a.iSyncDay == b.iSyncDay &&
           a.iSyncHour == b.iSyncHour && a.iSyncMinute == b.iSyncMinute && a.iSyncSecond == b.iSyncSecond;
}

// Covers the same members as CopySettings. A new setting must be added to both, or it would be
// copied without being compared, or the reverse. The EDID limits are in neither, as they come with
// the source list.
bool SameSettings(const SInputSourceInfo& a, const SInputSourceInfo& b)
{
    return SameEDID(a.sSignalEDID, b.sSignalEDID) && SameFormat(a.sColorFormat, b.sColorFormat) &&
           SameAdjust(a.sColorAdjust, b.sColorAdjust) && SameHighlight(a.sColorHighlight, b.sColorHighlight) &&
           SameShadow(a.sColorShadow, b.sColorShadow) && SameSpace(a.sInputColorSpace, b.sInputColorSpace) &&
           SameBalance(a.sBalance, b.sBalance) && a.bLowLatency == b.bLowLatency &&
           a.ViewportCropSwitch == b.ViewportCropSwitch && SameRect(a.ViewportRect, b.ViewportRect) &&
           a.eViewportType == b.eViewportType;
}

// Record equality: mask by mask equality, the detected state, the EDID
// limits and every setting.
bool SameRecord(const SInputSourceInfo& a, const SInputSourceInfo& b)
{
    return SameSignal(a.sMask, b.sMask) && SameDetected(a, b) && SameRange(a.sEDIDRange, b.sEDIDRange) &&
           SameSettings(a, b);
}

template <class Map>
bool SameSourceMaps(const Map& a, const Map& b)
{
    // The size check comes first because the loop tests the end of a alone; with unequal sizes ib
    // could run past the end of b.
    if (a.size() != b.size())
        return false;
    // Walks both maps in step, which works because maps of the same type keep equal keys in the
    // same order.
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
        if (!SameSignal(ia->first, ib->first) || !SameRecord(ia->second, ib->second))
            return false;
    return true;
}

// Leaves the mask, the connection, the detected status and the EDID limits of the destination as
// they are.
void CopySettings(SInputSourceInfo& to, const SInputSourceInfo& from)
{
    to.sSignalEDID = from.sSignalEDID;
    to.sColorFormat = from.sColorFormat;
    to.sColorAdjust = from.sColorAdjust;
    to.sColorHighlight = from.sColorHighlight;
    to.sColorShadow = from.sColorShadow;
    to.sInputColorSpace = from.sInputColorSpace;
    to.sBalance = from.sBalance;
    to.bLowLatency = from.bLowLatency;
    to.ViewportCropSwitch = from.ViewportCropSwitch;
    to.ViewportRect = from.ViewportRect;
    to.eViewportType = from.eViewportType;
}

// Includes the z value and the lock flag, so adding a layer again with just one of these altered
// counts as a change.
bool SameLayer(const SSignalLayer& a, const SSignalLayer& b)
{
    return a.id == b.id && SameSignal(a.sMask, b.sMask) && a.zValue == b.zValue &&
           a.sScalerRect == b.sScalerRect && a.eAspectRatio == b.eAspectRatio &&
           a.bLock == b.bLock;
}

// Truncation toward zero, held inside the int32 range.
int32_t Trunc(float v)
{
    // NaN must be caught before the comparisons, which are all false for it; converting it to an
    // integer is undefined.
    if (std::isnan(v))
        return 0;
    // This is the largest float below 2^31. Converting a float at or above 2^31 to int32_t is
    // undefined, so the limits are returned directly. Inside the range -3.7 becomes -3.
    if (v >= 2147483520.0f)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

int32_t ClampToInt(int64_t v)
{
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The rectangles of one layer showing a source cropped to v; false where
// the computation would divide by zero.
bool DisplayRect(const SViewportRect& v, int32_t mode, const SScalerRect& l, SLayerDisplayRect& out)
{
    // The two sizes are the divisors of the scale factors below.
    if (v.width == 0 || v.height == 0)
        return false;
    const float vw = float(v.width), vh = float(v.height);
    const float lx = float(l.sScalerRectx), ly = float(l.sScalerRecty);
    const float lw = float(l.sScalerRectw), lh = float(l.sScalerRecth);
    // Here a is the horizontal and b the vertical scale that would make the viewport fill the
    // layer. The smaller one fits the whole picture inside, the larger one covers the layer
    // completely.
    const float a = lw / vw;
    const float b = lh / vh;
    const SDisplayRect crop{v.x, v.y, v.width, v.height};
    const SDisplayRect layer{l.sScalerRectx, l.sScalerRecty, l.sScalerRectw, l.sScalerRecth};
    switch (mode) {
    // No scaling: source and target get the same size, cut to the smaller of viewport and layer,
    // from the top left corner. A 1920x1080 viewport in a 1280x1200 layer shows 1280x1080 pixels.
    case 0: {
        const int32_t w = std::min(v.width, l.sScalerRectw);
        const int32_t h = std::min(v.height, l.sScalerRecth);
        out.sSourceRect = {v.x, v.y, w, h};
        out.sTargetRect = {l.sScalerRectx, l.sScalerRecty, w, h};
        return true;
    }
    // Shows the whole viewport, keeps its proportions and centres it, leaving bars on two sides.
    case 1:
        out.sSourceRect = crop;
        // The width is the tighter side. A 1920x1080 viewport in a 960x960 layer at the origin
        // gives a = 0.5 and s = 540, so the target is 960x540 at y = 210.
        if (b > a) {
            const float s = vh * a;
            out.sTargetRect = {l.sScalerRectx, Trunc((lh - s) * 0.5f + ly), l.sScalerRectw, Trunc(s)};
        } else {
            // The height is the tighter side, or both scales are equal. The same viewport in a
            // 1920x540 layer gives b = 0.5 and s = 960, so the target is 960x540 at x = 480.
            const float s = vw * b;
            out.sTargetRect = {Trunc((lw - s) * 0.5f + lx), l.sScalerRecty, Trunc(s), l.sScalerRecth};
        }
        return true;
    // Fills the whole layer, keeps the proportions and cuts the overhanging edges off the source
    // instead.
    case 2: {
        out.sTargetRect = layer;
        if (b > a) {
            // Width of the viewport once it is scaled to the layer's height. For a 1920x1080
            // viewport and a 480x540 layer, b is 0.5 and s is 960.
            const float s = vw * b;
            const int32_t scaled = Trunc(s);
            // A positive s below 1 truncates to 0, which would then be the divisor of the offset.
            if (scaled == 0)
                return false;
            // Overhang on one side, in layer pixels: (960 - 480) * 0.5 = 240 in the example.
            const float h = (s - lw) * 0.5f;
            const int64_t d = int64_t(l.sScalerRectx) - Trunc(lx - h);
            // Converts the overhang back to source pixels: 240 * 1920 / 960 = 480. The product is
            // formed in 64 bits because it can exceed int32_t.
            const int64_t o = (std::llabs(d) * int64_t(v.width)) / scaled;
            // The cut is made on both sides, hence twice the offset: x moves by 480 and the width
            // becomes 1920 - 960 = 960, which at scale 0.5 fills the 480 pixels.
            out.sSourceRect = {ClampToInt(v.x + o), v.y, ClampToInt(v.width - 2 * std::llabs(o)), v.height};
        } else {
            // The same steps for the vertical direction. In a 1920x540 layer a is 1 and s is 1080,
            // the overhang is 270, and source rows 270 to 809 remain.
            const float s = vh * a;
            const int32_t scaled = Trunc(s);
            if (scaled == 0)
                return false;
            const float h = (s - lh) * 0.5f;
            const int64_t d = int64_t(l.sScalerRecty) - Trunc(ly - h);
            const int64_t o = (std::llabs(d) * int64_t(v.height)) / scaled;
            out.sSourceRect = {v.x, ClampToInt(v.y + o), v.width, ClampToInt(v.height - 2 * std::llabs(o))};
        }
        return true;
    }
    // Stretches the whole viewport over the whole layer without keeping proportions. Type 3, which
    // Reset assigns, ends up here.
    default:
        out.sSourceRect = crop;
        out.sTargetRect = layer;
        return true;
    }
}

} // namespace

// Common path of the per-source setters. It never creates a source, and false means either an
// unknown mask or a value that the given comparison regards as equal; callers cannot tell the two
// apart.
template <class T, class Same>
bool CInputSignal::SetSourceField(const SSignalMask& mask, T SInputSourceInfo::*field, const T& value, Same same)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    if (found == m_sources.end() || same(found->second.*field, value))
        return false;
    found->second.*field = value;
    return true;
}

// The caller supplies the value for an unknown mask, so a getter's result alone does not show
// whether the source exists.
template <class T>
T CInputSignal::GetSourceField(const SSignalMask& mask, T SInputSourceInfo::*field, const T& absent) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    return found == m_sources.end() ? absent : found->second.*field;
}

// Compares with ==, so it suits field types that have that operator. False means an unknown id or
// an unchanged value.
template <class T>
bool CInputSignal::SetLayerField(const SUUID& id, T SSignalLayer::*field, const T& value)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_layers.find(id);
    if (found == m_layers.end() || found->second.*field == value)
        return false;
    found->second.*field = value;
    return true;
}

template <class T>
T CInputSignal::GetLayerField(const SUUID& id, T SSignalLayer::*field, const T& absent) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_layers.find(id);
    return found == m_layers.end() ? absent : found->second.*field;
}

bool CInputSignal::SetReferenceIn(const SReferenceIn& reference)
{
    CWriteLockGuard guard(&m_lock);
    // The frame rate is compared with tolerance, so jitter too small for SameWithin does not
    // report a change.
    if (m_reference.bConnected == reference.bConnected && SameWithin(m_reference.dFrameRate, reference.dFrameRate))
        return false;
    m_reference = reference;
    return true;
}

SReferenceIn CInputSignal::GetReferenceIn() const
{
    CReadLockGuard guard(&m_lock);
    return m_reference;
}

// Replaces the set of sources with the given list. A source already held keeps its settings and
// takes its status and EDID limits from the list, a new one comes in as given, and one missing
// from the list is dropped. Layers are not touched.
bool CInputSignal::SetInputSources(const InputSourceList& sources)
{
    CWriteLockGuard guard(&m_lock);
    SourceMap fresh;
    for (const SInputSourceInfo& element : sources) {
        // For a repeated mask the first element wins.
        if (fresh.count(element.sMask))
            continue;
        SInputSourceInfo copy = element;
        // Settings are carried over before the comparison below, so for held sources just the
        // detected part can make the maps differ.
        auto held = m_sources.find(element.sMask);
        if (held != m_sources.end())
            CopySettings(copy, held->second);
        fresh.emplace(element.sMask, copy);
    }
    // An empty list removes all sources; that is a change unless there were none.
    if (sources.empty() && m_sources.empty())
        return false;
    if (!sources.empty() && SameSourceMaps(fresh, m_sources))
        return false;
    m_sources = std::move(fresh);
    return true;
}

void CInputSignal::GetInputSources(InputSourceList& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    for (const auto& entry : m_sources)
        out.push_back(entry.second);
}

// Adds an unknown source with everything it carries. For a known one it takes just the connection
// and the detected status, so settings and EDID limits survive repeated detection.
bool CInputSignal::UpdateInputSource(const SInputSourceInfo& source)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_sources.find(source.sMask);
    if (found == m_sources.end()) {
        m_sources.emplace(source.sMask, source);
        return true;
    }
    SInputSourceInfo& held = found->second;
    if (SameDetected(held, source))
        return false;
    held.bConnected = source.bConnected;
    // Assigning through the base type copies the status block alone; a plain assignment would
    // overwrite the settings. The connected flag is copied separately above.
    static_cast<SInputSourceStatus&>(held) = static_cast<const SInputSourceStatus&>(source);
    return true;
}

// Layers that refer to the source stay, and GetLayerDisplayRects gives an empty result for its
// mask from then on.
bool CInputSignal::RemoveInputSource(const SSignalMask& mask)
{
    CWriteLockGuard guard(&m_lock);
    return m_sources.erase(mask) != 0;
}

void CInputSignal::GetSignalMasks(SignalMaskList& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    for (const auto& entry : m_sources)
        out.push_back(entry.first);
}

int32_t CInputSignal::GetSignalMaskCount() const
{
    CReadLockGuard guard(&m_lock);
    return int32_t(m_sources.size());
}

// The index follows the map order, the same as in GetSignalMasks. The lock is released between
// calls, so the position of a source can shift when sources are added or removed in the meantime.
SSignalMask CInputSignal::GetSignalMaskAt(int32_t index) const
{
    CReadLockGuard guard(&m_lock);
    // The negative test must come first, since the cast would turn -1 into a huge unsigned number.
    if (index < 0 || size_t(index) >= m_sources.size())
        return kInvalidMask;
    return std::next(m_sources.begin(), index)->first;
}

SInputSourceInfo CInputSignal::GetInputSource(const SSignalMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    return found == m_sources.end() ? SInputSourceInfo() : found->second;
}

bool CInputSignal::IsSignalConnected(const SSignalMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    return found != m_sources.end() && found->second.bConnected;
}

// Losing the connection also clears the resolution, the link state and the time synchronisation
// data. Other detected values, such as frame rate and HDR data, and the user's settings stay.
// Connecting sets just the flag.
bool CInputSignal::SetSignalConnected(const SSignalMask& mask, bool connected)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    if (found == m_sources.end() || found->second.bConnected == connected)
        return false;
    SInputSourceInfo& s = found->second;
    s.bConnected = connected;
    if (!connected) {
        s.iResolutionWidth = 0;
        s.iResolutionHeight = 0;
        s.iCurSFP = 0;
        s.bRJ45Connected = false;
        s.eNetworkProtocol = 0;
        s.sSFP1 = SSfpStatus();
        s.sSFP2 = SSfpStatus();
        s.bPTPOnline = false;
        s.bPTPSync = false;
        s.iSyncYear = s.iSyncMonth = s.iSyncDay = 0;
        s.iSyncHour = s.iSyncMinute = s.iSyncSecond = 0;
    }
    return true;
}

SInputSourceStatus CInputSignal::GetSignalStatus(const SSignalMask& mask) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    return found == m_sources.end() ? SInputSourceStatus() : static_cast<const SInputSourceStatus&>(found->second);
}

// Overwrites the status without comparing and ignores an unknown mask. No result tells the caller
// which of the two happened.
void CInputSignal::SetSignalStatus(const SSignalMask& mask, const SInputSourceStatus& status)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_sources.find(mask);
    if (found != m_sources.end())
        static_cast<SInputSourceStatus&>(found->second) = status;
}

bool CInputSignal::SetSignalEDID(const SSignalMask& mask, const SSignalEDID& edid)
{
    return SetSourceField(mask, &SInputSourceInfo::sSignalEDID, edid, SameEDID);
}
SSignalEDID CInputSignal::GetSignalEDID(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sSignalEDID, SSignalEDID());
}
// SetInputSources replaces these limits with those in its list, so a value set here lasts until
// the next changed list that names the source.
bool CInputSignal::SetSignalEDIDRange(const SSignalMask& mask, const SSignalEDIDRange& range)
{
    return SetSourceField(mask, &SInputSourceInfo::sEDIDRange, range, SameRange);
}
SSignalEDIDRange CInputSignal::GetSignalEDIDRange(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sEDIDRange, SSignalEDIDRange());
}
bool CInputSignal::SetSignalFormat(const SSignalMask& mask, const SSignalFormat& format)
{
    return SetSourceField(mask, &SInputSourceInfo::sColorFormat, format, SameFormat);
}
SSignalFormat CInputSignal::GetSignalFormat(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sColorFormat, SSignalFormat());
}
bool CInputSignal::SetSignalColorAdjust(const SSignalMask& mask, const SColorAdjustInfo& adjust)
{
    return SetSourceField(mask, &SInputSourceInfo::sColorAdjust, adjust, SameAdjust);
}
SColorAdjustInfo CInputSignal::GetSignalColorAdjust(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sColorAdjust, SColorAdjustInfo());
}
bool CInputSignal::SetSignalHightlight(const SSignalMask& mask, const SColorHighlight& highlight)
{
    return SetSourceField(mask, &SInputSourceInfo::sColorHighlight, highlight, SameHighlight);
}
SColorHighlight CInputSignal::GetSignalHightlight(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sColorHighlight, SColorHighlight());
}
bool CInputSignal::SetSignalShadow(const SSignalMask& mask, const SColorShadow& shadow)
{
    return SetSourceField(mask, &SInputSourceInfo::sColorShadow, shadow, SameShadow);
}
SColorShadow CInputSignal::GetSignalShadow(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sColorShadow, SColorShadow());
}
bool CInputSignal::SetSignalBalance(const SSignalMask& mask, const SSignalBalance& balance)
{
    return SetSourceField(mask, &SInputSourceInfo::sBalance, balance, SameBalance);
}
SSignalBalance CInputSignal::GetSignalBalance(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sBalance, SSignalBalance());
}
bool CInputSignal::SetSignalLowLatency(const SSignalMask& mask, bool lowLatency)
{
    // The template argument is spelled out because the comparison's type is itself deduced and a
    // bare template name would not settle it.
    return SetSourceField(mask, &SInputSourceInfo::bLowLatency, lowLatency, SameValue<bool>);
}
bool CInputSignal::GetSignalLowLatency(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::bLowLatency, false);
}
bool CInputSignal::SetSignalColorspace(const SSignalMask& mask, const SInputColorSpace& space)
{
    return SetSourceField(mask, &SInputSourceInfo::sInputColorSpace, space, SameSpace);
}
SInputColorSpace CInputSignal::GetSignalColorspace(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::sInputColorSpace, SInputColorSpace());
}
bool CInputSignal::SetViewportRect(const SSignalMask& mask, const SViewportRect& rect)
{
    return SetSourceField(mask, &SInputSourceInfo::ViewportRect, rect, SameRect);
}
SViewportRect CInputSignal::GetViewportRect(const SSignalMask& mask) const
{
    // An unknown source yields an empty rectangle, which DisplayRect would refuse.
    return GetSourceField(mask, &SInputSourceInfo::ViewportRect, SViewportRect{0, 0, 0, 0});
}
// The type selects the branch in DisplayRect. It is stored unchecked, and a value other than 0, 1
// or 2 means stretching.
bool CInputSignal::SetViewportType(const SSignalMask& mask, int32_t type)
{
    return SetSourceField(mask, &SInputSourceInfo::eViewportType, type, SameValue<int32_t>);
}
int32_t CInputSignal::GetViewportType(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::eViewportType, int32_t(0));
}
bool CInputSignal::SetSignalCropSwitch(const SSignalMask& mask, bool crop)
{
    return SetSourceField(mask, &SInputSourceInfo::ViewportCropSwitch, crop, SameValue<bool>);
}
bool CInputSignal::GetSignalCropSwitch(const SSignalMask& mask) const
{
    return GetSourceField(mask, &SInputSourceInfo::ViewportCropSwitch, false);
}

bool CInputSignal::SetSignalLayerLayoutType(int32_t layoutType)
{
    CWriteLockGuard guard(&m_lock);
    if (m_layoutType == layoutType)
        return false;
    m_layoutType = layoutType;
    return true;
}

int32_t CInputSignal::GetSignalLayerLayoutType() const
{
    CReadLockGuard guard(&m_lock);
    return m_layoutType;
}

// Works out, for one source, where each layer showing it draws. The result is keyed by z value, so
// of two layers with the same z the one later in the layer map remains. An unknown source gives an
// empty map.
void CInputSignal::GetLayerDisplayRects(const SSignalMask& mask, LayerDisplayRectMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    auto source = m_sources.find(mask);
    if (source == m_sources.end())
        return;
    for (const auto& entry : m_layers) {
        const SSignalLayer& layer = entry.second;
        if (!SameSignal(layer.sMask, mask))
            continue;
        SLayerDisplayRect rect;
        // A layer whose rectangles cannot be computed, for example with a viewport of zero width,
        // gets no entry.
        if (DisplayRect(source->second.ViewportRect, source->second.eViewportType, layer.sScalerRect, rect))
            out[layer.zValue] = rect;
    }
}

bool CInputSignal::SetGlobalHDRInfo(const SGlobalHDRInfo& info)
{
    CWriteLockGuard guard(&m_lock);
    if (m_hdr.eHDRFormat == info.eHDRFormat && m_hdr.bPQMaxCLLOverrideOnOff == info.bPQMaxCLLOverrideOnOff &&
        m_hdr.iPQMaxCLLOverrideValue == info.iPQMaxCLLOverrideValue && SameWithin(m_hdr.dPQGain, info.dPQGain) &&
        m_hdr.bPQAutoBrighten == info.bPQAutoBrighten &&
        m_hdr.bHLGHDRDynamicCalibration == info.bHLGHDRDynamicCalibration)
        return false;
    m_hdr = info;
    return true;
}

SGlobalHDRInfo CInputSignal::GetGlobalHDRInfo() const
{
    CReadLockGuard guard(&m_lock);
    return m_hdr;
}

// Adds a layer or replaces the one with the same id. False means that the source is unknown or
// that an equal layer is already held.
bool CInputSignal::AddSignalLayer(const SUUID& id, const SSignalLayer& layer)
{
    CWriteLockGuard guard(&m_lock);
    // A layer on an input the model does not hold is refused; the layout
    // type stays what was set (a project's stored one included).
    if (!m_sources.count(layer.sMask))
        return false;
    auto held = m_layers.find(id);
    if (held != m_layers.end() && SameLayer(held->second, layer))
        return false;
    m_layers[id] = layer;
    return true;
}

SSignalLayer CInputSignal::GetSignalLayer(const SUUID& id) const
{
    CReadLockGuard guard(&m_lock);
    auto found = m_layers.find(id);
    return found == m_layers.end() ? SSignalLayer() : found->second;
}

// Removes the layer and closes the gap it leaves in the stacking order: with z values 1, 2 and 3,
// deleting 2 leaves 1 and 2.
bool CInputSignal::DeleteSignalLayer(const SUUID& id)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_layers.find(id);
    if (found == m_layers.end())
        return false;
    // Must be read before the erase, which invalidates the iterator.
    const int32_t z = found->second.zValue;
    m_layers.erase(found);
    for (auto& entry : m_layers)
        if (entry.second.zValue > z)
            --entry.second.zValue;
    return true;
}

// Returns true even when there were no layers.
bool CInputSignal::ClearSignalLayers()
{
    CWriteLockGuard guard(&m_lock);
    m_layers.clear();
    return true;
}

bool CInputSignal::GetSignalLayerList(SignalLayerList& out) const
{
    CReadLockGuard guard(&m_lock);
    out.clear();
    for (const auto& entry : m_layers)
        out.push_back(entry.second);
    // False means an empty list here, while GetSignalLayerMap returns true for an empty map as
    // well.
    return !out.empty();
}

bool CInputSignal::SetSignalLayerScaler(const SUUID& id, const SScalerRect& rect)
{
    return SetLayerField(id, &SSignalLayer::sScalerRect, rect);
}
SScalerRect CInputSignal::GetSignalLayerScaler(const SUUID& id) const
{
    return GetLayerField(id, &SSignalLayer::sScalerRect, SScalerRect{0, 0, 0, 0});
}
bool CInputSignal::SetSignalLayerAspectRatio(const SUUID& id, int32_t ratio)
{
    return SetLayerField(id, &SSignalLayer::eAspectRatio, ratio);
}
int32_t CInputSignal::GetSignalLayerAspectRatio(const SUUID& id) const
{
    return GetLayerField(id, &SSignalLayer::eAspectRatio, int32_t(0));
}
SSignalMask CInputSignal::GetLayerInputSource(const SUUID& id) const
{
    return GetLayerField(id, &SSignalLayer::sMask, kInvalidMask);
}
// Changes this layer alone; unlike DeleteSignalLayer it does not shift the others.
bool CInputSignal::SetSignalLayerZOrder(const SUUID& id, int32_t zValue)
{
    return SetLayerField(id, &SSignalLayer::zValue, zValue);
}
int32_t CInputSignal::GetSignalLayerZOrder(const SUUID& id) const
{
    return GetLayerField(id, &SSignalLayer::zValue, int32_t(0));
}
// The flag is kept as data: SetLayerField writes the other fields without looking at it.
bool CInputSignal::LockSignalLayer(const SUUID& id, bool lock) { return SetLayerField(id, &SSignalLayer::bLock, lock); }
bool CInputSignal::IsSignalLayerLocked(const SUUID& id) const
{
    return GetLayerField(id, &SSignalLayer::bLock, false);
}

// Does not go through SetLayerField because masks are compared with SameSignal rather than ==.
bool CInputSignal::SetLayerInputSource(const SUUID& id, const SSignalMask& mask)
{
    CWriteLockGuard guard(&m_lock);
    auto found = m_layers.find(id);
    if (found == m_layers.end() || SameSignal(found->second.sMask, mask))
        return false;
    found->second.sMask = mask;
    return true;
}

bool CInputSignal::GetSignalLayerMap(SignalLayerMap& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_layers;
    return true;
}

// Removes the layers and restores layout, HDR and source settings. The sources themselves remain,
// with their detected state and EDID limits, and so does the reference input.
void CInputSignal::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_layers.clear();
    m_layoutType = kDefaultLayoutType;
    m_hdr = SGlobalHDRInfo();
    for (auto& entry : m_sources) {
        SInputSourceInfo& s = entry.second;
        s.sSignalEDID = SSignalEDID();
        // Sources of this board type start from a fixed 4096x2160 EDID instead of the general
        // default.
        if (s.sMask.boardType == 45) {
            s.sSignalEDID.width = 4096;
            s.sSignalEDID.height = 2160;
            s.sSignalEDID.SelectIndex = 0;
        }
        s.sColorFormat = SSignalFormat();
        s.sColorAdjust = SColorAdjustInfo();
        s.sColorHighlight = SColorHighlight();
        s.sColorShadow = SColorShadow();
        s.sInputColorSpace = SInputColorSpace();
        s.sBalance = SSignalBalance();
        s.bLowLatency = false;
        s.ViewportCropSwitch = false;
        s.eViewportType = 3;
        // The viewport returns to the full detected picture. Without a resolution, as after a
        // disconnect, it keeps its old rectangle, since a 0x0 viewport could not be displayed. The
        // product is taken in 64 bits so that it cannot overflow.
        if (int64_t(s.iResolutionWidth) * int64_t(s.iResolutionHeight) != 0)
            s.ViewportRect = SViewportRect{0, 0, s.iResolutionWidth, s.iResolutionHeight};
    }
}

// Copies the whole map under this object's lock and then lets the lock go. The methods below use
// it on one of the two objects, which rules out a deadlock when two threads compare the same pair
// in opposite directions.
CInputSignal::SourceMap CInputSignal::SnapshotSources() const
{
    CReadLockGuard guard(&m_lock);
    return m_sources;
}

bool CInputSignal::IsEqual(const CInputSignal* other) const
{
    if (!other)
        return false;
    if (other == this)
        return true;
    const SourceMap theirs = other->SnapshotSources();
    CReadLockGuard guard(&m_lock);
    return SameSourceMaps(m_sources, theirs);
}

// A source the target lacks is added whole, detected state included. For one it already has, just
// the settings are copied, and sources known to the target alone stay.
void CInputSignal::CopyTo(CInputSignal* target) const
{
    if (!target || target == this)
        return;
    const SourceMap mine = SnapshotSources();
    CWriteLockGuard guard(&target->m_lock);
    for (const auto& entry : mine) {
        auto held = target->m_sources.find(entry.first);
        if (held == target->m_sources.end())
            target->m_sources.emplace(entry.first, entry.second);
        else
            CopySettings(held->second, entry.second);
    }
}

// Appends commands that carry the values of other for sources known to both objects. Detected
// state, EDID limits, low latency and viewport can make the maps differ but produce no command.
void CInputSignal::GetDifferences(const CInputSignal* other, SDeviceCommandList& out) const
{
    if (!other || other == this)
        return;
    const SourceMap theirs = other->SnapshotSources();
    CReadLockGuard guard(&m_lock);
    if (SameSourceMaps(m_sources, theirs))
        return;
    using tqmodel::ScaleToInt;
    for (const auto& entry : theirs) {
        auto mineAt = m_sources.find(entry.first);
        if (mineAt == m_sources.end())
            continue;
        const SInputSourceInfo& mine = mineAt->second;
        const SInputSourceInfo& o = entry.second;
        const SSignalMask& mask = o.sMask;
        if (!SameEDID(mine.sSignalEDID, o.sSignalEDID)) {
            // Whole blocks are sent even if one member differs. The frame rate travels in
            // hundredths, so 60.0 becomes 6000.
            const SSignalEDID& e = o.sSignalEDID;
            out.emplace_back(kCmdSignalEDID, SSignalEDIDCommand{mask, e.width, e.height,
                                                                ScaleToInt(e.frameRate, 100.0), e.SelectIndex,
                                                                e.bitDepth});
        }
        if (!SameFormat(mine.sColorFormat, o.sColorFormat))
            out.emplace_back(kCmdSignalFormat,
                             SSignalFormatCommand{mask, o.sColorFormat.eColorFormat, o.sColorFormat.eQuanRange});
        if (!SameAdjust(mine.sColorAdjust, o.sColorAdjust)) {
            const SColorAdjustInfo& c = o.sColorAdjust;
            out.emplace_back(kCmdSignalColorAdjust,
                             SSignalColorAdjustCommand{mask, c.dBlackLevel, c.dConstrast, c.dHue, c.dSaturation});
        }
        if (!SameHighlight(mine.sColorHighlight, o.sColorHighlight)) {
            const SColorHighlight& h = o.sColorHighlight;
            out.emplace_back(kCmdSignalHighlight,
                             SSignalRGBCommand{mask, ScaleToInt(h.dRedHightlight, 1.0),
                                               ScaleToInt(h.dGreenHightlight, 1.0), ScaleToInt(h.dBlueHightlight, 1.0)});
        }
        if (!SameShadow(mine.sColorShadow, o.sColorShadow)) {
            const SColorShadow& s = o.sColorShadow;
            out.emplace_back(kCmdSignalShadow,
                             SSignalRGBCommand{mask, ScaleToInt(s.dRedShadow, 1.0), ScaleToInt(s.dGreenShadow, 1.0),
                                               ScaleToInt(s.dBlueShadow, 1.0)});
        }
        if (!SameSpace(mine.sInputColorSpace, o.sInputColorSpace)) {
            SSignalColorSpaceCommand cmd;
            cmd.mask = mask;
            // The scale differs from the one used for the dynamic gamut: 0.5 becomes 5000 here and
            // 50000 there.
            tqmodel::FillColorSpaceCommand(cmd, o.sInputColorSpace, 10000.0);
            out.emplace_back(kCmdSignalColorSpace, cmd);
        }
        if (!SameBalance(mine.sBalance, o.sBalance)) {
            const SSignalBalance& b = o.sBalance;
            out.emplace_back(kCmdSignalBalance,
                             SSignalBalanceCommand{mask, b.iBalance, b.iDeEmphasis, b.iOutputSwing});
        }
    }
}
