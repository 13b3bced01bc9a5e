// What the menu bar's actions do, and the import of the user's cabinet
// packages at start-up.
#include "TQMenuBar/TQMenuBar.h"

#include "bar/UserFiles.h"
#include "launcher/MiddleDlg.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "TQCustomControl/MessageBox.h"
#include "TQModuleDialog/AboutDialog.h"
#include "TQModuleDialog/CabinetLibraryDialog.h"
#include "TQModuleDialog/RWChromaDataDialog.h"
#include "TQModuleDialog/RWModuleCurrentGainDialog.h"
#include "TQModuleDialog/RWModuleUIDDialog.h"
#include "TQModuleDialog/ReadCaliDataDialog.h"
#include "TQModuleDialog/WriteCaliDataDialog.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

void CTQMenuBar::DealMenuBar(int id)
{
    switch (id) {
    case enActNetworkMode:
    case enActProcessorMode:
        SwitchSendMode(id == enActNetworkMode);
        break;
    case enActAbout:
        ShowAbout();
        break;
    case enActUserManual:
        OpenUserManual();
        break;
    case enActCabinetLibrary:
        RunCabinetLibrary();
        break;
    case enActFahrenheit:
        SwitchFahrenheit();
        break;
    case enActModuleSN:
        RunModuleDialog<CRWModuleUIDDialog>();
        break;
    case enActModuleCurrentGain:
        RunModuleDialog<CRWModuleCurrentGainDialog>();
        break;
    case enActCabinetConfig:
        RunCabinetConfig();
        break;
    case enActCabinetGamut:
        StartGamutDetection();
        break;
    case enActBrightnessRead:
    case enActChromaRead:
    case enActBrightnessWrite:
    case enActChromaWrite:
        StartCaliDataDialog(id);
        break;
    case enActEnglish:
    case enActChinese:
        SwitchLanguage(id == enActEnglish);
        break;
    default:
        // 15 and 18 only open their submenus.
        break;
    }
}

void CTQMenuBar::SwitchSendMode(bool networkMode)
{
    // The pair is not an exclusive group: triggering the checked entry
    // unchecks it, and it is checked again here.
    Action(enActProcessorMode)->setChecked(!networkMode);
    Action(enActNetworkMode)->setChecked(networkMode);
    const bool changed = !g_pPreferenceControl || g_pPreferenceControl->GetDefaultNetworkMode() != networkMode;
    if (g_pPreferenceControl)
        g_pPreferenceControl->SetDefaultNetworkMode(networkMode);
    emit ModeChanged();
    // The switch made a new stand-in processor for the adapter's cards: its
    // cabinet library is filled from the library folder, as at the start.
    if (networkMode && changed)
        LoadCabinetLib();
}

void CTQMenuBar::SwitchFahrenheit()
{
    if (g_pPreferenceControl)
        g_pPreferenceControl->SetUseFahrenheit(Action(enActFahrenheit)->isChecked());
    emit ShowFahrenheit();
}

void CTQMenuBar::SwitchLanguage(bool english)
{
    m_bEnglish = english;
    Action(enActEnglish)->setChecked(m_bEnglish);
    Action(enActChinese)->setChecked(!m_bEnglish);
    // Stored and installed also when it is the language shown: the
    // language change that follows retitles the bar.
    if (g_pPreferenceControl)
        g_pPreferenceControl->SetLanguage(m_bEnglish, false);
}

void CTQMenuBar::OpenUserManual()
{
    const bool english = !g_pPreferenceControl || g_pPreferenceControl->GetUseEnglish();
    const QString path = tqmenubar::UserManualPath(english);
    // A missing manual is told here; the desktop's handler would say so
    // only on standard error.
    if (!QFileInfo(path).isFile()) {
        CMessageBox::critical(this, tr("User manual"),
                              tr("The file %1 does not exist.").arg(QDir::toNativeSeparators(path)), CMB_Ok, CMB_Ok);
        return;
    }
    // A local-file URL keeps spaces and Chinese names in one argument. A
    // desktop without a program for the file is told here too.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        CMessageBox::critical(this, tr("User manual"),
                              tr("No program on this system opens %1.").arg(QDir::toNativeSeparators(path)), CMB_Ok,
                              CMB_Ok);
}

