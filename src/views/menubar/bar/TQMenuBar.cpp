/*
 * Builds the main menu bar and keeps its texts, check marks and enabled states in step with
 * language, preferences, card selection and running operations. Menus and actions live in maps
 * keyed by id, and GetTextByID supplies the text for both, so a language change just walks the
 * maps again. Every action's trigger ends in DealMenuBar with its id. Enabling has two layers:
 * SetAllEnabled switches everything, then RcvSelectChanged narrows it to what the selection and
 * the card count allow, unless m_bProgress holds it back.
 */
#include "TQMenuBar/TQMenuBar.h"

#include "TQModuleDialog/RWChromaDataDialog.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

#include <algorithm>
#include <vector>

#include "TQModuleDialog/AboutDialog.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

namespace {

constexpr int kBarHeight = 32;
constexpr int kBlankIconSize = 16;

// Entries without a check mark carry a transparent icon, so every text of
// a menu starts at the same place.
QIcon BlankIcon()
{
    QPixmap pixmap(kBlankIconSize, kBlankIconSize);
    pixmap.fill(Qt::transparent);
    return QIcon(pixmap);
}

// An id with a check mark must be listed here; otherwise InitAction gives it the blank icon and
// its mark does not show.
bool IsCheckable(int id)
{
    switch (id) {
    case CTQMenuBar::enActNetworkMode:
    case CTQMenuBar::enActProcessorMode:
    case CTQMenuBar::enActFahrenheit:
    case CTQMenuBar::enActEnglish:
    case CTQMenuBar::enActChinese:
        return true;
    default:
        return false;
    }
}

// Whether the current processor has receiving cards (all its ports).
bool HasReceivingCards()
{
    // Also false without a receiver control, which leaves the calibration entries disabled.
    return g_pReceiverControl && g_pReceiverControl->GetRcvCount(-1) > 0;
}

} // namespace

CTQMenuBar::CTQMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    IPreferenceControl* preference = g_pPreferenceControl;
    // Both mode flags must be read before InitAction, which sets the check marks from them.
    // Without a preference control they keep their initial values.
    if (preference)
        m_bEnglish = preference->GetUseEnglish();
    setFixedHeight(kBarHeight);
    if (preference)
        m_bNetworkMode = preference->GetDefaultNetworkMode();
    LoadCabinetLib();
    // The order matters: InitMenu and SetConnection fetch the actions that InitAction puts in the
    // map.
    InitAction();
    InitMenu();
    SetConnection();
    // The catalogue of the stored language, without storing it again.
    if (preference)
        preference->SetLanguage(m_bEnglish, true);
}

CTQMenuBar::~CTQMenuBar()
{
    // Either pointer may be null if its dialog was never created; delete then does nothing.
    delete m_pChromaDataDialog;
    delete m_pAboutDialog;
}

CAboutDialog* CTQMenuBar::AboutDialog() const
{
    return m_pAboutDialog;
}

// The text is translated at the moment of the call, so asking again after a language change gives
// the new wording. An id not listed yields an empty text.
QString CTQMenuBar::GetTextByID(int id) const
{
    switch (id) {
    case enMenuSendMode: return tr("Send mode");
    case enMenuSettings: return tr("Settings");
    case enMenuTools: return tr("Tools");
    case enMenuLanguage: return tr("Language");
    case enMenuHelp: return tr("Help");
    case enActNetworkMode: return tr("Network interface mode");
    case enActProcessorMode: return tr("Processor mode");
    case enActAbout: return tr("About");
    case enActUserManual: return tr("User manual");
    case enActCabinetLibrary: return tr("Cabinet library...");
    case enActFahrenheit: return tr("Show Fahrenheit(ºF)");
    case enActModuleSN: return tr("Read/Write module S/N...");
    case enActModuleCurrentGain: return tr("Read/Write module current gain...");
    case enActCabinetGamut: return tr("Read/Write cabinet gamut data...");
    case enActBrightnessData: return tr("Read/Write brightness calibration data");
    case enActBrightnessRead:
    case enActChromaRead: return tr("Read...");
    case enActBrightnessWrite:
    case enActChromaWrite: return tr("Write...");
    case enActChromaData: return tr("Read/Write chroma calibration data");
    case enActCabinetConfig: return tr("Configure cabinet parameters...");
    // Each language is named in its own words, whatever the interface shows.
    case enActEnglish: return QStringLiteral("English");
    case enActChinese: return QString::fromUtf8("中文");
    default: return QString();
    }
}

