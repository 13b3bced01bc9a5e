#include "TQToolBar/TQToolBar.h"

#include "ToolBarFlags.h"
#include "ToolBarTaskLink.h"

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MessageBox.h"
#include "TQCustomControl/ToolButton.h"
#include "TQViews/IInterfaceAsk.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IProcessorListControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/PoolTask.h"
#include "VelmoraTQControl/RunStartAdapter.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>

std::atomic<bool> g_bBlockPrcFinished{false};
std::atomic<bool> g_bRcvDetecting{false};

namespace {

constexpr int kRefreshPeriodMs = 3000;
// IRcvOperationControl::GetOperationState while an update or a
// configuration runs.
constexpr int32_t kCardOperationRunning = 1;
constexpr int kBusyPeriodMs = 2000;
constexpr int kClickGuardMs = 50;
constexpr int kDropDownWidth = 350;
constexpr int kDropDownHeight = 28;
// Room a processor entry leaves for the drop-down's arrow.
constexpr int kProcessorEntryMargin = 40;
// Card detections of one request at most, when the processor keeps
// changing under them.
constexpr int kProcessorRounds = 3;

constexpr uint32_t kAdapterError = 0xFFFF;
constexpr uint32_t kAdapterInvalid = 0xFFFE;
constexpr uint32_t kAdapterUnconnected = 0xFFFD;
constexpr uint32_t kAdapterUnconnectedToo = 0xFFFC;

const char* const kRefreshImage = ":/image/control/refresh/refresh.svg";

bool IsNetworkMode()
{
    return g_pPreferenceControl && g_pPreferenceControl->GetDefaultNetworkMode();
}

bool IsDetecting()
{
    return g_pRuntimeControl && g_pRuntimeControl->IsDetecting();
}

bool IsModalDialogOpen()
{
    return g_pRuntimeControl && g_pRuntimeControl->IsModalDialogOpen();
}

// An update's or a configuration's worker runs.
bool CardOperationRunning()
{
    return g_pRcvOpControl && g_pRcvOpControl->GetOperationState() == kCardOperationRunning;
}

// A drop-down's data as a position: an int, or what converts to one; 0
// otherwise.
int DataToInt(const QVariant& data)
{
    bool ok = false;
    const int value = data.toInt(&ok);
    return ok ? value : 0;
}

template <typename Vector>
bool IsWithin(int pos, const Vector& v)
{
    return pos >= 0 && static_cast<size_t>(pos) < v.size();
}

// Menus and buttons read "&" as a mnemonic marker; names show it as itself.
QString AsEntryText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Two processor nodes are the same entry when every field but the node
// kind is equal.
bool SameNode(const SProcessorNode& a, const SProcessorNode& b)
{
    return !(a < b) && !(b < a);
}

// The same processor, possibly under a new identity (a rebuilt list gives
// every processor a new one): its address and name.
bool SameProcessor(const SProcessorNode& a, const SProcessorNode& b)
{
    return a.address.ip == b.address.ip && a.name == b.name;
}

bool SameNodes(const std::vector<SProcessorNode>& a, const std::vector<SProcessorNode>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!SameNode(a[i], b[i]))
            return false;
    }
    return true;
}

// Never destroyed: a pool thread may still end the last task while the
// program's static objects are torn down at exit.
tqctl::CPoolTaskGroup& ToolBarTasks()
{
    static auto* tasks = new tqctl::CPoolTaskGroup;
    return *tasks;
}

// Takes the menu off the drop-down and deletes it once control is back in
// the event loop (the menu may be the one the operator has open).
void DropMenu(CDropDownCombox* dropDown)
{
    QMenu* menu = dropDown->menu();
    if (!menu)
        return;
    dropDown->SetMenu(nullptr);
    menu->deleteLater();
}

// A name from outside as one short line of a report: control characters
// shown as "?", at most kMaxReportedName characters.
constexpr int kMaxReportedName = 64;
QString OneLine(const std::string& name)
{
    QString text = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    if (text.size() > kMaxReportedName)
        text = text.left(kMaxReportedName) + QStringLiteral("...");
    return text;
}

// A processor's entry as a notice names it: one word that a wrapped line
// never breaks (a word joiner, which takes no room, between every two
// characters: "vm9-b(192.0.2.3)" stays whole after its hyphen).
QString Unbroken(const QString& entry)
{
    QString text;
    for (int i = 0; i < entry.size(); ++i) {
        if (i > 0 && !entry.at(i).isLowSurrogate())
            text += QChar(0x2060);
        text += entry.at(i);
    }
    return text;
}

} // namespace

