/*
 * Declares the configuration control, whose own state is just the address sources and the list
 * gathered from them.
 */
#pragma once
#include "VelmoraTQControl/IConfigControl.h"
#include "config/LocalAddresses.h"

class CConfigControl final : public IConfigControl {
public:
    explicit CConfigControl(tqctl::SLocalAddressSources sources = tqctl::SystemAddressSources());
    ~CConfigControl() = default;

    void RefreshLocalIPList() override;
    bool GetExpandProperty() override;
    void SetExpandProperty(bool on) override;
    bool GetShowStandardGamut() override;
    void SetShowStandardGamut(bool on) override;
    void GetLocalIPList(QList<uint32_t>& addresses) override;
    QString GetThirdPartyLicensePath() override;
    QString GetSimulatorFolder() override;
    QString GetConfigFolder() override;
    QString GetPrcListFilePath() override;

private:
    tqctl::SLocalAddressSources m_sources;
    /* In host byte order: host name, interface, then gateway addresses. It can hold repeats, and 0
       for an adapter without a gateway. */
    QList<uint32_t> m_localIPList;
};
