#pragma once
#include "VelmoraTQControl/ICabinetControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

class CCabinetControl final : public ICabinetControl, public CInterfaceControl, public CSubject {
public:
    CCabinetControl() = default;
    ~CCabinetControl() = default;

    void Attach(CObserver* observer) override { CSubject::Attach(observer); }
    void Detach(CObserver* observer) override { CSubject::Detach(observer); }
    void DeleteCabinets(const QList<QUuid>& ids, bool notify) override;
    void GetAllCabinetIDs(CabinetInfoMap& out) override;
    void GetCabinetIDsOfPort(int32_t port, CabinetInfoMap& out) override;
    void ClearCabinetStringIndexes(const QList<QUuid>& ids) override;
};