CTQToolBar::CTQToolBar(QWidget* parent)
    : QWidget(parent)
    , m_pTaskLink(std::make_shared<CToolBarTaskLink>(this))
{
    g_bBlockPrcFinished = false;

    m_pBusyTimer = new QTimer(this);
    m_pBusyTimer->setObjectName(QStringLiteral("BusyTimer"));
    connect(m_pBusyTimer, &QTimer::timeout, this, &CTQToolBar::OnBusyTimeout);

    setObjectName(QStringLiteral("TQToolBar"));

    InitControl();
    SetLayout();
    SetStatus();
    SetConnect();

    // At quit the window and its views go away after the event loop; a task
    // finishing later reports to nobody.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        connect(app, &QCoreApplication::aboutToQuit, this, [this]() {
            g_bBlockPrcFinished = true;
            m_pRefreshTimer->stop();
            m_pTaskLink->Close();
        });
    }
}

CTQToolBar::~CTQToolBar()
{
    g_bBlockPrcFinished = true;
    m_pTaskLink->Close();
}

void CTQToolBar::SetInterface(IInterfaceAsk* ask)
{
    m_pInterfaceAsk = ask;
    m_pTaskLink->SetAsk(ask);
    // The side panel may be destroyed before the tool bar (it is created
    // first): from then on the tasks must not ask it.
    if (QObject* object = dynamic_cast<QObject*>(ask)) {
        std::shared_ptr<CToolBarTaskLink> link = m_pTaskLink;
        connect(object, &QObject::destroyed, this, [this, link, ask]() {
            link->DropAsk(ask);
            if (m_pInterfaceAsk == ask)
                m_pInterfaceAsk = nullptr;
        }, Qt::DirectConnection);
    }
}

void CTQToolBar::SetStartAdapter(const std::string& name)
{
    m_strStartAdapter = name;
    m_bStartAdapterPending = !name.empty();
}

QString CTQToolBar::GetTextByID(int id) const
{
    switch (id) {
    case enLabelProcessor:
        return tr("Select processor");
    case enLabelAdapter:
        return tr("Select network interface");
    default:
        return QString();
    }
}

QString CTQToolBar::GetToolTipByID(int id) const
{
    return id == enBtnDetect ? tr("Detect") : QString();
}

QString CTQToolBar::GetImgPathByID(int id) const
{
    return id == enBtnDetect ? QString::fromLatin1(kRefreshImage) : QString();
}

QString CTQToolBar::ProcessorEntryText(const SProcessorNode& node, int index)
{
    const QString name = node.name.isEmpty() ? QStringLiteral("processor %1").arg(index + 1) : node.name;
    return name + QLatin1Char('(') + IpText(node.address.ip) + QLatin1Char(')');
}

bool CTQToolBar::HasLink(int32_t state)
{
    const uint32_t code = static_cast<uint32_t>(state);
    return code != kAdapterError && code != kAdapterInvalid && code != kAdapterUnconnected &&
           code != kAdapterUnconnectedToo;
}

QString CTQToolBar::AdapterEntryText(const SNetAdapterInfo& adapter)
{
    const QString description = QString::fromUtf8(adapter.description.data(),
                                                  static_cast<int>(adapter.description.size()));
    QString suffix;
    switch (static_cast<uint32_t>(adapter.status)) {
    case kAdapterError:
        suffix = tr("(Error)");
        break;
    case kAdapterInvalid:
        suffix = tr("(Invalid)");
        break;
    case kAdapterUnconnected:
    case kAdapterUnconnectedToo:
        suffix = tr("(Unconnected)");
        break;
    default:
        return description;
    }
    const int cut = description.lastIndexOf(QLatin1Char('('));
    return (cut < 0 ? description : description.left(cut)) + suffix;
}

QStringList CTQToolBar::AdapterEntryTexts(const std::vector<SNetAdapterInfo>& adapters, const QFontMetrics& metrics,
                                          int width)
{
    QStringList texts;
    QStringList read;
    for (const SNetAdapterInfo& adapter : adapters) {
        texts << AdapterEntryText(adapter);
        read << metrics.elidedText(texts.back(), Qt::ElideMiddle, width);
    }
    for (int i = 0; i < read.size(); ++i) {
        if (read.count(read.at(i)) > 1)
            texts[i] += QStringLiteral(" [%1]").arg(QString::fromStdString(AdapterDeviceName(adapters[size_t(i)])));
    }
    return texts;
}

