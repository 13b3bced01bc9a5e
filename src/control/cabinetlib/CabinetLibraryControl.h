#pragma once
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "base/InterfaceControl.h"

class CCabinetLibraryControl final : public ICabinetLibraryControl, public CInterfaceControl {
public:
    CCabinetLibraryControl() = default;
    ~CCabinetLibraryControl() = default;

    SCabinetParam GetCabinetType(uint32_t typeKey) override;
    bool ReadPackManifest(const SUUID& processorId, const QString& folder, SCabinetPackInfo& pack) override;
};
