#pragma once
// Three processors for the processor-other control's tests: a recording
// Pelorin device, the real model, the three processors online with a
// current project each and the first selected alone (so it is current), a
// published project control, and a switch that hides one feature interface
// of one processor from the model's queries (a device object without it).
#include <set>
#include <string>
#include <utility>

#include "VelmoraTQModel/IDevicesData.h"
#include "prcother/ProcessorOtherControl.h"
#include "project/ProjectManageControl.h"
#include "support/control/ControlDevice.h"
#include "support/control/ModelProcessor.h"
#include "support/control/RecordingObserver.h"

namespace tqtest {

// The model's registry, answering as the real one except that the hidden
// interfaces of a processor are not found.
class CFeatureHidingDevices final : public IDevicesData {
public:
    explicit CFeatureHidingDevices(IDevicesData* real) : m_real(real) {}
    void Hide(const SUUID& prc, const char* iid) { m_hidden.insert({prc, iid}); }

    bool AddDevice(const SUUID& id, int32_t type, const std::string& name, int32_t kind) override
    {
        return m_real->AddDevice(id, type, name, kind);
    }
    bool FindDeviceIdByIp(uint32_t ip, SUUID& id) override { return m_real->FindDeviceIdByIp(ip, id); }
    bool GetDeviceIp(const SUUID& id, uint32_t& ip) override { return m_real->GetDeviceIp(id, ip); }
    int32_t GetDeviceCount() override { return m_real->GetDeviceCount(); }
    bool GetDeviceIdAt(int32_t index, SUUID& id) override { return m_real->GetDeviceIdAt(index, id); }
    void RemoveDevice(const SUUID& id) override { m_real->RemoveDevice(id); }
    bool RemoveAllDevices() override { return m_real->RemoveAllDevices(); }
    bool GetDevice(const SUUID& id, IDeviceBase** device) override { return m_real->GetDevice(id, device); }
    bool Reserved9() override { return m_real->Reserved9(); }
    bool Reserved10() override { return m_real->Reserved10(); }
    bool GetCurDevice(IDeviceBase** device) override { return m_real->GetCurDevice(device); }
    bool QueryCurInterface(const char* iid, void** out) override;
    bool QueryDeviceInterface(const SUUID& id, const char* iid, void** out) override;
    bool GetCabinetLibrary(ICabinetLibrary** library) override { return m_real->GetCabinetLibrary(library); }
    IDeviceBase* CreateDevice(const SUUID& id, int32_t type, int32_t kind) override
    {
        return m_real->CreateDevice(id, type, kind);
    }
    bool GetDeviceByRecord(const uint8_t* record, IDeviceBase** device) override
    {
        return m_real->GetDeviceByRecord(record, device);
    }

private:
    bool Hidden(const SUUID& id, const char* iid) const;

    IDevicesData* m_real;
    std::set<std::pair<SUUID, std::string>> m_hidden;
};

class CPrcOtherScene {
public:
    CPrcOtherScene();
    ~CPrcOtherScene();
    CPrcOtherScene(const CPrcOtherScene&) = delete;
    CPrcOtherScene& operator=(const CPrcOtherScene&) = delete;

    // All three selected, in order (no processor is current then).
    void SelectAll();
    void SetOnline(const CModelProcessor& processor, bool online);
    // Drops the processor's current project.
    void CloseProject(const CModelProcessor& processor);
    // The device object of that processor answers no query for the interface.
    void Hide(const CModelProcessor& processor, const char* iid) { m_hiding.Hide(processor.Id(), iid); }
    // The processor ids the calls of that command named, in order.
    std::vector<SUUID> Targets(const std::string& command) const;
    // The processor's feature as the real model holds it (hidden or not).
    template <class F>
    F* Model(const CModelProcessor& processor, const char* iid) const
    {
        void* found = nullptr;
        return m_realDevices->QueryDeviceInterface(processor.Id(), iid, &found) ? static_cast<F*>(found) : nullptr;
    }

    CControlDevice device;
    CModelProcessor first;
    CModelProcessor second{8192, 2160, false};
    CModelProcessor third{8192, 2160, false};
    CProjectManageControl projects;
    CProcessorOtherControl control;
    CRecordingObserver observer;

private:
    IProjectManageControl* m_savedProjects = nullptr;
    IDevicesData* m_realDevices = nullptr;
    CFeatureHidingDevices m_hiding;
};

} // namespace tqtest