void CTQMenuBar::ShowAbout()
{
    // One box for the bar's life, owned by the main window; it hides
    // itself when it loses the focus.
    if (!m_pAboutDialog)
        m_pAboutDialog = new CAboutDialog(parentWidget(), m_bEnglish);
    m_pAboutDialog->show();
    m_pAboutDialog->activateWindow();
    m_pAboutDialog->setFocus(Qt::OtherFocusReason);
}

void CTQMenuBar::RunCabinetLibrary()
{
    {
        CCabinetLibraryDialog dialog(this);
        dialog.exec();
    }
    // The side panel shows the source packs the operator may have changed.
    emit RefreshSidePanel();
}

void CTQMenuBar::RunCabinetConfig()
{
    // The tool bar detects nothing while the tool has the cards.
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(true);
    {
        CMiddleDlg launcher(this, m_bEnglish, m_adapterNameSource ? m_adapterNameSource() : QString());
        launcher.exec();
    }
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(false);
}

bool CTQMenuBar::OneSelectedCard(int& port, int& card) const
{
    if (!g_pRuntimeControl)
        return false;
    std::vector<SRcvCardKey> selected;
    g_pRuntimeControl->GetSelectedRcvList(selected);
    if (selected.size() != 1)
        return false;
    port = selected.front().sPortMask.globalPortIndex;
    card = selected.front().index;
    return true;
}

template <typename Dialog>
void CTQMenuBar::RunModuleDialog()
{
    int port = 0;
    int card = 0;
    if (!OneSelectedCard(port, card))
        return;
    // The tool bar detects nothing while a tool dialog talks to the card.
    g_pRuntimeControl->SetModalDialogOpen(true);
    {
        Dialog dialog(this, port, card);
        dialog.exec();
    }
    g_pRuntimeControl->SetModalDialogOpen(false);
}

void CTQMenuBar::LoadCabinetLib()
{
    const QString folder = tqmenubar::CabinetLibraryFolder();
    QDir dir(folder);
    if (!dir.exists())
        QDir().mkpath(folder);
    const QStringList names = dir.entryList({QStringLiteral("*.cbp")}, QDir::Files | QDir::Readable,
                                            QDir::Name | QDir::IgnoreCase);
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    if (!library)
        return;
    // A package that cannot be imported is left out; the others still are.
    for (const QString& name : names) {
        // Regular files only, also behind a link: a pipe or a device named
        // like a package would hold up the start.
        const QString path = folder + name;
        if (QFileInfo(path).isFile())
            library->ImportPackFile(path, true);
    }
}

void CTQMenuBar::StartGamutDetection()
{
    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(cards);
    if (cards.empty())
        return;
    // One window at a time: the entry triggered again while it is up adds
    // nothing.
    if (m_bGamutOpen)
        return;
    m_bGamutOpen = true;
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(true);
    if (!m_pChromaDataDialog) {
        m_pChromaDataDialog = new CRWChromaDataDialog(this);
        connect(m_pChromaDataDialog, &CRWChromaDataDialog::CalibrationModeChanged, this,
                &CTQMenuBar::CardStatesChanged);
    }
    // The window shows at once and reads the cabinets under its overlay.
    m_pChromaDataDialog->ReadOnShow();
    m_pChromaDataDialog->exec();
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(false);
    m_bGamutOpen = false;
    // Closing read the first card again: the side panel shows what it holds.
    emit CardStatesChanged();
}

void CTQMenuBar::StartCaliDataDialog(int id)
{
    // The entry triggered again while its dialog is up adds nothing.
    if (m_bCaliDataBusy.exchange(true))
        return;
    // Raised from the start: the tool bar detects nothing while the dialog
    // reads the cards, and nothing until it has closed.
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(true);
    RunCaliDataDialog(id);
}

void CTQMenuBar::RunCaliDataDialog(int id)
{
    switch (id) {
    // Each shows at once and reads the cards' module serial numbers under
    // its overlay.
    case enActBrightnessRead:
    case enActChromaRead: {
        CReadCaliDataDialog dialog(id == enActChromaRead, this, true);
        dialog.exec();
        break;
    }
    case enActBrightnessWrite:
    case enActChromaWrite: {
        CWriteCaliDataDialog dialog(id == enActChromaWrite, this, true);
        dialog.exec();
        break;
    }
    default:
        break;
    }
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(false);
    m_bCaliDataBusy.store(false);
}
