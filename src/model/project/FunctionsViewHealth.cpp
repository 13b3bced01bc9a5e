// Canvas view, preset list and health monitoring sections of the project's
// settings.
#include <cmath>

#include "VelmoraTQModel/PackedValue.h"
#include "features/HealthSetting.h"
#include "features/PresetsParam.h"
#include "features/ViewParam.h"
#include "project/DeviceSections.h"
#include "project/ProjectXml.h"

using namespace tqxml;
using namespace tqproject;
using tqmodel::HighHalf;
using tqmodel::LowHalf;
using tqmodel::PackPair;

void CDeviceSections::WriteViewParam(CDeviceBase& d, XMLElement* section)
{
    CViewParam& f = *d.m_viewParam;
    XmlNewChildInt(section, "CanvasSelectItem", f.GetCanvasSelectItem());
    const uint64_t canvas = f.GetCanvasSize();
    XMLElement* g = XmlNewChild(section, "Canvas");
    XmlNewChildInt(g, "width", LowHalf(canvas));
    XmlNewChildInt(g, "height", HighHalf(canvas));
    const SBackgroundInfo bg = f.GetBackgroundInfo();
    g = XmlNewChild(section, "BackgroundInfo");
    XmlNewChildBool(g, "bShow", bg.bShow);
    XmlNewChildBool(g, "bExistFile", bg.bExistFile);
    XmlNewChildDouble(g, "dZoomRatio", bg.dZoomRatio);
    XmlNewChildInt(g, "offsetX", bg.offsetX);
    XmlNewChildInt(g, "offsetY", bg.offsetY);
    const SGridInfo grid = f.GetGridInfo();
    g = XmlNewChild(section, "GridData");
    XmlNewChildInt(g, "drawColorR", grid.drawColorR);
    XmlNewChildInt(g, "drawColorG", grid.drawColorG);
    XmlNewChildInt(g, "drawColorB", grid.drawColorB);
    XmlNewChildInt(g, "iSpacing", grid.iSpacing);
    XmlNewChildInt(g, "drawColorA", grid.drawColorA);
    XmlNewChildBool(section, "HDREnable", f.GetHDREnable());
    XmlNewChildBool(section, "CanvasEditEnable", f.GetCanvasEditEnable());
    XmlNewChildBool(section, "bShowGroupName", f.GetShowGroupName());
    XmlNewChildDouble(section, "ViewScaling", f.GetViewScaling());
    const uint64_t start = f.GetViewStartPos();
    XmlNewChildInt(section, "ViewStartPosX", LowHalf(start));
    XmlNewChildInt(section, "ViewStartPosY", HighHalf(start));
}

void CDeviceSections::ReadViewParam(CDeviceBase& d, const XMLElement* section)
{
    CViewParam& f = *d.m_viewParam;
    f.SetCanvasSelectItem(XmlGetChildInt(section, "CanvasSelectItem", 0));
    if (const XMLElement* g = XmlFindChild(section, "Canvas"))
        f.SetCanvasSize(PackPair(XmlGetChildInt(g, "width", 0), XmlGetChildInt(g, "height", 0)));
    if (const XMLElement* g = XmlFindChild(section, "BackgroundInfo")) {
        SBackgroundInfo bg;
        bg.bShow = XmlGetChildBool(g, "bShow", false);
        bg.bExistFile = XmlGetChildBool(g, "bExistFile", false);
        bg.dZoomRatio = XmlGetChildDouble(g, "dZoomRatio", 0.0);
        bg.offsetX = XmlGetChildInt(g, "offsetX", 0);
        bg.offsetY = XmlGetChildInt(g, "offsetY", 0);
        f.SetBackgroundInfo(bg);
    }
    if (const XMLElement* g = XmlFindChild(section, "GridData")) {
        SGridInfo grid;
        grid.drawColorR = XmlGetChildInt(g, "drawColorR", 0);
        grid.drawColorG = XmlGetChildInt(g, "drawColorG", 0);
        grid.drawColorB = XmlGetChildInt(g, "drawColorB", 0);
        grid.iSpacing = XmlGetChildInt(g, "iSpacing", 0);
        grid.drawColorA = XmlGetChildInt(g, "drawColorA", 255);
        f.SetGridInfo(grid);
    }
    f.SetHDREnable(XmlGetChildBool(section, "HDREnable", false));
    f.SetCanvasEditEnable(XmlGetChildBool(section, "CanvasEditEnable", false));
    f.SetShowGroupName(XmlGetChildBool(section, "bShowGroupName", false));
    f.SetViewScaling(XmlGetChildDouble(section, "ViewScaling", 0.0));
    f.SetViewStartPos(PackPair(XmlGetChildInt(section, "ViewStartPosX", 0), XmlGetChildInt(section, "ViewStartPosY", 0)));
}