#include <sstream>

#include <QImage>

#include "VelmoraTQModel/IBlackout.h"
#include "VelmoraTQModel/IFailover.h"
#include "VelmoraTQModel/IFreeze.h"
#include "VelmoraTQModel/InterfaceIds.h"

namespace tqtest {

// Records as one text each, to compare and to show in a failure.
inline std::string Text(const STestPatternFormat& f) { return std::to_string(f.PictureFormat) + (f.PictureRestrict ? " restrict" : " free"); }
inline std::string Text(const STestPatternAdjustment& a)
{
    return std::to_string(a.speed) + ' ' + std::to_string(a.spacing) + ' ' + std::to_string(a.gradientStretch);
}
inline std::string Text(const STestPatternColor& c)
{
    return std::to_string(c.red) + ' ' + std::to_string(c.green) + ' ' + std::to_string(c.blue) + " alpha " +
           std::to_string(c.reserved);
}
inline std::string Text(const SGenlockSource& g)
{
    std::ostringstream out;
    out << g.source << " signal " << g.slotNum << ' ' << g.boardType << ' ' << g.sameBoardIndex << ' '
        << g.signalIndex << ' ' << g.signalType << " rate " << g.frameRate;
    return out.str();
}
inline std::string Text(const SPhaseOffset& p)
{
    std::ostringstream out;
    out << p.offset << ' ' << p.angleDegree << ' ' << p.fractionPercent << ' ' << p.absoluteRows << ' '
        << p.absolutePixels;
    return out.str();
}
inline std::string Text(const SFramerateMulti& m)
{
    return std::to_string(m.FramerateMultiMode) + ' ' + std::to_string(m.FrequencyMultiplication) + ' ' +
           std::to_string(m.FramerateMultiplication);
}
inline std::string Text(const FrameInfoArray& frames)
{
    std::ostringstream out;
    for (const SFrameInfo& f : frames)
        out << '[' << f.eFrameType << ' ' << f.iOffsetX << ' ' << f.iOffsetY << ' ' << f.sColorR << ' ' << f.sColorG
            << ' ' << f.sColorB << ' ' << f.reserved << ']';
    return out.str();
}
inline std::string Text(const SShutterSync& s)
{
    std::ostringstream out;
    out << s.eMode << ' ' << s.eShutterPos << ' ' << s.bPrioritiseRefreshRate << ' ' << s.dShutterSpeed << ' '
        << s.dShutterAngle << ' ' << s.bCameraFrameRateMatchGenlock << ' ' << s.dCameraFrameRateCustom << ' '
        << s.SensorType << ' ' << s.ReadoutTime;
    return out.str();
}
inline std::string Text(const SVirtualPixels& v)
{
    return std::to_string(v.eMode) + ' ' + std::to_string(v.eRouting) + ' ' + std::to_string(v.eRow) + ' ' +
           std::to_string(v.eCol);
}
inline std::string Text(const S3DInfo& d)
{
    std::ostringstream out;
    out << "type " << d.eType << " inputs";
    for (const S3DInput& i : d.inputs)
        out << " [" << i.slotNum << ' ' << i.boardType << ' ' << i.sameBoardIndex << ' ' << i.signalIndex << ' '
            << i.eSignalType << ' ' << i.eSourceFormat << ']';
    auto eye = [&](const S3DEye& e) {
        out << " (" << e.slotNum << ' ' << e.boardType << ' ' << e.sameBoardIndex << ' ' << e.signalIndex << ' '
            << e.eSignalType << ')';
    };
    out << " left " << d.bLeftPriority << " delay " << d.iMsDelay << ' ' << d.iUsDelay << ' ' << d.iNsDelay;
    eye(d.RightEye1);
    out << ' ' << d.iSourceFormat1;
    eye(d.LeftEye2);
    eye(d.RightEye2);
    out << ' ' << d.iSourceFormat2 << " priorities " << d.P0 << ' ' << d.P1 << ' ' << d.P2 << ' ' << d.P3
        << " delay " << d.iDoubleMsDelay << ' ' << d.iDoubleUsDelay << ' ' << d.iDoubleNsDelay;
    return out.str();
}

// A small picture of one colour with a gradient, for the picture members.
inline QImage Picture(int side, QRgb tint)
{
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.setPixel(x, y, qRgb((qRed(tint) + x) % 256, (qGreen(tint) + y) % 256, qBlue(tint)));
    return image;
}

} // namespace tqtest