void CTQToolBar::InitControl()
{
    for (int id : {enLabelProcessor, enLabelAdapter}) {
        auto* label = new QLabel(this);
        m_mapLabel.insert(id, label);
        label->setText(GetTextByID(id));
        label->setObjectName(QStringLiteral("TQQLabel"));
        label->hide();
    }
    for (int id : {enDropDownProcessor, enDropDownAdapter}) {
        auto* dropDown = new CDropDownCombox(this);
        m_mapDropDown.insert(id, dropDown);
        dropDown->setFixedSize(kDropDownWidth, kDropDownHeight);
        dropDown->hide();
    }
    auto* detect = new CToolButton(this);
    m_mapImageBtn.insert(enBtnDetect, detect);
    detect->setToolTip(GetToolTipByID(enBtnDetect));
    detect->AddIcon(GetImgPathByID(enBtnDetect), QIcon::Normal, QIcon::Off);

    m_pRefreshTimer = new QTimer(this);
    m_pRefreshTimer->setObjectName(QStringLiteral("RefreshTimer"));

    m_pClickGuardTimer = new QTimer(this);
    m_pClickGuardTimer->setObjectName(QStringLiteral("ClickGuardTimer"));
    m_pClickGuardTimer->setSingleShot(true);
    connect(m_pClickGuardTimer, &QTimer::timeout, this, [this]() {
        // A link report that holds the flag longer keeps it.
        if (!m_pBusyTimer->isActive())
            m_bBusy = false;
    });
}

void CTQToolBar::SetLayout()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 0, 2);
    layout->setSpacing(10);
    layout->addWidget(m_mapLabel.value(enLabelProcessor));
    layout->addWidget(m_mapLabel.value(enLabelAdapter));
    layout->addWidget(m_mapDropDown.value(enDropDownProcessor));
    layout->addWidget(m_mapDropDown.value(enDropDownAdapter));
    layout->addWidget(m_mapImageBtn.value(enBtnDetect));
    layout->addStretch();
}

void CTQToolBar::SetStatus()
{
    const bool network = IsNetworkMode();
    m_mapLabel.value(enLabelProcessor)->setVisible(!network);
    m_mapDropDown.value(enDropDownProcessor)->setVisible(!network);
    m_mapLabel.value(enLabelAdapter)->setVisible(network);
    m_mapDropDown.value(enDropDownAdapter)->setVisible(network);
}

void CTQToolBar::SetConnect()
{
    connect(m_pRefreshTimer, &QTimer::timeout, this, &CTQToolBar::RefreshDetectData);
    connect(this, &CTQToolBar::PrcDetectFinished, this, &CTQToolBar::PrcDetectFinisedSlot);
    connect(m_mapImageBtn.value(enBtnDetect), &QAbstractButton::clicked, this, &CTQToolBar::OnDetectClicked);
    connect(this, &CTQToolBar::EnableActions, this, &CTQToolBar::OnEnableActions);
    connect(m_mapDropDown.value(enDropDownProcessor), &CDropDownCombox::SelectChanged, this,
            &CTQToolBar::OnProcessorChosen);
    connect(m_mapDropDown.value(enDropDownAdapter), &CDropDownCombox::SelectChanged, this,
            &CTQToolBar::RefreshBtnClicked);
    m_pRefreshTimer->start(kRefreshPeriodMs);
}

void CTQToolBar::SetControlsEnabled(bool on)
{
    m_mapImageBtn.value(enBtnDetect)->setEnabled(on);
    EnableDropDown(enDropDownProcessor, on);
    EnableDropDown(enDropDownAdapter, on);
}

void CTQToolBar::EnableDropDown(int id, bool on)
{
    CDropDownCombox* dropDown = m_mapDropDown.value(id);
    if (!dropDown)
        return;
    // Setting the state shows the text again and with it resets the tool
    // tip, which then only holds texts the drop-down shortened itself; the
    // entries come shortened already, so the whole text is put back.
    dropDown->setEnabled(on);
    QMenu* menu = dropDown->menu();
    if (!menu)
        return;
    const QList<QAction*> actions = menu->actions();
    const int pos = DataToInt(dropDown->GetCurSelData());
    if (pos >= 0 && pos < actions.size())
        dropDown->setToolTip(actions.at(pos)->toolTip());
}

