#pragma once
// The model of one processor. Callers reach its 23 feature interfaces with
// QueryInterface and an interface-ID text (InterfaceIds.h); the pointer
// stored is the interface asked for, borrowed from the device. The order of
// the operations is the contract with the control library.
#include <cstdint>
#include <string>

#include "VelmoraTQModel/ModelTypes.h"
#include "VelmoraTQModel/ProjectFileOptions.h"
#include "VelmoraTQModel/SDeviceCommand.h"

class IDUnknown {
public:
    // True and the interface in *out when the device offers it now; false
    // and *out untouched otherwise (unknown text, a project feature asked
    // for while no project is current, a null text or out).
    virtual bool QueryInterface(const char* iid, void** out) = 0;

protected:
    ~IDUnknown() = default;
};

class IDeviceBase : public IDUnknown {
public:
    // Copies the input signals, cabinet layout, view parameters and dynamic
    // gamut of this device into target.
    virtual void CopyTo(IDeviceBase* target) = 0;
    virtual bool IsEqual(IDeviceBase* other) = 0;
    // The setting commands that turn this device's state into other's.
    virtual SDeviceCommandList GetDifferences(IDeviceBase* other) = 0;
    // Destroys a device made by the registry's CreateDevice.
    virtual void Release() = 0;
    virtual void Reserved6() = 0;
    virtual void LoadProjectFromBuffer(const uint8_t* bytes, int32_t size) = 0;
    virtual bool SaveProject(const std::string& path, bool withPresets, int64_t unused,
                             const SProjectFileOptions& options) = 0;
    virtual bool LoadProject(const std::string& path, const SProjectFileOptions& options, bool withPresets) = 0;
    virtual SUUID GetDeviceId() = 0;
    virtual void SetDeviceId(const SUUID& id) = 0;
    virtual uint8_t GetDeviceType() = 0;
    virtual bool LoadCabinetLayoutFile(const std::string& path) = 0;
    virtual bool SaveCabinetLayoutFile(const std::string& path) = 0;
    virtual bool Reserved15() = 0;
    virtual bool Reserved16() = 0;
    virtual bool ImportCabinetPackage(const std::string& path) = 0;
    // The modified flag; with clear set it is read and cleared in one step.
    virtual bool TakeModified(bool clear) = 0;
    // True when the flag changed.
    virtual bool SetModified(bool value) = 0;
    virtual bool SaveColorGamutXml(const std::string& path) = 0;
    virtual bool LoadColorGamutXml(const std::string& path) = 0;
    virtual bool SaveParamListXml(const std::string& path) = 0;
    virtual bool LoadParamListXml(const std::string& path) = 0;
    virtual ~IDeviceBase() = default;
    virtual bool RenameProjectArchive(const std::string& path, const std::string& newName) = 0;
    virtual bool Reserved26() = 0;
};