QKeySequence CTQMenuBar::GetShortCutByID(int) const
{
    return QKeySequence();
}

void CTQMenuBar::InitAction()
{
    const QIcon blank = BlankIcon();
    // Relies on the action ids being consecutive: each number in the range gets an action, and one
    // without a case in GetTextByID would show an empty entry.
    for (int id = kFirstAction; id <= kLastAction; ++id) {
        auto* action = new QAction(GetTextByID(id), this);
        m_mapAction.insert(id, action);
        if (IsCheckable(id))
            action->setCheckable(true);
        else
            action->setIcon(blank);
    }
    // The two entries of a pair take opposite marks from one flag, so exactly one of them starts
    // checked.
    Action(enActNetworkMode)->setChecked(m_bNetworkMode);
    Action(enActProcessorMode)->setChecked(!m_bNetworkMode);
    Action(enActFahrenheit)->setChecked(g_pPreferenceControl && g_pPreferenceControl->GetUseFahrenheit());
    Action(enActEnglish)->setChecked(m_bEnglish);
    Action(enActChinese)->setChecked(!m_bEnglish);

    // Menu roles matter on macOS, where Qt moves entries with AboutRole or ApplicationSpecificRole
    // into the application menu. NoRole keeps an entry where it was added, rather than letting Qt
    // decide by its text.
    Action(enActAbout)->setMenuRole(QAction::AboutRole);
    Action(enActUserManual)->setMenuRole(QAction::NoRole);
    Action(enActCabinetLibrary)->setMenuRole(QAction::NoRole);
    // Goes by enum value, so an id inserted between these two gets the same role.
    for (int id = enActModuleSN; id <= enActCabinetConfig; ++id)
        Action(id)->setMenuRole(QAction::ApplicationSpecificRole);

    // These three need selected cards and nothing is selected yet; RcvSelectChanged enables them
    // later.
    Action(enActModuleSN)->setEnabled(false);
    Action(enActModuleCurrentGain)->setEnabled(false);
    Action(enActCabinetGamut)->setEnabled(false);
    const bool cards = HasReceivingCards();
    Action(enActBrightnessData)->setEnabled(cards);
    Action(enActChromaData)->setEnabled(cards);
    Action(enActCabinetConfig)->setEnabled(true);
    Action(enActCabinetLibrary)->setEnabled(true);
}

void CTQMenuBar::InitMenu()
{
    // The order of these calls is the order of the menus in the bar.
    InitSendMode();
    InitSettings();
    InitTools();
    InitLanguages();
    InitHelp();
    SetText();
}

QMenu* CTQMenuBar::AddMenu(int id)
{
    auto* menu = new QMenu(GetTextByID(id), this);
    addMenu(menu);
    // The map is what SetText walks: a menu left out of it would keep its old title after a
    // language change.
    m_mapMenu.insert(id, menu);
    return menu;
}

void CTQMenuBar::InitSendMode()
{
    QMenu* menu = AddMenu(enMenuSendMode);
    menu->addAction(Action(enActNetworkMode));
    menu->addAction(Action(enActProcessorMode));
    menu->setMinimumWidth(kMenuMinWidth);
}

void CTQMenuBar::InitSettings()
{
    QMenu* menu = AddMenu(enMenuSettings);
    menu->addAction(Action(enActCabinetLibrary));
    menu->addSeparator();
    menu->addAction(Action(enActFahrenheit));
    menu->setMinimumWidth(kMenuMinWidth);
}

void CTQMenuBar::InitTools()
{
    QMenu* menu = AddMenu(enMenuTools);
    menu->addAction(Action(enActModuleSN));
    menu->addAction(Action(enActModuleCurrentGain));
    menu->addAction(Action(enActCabinetGamut));
    menu->addSeparator();

    // The two submenus are not in m_mapMenu. Their entry in the tools menu is the action that owns
    // them, so SetText renames it with the other actions, and disabling that action closes off the
    // whole submenu.
    auto* brightness = new QMenu(this);
    brightness->setMinimumWidth(kMenuMinWidth);
    brightness->addAction(Action(enActBrightnessRead));
    brightness->addAction(Action(enActBrightnessWrite));
    Action(enActBrightnessData)->setMenu(brightness);
    menu->addAction(Action(enActBrightnessData));

    auto* chroma = new QMenu(this);
    chroma->setMinimumWidth(kMenuMinWidth);
    chroma->addAction(Action(enActChromaRead));
    chroma->addAction(Action(enActChromaWrite));
    Action(enActChromaData)->setMenu(chroma);
    menu->addAction(Action(enActChromaData));

    menu->addSeparator();
    menu->addAction(Action(enActCabinetConfig));
    // A menu not shown yet has no width of its own to add the margin to:
    // it is measured as after a language change.
    FitToolsMenu();
}