void CTQToolBar::RefreshDetectData()
{
    // In processor mode the processors are looked at also while a card
    // operation's worker runs: one that stops answering leaves the list in
    // the same time as at any other moment (the control decides how it is
    // looked for then). Around the worker, and in the side panel's other
    // operations, the tick does nothing.
    if (IsDetecting() || (m_bProgressRunning && (IsNetworkMode() || !CardOperationRunning())))
        return;
    if (IsNetworkMode())
        RefreshNetworkInfo();
    else
        RefreshProcessorInfo();
    // The adapter list may be the one shown before the switch, which by
    // itself starts no detection.
    if (m_bCardsPending && IsNetworkMode() && !IsModalDialogOpen())
        RefreshBtnClicked();
    SetControlsEnabled(!m_bProgressRunning);
}

void CTQToolBar::RefreshMode()
{
    m_pRefreshTimer->stop();
    m_bModeSwitching = true;

    const bool network = IsNetworkMode();
    m_mapLabel.value(enLabelProcessor)->setVisible(!network);
    m_mapLabel.value(enLabelAdapter)->setVisible(network);
    m_mapDropDown.value(enDropDownProcessor)->setVisible(!network);
    m_mapDropDown.value(enDropDownAdapter)->setVisible(network);
    EnableDropDown(enDropDownProcessor, false);
    EnableDropDown(enDropDownAdapter, false);

    if (g_pRcvOpControl)
        g_pRcvOpControl->ApplyNetworkMode(network);
    // The card list showed the other mode's cards: those of the adapter or
    // processor shown after the switch are detected without a click.
    m_bCardsPending = true;

    m_mapImageBtn.value(enBtnDetect)->setEnabled(false);
    RefreshDetectData();

    m_bModeSwitching = false;
    m_pRefreshTimer->start(kRefreshPeriodMs);
}

void CTQToolBar::ProgressBegin()
{
    m_bProgressRunning = true;
    for (int id : m_mapDropDown.keys())
        EnableDropDown(id, false);
    for (CPureImageBtn* button : qAsConst(m_mapImageBtn))
        button->setEnabled(false);
}

void CTQToolBar::ProgressFinished()
{
    for (int id : m_mapDropDown.keys())
        EnableDropDown(id, true);
    for (CPureImageBtn* button : qAsConst(m_mapImageBtn))
        button->setEnabled(true);
    m_bProgressRunning = false;
}

void CTQToolBar::OnDetectClicked()
{
    bool idle = false;
    if (!m_bBusy.compare_exchange_strong(idle, true))
        return;
    RefreshBtnClicked();
    m_pClickGuardTimer->start(kClickGuardMs);
}

void CTQToolBar::OnEnableActions(bool bEnable)
{
    m_mapImageBtn.value(enBtnDetect)->setEnabled(bEnable && !m_bProgressRunning);
}

void CTQToolBar::OnBusyTimeout()
{
    m_bBusy = false;
    m_pBusyTimer->stop();
}

void CTQToolBar::StartTask(unsigned int (*task)(void*))
{
    ToolBarTasks().Start([link = m_pTaskLink, task]() { task(link.get()); });
}

int CTQToolBar::RunningTaskCount()
{
    return ToolBarTasks().RunningCount();
}

void CTQToolBar::WaitForTasks()
{
    ToolBarTasks().WaitForAll();
}

// ---- processors ----

void CTQToolBar::RefreshProcessorInfo()
{
    if (IsNetworkMode())
        return;
    StartTask(&CTQToolBar::PrcDetectThread);
}

unsigned int CTQToolBar::PrcDetectThread(void* lParam)
{
    auto* link = static_cast<CToolBarTaskLink*>(lParam);
    if (!link)
        return 0;
    // While the card operation's worker runs, the control asks the listed
    // processors instead of searching, and keeps the one the operation works
    // through. Around the worker (the side panel's checks before it, its
    // detection after it) and after a brightness or frame-rate change no
    // detection comes between.
    if (link->IsProgressRunning() && !CardOperationRunning())
        return 0;
    // A task that starts after a switch into network-interface mode leaves
    // the models to the stand-in processor.
    if (!IsModalDialogOpen() && !IsNetworkMode() && g_pPrcBasicControl)
        g_pPrcBasicControl->DetectProcessors();
    if (!g_bBlockPrcFinished)
        link->WithToolBar([](CTQToolBar* toolBar) { emit toolBar->PrcDetectFinished(); });
    return 0;
}

