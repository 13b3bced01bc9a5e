/*
 * Edits one health-monitoring record in place, piece by piece, under a single lock. The on/off
 * setters share SetFlag, the alert and mail setters compare whole blocks before storing them, and
 * the input alerts form a list that is updated by signal mask. Callers read the settings back as
 * one complete copy.
 */
#include "features/HealthSetting.h"

#include <algorithm>

#include "VelmoraTQModel/ModelTypes.h"

using tqmodel::SameWithin;

namespace {

// The limits are compared even for a voltage whose switch is off, so editing a disabled limit
// still counts as a change.
bool SameVoltage(const SRcvVoltageAlert& a, const SRcvVoltageAlert& b)
{
    return a.bVoltage1 == b.bVoltage1 && SameWithin(a.dVoltage1Min, b.dVoltage1Min) &&
           SameWithin(a.dVoltage1Max, b.dVoltage1Max) && a.bVoltage2 == b.bVoltage2 &&
           SameWithin(a.dVoltage2Min, b.dVoltage2Min) && SameWithin(a.dVoltage2Max, b.dVoltage2Max) &&
           a.bVoltage3 == b.bVoltage3 && SameWithin(a.dVoltage3Min, b.dVoltage3Min) &&
           SameWithin(a.dVoltage3Max, b.dVoltage3Max) && a.bVoltage4 == b.bVoltage4 &&
           SameWithin(a.dVoltage4Min, b.dVoltage4Min) && SameWithin(a.dVoltage4Max, b.dVoltage4Max);
}

bool SameSender(const SSenderMail& a, const SSenderMail& b)
{
    return a.sSenderAddress == b.sSenderAddress && a.sSenderPassword == b.sSenderPassword &&
           a.sSenderSMTPServer == b.sSenderSMTPServer && a.bSenderSSLOn == b.bSenderSSLOn &&
           a.iSenderPort == b.iSenderPort;
}

} // namespace

// The whole record is copied under one read lock, so its parts belong to the same moment.
void CHealthSetting::GetHealthSetting(SHealthSetting& out) const
{
    CReadLockGuard guard(&m_lock);
    out = m_setting;
}

// Takes a member pointer so that the switches share one lock-compare-store path; a new switch
// needs just a one-line setter.
bool CHealthSetting::SetFlag(bool SHealthSetting::*flag, bool on)
{
    CWriteLockGuard guard(&m_lock);
    if (m_setting.*flag == on)
        return false;
    m_setting.*flag = on;
    return true;
}

bool CHealthSetting::SetAlwaysDisplay(bool on) { return SetFlag(&SHealthSetting::bAlwaysDisplay, on); }
bool CHealthSetting::SetVideoInputAlert(bool on) { return SetFlag(&SHealthSetting::bVideoInputAlert, on); }
bool CHealthSetting::SetNetworkCableAlert(bool on) { return SetFlag(&SHealthSetting::bNetworkCable, on); }
bool CHealthSetting::SetPSU(bool on) { return SetFlag(&SHealthSetting::bPSU, on); }
bool CHealthSetting::SetFan(bool on) { return SetFlag(&SHealthSetting::bFan, on); }
bool CHealthSetting::SetEmailNotify(bool on) { return SetFlag(&SHealthSetting::bEmailNotify, on); }
bool CHealthSetting::SetRecoveryNotify(bool on) { return SetFlag(&SHealthSetting::bRecoveryNotify, on); }

// Updates the entry with the same signal or appends a new one, which keeps at most one entry per
// signal when the list is built here. It returns true even if the new entry equals the old.
bool CHealthSetting::SetInputSignalInfo(const SHealthInputAlert& alert)
{
    CWriteLockGuard guard(&m_lock);
    auto& list = m_setting.lInputSignals;
    auto found = std::find_if(list.begin(), list.end(),
                              [&](const SHealthInputAlert& e) { return SameSignal(e.sMask, alert.sMask); });
    if (found != list.end())
        *found = alert;
    else
        list.push_back(alert);
    return true;
}

bool CHealthSetting::SetRcvTemperature(const SRcvTemperatureAlert& alert)
{
    CWriteLockGuard guard(&m_lock);
    SRcvTemperatureAlert& held = m_setting.sRcvTemperature;
    // The switch is compared exactly and the temperature through SameWithin; the humidity setter
    // below compares its value exactly.
    if (held.bRcvTemperature == alert.bRcvTemperature && SameWithin(held.dRcvTemperature, alert.dRcvTemperature))
        return false;
    held = alert;
    return true;
}

bool CHealthSetting::SetRcvHumidity(const SRcvHumidityAlert& alert)
{
    CWriteLockGuard guard(&m_lock);
    SRcvHumidityAlert& held = m_setting.sRcvHumidity;
    if (held.bRcvHumidity == alert.bRcvHumidity && held.iRcvHumidity == alert.iRcvHumidity)
        return false;
    held = alert;
    return true;
}

bool CHealthSetting::SetVoltage(const SRcvVoltageAlert& alert)
{
    CWriteLockGuard guard(&m_lock);
    if (SameVoltage(m_setting.sRcvVoltage, alert))
        return false;
    m_setting.sRcvVoltage = alert;
    return true;
}

bool CHealthSetting::SetSenderMail(const SSenderMail& mail)
{
    CWriteLockGuard guard(&m_lock);
    if (SameSender(m_setting.sSenderMail, mail))
        return false;
    m_setting.sSenderMail = mail;
    return true;
}

bool CHealthSetting::SetReceiverMails(const std::vector<SReceiverMail>& mails)
{
    CWriteLockGuard guard(&m_lock);
    const auto& held = m_setting.lReceiverMails;
    // The four-iterator form of std::equal also returns false for lists of different length,
    // without reading past the shorter one. Order matters: the same two receivers swapped count as
    // a change.
    if (std::equal(held.begin(), held.end(), mails.begin(), mails.end(),
                   [](const SReceiverMail& a, const SReceiverMail& b) {
                       return a.sName == b.sName && a.sAddress == b.sAddress;
                   }))
        return false;
    m_setting.lReceiverMails = mails;
    return true;
}

void CHealthSetting::Reset()
{
    CWriteLockGuard guard(&m_lock);
    m_setting = SHealthSetting();
}
