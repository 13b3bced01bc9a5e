// What the menu bar's actions do, and the import of the user's cabinet
// packages at start-up.
#include "TQMenuBar/TQMenuBar.h"

#include "bar/ModuleSerialPass.h"
#include "bar/UserFiles.h"
#include "launcher/MiddleDlg.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "TQCustomControl/MessageBox.h"
#include "TQCustomControl/PoolTask.h"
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
    // One detection at a time: the entry triggered again while one runs
    // (its dialog not yet up) adds nothing.
    if (m_bGamutDetecting.exchange(true))
        return;
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(true);
    // The read takes a few seconds before the dialog can show.
    if (!m_bGamutBusyCursor) {
        m_bGamutBusyCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    tqpool::Start([this]() { DetectColorGamut(); });
}

void CTQMenuBar::DetectColorGamut()
{
    int unanswered = 0;
    if (g_pRcvOpControl) {
        unanswered = int(g_pRcvOpControl->DetectColorGamut());
    } else if (g_pRuntimeControl) {
        // Nothing can be read: no card answered.
        std::vector<SRcvCardKey> cards;
        g_pRuntimeControl->GetSelectedRcvList(cards);
        unanswered = int(cards.size());
    }
    // Told under the lock: the bar's destructor, waiting on it, cannot go
    // on (and take the lock and the condition with it) before this task has
    // let go of both.
    std::lock_guard<std::mutex> lock(m_gamutMutex);
    emit ShowColorGamut(unanswered);
    m_bGamutDetecting.store(false);
    m_gamutEnded.notify_all();
}

void CTQMenuBar::RunChromaDataDialog(int unanswered)
{
    if (!m_pChromaDataDialog) {
        m_pChromaDataDialog = new CRWChromaDataDialog(this);
        connect(m_pChromaDataDialog, &CRWChromaDataDialog::CalibrationModeChanged, this,
                &CTQMenuBar::CardStatesChanged);
    }
    if (m_bGamutBusyCursor) {
        m_bGamutBusyCursor = false;
        QApplication::restoreOverrideCursor();
    }
    m_pChromaDataDialog->SetOpeningRead(unanswered);
    m_pChromaDataDialog->exec();
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(false);
    // Closing read the first card again: the side panel shows what it holds.
    emit CardStatesChanged();
}

void CTQMenuBar::OnlyDetectColorGamut()
{
    const int unanswered = g_pRcvOpControl ? int(g_pRcvOpControl->DetectColorGamut()) : 0;
    // Nothing to run before the tools entry has made the dialog.
    if (m_pChromaDataDialog) {
        m_pChromaDataDialog->SetOpeningRead(unanswered);
        m_pChromaDataDialog->exec();
    }
}

void CTQMenuBar::StartCaliDataDialog(int id)
{
    // The entry triggered again before its dialog is up adds nothing.
    if (m_bCaliDataBusy.exchange(true))
        return;
    // Raised from the start: the tool bar detects nothing while the pass
    // reads the cards, and nothing until the dialog has closed.
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetModalDialogOpen(true);
    {
        std::lock_guard<std::mutex> lock(m_caliPassMutex);
        m_bCaliPassRunning = true;
    }
    // Off the GUI thread, so the progress overlay can paint the pass.
    tqpool::Start([this, id]() {
        tqmenubar::ReadModuleSerials();
        // Told under the lock: the bar's destructor, waiting on it, cannot
        // go on before this task has let go of the bar.
        std::lock_guard<std::mutex> lock(m_caliPassMutex);
        emit CaliPassEnded(id);
        m_bCaliPassRunning = false;
        m_caliPassEnded.notify_all();
    });
}

void CTQMenuBar::RunCaliDataDialog(int id)
{
    switch (id) {
    case enActBrightnessRead:
    case enActChromaRead: {
        CReadCaliDataDialog dialog(id == enActChromaRead, this);
        dialog.exec();
        break;
    }
    case enActBrightnessWrite:
    case enActChromaWrite: {
        CWriteCaliDataDialog dialog(id == enActChromaWrite, this);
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