void CTQToolBar::PrcDetectFinisedSlot()
{
    if (m_bModeSwitching || IsNetworkMode())
        return;
    CPureImageBtn* detect = m_mapImageBtn.value(enBtnDetect);
    CDropDownCombox* dropDown = m_mapDropDown.value(enDropDownProcessor);
    detect->setEnabled(!m_bProgressRunning);
    g_bBlockPrcFinished = true;

    std::vector<SProcessorNode> list;
    if (g_pPrcListControl)
        g_pPrcListControl->GetProcessorsOfTree(false, list);
    if (SameNodes(list, m_vecProcessor)) {
        g_bBlockPrcFinished = false;
        EnableDropDown(enDropDownProcessor, !m_bProgressRunning);
        EnableDropDown(enDropDownAdapter, !m_bProgressRunning);
        if (m_bProcessorShown)
            DetectPendingCards();
        return;
    }
    m_vecProcessor = list;

    QList<QUuid> selected;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(selected);

    DropMenu(dropDown);
    auto* menu = new QMenu(this);
    const QFontMetrics metrics(font());
    const int room = dropDown->width() - kProcessorEntryMargin;
    for (size_t i = 0; i < m_vecProcessor.size(); ++i) {
        const QString full = ProcessorEntryText(m_vecProcessor[i], static_cast<int>(i));
        // The entries go with their menu.
        auto* action = new QAction(AsEntryText(metrics.elidedText(full, Qt::ElideMiddle, room)), menu);
        menu->addAction(action);
        action->setData(static_cast<int>(i));
        action->setToolTip(full);
        connect(action, &QAction::triggered, dropDown, [dropDown, full]() { dropDown->setToolTip(full); });
    }
    dropDown->SetMenu(menu, 0, true);

    // The entry shown is the processor selected: a selection naming a
    // processor no longer listed would have the card operations act for it
    // while the drop-down shows another.
    int shown = -1;
    if (m_vecProcessor.empty()) {
        DropMenu(dropDown);
        dropDown->setText(QString());
        if (g_pRuntimeControl)
            g_pRuntimeControl->SetSelectedNodes(QList<QUuid>(), false);
    } else {
        shown = PositionToShow(selected);
        dropDown->SetCurrentIndex(shown, true);
        if (g_pRuntimeControl)
            g_pRuntimeControl->SetSelectedNodes(QList<QUuid>{m_vecProcessor[static_cast<size_t>(shown)].id}, false);
    }

    detect->setEnabled(!m_bProgressRunning);
    const SProcessorNode* now = shown < 0 ? nullptr : &m_vecProcessor[static_cast<size_t>(shown)];
    const bool pending = m_bCardsPending;
    const bool detecting = ShowProcessor(now, false);
    if (!dropDown->menu() && !detecting)
        RefreshBtnClicked();
    // With no processor listed yet, the switch's detection waits for one.
    m_bCardsPending = pending && !detecting;
    if (now)
        DetectPendingCards();
    g_bBlockPrcFinished = false;
    EnableDropDown(enDropDownProcessor, !m_bProgressRunning);
    EnableDropDown(enDropDownAdapter, !m_bProgressRunning);
}

void CTQToolBar::DetectPendingCards()
{
    if (m_bCardsPending && !IsNetworkMode() && !IsModalDialogOpen())
        RefreshBtnClicked();
}

void CTQToolBar::OnProcessorChosen()
{
    std::vector<SProcessorNode> list;
    if (g_pPrcListControl)
        g_pPrcListControl->GetProcessorsOfTree(false, list);
    const int pos = DataToInt(m_mapDropDown.value(enDropDownProcessor)->GetCurSelData());
    if (!IsWithin(pos, list))
        return;
    const SProcessorNode chosen = list[static_cast<size_t>(pos)];
    if (g_pRuntimeControl)
        g_pRuntimeControl->SetSelectedNodes(QList<QUuid>{chosen.id}, false);
    if (!ShowProcessor(&chosen, true))
        RefreshBtnClicked();
}

