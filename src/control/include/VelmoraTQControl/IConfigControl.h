#pragma once
// The per-user folders of the product family, the licence text's path, two
// display preferences forwarded to the model, and the PC's own IPv4
// addresses. The order of the operations is the contract with the GUI
// libraries; the control is never deleted through this interface.
#include <cstdint>

#include <QList>
#include <QString>

class IConfigControl {
public:
    // Appends the addresses of the host name, of every interface (each
    // address and its broadcast address) and the first gateway of each
    // adapter, in host order (a.b.c.d is a*2^24 + b*2^16 + c*2^8 + d). The
    // list only grows: two refreshes list every address twice.
    virtual void RefreshLocalIPList() = 0;
    virtual bool GetExpandProperty() = 0;
    virtual void SetExpandProperty(bool on) = 0;
    virtual bool GetShowStandardGamut() = 0;
    virtual void SetShowStandardGamut(bool on) = 0;
    virtual void GetLocalIPList(QList<uint32_t>& addresses) = 0;
    // Documents + "/Halvane/Velmora/Config/ThirdPartyLicense.txt" when that
    // file exists, else the empty text.
    virtual QString GetThirdPartyLicensePath() = 0;
    // These three create their folder (never the list file) and return the
    // path whether or not that succeeded.
    virtual QString GetSimulatorFolder() = 0;
    virtual QString GetConfigFolder() = 0;
    virtual QString GetPrcListFilePath() = 0;

protected:
    ~IConfigControl() = default;
};
