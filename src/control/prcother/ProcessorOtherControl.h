#pragma once
#include "VelmoraTQControl/IProcessorOtherControl.h"
#include "VelmoraTQControl/ObserverPattern.h"
#include "base/InterfaceControl.h"

class CProcessorOtherControl final : public IProcessorOtherControl, public CInterfaceControl, public CSubject {
    Q_OBJECT
public:
    CProcessorOtherControl() = default;
    ~CProcessorOtherControl() override = default;

    void Attach(CObserver* observer) override;
    void Detach(CObserver* observer) override;
    SFramerateMulti GetFramerateMulti() override;
    void Set3DInfo(const S3DInfo& info) override;
    S3DInfo Get3DInfo() override;
};
