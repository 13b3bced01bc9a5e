/*
 * Reads and writes the screen-wide colour state, held in one State structure behind one lock.
 * Plain settings pass a member pointer to Store or Read, which do the locking, and Store uses the
 * Same overloads to decide whether anything changed. Settings that arrive as two values packed in
 * one integer are split before the lock is taken, compared and stored as a pair, and packed again
 * by their getter.
 */
#include "features/GlobalColor.h"

#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/PackedValue.h"

using tqmodel::SameWithin;

namespace {

// These overloads must stand above Store: for built-in types such as int32_t or bool, a template
// finds just the functions declared before it.
bool Same(int32_t a, int32_t b) { return a == b; }
bool Same(bool a, bool b) { return a == b; }
// Gamma comes through here, so a change too small for SameWithin is not stored.
bool Same(double a, double b) { return SameWithin(a, b); }
bool Same(const SColorGain& a, const SColorGain& b)
{
    return SameWithin(a.iIntensityGain, b.iIntensityGain) && SameWithin(a.iRedGain, b.iRedGain) &&
           SameWithin(a.iGreenGain, b.iGreenGain) && SameWithin(a.iBlueGain, b.iBlueGain);
}
bool Same(const SThermalEffectRemoval& a, const SThermalEffectRemoval& b)
{
    return a.bThermalRemoval == b.bThermalRemoval && a.iSource == b.iSource &&
           SameWithin(a.dCustomTemperature, b.dCustomTemperature);
}

} // namespace

// Locks by itself, so callers in this class go straight to it. T is deduced from the field and
// from the value, and the two must agree. A false result means the held value was kept.
template <class T>
bool CGlobalColor::Store(T State::*field, const T& value)
{
    CWriteLockGuard guard(&m_lock);
    if (Same(m_state.*field, value))
        return false;
    m_state.*field = value;
    return true;
}

template <class T>
T CGlobalColor::Read(T State::*field) const
{
    CReadLockGuard guard(&m_lock);
    return m_state.*field;
}

bool CGlobalColor::SetGlobalBrightness(int32_t brightness) { return Store(&State::brightness, brightness); }
int32_t CGlobalColor::GetGlobalBrightness() const { return Read(&State::brightness); }
bool CGlobalColor::SetBrightnessOverdrive(bool on) { return Store(&State::bBrightnessOverdrive, on); }
bool CGlobalColor::GetBrightnessOverdrive() const { return Read(&State::bBrightnessOverdrive); }
bool CGlobalColor::SetColorTemperatureOnOff(bool on) { return Store(&State::bColorTemperatureOnOff, on); }
bool CGlobalColor::GetColorTemperatureOnOff() const { return Read(&State::bColorTemperatureOnOff); }
bool CGlobalColor::SetGlobalColorTemperature(int32_t kelvin) { return Store(&State::colorTemperature, kelvin); }
int32_t CGlobalColor::GetGlobalColorTemperature() const { return Read(&State::colorTemperature); }
bool CGlobalColor::SetGamma(double gamma) { return Store(&State::gamma, gamma); }
double CGlobalColor::GetGamma() const { return Read(&State::gamma); }
bool CGlobalColor::SetColorGain(const SColorGain& gain) { return Store(&State::gain, gain); }
SColorGain CGlobalColor::GetColorGain() const { return Read(&State::gain); }
bool CGlobalColor::SetGrayscaleOptimization(bool on) { return Store(&State::bGrayscaleOptimization, on); }
bool CGlobalColor::GetGrayscaleOptimization() const { return Read(&State::bGrayscaleOptimization); }
bool CGlobalColor::SetThermalEffectRemoval(const SThermalEffectRemoval& value)
{
    return Store(&State::thermal, value);
}
SThermalEffectRemoval CGlobalColor::GetThermalEffectRemoval() const { return Read(&State::thermal); }

// Any set bit in a byte turns its flag on. For example, 0x0204 sets both flags and is read back as
// 0x0101, and writing 0x0101 afterwards reports no change.
bool CGlobalColor::SetLightScience(uint16_t flags)
{
    const bool gradix = (flags & 0x00FF) != 0;
    const bool refinement = (flags & 0xFF00) != 0;
    CWriteLockGuard guard(&m_lock);
    if (m_state.bGRADIX == gradix && m_state.bGrayscaleRefinement == refinement)
        return false;
    m_state.bGRADIX = gradix;
    m_state.bGrayscaleRefinement = refinement;
    return true;
}

uint16_t CGlobalColor::GetLightScience() const
{
    CReadLockGuard guard(&m_lock);
    return uint16_t((m_state.bGRADIX ? 0x0001 : 0) | (m_state.bGrayscaleRefinement ? 0x0100 : 0));
}

// Both halves change under one write lock, so a reader cannot see the new type with the old
// percentage.
bool CGlobalColor::SetBrightnessAdjustType(uint64_t packed)
{
    const int32_t type = tqmodel::LowHalf(packed);
    const int32_t percent = tqmodel::HighHalf(packed);
    CWriteLockGuard guard(&m_lock);
    if (m_state.brightnessAdjustType == type && m_state.overridePercent == percent)
        return false;
    m_state.brightnessAdjustType = type;
    m_state.overridePercent = percent;
    return true;
}

uint64_t CGlobalColor::GetBrightnessAdjustType() const
{
    CReadLockGuard guard(&m_lock);
    // The argument order mirrors the setter: type in the low half, percentage in the high half.
    return tqmodel::PackPair(m_state.brightnessAdjustType, m_state.overridePercent);
}

// The peak value is stored even when the flag is off, so a change in the value alone still returns
// true.
bool CGlobalColor::SetPeakBrightness(uint64_t packed)
{
    const bool on = tqmodel::LowFlag(packed);
    const int32_t peak = tqmodel::HighHalf(packed);
    CWriteLockGuard guard(&m_lock);
    if (m_state.bPeakBrightness == on && m_state.dataPeakBrightness == peak)
        return false;
    m_state.bPeakBrightness = on;
    m_state.dataPeakBrightness = peak;
    return true;
}

uint64_t CGlobalColor::GetPeakBrightness() const
{
    CReadLockGuard guard(&m_lock);
    return tqmodel::PackFlag(m_state.bPeakBrightness, m_state.dataPeakBrightness);
}

void CGlobalColor::Reset()
{
    CWriteLockGuard guard(&m_lock);
    // Replacing the whole structure restores the initial values written in State, so a field added
    // there is reset without a change here.
    m_state = State();
}