void CDeviceSections::WritePresetsParam(CDeviceBase& d, XMLElement* section)
{
    for (int32_t n = 0; n < kPresetCount; ++n) {
        const SPresetInfo info = d.m_presets->GetPresetInfo(n);
        if (!info.Valid)
            continue;
        XMLElement* e = XmlNewChild(section, "Preset");
        XmlNewChildInt(e, "index", n);
        XmlNewChildBool(e, "bColorMask", info.bColorMask);
        XmlNewChildBool(e, "bPositionMask", info.bPositionMask);
        XmlNewChildBool(e, "bVideoMask", info.bVideoMask);
        XmlNewChildBool(e, "bDynamicColorMask", info.bDynamicColorMask);
        XmlNewChildText(e, "sName", info.sName);
    }
}

void CDeviceSections::ReadPresetsParam(CDeviceBase& d, const XMLElement* section)
{
    d.m_presets->ClearAllPresets();
    if (!section)
        return;
    for (const XMLElement* e = section->FirstChildElement("Preset"); e; e = e->NextSiblingElement("Preset")) {
        SPresetInfo info;
        info.Valid = XmlGetChildBool(e, "Valid", true);
        info.bColorMask = XmlGetChildBool(e, "bColorMask", false);
        info.bPositionMask = XmlGetChildBool(e, "bPositionMask", false);
        info.bVideoMask = XmlGetChildBool(e, "bVideoMask", false);
        info.bDynamicColorMask = XmlGetChildBool(e, "bDynamicColorMask", false);
        info.sName = XmlGetChildText(e, "sName", std::string());
        d.m_presets->SetPreset(XmlGetChildInt(e, "index", 0), std::move(info));  // refuses 128 and above
    }
}

// The mail sender's password never goes into the file: the element keeps
// its place for the processors that read these files, with no text.
void CDeviceSections::WriteHealthSetting(CDeviceBase& d, XMLElement* section)
{
    SHealthSetting h;
    d.m_healthSetting->GetHealthSetting(h);
    XmlNewChildBool(section, "bAlwaysDisplay", h.bAlwaysDisplay);
    XmlNewChildBool(section, "bVideoInputAlert", h.bVideoInputAlert);
    XmlNewChildBool(section, "bNetworkCable", h.bNetworkCable);
    XMLElement* g = XmlNewChild(section, "sRcvTemperature");
    XmlNewChildBool(g, "bRcvTemperature", h.sRcvTemperature.bRcvTemperature);
    const double limit = std::trunc(h.sRcvTemperature.dRcvTemperature);
    XmlNewChildInt(g, "iRcvTemperature", std::isfinite(limit) && std::fabs(limit) < 2.0e9 ? int32_t(limit) : 0);
    g = XmlNewChild(section, "sRcvHumidity");
    XmlNewChildBool(g, "bRcvHumidity", h.sRcvHumidity.bRcvHumidity);
    XmlNewChildInt(g, "iRcvHumidity", h.sRcvHumidity.iRcvHumidity);
    g = XmlNewChild(section, "sRcvVoltage");
    XmlNewChildBool(g, "bVoltage1", h.sRcvVoltage.bVoltage1);
    XmlNewChildDouble(g, "dVoltage1Min", h.sRcvVoltage.dVoltage1Min);
    XmlNewChildDouble(g, "dVoltage1Max", h.sRcvVoltage.dVoltage1Max);
    XmlNewChildBool(g, "bVoltage2", h.sRcvVoltage.bVoltage2);
    XmlNewChildDouble(g, "dVoltage2Min", h.sRcvVoltage.dVoltage2Min);
    XmlNewChildDouble(g, "dVoltage2Max", h.sRcvVoltage.dVoltage2Max);
    XmlNewChildBool(XmlNewChild(section, "sPSU"), "bPSU", h.bPSU);
    XmlNewChildBool(section, "bFan", h.bFan);
    XmlNewChildBool(section, "bEmailNotify", h.bEmailNotify);
    XmlNewChildBool(section, "bRecoveryNotify", h.bRecoveryNotify);
    g = XmlNewChild(section, "sSenderMail");
    XmlNewChildText(g, "sSenderAddress", h.sSenderMail.sSenderAddress);
    XmlNewChildText(g, "sSenderPassword", std::string());
    XmlNewChildText(g, "sSenderSMTPServer", h.sSenderMail.sSenderSMTPServer);
    XmlNewChildBool(g, "bSenderSSLOn", h.sSenderMail.bSenderSSLOn);
    XmlNewChildInt(g, "iSenderPort", h.sSenderMail.iSenderPort);
    for (const SHealthInputAlert& alert : h.lInputSignals) {
        XMLElement* e = XmlNewChild(section, "lInputSignals");
        WriteSignalKey(XmlNewChild(e, "sMask"), alert.sMask);
        XmlNewChildBool(e, "bInputSelected", alert.bInputSelected);
        XmlNewChildBool(e, "bExpectFormat", alert.bExpectFormat);
        XmlNewChildInt(e, "iExpectWidth", alert.iExpectWidth);
        XmlNewChildInt(e, "iExpectHeight", alert.iExpectHeight);
        XmlNewChildDouble(e, "dExpectFramerate", alert.dExpectFramerate);
    }
    for (const SReceiverMail& mail : h.lReceiverMails) {
        XMLElement* e = XmlNewChild(section, "lReceiverMails");
        XmlNewChildText(e, "sName", mail.sName);
        XmlNewChildText(e, "sAddress", mail.sAddress);
    }
}

