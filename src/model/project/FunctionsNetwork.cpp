// Video network and fail-over sections of the project's settings.
#include "features/Failover.h"
#include "features/Network.h"
#include "processor/PrcBasicData.h"
#include "project/DeviceSections.h"
#include "project/ProjectXml.h"

using namespace tqxml;
using namespace tqproject;

namespace {
using tinyxml2::XMLElement;

void WriteEye(XMLElement* parent, const char* name, const S3DEye& eye)
{
    XMLElement* e = XmlNewChild(parent, name);
    XmlNewChildInt(e, "slotNum", eye.slotNum);
    XmlNewChildInt(e, "boardType", eye.boardType);
    XmlNewChildInt(e, "sameBoardIndex", eye.sameBoardIndex);
    XmlNewChildInt(e, "signalIndex", eye.signalIndex);
    XmlNewChildInt(e, "eSignalType", eye.eSignalType);
}

S3DEye ReadEye(const XMLElement* parent, const char* name)
{
    const XMLElement* e = XmlFindChild(parent, name);
    S3DEye eye;
    eye.slotNum = XmlGetChildInt(e, "slotNum", 0);
    eye.boardType = XmlGetChildInt(e, "boardType", 0);
    eye.sameBoardIndex = XmlGetChildInt(e, "sameBoardIndex", 0);
    eye.signalIndex = XmlGetChildInt(e, "signalIndex", 0);
    eye.eSignalType = XmlGetChildInt(e, "eSignalType", -1);
    return eye;
}

void Write3DInfo(XMLElement* section, const S3DInfo& info)
{
    XMLElement* e = XmlNewChild(section, "s3DInfo");
    XmlNewChildInt(e, "eType", info.eType);
    XMLElement* single = XmlNewChild(e, "Single");
    for (const S3DInput& in : info.inputs) {
        XMLElement* i = XmlNewChild(single, "Inputs");
        XmlNewChildInt(i, "slotNum", in.slotNum);
        XmlNewChildInt(i, "boardType", in.boardType);
        XmlNewChildInt(i, "sameBoardIndex", in.sameBoardIndex);
        XmlNewChildInt(i, "signalIndex", in.signalIndex);
        XmlNewChildInt(i, "eSignalType", in.eSignalType);
        XmlNewChildInt(i, "eSourceFormat", in.eSourceFormat);
    }
    XmlNewChildBool(single, "bLeftPriority", info.bLeftPriority);
    XmlNewChildInt(single, "iMsDelay", info.iMsDelay);
    XmlNewChildInt(single, "iUsDelay", info.iUsDelay);
    XmlNewChildInt(single, "iNsDelay", info.iNsDelay);
    XMLElement* dbl = XmlNewChild(e, "Double");
    WriteEye(dbl, "RightEye1", info.RightEye1);
    WriteEye(dbl, "LeftEye2", info.LeftEye2);
    WriteEye(dbl, "RightEye2", info.RightEye2);
    XMLElement* p = XmlNewChild(dbl, "EyePriority");
    XmlNewChildInt(p, "P0", info.P0);
    XmlNewChildInt(p, "P1", info.P1);
    XmlNewChildInt(p, "P2", info.P2);
    XmlNewChildInt(p, "P3", info.P3);
    XmlNewChildInt(dbl, "iSourceFormat1", info.iSourceFormat1);
    XmlNewChildInt(dbl, "iSourceFormat2", info.iSourceFormat2);
    XmlNewChildInt(dbl, "iMsDelay", info.iDoubleMsDelay);
    XmlNewChildInt(dbl, "iUsDelay", info.iDoubleUsDelay);
    XmlNewChildInt(dbl, "iNsDelay", info.iDoubleNsDelay);
}

// The whole record, or false when the group holds no "Double" (the 3D
// settings then stay as they are).
bool Read3DInfo(const XMLElement* e, S3DInfo& info)
{
    const XMLElement* dbl = XmlFindChild(e, "Double");
    if (!dbl)
        return false;
    info = S3DInfo();
    info.eType = XmlGetChildInt(e, "eType", 0);
    if (const XMLElement* single = XmlFindChild(e, "Single")) {
        for (const XMLElement* i = single->FirstChildElement("Inputs"); i; i = i->NextSiblingElement("Inputs")) {
            S3DInput in;
            in.slotNum = XmlGetChildInt(i, "slotNum", 0);
            in.boardType = XmlGetChildInt(i, "boardType", 0);
            in.sameBoardIndex = XmlGetChildInt(i, "sameBoardIndex", 0);
            in.signalIndex = XmlGetChildInt(i, "signalIndex", 0);
            in.eSignalType = XmlGetChildInt(i, "eSignalType", -1);
            in.eSourceFormat = XmlGetChildInt(i, "eSourceFormat", 0);
            info.inputs.push_back(in);
        }
        info.bLeftPriority = XmlGetChildBool(single, "bLeftPriority", false);
        info.iMsDelay = XmlGetChildInt(single, "iMsDelay", 0);
        info.iUsDelay = XmlGetChildInt(single, "iUsDelay", 0);
        info.iNsDelay = XmlGetChildInt(single, "iNsDelay", 0);
    } else {
        info.bLeftPriority = true;
        info.iMsDelay = 7;
        info.iUsDelay = 768;
        info.iNsDelay = 0;
    }
    info.RightEye1 = ReadEye(dbl, "RightEye1");
    info.LeftEye2 = ReadEye(dbl, "LeftEye2");
    info.RightEye2 = ReadEye(dbl, "RightEye2");
    if (const XMLElement* p = XmlFindChild(dbl, "EyePriority")) {
        info.P0 = XmlGetChildInt(p, "P0", 0);
        info.P1 = XmlGetChildInt(p, "P1", 0);
        info.P2 = XmlGetChildInt(p, "P2", 0);
        info.P3 = XmlGetChildInt(p, "P3", 0);
    } else {
        info.P0 = 1;
        info.P1 = 3;
        info.P2 = 0;
        info.P3 = 2;
    }
    info.iSourceFormat1 = XmlGetChildInt(dbl, "iSourceFormat1", 0);
    info.iSourceFormat2 = XmlGetChildInt(dbl, "iSourceFormat2", 0);
    info.iDoubleMsDelay = XmlGetChildInt(dbl, "iMsDelay", 0);
    info.iDoubleUsDelay = XmlGetChildInt(dbl, "iUsDelay", 0);
    info.iDoubleNsDelay = XmlGetChildInt(dbl, "iNsDelay", 0);
    return true;
}
} // namespace

