#pragma once
// Writers and readers of the sections of a project's "Functions" document
// and of a preset document. They reach the device's feature objects
// directly; every call takes that object's lock for the call only, never
// two at once. Readers call the setters without looking at their results.
#include <tinyxml2.h>

#include "device/DeviceBase.h"

class CDeviceSections {
public:
    using XMLElement = tinyxml2::XMLElement;

    // Input signals: the global HDR settings, the per-input groups and the
    // signal layers. The preset document writes the per-input groups
    // without the input colour space, which it carries elsewhere.
    static void WriteHDRInfo(CDeviceBase& d, XMLElement* parent);
    static void ReadHDRInfo(CDeviceBase& d, const XMLElement* group);
    static void WriteSignalMasks(CDeviceBase& d, XMLElement* parent, bool withColorSpace);
    static void ReadSignalMask(CDeviceBase& d, const XMLElement* element, bool withColorSpace);
    static void WriteSignalLayers(CDeviceBase& d, XMLElement* parent);
    // Removes every layer, then adds those of the group (when present).
    static void ReadSignalLayers(CDeviceBase& d, const XMLElement* group);
    static void WriteDynaColorSpace(CDeviceBase& d, XMLElement* parent);

    // "Functions" sections, in document order.
    static void WriteInputSignal(CDeviceBase& d, XMLElement* section);
    static void ReadInputSignal(CDeviceBase& d, const XMLElement* section);
    static void WriteOutputPort(CDeviceBase& d, XMLElement* section);
    static void ReadOutputPort(CDeviceBase& d, const XMLElement* section);
    static void WriteColorReplace(CDeviceBase& d, XMLElement* section);
    // Groups missing from the section are skipped unless allGroups is set
    // (the preset document's rule: then they take their defaults).
    static void ReadColorReplace(CDeviceBase& d, const XMLElement* section, bool allGroups);
    static void WritePrismora(CDeviceBase& d, XMLElement* section);
    static void ReadPrismora(CDeviceBase& d, const XMLElement* section);
    static void WriteColorCurves(CDeviceBase& d, XMLElement* section, bool withLock);
    // The preset form has no lock, and a missing curve there empties it.
    static void ReadColorCurves(CDeviceBase& d, const XMLElement* section, bool presetForm);
    static void WriteLUT(CDeviceBase& d, XMLElement* section);
    // The preset form switches the LUT off while the device has no LUT file.
    static void ReadLUT(CDeviceBase& d, const XMLElement* section, bool presetForm);
    static void WriteScaler(CDeviceBase& d, XMLElement* section);
    static void ReadScaler(CDeviceBase& d, const XMLElement* section);
    static void WriteTestPattern(CDeviceBase& d, XMLElement* section);
    static void ReadTestPattern(CDeviceBase& d, const XMLElement* section);
    static void WriteBlackout(CDeviceBase& d, XMLElement* section);
    static void ReadBlackout(CDeviceBase& d, const XMLElement* section);
    static void WriteGlobalColor(CDeviceBase& d, XMLElement* section);
    static void ReadGlobalColor(CDeviceBase& d, const XMLElement* section, bool allGroups);
    static void WriteNetwork(CDeviceBase& d, XMLElement* section);
    static void ReadNetwork(CDeviceBase& d, const XMLElement* section);
    static void WriteFailover(CDeviceBase& d, XMLElement* section);
    static void ReadFailover(CDeviceBase& d, const XMLElement* section);
    static void WriteDynaColorGamut(CDeviceBase& d, XMLElement* section);
    static void ReadDynaColorGamut(CDeviceBase& d, const XMLElement* section);
    static void WriteViewParam(CDeviceBase& d, XMLElement* section);
    static void ReadViewParam(CDeviceBase& d, const XMLElement* section);
    static void WritePresetsParam(CDeviceBase& d, XMLElement* section);
    // Empties all slots, then sets those the section names (when present).
    static void ReadPresetsParam(CDeviceBase& d, const XMLElement* section);
    static void WriteHealthSetting(CDeviceBase& d, XMLElement* section);
    static void ReadHealthSetting(CDeviceBase& d, const XMLElement* section);

    // Preset document sections ("Enable" is handled by the caller).
    static void WritePresetColor(CDeviceBase& d, XMLElement* section);
    static void ReadPresetColor(CDeviceBase& d, const XMLElement* section);
    static void WritePresetPosition(CDeviceBase& d, XMLElement* section);
    static void ReadPresetPosition(CDeviceBase& d, const XMLElement* section);
    static void WritePresetVideo(CDeviceBase& d, XMLElement* section);
    static void ReadPresetVideo(CDeviceBase& d, const XMLElement* section);
    static void WritePresetDynaColor(CDeviceBase& d, XMLElement* section);
    static void ReadPresetDynaColor(CDeviceBase& d, const XMLElement* section);
};