void CDeviceSections::ReadHealthSetting(CDeviceBase& d, const XMLElement* section)
{
    CHealthSetting& f = *d.m_healthSetting;
    f.SetAlwaysDisplay(XmlGetChildBool(section, "bAlwaysDisplay", false));
    f.SetVideoInputAlert(XmlGetChildBool(section, "bVideoInputAlert", false));
    f.SetNetworkCableAlert(XmlGetChildBool(section, "bNetworkCable", false));
    if (const XMLElement* g = XmlFindChild(section, "sRcvTemperature")) {
        SRcvTemperatureAlert alert;
        alert.bRcvTemperature = XmlGetChildBool(g, "bRcvTemperature", false);
        alert.dRcvTemperature = XmlGetChildDouble(g, "iRcvTemperature", 0.0);
        f.SetRcvTemperature(alert);
    }
    if (const XMLElement* g = XmlFindChild(section, "sRcvHumidity")) {
        SRcvHumidityAlert alert;
        alert.bRcvHumidity = XmlGetChildBool(g, "bRcvHumidity", false);
        alert.iRcvHumidity = XmlGetChildInt(g, "iRcvHumidity", 0);
        f.SetRcvHumidity(alert);
    }
    if (const XMLElement* g = XmlFindChild(section, "sRcvVoltage")) {
        SRcvVoltageAlert alert;
        alert.bVoltage1 = XmlGetChildBool(g, "bVoltage1", false);
        alert.dVoltage1Min = XmlGetChildDouble(g, "dVoltage1Min", 0.0);
        alert.dVoltage1Max = XmlGetChildDouble(g, "dVoltage1Max", 0.0);
        alert.bVoltage2 = XmlGetChildBool(g, "bVoltage2", false);
        alert.dVoltage2Min = XmlGetChildDouble(g, "dVoltage2Min", 0.0);
        alert.dVoltage2Max = XmlGetChildDouble(g, "dVoltage2Max", 0.0);
        alert.bVoltage3 = false;
        alert.dVoltage3Min = 5.0;
        alert.dVoltage3Max = 12.0;
        alert.bVoltage4 = false;
        alert.dVoltage4Min = 5.0;
        alert.dVoltage4Max = 12.0;
        f.SetVoltage(alert);
    }
    if (const XMLElement* g = XmlFindChild(section, "sPSU"))
        f.SetPSU(XmlGetChildBool(g, "bPSU", true));
    f.SetFan(XmlGetChildBool(section, "bFan", false));
    f.SetEmailNotify(XmlGetChildBool(section, "bEmailNotify", false));
    f.SetRecoveryNotify(XmlGetChildBool(section, "bRecoveryNotify", false));
    if (const XMLElement* g = XmlFindChild(section, "sSenderMail")) {
        SSenderMail mail;
        mail.sSenderAddress = XmlGetChildText(g, "sSenderAddress", std::string());
        mail.sSenderPassword = XmlGetChildText(g, "sSenderPassword", std::string());
        mail.sSenderSMTPServer = XmlGetChildText(g, "sSenderSMTPServer", std::string());
        mail.bSenderSSLOn = XmlGetChildBool(g, "bSenderSSLOn", false);
        mail.iSenderPort = XmlGetChildInt(g, "iSenderPort", 0);
        if (mail.sSenderPassword.empty()) {
            // Our own files carry no password: the one held stays.
            SHealthSetting held;
            f.GetHealthSetting(held);
            mail.sSenderPassword = held.sSenderMail.sSenderPassword;
        }
        f.SetSenderMail(mail);
    }
    for (const XMLElement* e = section->FirstChildElement("lInputSignals"); e;
         e = e->NextSiblingElement("lInputSignals")) {
        SHealthInputAlert alert;
        alert.sMask = ReadSignalKey(XmlFindChild(e, "sMask"));
        alert.bInputSelected = XmlGetChildBool(e, "bInputSelected", false);
        alert.bExpectFormat = XmlGetChildBool(e, "bExpectFormat", false);
        alert.iExpectWidth = XmlGetChildInt(e, "iExpectWidth", 0);
        alert.iExpectHeight = XmlGetChildInt(e, "iExpectHeight", 0);
        alert.dExpectFramerate = XmlGetChildDouble(e, "dExpectFramerate", 0.0);
        f.SetInputSignalInfo(alert);
    }
    std::vector<SReceiverMail> mails;
    for (const XMLElement* e = section->FirstChildElement("lReceiverMails"); e;
         e = e->NextSiblingElement("lReceiverMails")) {
        SReceiverMail mail;
        mail.sName = XmlGetChildText(e, "sName", std::string());
        mail.sAddress = XmlGetChildText(e, "sAddress", std::string());
        mails.push_back(std::move(mail));
    }
    f.SetReceiverMails(mails);
}
