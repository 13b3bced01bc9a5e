#pragma once
#include "VelmoraTQControl/IInputSignalControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

class CInputSignalControl final : public IInputSignalControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    CInputSignalControl() = default;
    ~CInputSignalControl() override = default;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;
    bool SetLayerLayout(int32_t layoutType, bool notify) override;
    void SetSignalLayerScaler(const QUuid& layerId, const SSignalRect& rect, bool notify) override;
    void DeleteSignalLayer(const QUuid& layerId, bool notify) override;
    bool ReorderSignalLayer(const QUuid& layerId, bool toFront, bool notify) override;
};