void CDeviceSections::WriteNetwork(CDeviceBase& d, XMLElement* section)
{
    CNetwork& f = *d.m_network;
    XmlNewChildInt(section, "VideoNetworkBitDepth", f.GetVideoNetworkBitDepth());
    XmlNewChildInt(section, "AdditionalVideoDelay", f.GetAdditionalVideoDelay());
    XmlNewChildBool(section, "LowLatency", f.GetLowLatency());

    const SGenlockInfo genlock = f.GetGenlockSource();
    XMLElement* g = XmlNewChild(section, "GenlockSource");
    XmlNewChildInt(g, "source", genlock.source);
    XmlNewChildInt(g, "slotNum", genlock.slotNum);
    XmlNewChildInt(g, "boardType", genlock.boardType);
    XmlNewChildInt(g, "sameBoardIndex", genlock.sameBoardIndex);
    XmlNewChildInt(g, "signalIndex", genlock.signalIndex);
    XmlNewChildInt(g, "signalType", genlock.signalType);
    XmlNewChildDouble(g, "frameRate", genlock.frameRate);
    XmlNewChildInt(g, "frameMulti", f.GetGenLockFrameMulti());

    const SPhaseOffset phase = f.GetPhaseOffset();
    g = XmlNewChild(section, "PhaseOffset");
    XmlNewChildInt(g, "offset", phase.offset);
    XmlNewChildDouble(g, "angleDegree", phase.angleDegree);
    XmlNewChildDouble(g, "fractionPercent", phase.fractionPercent);
    XmlNewChildInt(g, "absoluteRows", phase.absoluteRows);
    XmlNewChildInt(g, "absolutePixels", phase.absolutePixels);

    const SFramerateMulti multi = f.GetFramerateMulti();
    XmlNewChildInt(section, "FramerateMultiMode", multi.FramerateMultiMode);
    XmlNewChildInt(section, "FrequencyMultiplication", multi.FrequencyMultiplication);
    XmlNewChildInt(section, "FramerateMultiplication", multi.FramerateMultiplication);

    const FrameInfoArray frames = f.GetFrameMultiplexing();
    g = XmlNewChild(section, "FrameMultiplexing");
    for (int32_t n = 0; n < kFrameCount; ++n) {
        const SFrameInfo& frame = frames[size_t(n)];
        XMLElement* e = XmlNewChild(g, ("FrameInfo" + std::to_string(n)).c_str());
        XmlNewChildBool(e, "bVideoOffset", frame.eFrameType == 0);
        XmlNewChildInt(e, "eFrameType", frame.eFrameType);
        XmlNewChildInt(e, "iOffsetX", frame.iOffsetX);
        XmlNewChildInt(e, "iOffsetY", frame.iOffsetY);
        XmlNewChildInt(e, "sColorR", frame.sColorR);
        XmlNewChildInt(e, "sColorG", frame.sColorG);
        XmlNewChildInt(e, "sColorB", frame.sColorB);
    }

    const SShutterSync shutter = f.GetShutterSync();
    g = XmlNewChild(section, "Shuttersync");
    XmlNewChildInt(g, "eMode", shutter.eMode);
    XmlNewChildInt(g, "eShutterPos", shutter.eShutterPos);
    XmlNewChildBool(g, "bPrioritiseRefreshRate", shutter.bPrioritiseRefreshRate);
    XmlNewChildDouble(g, "dShutterSpeed", shutter.dShutterSpeed);
    XmlNewChildDouble(g, "dShutterAngle", shutter.dShutterAngle);
    XmlNewChildBool(g, "bCameraFrameRateMatchGenlock", shutter.bCameraFrameRateMatchGenlock);
    XmlNewChildDouble(g, "dCameraFrameRateCustom", shutter.dCameraFrameRateCustom);
    XmlNewChildInt(g, "SensorType", shutter.SensorType);
    XmlNewChildInt(g, "ReadoutTime", shutter.ReadoutTime);

    const SVirtualPixels pixels = f.GetVirtualPixels();
    g = XmlNewChild(section, "VirtualPixels");
    XmlNewChildInt(g, "eMode", pixels.eMode);
    XmlNewChildInt(g, "eRouting", pixels.eRouting);
    XmlNewChildInt(g, "eRow", pixels.eRow);
    XmlNewChildInt(g, "eCol", pixels.eCol);

    Write3DInfo(section, f.Get3DInfo());
}