int CTQToolBar::PositionToShow(const QList<QUuid>& selected) const
{
    if (selected.size() == 1) {
        for (size_t i = 0; i < m_vecProcessor.size(); ++i) {
            if (m_vecProcessor[i].id == selected.front())
                return static_cast<int>(i);
        }
    }
    if (m_bAnyProcessorShown) {
        for (size_t i = 0; i < m_vecProcessor.size(); ++i) {
            if (SameProcessor(m_vecProcessor[i], m_lastShownProcessor))
                return static_cast<int>(i);
        }
    }
    return 0;
}

bool CTQToolBar::ShowProcessor(const SProcessorNode* node, bool chosen)
{
    if (node ? m_bProcessorShown && node->id == m_shownProcessor.id : !m_bProcessorShown)
        return false;
    const bool first = !m_bAnyProcessorShown;
    const bool sameProcessor = node && m_bProcessorShown && SameProcessor(*node, m_shownProcessor);
    const bool tell = !chosen && node && !first && !SameProcessor(*node, m_lastShownProcessor);
    const SProcessorNode left = m_lastShownProcessor;
    m_bProcessorShown = node != nullptr;
    if (node) {
        m_shownProcessor = *node;
        m_lastShownProcessor = *node;
        m_bAnyProcessorShown = true;
    }
    // The first processor found is shown as the program starts: its cards
    // wait for the operator's detection, as the list was empty anyway.
    if (first)
        return false;
    if (!sameProcessor) {
        // The rows listed are the other processor's: gone at once, before
        // anything can be done to them.
        if (g_pRcvOpControl)
            g_pRcvOpControl->ClearRcvStatus();
        if (g_pRuntimeControl)
            g_pRuntimeControl->SetSelectedRcvList({});
        emit DataChanged();
    }
    if (tell)
        TellProcessorShown(*node, left);
    RefreshBtnClicked();
    return true;
}

