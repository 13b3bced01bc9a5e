#pragma once
// Health monitoring of one processor: which alerts it raises, per-input
// expectations and the e-mail notification settings.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tqcommon/DevicesDataDefine.h"

struct SRcvTemperatureAlert {
    bool bRcvTemperature = true;
    double dRcvTemperature = 60.0;
};

struct SRcvHumidityAlert {
    bool bRcvHumidity = true;
    int32_t iRcvHumidity = 85;
};

struct SRcvVoltageAlert {
    bool bVoltage1 = false;
    double dVoltage1Min = 5.0, dVoltage1Max = 12.0;
    bool bVoltage2 = false;
    double dVoltage2Min = 5.0, dVoltage2Max = 12.0;
    bool bVoltage3 = false;
    double dVoltage3Min = 5.0, dVoltage3Max = 12.0;
    bool bVoltage4 = false;
    double dVoltage4Min = 5.0, dVoltage4Max = 12.0;
};

// The sender's mail account. The password is kept only to be sent to the
// processor: it is never written to a diagnostic or a debug stream.
struct SSenderMail {
    std::string sSenderAddress;
    std::string sSenderPassword;
    std::string sSenderSMTPServer;
    bool bSenderSSLOn = false;
    int32_t iSenderPort = 0;
};

struct SHealthInputAlert {
    SSignalMask sMask;
    bool bInputSelected = false;
    bool bExpectFormat = false;
    int32_t iExpectWidth = 0;
    int32_t iExpectHeight = 0;
    double dExpectFramerate = 0.0;
};

struct SReceiverMail {
    std::string sName;
    std::string sAddress;
};

struct SHealthSetting {
    bool bAlwaysDisplay = false;
    bool bVideoInputAlert = false;
    bool bNetworkCable = false;
    SRcvTemperatureAlert sRcvTemperature;
    SRcvHumidityAlert sRcvHumidity;
    SRcvVoltageAlert sRcvVoltage;
    bool bPSU = true;
    bool bFan = false;
    bool bEmailNotify = false;
    bool bRecoveryNotify = false;
    SSenderMail sSenderMail;
    std::vector<SHealthInputAlert> lInputSignals;
    std::vector<SReceiverMail> lReceiverMails;
};

// Printouts of the mail settings never show the password.
inline std::ostream& operator<<(std::ostream& os, const SSenderMail& m)
{
    return os << "{address " << m.sSenderAddress << ", server " << m.sSenderSMTPServer << ":" << m.iSenderPort
              << (m.bSenderSSLOn ? ", SSL" : "") << ", password "
              << (m.sSenderPassword.empty() ? "empty" : "set") << "}";
}
inline std::ostream& operator<<(std::ostream& os, const SHealthSetting& h)
{
    return os << "{health settings, " << h.lInputSignals.size() << " inputs, " << h.lReceiverMails.size()
              << " receivers, sender " << h.sSenderMail << "}";
}

class IHealthSetting {
public:
    virtual void GetHealthSetting(SHealthSetting& out) = 0;
    virtual bool SetAlwaysDisplay(bool on) = 0;
    virtual bool SetVideoInputAlert(bool on) = 0;
    // Updates the entry of an equal input (same-board index not compared) or appends one; always true.
    virtual bool SetInputSignalInfo(const SHealthInputAlert& alert) = 0;
    virtual bool SetNetworkCableAlert(bool on) = 0;
    virtual bool SetRcvTemperature(const SRcvTemperatureAlert& alert) = 0;
    virtual bool SetRcvHumidity(const SRcvHumidityAlert& alert) = 0;
    virtual bool SetVoltage(const SRcvVoltageAlert& alert) = 0;
    virtual bool SetPSU(bool on) = 0;
    virtual bool SetFan(bool on) = 0;
    virtual bool SetEmailNotify(bool on) = 0;
    virtual bool SetRecoveryNotify(bool on) = 0;
    virtual bool SetSenderMail(const SSenderMail& mail) = 0;
    virtual bool SetReceiverMails(const std::vector<SReceiverMail>& mails) = 0;

protected:
    ~IHealthSetting() = default;
};