void CTQMenuBar::InitLanguages()
{
    QMenu* menu = AddMenu(enMenuLanguage);
    menu->addAction(Action(enActEnglish));
    menu->addAction(Action(enActChinese));
    menu->setMinimumWidth(kMenuMinWidth);
}

void CTQMenuBar::InitHelp()
{
    QMenu* menu = AddMenu(enMenuHelp);
    menu->addAction(Action(enActAbout));
    menu->addAction(Action(enActUserManual));
    menu->setMinimumWidth(kMenuMinWidth);
}

void CTQMenuBar::SetConnection()
{
    // The id is captured by value, so each action reports its own. With this as context, the
    // connections end with the menu bar.
    for (int id = kFirstAction; id <= kLastAction; ++id)
        connect(Action(id), &QAction::triggered, this, [this, id]() { DealMenuBar(id); });
    // Emitted on the pool thread of the detection: the dialog runs on the
    // GUI thread.
}

void CTQMenuBar::SetText()
{
    for (auto it = m_mapMenu.cbegin(); it != m_mapMenu.cend(); ++it)
        it.value()->setTitle(GetTextByID(it.key()));
    for (auto it = m_mapAction.cbegin(); it != m_mapAction.cend(); ++it)
        it.value()->setText(GetTextByID(it.key()));
}

void CTQMenuBar::FitToolsMenu()
{
    QMenu* tools = Menu(enMenuTools);
    if (!tools)
        return;
    // Measures the two submenu entries in the bar's font: texts of 210 and 230 pixels give 230
    // plus kToolsMenuMargin. The width is fixed, so this must run again whenever the texts change.
    const QFontMetrics metrics(font());
    const int widest = std::max(metrics.horizontalAdvance(Action(enActChromaData)->text()),
                                metrics.horizontalAdvance(Action(enActBrightnessData)->text()));
    tools->setFixedWidth(widest + kToolsMenuMargin);
}

void CTQMenuBar::RcvSelectChanged()
{
    // During an operation all actions are off, and a selection change must not switch some back
    // on. ProgressFinished calls this again to catch up.
    if (m_bProgress)
        return;
    std::vector<SRcvCardKey> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(selected);
    const size_t count = selected.size();
    // Serial numbers and current gain work on exactly one card, gamut data on one or more: with 3
    // cards selected only the gamut entry of these three is on. Without a run-time control the
    // list stays empty and all three are off.
    Action(enActModuleSN)->setEnabled(count == 1);
    Action(enActModuleCurrentGain)->setEnabled(count == 1);
    Action(enActCabinetGamut)->setEnabled(count >= 1);
    // Calibration data depends on cards being present, not on the selection.
    const bool cards = HasReceivingCards();
    Action(enActBrightnessData)->setEnabled(cards);
    Action(enActChromaData)->setEnabled(cards);
}

void CTQMenuBar::SetAllEnabled(bool on)
{
    // Reaches every action, the language, mode and help entries included. qAsConst keeps the range
    // loop from detaching the shared map.
    for (QAction* action : qAsConst(m_mapAction))
        action->setEnabled(on);
}

void CTQMenuBar::ProgressBegin()
{
    m_bProgress = true;
    SetAllEnabled(false);
}

void CTQMenuBar::ProgressFinished()
{
    // The flag must fall first, or RcvSelectChanged would return at once. That call comes last
    // because SetAllEnabled has just switched on entries the selection may not allow.
    m_bProgress = false;
    SetAllEnabled(true);
    RcvSelectChanged();
}

void CTQMenuBar::EnableActions(bool bEnable)
{
    // Leaves m_bProgress as it is; only ProgressBegin and ProgressFinished change it here.
    SetAllEnabled(bEnable);
    // While an operation runs the selection rules stay out of it.
    if (bEnable)
        RcvSelectChanged();
}

void CTQMenuBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // The texts come first, since FitToolsMenu measures what the actions say now.
        SetText();
        FitToolsMenu();
        // The gamut dialog stays while hidden and follows the language.
        if (m_pChromaDataDialog) {
            m_pChromaDataDialog->SetText();
            m_pChromaDataDialog->InitMenu();
        }
    }
    QMenuBar::changeEvent(event);
}