void CTQToolBar::TellProcessorShown(const SProcessorNode& now, const SProcessorNode& left)
{
    int index = 0;
    bool leftListed = false;
    for (size_t i = 0; i < m_vecProcessor.size(); ++i) {
        if (m_vecProcessor[i].id == now.id)
            index = static_cast<int>(i);
        leftListed = leftListed || SameProcessor(m_vecProcessor[i], left);
    }
    const QString text = tr("The card list now shows the cards of %1.").arg(Unbroken(ProcessorEntryText(now, index)));
    const QString reason =
        leftListed ? QString() : tr("%1 no longer answers.").arg(Unbroken(ProcessorEntryText(left, 0)));
    // One notice at a time: the newest replaces one still open.
    if (m_pProcessorNotice)
        m_pProcessorNotice->close();
    auto* box = new CMessageBox(this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // It comes by itself: the window the operator works in keeps the input.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->SetMsgType(CMessageBox::enInformation);
    box->SetTitle(GetTextByID(enLabelProcessor));
    box->SetMsgShowString(CMessageBox::WithReason(text, reason));
    box->SetMsgButtons(CMB_Ok);
    box->SetMsgDefaultBtn(CMB_Ok);
    m_pProcessorNotice = box;
    box->ShowModeless();
}

// ---- receiving cards ----

void CTQToolBar::RefreshBtnClicked()
{
    m_bCardsPending = false;
    emit EnableActions(false);
    if (IsNetworkMode() && !PrepareAdapterDetection())
        return;
    StartTask(&CTQToolBar::RcvDetectThread);
}

unsigned int CTQToolBar::RcvDetectThread(void* lParam)
{
    auto* link = static_cast<CToolBarTaskLink*>(lParam);
    bool idle = false;
    if (!link || !g_bRcvDetecting.compare_exchange_strong(idle, true))
        return 0;
    if (link->IsProgressRunning()) {
        g_bRcvDetecting = false;
        return 0;
    }
    if (IsNetworkMode()) {
        if (g_pRcvOpControl)
            g_pRcvOpControl->DetectReceiversDirect();
    } else {
        // The processor may change while its cards are detected (chosen, or
        // another in its place): the cards found then are the one left's,
        // and the detection runs again for the one selected now.
        QUuid detected;
        for (int round = 0; round < kProcessorRounds; ++round) {
            QList<QUuid> selected;
            if (g_pRuntimeControl)
                g_pRuntimeControl->GetSelectedPrcList(selected);
            if (selected.size() != 1 || !g_pRcvOpControl || selected.front() == detected)
                break;
            detected = selected.front();
            RcvStatusMap discarded;
            g_pRcvOpControl->DetectReceivers(detected, &discarded, false);
        }
    }
    link->WithToolBar([](CTQToolBar* toolBar) {
        emit toolBar->DataChanged();
        emit toolBar->EnableActions(true);
    });
    g_bRcvDetecting = false;
    return 0;
}

// ---- network adapters ----

bool CTQToolBar::PrepareAdapterDetection()
{
    const int pos = DataToInt(m_mapDropDown.value(enDropDownAdapter)->GetCurSelData());
    if (IsWithin(pos, m_vecAdapterConnected) && g_pRcvOpControl)
        g_pRcvOpControl->SetNetAdapterConnected(m_vecAdapterConnected[static_cast<size_t>(pos)]);
    if (!IsWithin(pos, m_vecNetAdapter)) {
        if (g_pRcvOpControl)
            g_pRcvOpControl->ClearRcvStatus();
        emit EnableActions(true);
        emit DataChanged();
        return false;
    }
    UseAdapter(m_vecNetAdapter[static_cast<size_t>(pos)]);
    return true;
}

void CTQToolBar::UseAdapter(const SNetAdapterInfo& adapter)
{
    if (!g_pRcvOpControl)
        return;
    g_pRcvOpControl->SetCurNetAdapter(adapter);
    if (adapter.name == m_strAdapterInUse)
        return;
    m_strAdapterInUse = adapter.name;
    emit DataChanged();
}

void CTQToolBar::RefreshNetworkInfo()
{
    if (!IsNetworkMode() || IsModalDialogOpen() || !g_pRcvOpControl)
        return;
    CDropDownCombox* dropDown = m_mapDropDown.value(enDropDownAdapter);

    std::vector<SNetAdapterInfo> before;
    g_pRcvOpControl->GetNetAdapterList(before);
    if (g_pRcvOpControl->RefreshNetAdapterList()) {
        m_vecAdapterConnected.clear();
        int oldPos = 0;
        if (dropDown->menu()) {
            oldPos = DataToInt(dropDown->GetCurSelData());
            DropMenu(dropDown);
        }
        bool remembered = false;
        std::string rememberedName;
        if (IsWithin(oldPos, m_vecNetAdapter) && IsWithin(oldPos, before)) {
            rememberedName = before[static_cast<size_t>(oldPos)].name;
            remembered = true;
        } else {
            oldPos = 0;
        }

        m_vecNetAdapter.clear();
        g_pRcvOpControl->GetNetAdapterList(m_vecNetAdapter);
        if (m_bStartAdapterPending && !m_vecNetAdapter.empty())
            TakeStartAdapter(oldPos, remembered);

        auto* menu = new QMenu(this);
        // Alike as the drop-down would show them.
        const QStringList texts =
            AdapterEntryTexts(m_vecNetAdapter, QFontMetrics(dropDown->font()), dropDown->TextRoom());
        for (size_t i = 0; i < m_vecNetAdapter.size(); ++i) {
            m_vecAdapterConnected.push_back(HasLink(m_vecNetAdapter[i].status));
            const QString& full = texts.at(static_cast<int>(i));
            // The entries of the list read whole; only the text the
            // drop-down shows is shortened, by the drop-down itself.
            auto* action = new QAction(AsEntryText(full), menu);
            action->setData(static_cast<int>(i));
            action->setToolTip(full);
            menu->addAction(action);
            connect(action, &QAction::triggered, dropDown, [dropDown, action]() { dropDown->setToolTip(action->toolTip()); });
        }

        int newPos = oldPos;
        bool found = false;
        if (remembered) {
            for (size_t i = 0; i < m_vecNetAdapter.size(); ++i) {
                if (m_vecNetAdapter[i].name == rememberedName) {
                    newPos = static_cast<int>(i);
                    found = true;
                    break;
                }
            }
        }

        // No adapter is left at the old place (the list got shorter under
        // it): the drop-down shows the adapter the control now works on, so
        // that it never names one that is gone and a detection reaches the
        // cards that are there.
        if (!found && !m_vecNetAdapter.empty() && !IsWithin(newPos, m_vecNetAdapter))
            newPos = FallbackAdapterPosition();

        dropDown->SetMenu(menu, newPos, true);
        if (m_vecNetAdapter.empty()) {
            DropMenu(dropDown);
            dropDown->setText(QString());
        } else {
            dropDown->SetCurrentIndex(newPos, true);
        }
        const bool newPosValid = IsWithin(newPos, m_vecNetAdapter);
        if (!found && newPosValid)
            UseAdapter(m_vecNetAdapter[static_cast<size_t>(newPos)]);
        const bool lostLink =
            newPosValid && (static_cast<uint32_t>(m_vecNetAdapter[static_cast<size_t>(newPos)].status) ==
                                kAdapterUnconnected ||
                            static_cast<uint32_t>(m_vecNetAdapter[static_cast<size_t>(newPos)].status) ==
                                kAdapterUnconnectedToo);
        if (!dropDown->menu() || lostLink || !found)
            RefreshBtnClicked();
    }

    // The link report. The control is told on every tick; the detect button
    // is held only when the state it was told changes, so an idle list does
    // not swallow the operator's clicks.
    if (!dropDown->menu())
        return;
    const int pos = DataToInt(dropDown->GetCurSelData());
    if (!IsWithin(pos, m_vecAdapterConnected))
        return;
    const bool connected = m_vecAdapterConnected[static_cast<size_t>(pos)];
    g_pRcvOpControl->SetNetAdapterConnected(connected);
    if (m_nReportedLink != static_cast<int>(connected)) {
        m_nReportedLink = static_cast<int>(connected);
        m_bBusy = true;
        m_pBusyTimer->start(kBusyPeriodMs);
    }
}

int CTQToolBar::FallbackAdapterPosition() const
{
    SNetAdapterInfo current;
    if (g_pRcvOpControl && g_pRcvOpControl->GetCurNetAdapter(current)) {
        for (size_t i = 0; i < m_vecNetAdapter.size(); ++i) {
            if (m_vecNetAdapter[i].name == current.name)
                return static_cast<int>(i);
        }
    }
    return 0;
}

void CTQToolBar::TakeStartAdapter(int& oldPos, bool& remembered)
{
    m_bStartAdapterPending = false;
    for (size_t i = 0; i < m_vecNetAdapter.size(); ++i) {
        if (IsAdapterNamed(m_vecNetAdapter[i], m_strStartAdapter)) {
            // As if it had been chosen before: made current and detected.
            oldPos = static_cast<int>(i);
            remembered = false;
            return;
        }
    }
    qWarning().noquote() << QStringLiteral("TQToolBar: no network adapter is named \"%1\"; the first one is used")
                                .arg(OneLine(m_strStartAdapter));
}

QString CTQToolBar::ShownAdapterName() const
{
    const CDropDownCombox* dropDown = m_mapDropDown.value(enDropDownAdapter);
    if (!IsNetworkMode() || !dropDown || !dropDown->menu())
        return QString();
    // The entry shows "&" doubled, as menus and buttons want it.
    return dropDown->FullText().replace(QLatin1String("&&"), QLatin1String("&"));
}

void CTQToolBar::RetextAdapterEntries()
{
    if (!g_pRcvOpControl)
        return;
    CDropDownCombox* dropDown = m_mapDropDown.value(enDropDownAdapter);
    m_vecNetAdapter.clear();
    g_pRcvOpControl->GetNetAdapterList(m_vecNetAdapter);
    if (!m_vecNetAdapter.empty() && dropDown->menu()) {
        const QList<QAction*> actions = dropDown->menu()->actions();
        const QStringList texts = AdapterEntryTexts(m_vecNetAdapter, QFontMetrics(dropDown->font()), dropDown->TextRoom());
        for (int k = 0; k < actions.size() && IsWithin(k, m_vecNetAdapter); ++k) {
            const QString& full = texts.at(k);
            actions.at(k)->setText(AsEntryText(full));
            actions.at(k)->setToolTip(full);
        }
    }
    dropDown->SetCurrentIndex(DataToInt(dropDown->GetCurSelData()), true);
}

// ---- painting and language ----

void CTQToolBar::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CTQToolBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        for (auto it = m_mapLabel.cbegin(); it != m_mapLabel.cend(); ++it)
            it.value()->setText(GetTextByID(it.key()));
        m_mapImageBtn.value(enBtnDetect)->setToolTip(GetToolTipByID(enBtnDetect));
        RetextAdapterEntries();
    }
    QWidget::changeEvent(event);
}
