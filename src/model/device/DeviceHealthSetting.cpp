// IHealthSetting of the device object: each operation goes to the same
// operation of the feature object; setters named in the marking table
// mark the device modified when they report a change.
#include "device/DeviceBase.h"

#include "device/DeviceMarking.h"
#include "features/HealthSetting.h"

void CDeviceBase::GetHealthSetting(SHealthSetting& out)
{
    m_healthSetting->GetHealthSetting(out);
}

bool CDeviceBase::SetAlwaysDisplay(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetAlwaysDisplay")>(m_healthSetting->SetAlwaysDisplay(on));
}

bool CDeviceBase::SetVideoInputAlert(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetVideoInputAlert")>(m_healthSetting->SetVideoInputAlert(on));
}

bool CDeviceBase::SetInputSignalInfo(const SHealthInputAlert& alert)
{
    return Marked<MarksDevice("IHealthSetting", "SetInputSignalInfo")>(m_healthSetting->SetInputSignalInfo(alert));
}

bool CDeviceBase::SetNetworkCableAlert(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetNetworkCableAlert")>(m_healthSetting->SetNetworkCableAlert(on));
}

bool CDeviceBase::SetRcvTemperature(const SRcvTemperatureAlert& alert)
{
    return Marked<MarksDevice("IHealthSetting", "SetRcvTemperature")>(m_healthSetting->SetRcvTemperature(alert));
}

bool CDeviceBase::SetRcvHumidity(const SRcvHumidityAlert& alert)
{
    return Marked<MarksDevice("IHealthSetting", "SetRcvHumidity")>(m_healthSetting->SetRcvHumidity(alert));
}

bool CDeviceBase::SetVoltage(const SRcvVoltageAlert& alert)
{
    return Marked<MarksDevice("IHealthSetting", "SetVoltage")>(m_healthSetting->SetVoltage(alert));
}

bool CDeviceBase::SetPSU(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetPSU")>(m_healthSetting->SetPSU(on));
}

bool CDeviceBase::SetFan(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetFan")>(m_healthSetting->SetFan(on));
}

bool CDeviceBase::SetEmailNotify(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetEmailNotify")>(m_healthSetting->SetEmailNotify(on));
}

bool CDeviceBase::SetRecoveryNotify(bool on)
{
    return Marked<MarksDevice("IHealthSetting", "SetRecoveryNotify")>(m_healthSetting->SetRecoveryNotify(on));
}

bool CDeviceBase::SetSenderMail(const SSenderMail& mail)
{
    return Marked<MarksDevice("IHealthSetting", "SetSenderMail")>(m_healthSetting->SetSenderMail(mail));
}

bool CDeviceBase::SetReceiverMails(const std::vector<SReceiverMail>& mails)
{
    return Marked<MarksDevice("IHealthSetting", "SetReceiverMails")>(m_healthSetting->SetReceiverMails(mails));
}
