#include "preference/PreferenceControl.h"

#include <QCoreApplication>
#include <QTranslator>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace {

constexpr int kDisplayChanged = 31;
constexpr int kTemperatureUnitChanged = 32;
constexpr int kLanguageInstalled = 33;
constexpr int kAdvancedModeChanged = 34;

} // namespace

void CPreferenceControl::Attach(CObserver* observer) { CSubject::Attach(observer); }
void CPreferenceControl::Detach(CObserver* observer) { CSubject::Detach(observer); }

void CPreferenceControl::NotifyWhen(bool changed, int eventCode)
{
    if (changed)
        Notify(eventCode);
}

bool CPreferenceControl::GetShowGrid() { return g_pConfigData->GetShowGrid(); }
void CPreferenceControl::SetShowGrid(bool on) { NotifyWhen(g_pConfigData->SetShowGrid(on), kDisplayChanged); }
bool CPreferenceControl::GetShowCabinetIndex() { return g_pConfigData->GetShowCabinetIndex(); }
void CPreferenceControl::SetShowCabinetIndex(bool on)
{
    NotifyWhen(g_pConfigData->SetShowCabinetIndex(on), kDisplayChanged);
}
bool CPreferenceControl::GetSnapGrid() { return g_pConfigData->GetSnapGrid(); }
void CPreferenceControl::SetSnapGrid(bool on) { NotifyWhen(g_pConfigData->SetSnapGrid(on), kDisplayChanged); }
bool CPreferenceControl::GetSnapCabinet() { return g_pConfigData->GetSnapCabinet(); }
void CPreferenceControl::SetSnapCabinet(bool on) { NotifyWhen(g_pConfigData->SetSnapCabinet(on), kDisplayChanged); }
int32_t CPreferenceControl::GetCabinetSelectMode() { return g_pConfigData->GetCabinetSelectMode(); }
void CPreferenceControl::SetCabinetSelectMode(int32_t mode) { g_pConfigData->SetCabinetSelectMode(mode); }
bool CPreferenceControl::GetAdvancedMode() { return g_pConfigData->GetAdvancedMode(); }
void CPreferenceControl::SetAdvancedMode(bool on)
{
    NotifyWhen(g_pConfigData->SetAdvancedMode(on), kAdvancedModeChanged);
}
bool CPreferenceControl::GetUseFahrenheit() { return g_pConfigData->GetUseFahrenheit(); }
void CPreferenceControl::SetUseFahrenheit(bool on)
{
    NotifyWhen(g_pConfigData->SetUseFahrenheit(on), kTemperatureUnitChanged);
}
bool CPreferenceControl::GetUseEnglish() { return g_pConfigData->GetUseEnglish(); }

void CPreferenceControl::SetLanguage(bool english, bool keepStored)
{
    // The translator lives as long as the application object: Qt keeps
    // consulting every installed translation, the newest first.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString resource =
        english ? QStringLiteral(":/language/VelmoraTQ_en_CN.qm") : QStringLiteral(":/language/VelmoraTQ_zh_CN.qm");
    if (!translator->load(resource)) {
        delete translator;
        return;
    }
    if (!keepStored)
        g_pConfigData->SetUseEnglish(english);
    QCoreApplication::installTranslator(translator);
    Notify(kLanguageInstalled);
}

bool CPreferenceControl::GetShowSaveParameters() { return g_pConfigData->GetShowSaveParameters(); }
bool CPreferenceControl::SetDefaultNetworkMode(bool on)
{
    m_runNetworkMode = -1;
    return g_pConfigData->SetDefaultNetworkMode(on);
}
bool CPreferenceControl::GetDefaultNetworkMode()
{
    const int run = m_runNetworkMode;
    if (run >= 0)
        return run != 0;
    return g_pConfigData->GetDefaultNetworkMode();
}
void CPreferenceControl::OverrideNetworkModeForRun(bool on) { m_runNetworkMode = on ? 1 : 0; }
bool CPreferenceControl::SetShowBackView(bool on) { return g_pConfigData->SetShowBackView(on); }
bool CPreferenceControl::GetShowBackView() { return g_pConfigData->GetShowBackView(); }
bool CPreferenceControl::SetMoveMode(int32_t mode) { return g_pConfigData->SetMoveMode(mode); }
int32_t CPreferenceControl::GetMoveMode() { return g_pConfigData->GetMoveMode(); }