void CDeviceSections::ReadNetwork(CDeviceBase& d, const XMLElement* section)
{
    CNetwork& f = *d.m_network;
    f.SetVideoNetworkBitDepth(XmlGetChildInt(section, "VideoNetworkBitDepth", 0));
    f.SetAdditionalVideoDelay(XmlGetNumber(section, "AdditionalVideoDelay", 0));
    f.SetLowLatency(XmlGetChildBool(section, "LowLatency", false));

    if (const XMLElement* g = XmlFindChild(section, "GenlockSource")) {
        SGenlockInfo genlock;
        genlock.source = XmlGetChildInt(g, "source", 0);
        genlock.slotNum = XmlGetChildInt(g, "slotNum", 0);
        genlock.boardType = XmlGetChildInt(g, "boardType", 0);
        genlock.sameBoardIndex = XmlGetChildInt(g, "sameBoardIndex", 0);
        genlock.signalIndex = XmlGetChildInt(g, "signalIndex", 0);
        genlock.signalType = XmlGetChildInt(g, "signalType", -1);
        genlock.frameRate = XmlGetChildDouble(g, "frameRate", 0.0);
        f.SetGenlockSource(genlock);
        f.SetGenLockFrameMulti(XmlGetNumber(g, "frameMulti", 0));
    }
    if (const XMLElement* g = XmlFindChild(section, "PhaseOffset")) {
        SPhaseOffset phase;
        phase.offset = XmlGetChildInt(g, "offset", 0);
        phase.angleDegree = XmlGetChildDouble(g, "angleDegree", 0.0);
        phase.fractionPercent = XmlGetChildDouble(g, "fractionPercent", 0.0);
        phase.absoluteRows = XmlGetNumber(g, "absoluteRows", 0);
        phase.absolutePixels = XmlGetNumber(g, "absolutePixels", 0);
        f.SetPhaseOffset(phase);
    }

    SFramerateMulti multi;
    multi.FramerateMultiMode = XmlGetChildInt(section, "FramerateMultiMode", 0);
    multi.FrequencyMultiplication = XmlGetChildInt(section, "FrequencyMultiplication", 0);
    multi.FramerateMultiplication = XmlGetChildInt(section, "FramerateMultiplication", 0);
    if (multi.FramerateMultiMode == 4 && !d.m_basicData->GetCapability().support_3D)
        multi.FramerateMultiMode = 0;
    f.SetFramerateMulti(multi);

    if (const XMLElement* g = XmlFindChild(section, "FrameMultiplexing")) {
        FrameInfoArray frames;
        for (int32_t n = 0; n < kFrameCount; ++n) {
            const XMLElement* e = XmlFindChild(g, ("FrameInfo" + std::to_string(n)).c_str());
            SFrameInfo& frame = frames[size_t(n)];
            if (XmlFindChild(e, "eFrameType"))
                frame.eFrameType = XmlGetChildInt(e, "eFrameType", 0);
            else
                frame.eFrameType = XmlGetChildBool(e, "bVideoOffset", false) ? 0 : 1;
            frame.iOffsetX = XmlGetChildInt(e, "iOffsetX", 0);
            frame.iOffsetY = XmlGetChildInt(e, "iOffsetY", 0);
            frame.sColorR = XmlGetChildInt(e, "sColorR", 0);
            frame.sColorG = XmlGetChildInt(e, "sColorG", 0);
            frame.sColorB = XmlGetChildInt(e, "sColorB", 0);
            frame.reserved = 255;
        }
        f.SetFrameMultiplexing(frames);
    }
    if (const XMLElement* g = XmlFindChild(section, "Shuttersync")) {
        SShutterSync shutter;
        shutter.eMode = XmlGetChildInt(g, "eMode", 0);
        shutter.eShutterPos = XmlGetChildInt(g, "eShutterPos", 0);
        shutter.bPrioritiseRefreshRate = XmlGetChildBool(g, "bPrioritiseRefreshRate", false);
        shutter.dShutterSpeed = XmlGetChildDouble(g, "dShutterSpeed", 0.0);
        shutter.dShutterAngle = XmlGetChildDouble(g, "dShutterAngle", 0.0);
        shutter.bCameraFrameRateMatchGenlock = XmlGetChildBool(g, "bCameraFrameRateMatchGenlock", false);
        shutter.dCameraFrameRateCustom = XmlGetChildDouble(g, "dCameraFrameRateCustom", 0.0);
        shutter.SensorType = XmlGetChildInt(g, "SensorType", 0);
        shutter.ReadoutTime = XmlGetChildInt(g, "ReadoutTime", 0);
        f.SetShutterSync(shutter);
    }
    if (const XMLElement* g = XmlFindChild(section, "VirtualPixels")) {
        SVirtualPixels pixels;
        pixels.eMode = XmlGetChildInt(g, "eMode", 0);
        pixels.eRouting = XmlGetChildInt(g, "eRouting", 0);
        pixels.eRow = XmlGetChildInt(g, "eRow", 0);
        pixels.eCol = XmlGetChildInt(g, "eCol", 0);
        f.SetVirtualPixels(pixels);
    }
    if (const XMLElement* g = XmlFindChild(section, "s3DInfo")) {
        S3DInfo info;
        if (Read3DInfo(g, info))
            f.Set3DInfo(info);
    }
}

void CDeviceSections::WriteFailover(CDeviceBase& d, XMLElement* section)
{
    XmlNewChildInt(section, "FailOverRole", d.m_failover->GetFailOverRole());
    XmlNewChildInt(section, "FailoverBehavior", d.m_failover->GetFailoverBehavior());
    XmlNewChildBool(section, "ForbiddenVSyncSwitch", d.m_failover->GetForbiddenVSyncSwitch());
}

void CDeviceSections::ReadFailover(CDeviceBase& d, const XMLElement* section)
{
    d.m_failover->SetFailOverRole(XmlGetChildInt(section, "FailOverRole", 0));
    d.m_failover->SetFailoverBehavior(XmlGetChildInt(section, "FailoverBehavior", 0));
    d.m_failover->SetForbiddenVSyncSwitch(XmlGetChildBool(section, "ForbiddenVSyncSwitch", false));
}
