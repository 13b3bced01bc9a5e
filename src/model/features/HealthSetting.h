/*
 * Declares the lock-guarded holder of a single SHealthSetting record, which callers can copy out
 * whole but change just through the setters.
 */
#pragma once
// Health-monitoring settings; see IHealthSetting.
#include "VelmoraTQModel/IHealthSetting.h"
#include "lock/RWLock.h"

class CHealthSetting {
public:
    // The members are already constructed when the body runs, so Reset can take the lock here, and
    // a new object starts in the state that a later Reset restores.
    CHealthSetting() { Reset(); }
    CHealthSetting(const CHealthSetting&) = delete;
    CHealthSetting& operator=(const CHealthSetting&) = delete;

    void GetHealthSetting(SHealthSetting& out) const;
    bool SetAlwaysDisplay(bool on);
    bool SetVideoInputAlert(bool on);
    bool SetInputSignalInfo(const SHealthInputAlert& alert);
    bool SetNetworkCableAlert(bool on);
    bool SetRcvTemperature(const SRcvTemperatureAlert& alert);
    bool SetRcvHumidity(const SRcvHumidityAlert& alert);
    bool SetVoltage(const SRcvVoltageAlert& alert);
    bool SetPSU(bool on);
    bool SetFan(bool on);
    bool SetEmailNotify(bool on);
    bool SetRecoveryNotify(bool on);
    bool SetSenderMail(const SSenderMail& mail);
    bool SetReceiverMails(const std::vector<SReceiverMail>& mails);

    void Reset();

private:
    bool SetFlag(bool SHealthSetting::*flag, bool on);

    mutable CRWLock m_lock;
    SHealthSetting m_setting;
};
