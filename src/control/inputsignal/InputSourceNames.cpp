// What a view shows for an input: its name (card number, connector, input
// number), its title with the detected format, its board's name and its
// connector icon; and the EDID presets a view offers. Nothing here talks to
// a processor or changes anything.
//
// The card number is the slot number minus 15 (slot 16 holds card 1), the
// input number the signal index plus 1; both are written as they come, so
// slot 14 gives card -1.
#include <cstddef>

#include <QCoreApplication>

#include "inputsignal/InputSignalAccess.h"
#include "inputsignal/InputSignalControl.h"

namespace {

constexpr int32_t kFirstCardSlot = 16;

struct SConnector {
    const char* inputName;  // %1 card, %2 input
    const char* boardName;  // %1 card
    const char* icon;       // resource path without suffix; null for none
};

// The connector of a signal type; null for a type without one.
const SConnector* ConnectorOf(int32_t signalType)
{
    static const SConnector connectors[] = {
        {"%1-SDI%2", "%1-SDI", ":/image/video/sdi"},
        {"%1-HDMI%2", "%1-HDMI", ":/image/video/hdmi"},
        {"%1-DP%2", "%1-DP", ":/image/video/dp"},
        {"%1-ST2110", "%1-ST2110", nullptr},  // no input number on an ST 2110 card
    };
    if (signalType < 0 || size_t(signalType) >= std::size(connectors))
        return nullptr;
    return &connectors[signalType];
}

const QString kUnknown = QStringLiteral("Unknown");

qlonglong CardNumber(const SSignalMask& mask) { return qlonglong(mask.slotNum) - (kFirstCardSlot - 1); }
qlonglong InputNumber(const SSignalMask& mask) { return qlonglong(mask.sourceIndex) + 1; }

struct SPreset {
    const char* size;  // the untranslated parts of the name
    const char* rate;
    int32_t width;
    int32_t height;
    double frameRate;
};

const SPreset kPresets[] = {
    {"4096x2160", "60Hz", 4096, 2160, 60.0},  {"3840x2160", "60Hz", 3840, 2160, 60.0},
    {"1920x1080", "60Hz", 1920, 1080, 60.0},  {"3072x1728", "100Hz", 3072, 1728, 100.0},
    {"2800x1575", "120Hz", 2800, 1575, 120.0}, {"2560x1440", "144Hz", 2560, 1440, 144.0},
};
// The preset after the table: chosen by hand, no size of its own.
constexpr uint32_t kCustomPreset = std::size(kPresets);

} // namespace

QString CInputSignalControl::GetInputSourceName(const SSignalMask& mask)
{
    const SConnector* connector = ConnectorOf(mask.eSignalType);
    if (!connector)
        return kUnknown;
    QString name = QString::fromLatin1(connector->inputName).arg(CardNumber(mask));
    if (name.contains(QLatin1String("%2")))
        name = name.arg(InputNumber(mask));
    return name;
}

QString CInputSignalControl::GetInputBoardName(const SSignalMask& mask)
{
    const SConnector* connector = ConnectorOf(mask.eSignalType);
    return connector ? QString::fromLatin1(connector->boardName).arg(CardNumber(mask)) : kUnknown;
}

QString CInputSignalControl::GetInputSourceIcon(const SSignalMask& mask, bool thumbnail)
{
    const SConnector* connector = ConnectorOf(mask.eSignalType);
    if (!connector || !connector->icon)
        return QString();
    QString path = QString::fromLatin1(connector->icon);
    if (thumbnail)
        path += QLatin1String("Thum");
    return path + QLatin1String(".png");
}

QString CInputSignalControl::GetInputSourceTitle(const SSignalMask& mask)
{
    const QString name = GetInputSourceName(mask);
    IInputSignal* model = tqctl::input::Current();
    if (!model)
        return name;
    const SInputSourceStatus timing = model->GetSignalStatus(mask);
    // The area as the processor's 32-bit product: a size whose product
    // wraps to 0 or below counts as no signal.
    const int32_t area =
        int32_t(uint32_t(timing.iResolutionWidth) * uint32_t(timing.iResolutionHeight));
    if (!model->IsSignalConnected(mask) || area <= 0)
        return name + QCoreApplication::translate("QObject", " No signal");
    const QString format = timing.bInterlaced ? QStringLiteral(" %1x%2i@%3Hz") : QStringLiteral(" %1x%2@%3Hz");
    return name + format.arg(timing.iResolutionWidth)
                      .arg(timing.iResolutionHeight)
                      .arg(QString::number(timing.dFrameRate, 'f', 3));
}

QString CInputSignalControl::GetEDIDPresetName(uint32_t index)
{
    if (index < kCustomPreset) {
        const SPreset& preset = kPresets[index];
        return QString::fromLatin1(preset.size) + tr(" up to ") + QString::fromLatin1(preset.rate);
    }
    if (index == kCustomPreset)
        return tr("Custom");
    return QString();
}

QSize CInputSignalControl::GetEDIDPresetSize(uint32_t index)
{
    if (index >= kCustomPreset)
        return QSize(0, 0);
    return QSize(kPresets[index].width, kPresets[index].height);
}

double CInputSignalControl::GetEDIDPresetFrameRate(uint32_t index)
{
    return index < kCustomPreset ? kPresets[index].frameRate : 0.0;
}
