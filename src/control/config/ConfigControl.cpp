/*
 * Answers configuration queries from three places: two flags pass straight through to
 * g_pConfigData, paths are built below the user's Documents folder, and local addresses come from
 * the sources given at construction. GetLocalIPList only copies what RefreshLocalIPList has
 * gathered, so the list is empty until that has run.
 */
#include "config/ConfigControl.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "VelmoraTQModel/IConfigData.h"
#include "VelmoraTQModel/VelmoraTQModel.h"

namespace {

QString FamilyPath(const char* suffix)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QString::fromLatin1(suffix);
}

QString MadeFolder(const char* suffix)
{
    const QString path = FamilyPath(suffix);
    // mkpath also creates missing parents. Its result is not checked, so a returned path does not
    // prove that the folder exists.
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

const char* const kConfigFolder = "/Halvane/Velmora/Config/";

} // namespace

CConfigControl::CConfigControl(tqctl::SLocalAddressSources sources) : m_sources(std::move(sources)) {}

void CConfigControl::RefreshLocalIPList()
{
    for (const auto* source : {&m_sources.hostAddresses, &m_sources.interfaceAddresses, &m_sources.gatewayAddresses}) {
        // An empty std::function would throw when called, so an unset source is skipped.
        if (*source)
            m_localIPList.append((*source)());
    }
}

bool CConfigControl::GetExpandProperty() { return g_pConfigData->GetExpandProperty(); }
void CConfigControl::SetExpandProperty(bool on) { g_pConfigData->SetExpandProperty(on); }
bool CConfigControl::GetShowStandardGamut() { return g_pConfigData->GetShowStandardGamut(); }
void CConfigControl::SetShowStandardGamut(bool on) { g_pConfigData->SetShowStandardGamut(on); }

void CConfigControl::GetLocalIPList(QList<uint32_t>& addresses) { addresses = m_localIPList; }

QString CConfigControl::GetThirdPartyLicensePath()
{
    const QString path = FamilyPath("/Halvane/Velmora/Config/ThirdPartyLicense.txt");
    // Unlike the folder getters this creates nothing; an absent file gives an empty string.
    return QFileInfo::exists(path) ? path : QString();
}

QString CConfigControl::GetSimulatorFolder() { return MadeFolder("/Halvane/Velmora/Simulators/Processor/"); }
QString CConfigControl::GetConfigFolder() { return MadeFolder(kConfigFolder); }
QString CConfigControl::GetPrcListFilePath() { return MadeFolder(kConfigFolder) + QStringLiteral("prcList.dplf"); }
