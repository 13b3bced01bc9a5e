// The side panel's frame: its controls, their layout and wiring, the refresh
// that fills every control from the selected cards, the language change
// and the pool tasks the panel waits for before it goes.
#include "TQSidePanelView/TQSidePanelView.h"

#include "panel/SidePanelRules.h"

#include "TQCustomControl/CustomSlider.h"
#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/Separator.h"
#include "TQCustomControl/TextFit.h"
#include "VelmoraTQControl/ICabinetLibraryControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/PoolTask.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStyleOption>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

using namespace sidepanel;

namespace {

// Up to 16 letters and digits, the empty text included. The serial box's validator and the refresh
// both use it, so a serial read from a card is held to the same form as a typed one.
const char* const kSerialPattern = "^[A-Za-z0-9]{0,16}$";

void SetTitleStyle(QLabel* label, Qt::Alignment align)
{
    label->setObjectName(QStringLiteral("LabelTitle_12px"));
    label->setProperty("Color", QStringLiteral("gray"));
    label->setAlignment(align | Qt::AlignVCenter);
}

// Translated at each call, so changeEvent gets the text in the new language by calling it again.
QString TipText()
{
    return CTQSidePanelView::tr("Cabinet parameters will be written to the receiver card after ticking the checkbox.");
}

// The unit the brightness box shows its nits in, in the interface language,
// a space apart from the number ("600 nits").
QString BrightnessUnit() { return QLatin1Char(' ') + CTQSidePanelView::tr("nits"); }

} // namespace

// InitControl has to run first: SetLayout and SetConnect look the controls up in the maps it
// fills. The two records are made before any refresh can write through their pointers.
CTQSidePanelView::CTQSidePanelView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("TQSidePanel"));
    // Qt can carry the type through a queued signal only once it is registered.
    qRegisterMetaType<SCardWriteFaults>("SCardWriteFaults");
    m_pProgressTimer = new QTimer(this);
    m_pProgressTimer->setObjectName(QStringLiteral("ProgressTimer"));
    m_pBrightnessTimer = new QTimer(this);
    m_pBrightnessTimer->setObjectName(QStringLiteral("BrightnessPendingTimer"));
    m_pBrightnessTimer->setSingleShot(true);
    m_pFrameRateTimer = new QTimer(this);
    m_pFrameRateTimer->setObjectName(QStringLiteral("FrameRatePendingTimer"));
    m_pFrameRateTimer->setSingleShot(true);
    m_pCabinetParam = std::make_unique<SCabinetParam>();
    // A paramID of 0 stands for no cabinet type; SetEnabledBySelection keeps the configure and
    // firmware buttons off for it.
    m_pCabinetParam->paramID = 0;
    m_pRcvStatus = std::make_unique<SReceiverStatus>();
    InitControl();
    SetLayout();
    SetConnect();
    connect(m_pProgressTimer, &QTimer::timeout, this, &CTQSidePanelView::OnProgressTick);
    // The flag stays up while the brightness task runs; its end starts the
    // timer again.
    connect(m_pBrightnessTimer, &QTimer::timeout, this, [this]() {
        // The lock is needed because the state of the brightness sending is shared with the task
        // that does it.
        std::lock_guard<std::mutex> lock(m_jobMutex);
        if (!m_bBrightnessSending)
            m_bBrightnessPending = false;
    });
    // Not single-shot, unlike the two pending timers: it ticks until a read-back reports that
    // nothing is unknown any more.
    m_pBrightnessReadTimer = new QTimer(this);
    m_pBrightnessReadTimer->setObjectName(QStringLiteral("BrightnessReadBackTimer"));
    connect(m_pBrightnessReadTimer, &QTimer::timeout, this, &CTQSidePanelView::OnBrightnessReadBackTick);
    connect(m_pFrameRateTimer, &QTimer::timeout, this, [this]() { m_bFrameRatePending = false; });
}

CTQSidePanelView::~CTQSidePanelView()
{
    // A task still running may emit to the panel: it must find it alive.
    std::unique_lock<std::mutex> lock(m_taskMutex);
    // StartTask raises the count and the end of each task lowers it and wakes this wait. The
    // destructor therefore blocks the panel's thread for as long as the longest task still
    // running.
    m_taskDone.wait(lock, [this]() { return m_nTasks == 0; });
}

// True during configuring and upgrading, and also for the short time after a brightness or
// frame-rate change in which its pending flag is up.
bool CTQSidePanelView::IsProgressRunning()
{
    return m_bConfiguring || m_bUpgrading || m_bBrightnessPending || m_bFrameRatePending;
}

// One numbering serves the controls and the menu entries: 0 to 5 and 17 are labels, 10 to 13
// buttons, 14 the check box, 18 to 40 the test patterns and 41 to 45 the calibration modes. The
// last two groups must stay in step with the constants in SidePanelRules.h, since the menus are
// built by counting through the ids. Ids of controls without a fixed text, such as 6 to 9, give an
// empty string.
QString CTQSidePanelView::GetTextByID(int id)
{
    switch (id) {
    case 0: return tr("Cabinet type");
    case 1: return tr("Cabinet pack");
    case 2: return tr("Cabinet S/N");
    case 3: return tr("Test pattern");
    case 4: return tr("Calibration mode");
    case 5: return tr("Brightness");
    case 10: return tr("Write");
    case 11: return tr("Update firmware");
    case 12: return tr("Configure");
    case 13: return tr("Restore factory settings");
    case 14: return tr("Configure cabinet parameters");
    case 17: return tr("Frame rate");
    case 18: return tr("None");
    case 19: return tr("Identify");
    case 20: return tr("Black");
    case 21: return tr("White");
    case 22: return tr("Red");
    case 23: return tr("Green");
    case 24: return tr("Blue");
    case 25: return tr("Grayscale ramp");
    case 26: return tr("Scrolling grayscale ramp");
    case 27: return tr("Scrolling lines(Horizontal)");
    case 28: return tr("Scrolling lines(Vertical)");
    case 29: return tr("Diagonal scrolling lines(45 degrees)");
    case 30: return tr("Diagonal scrolling lines(135 degrees)");
    case 31: return tr("LDM coloring");
    case 32: return tr("Red ramp");
    case 33: return tr("Green ramp");
    case 34: return tr("Blue ramp");
    case 35: return tr("Scrolling red ramp");
    case 36: return tr("Scrolling green ramp");
    case 37: return tr("Scrolling blue ramp");
    case 38: return tr("Checkerboard");
    case 39: return tr("Scrolling checkerboard");
    case 40: return tr("Cycle patterns");
    case 41: return tr("Disable");
    case 42: return tr("Brightness(from module)");
    case 43: return tr("Brightness(from receiver)");
    case 44: return tr("Chroma(from module)");
    case 45: return tr("Chroma(from receiver)");
    default: return QString();
    }
}

// Each control is stored under its id in the map of its kind, so one id can name several controls:
// 16 is both the brightness slider and its box, 17 the frame-rate label, box and drop-down.
// Everything is a child of the panel, which deletes it.
void CTQSidePanelView::InitControl()
{
    for (int id = 0; id <= 5; ++id) {
        auto* label = new QLabel(GetTextByID(id), this);
        label->setFixedSize(110, 28);
        SetTitleStyle(label, Qt::AlignRight);
        tqlook::FitLabel(label);
        m_mapLabel.insert(id, label);
    }
    // Object names let an operator's script (and the style sheet) find them.
    const char* const dropDownNames[] = {"CabinetTypeDropDown", "CabinetPackDropDown", "TestPatternDropDown",
                                         "CalibrationDropDown"};
    for (int id = 6; id <= 9; ++id) {
        auto* dropDown = new CDropDownCombox(this);
        dropDown->setFixedSize(230, 28);
        // The names are listed in id order from 6, so id 8 takes the third, TestPatternDropDown.
        dropDown->setObjectName(QLatin1String(dropDownNames[id - 6]));
        m_mapDropDown.insert(id, dropDown);
    }
    for (int id = 10; id <= 13; ++id) {
        auto* button = new QPushButton(GetTextByID(id), this);
        button->setFixedSize(id == 10 ? 48 : 230, 28);
        m_mapButton.insert(id, button);
    }
    auto* check = new QCheckBox(GetTextByID(14), this);
    check->setFixedWidth(210);
    check->setChecked(true);
    m_mapCheckBox.insert(14, check);
    auto* serial = new QLineEdit(this);
    serial->setObjectName(QStringLiteral("CabinetSerial"));
    serial->setFixedSize(178, 28);
    m_mapLineEdit.insert(15, serial);
    auto* brightnessBox = new QDoubleSpinBox(this);
    brightnessBox->setObjectName(QStringLiteral("BrightnessSpinBox"));
    m_mapSpinBox.insert(16, brightnessBox);
    auto* slider = new CCustomSlider(this, CCustomSlider::enNone, Qt::Horizontal);
    slider->BindSpinBox(brightnessBox);
    m_mapSlider.insert(16, slider);
    auto* rateLabel = new QLabel(this);
    rateLabel->setFixedSize(75, 28);
    SetTitleStyle(rateLabel, Qt::AlignLeft);
    tqlook::FitLabel(rateLabel);
    m_mapLabel.insert(17, rateLabel);
    auto* rateBox = new QDoubleSpinBox(this);
    rateBox->setObjectName(QStringLiteral("FrameRateSpinBox"));
    m_mapSpinBox.insert(17, rateBox);
    auto* rateDropDown = new CDropDownCombox(this);
    rateDropDown->setFixedSize(20, 20);
    rateDropDown->SetArrowPos(Qt::AlignCenter);
    m_mapDropDown.insert(17, rateDropDown);
    m_pSeparatorTop = new CSeparator(this, QFrame::HLine, CSeparator::enSeparatorDark);
    m_pSeparatorMiddle = new CSeparator(this, QFrame::HLine, CSeparator::enSeparatorDark);
    m_pSeparatorBottom = new CSeparator(this, QFrame::HLine, CSeparator::enSeparatorDark);
    m_pSeparatorBottom->hide();
    serial->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(kSerialPattern)), serial));
    // Starting ranges only; FillBrightness sets both again from the maximum of the selected cards.
    slider->setRange(0, 4000);
    brightnessBox->setRange(0, 4000);
    brightnessBox->setSuffix(BrightnessUnit());
    brightnessBox->setDecimals(0);
    // A typed value goes when it is entered (Return or leaving the box),
    // not at each keystroke.
    brightnessBox->setKeyboardTracking(false);
    rateBox->setFixedWidth(130);
    rateBox->setRange(23, 250);
    // Three decimals are needed for rates such as 23.976 and 143.856.
    rateBox->setDecimals(3);
    rateBox->setSingleStep(1);
    rateBox->setSuffix(QStringLiteral("Hz"));
    m_pTipIcon = new QLabel(this);
    m_pTipIcon->setFixedSize(16, 16);
    m_pTipIcon->setPixmap(QPixmap(QStringLiteral(":/image/msgbox/information.svg")).scaled(16, 16));
    m_pTipIcon->setToolTip(TipText());
    // The controls hidden here are not placed by SetLayout either. They stay in the maps, so the
    // loops that enable or translate controls reach them as well.
    Button(13)->hide();
    rateLabel->hide();
    rateBox->hide();
    rateDropDown->hide();
    Label(4)->show();
    DropDown(9)->show();
}

void CTQSidePanelView::SetLayout()
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 12, 24, 0);
    column->setSpacing(8);
    // Puts the widgets side by side in a new line of the column and returns that line, so that a
    // caller can append to it, as the serial row does with its gap and the Write button.
    const auto row = [column](std::initializer_list<QWidget*> widgets) {
        auto* line = new QHBoxLayout();
        line->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets)
            line->addWidget(w);
        column->addLayout(line);
        return line;
    };
    QHBoxLayout* serialRow = row({Label(2), m_mapLineEdit.value(15)});
    serialRow->addSpacing(4);
    serialRow->addWidget(Button(10));
    column->addSpacing(8);
    column->addWidget(m_pSeparatorTop);
    column->addSpacing(8);
    row({Label(0), DropDown(6)});
    row({Label(1), DropDown(7)});
    auto* block = new QHBoxLayout();
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    // The stretch in front pushes the check box and the two buttons to the right, under the
    // drop-downs.
    block->addStretch();
    auto* buttons = new QVBoxLayout();
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    auto* checkRow = new QHBoxLayout();
    checkRow->setContentsMargins(0, 0, 4, 0);
    checkRow->setSpacing(0);
    checkRow->addWidget(m_mapCheckBox.value(14));
    checkRow->addStretch();
    checkRow->addWidget(m_pTipIcon);
    buttons->addLayout(checkRow);
    buttons->addWidget(Button(12));
    buttons->addWidget(Button(11));
    block->addLayout(buttons);
    column->addLayout(block);
    column->addSpacing(8);
    column->addWidget(m_pSeparatorMiddle);
    column->addSpacing(8);
    row({Label(3), DropDown(8)});
    row({Label(4), DropDown(9)});
    row({Label(5), m_mapSlider.value(16), m_mapSpinBox.value(16)});
    // Takes up the spare height, so the rows stay together at the top.
    column->addStretch();
}

void CTQSidePanelView::SetConnect()
{
    connect(Button(10), &QPushButton::clicked, this, &CTQSidePanelView::OnWriteSerialClicked);
    connect(Button(11), &QPushButton::clicked, this, &CTQSidePanelView::OnUpdateFirmwareClicked);
    connect(Button(12), &QPushButton::clicked, this, &CTQSidePanelView::OnConfigureClicked);
    // Brightness has two triggers, a change of the box's text and the release of the slider
    // further down; both end in OnBrightnessChanged.
    connect(m_mapSpinBox.value(16), &QDoubleSpinBox::textChanged, this, &CTQSidePanelView::OnBrightnessChanged);
    connect(m_mapSpinBox.value(17), &QDoubleSpinBox::textChanged, this, &CTQSidePanelView::OnFrameRateChanged);
    // A new type decides over both Configure and Update firmware, while picking a pack needs no
    // check, as a pack is then shown.
    connect(DropDown(6), &CDropDownCombox::SelectChanged, this, [this]() { EnableByPack(true); });
    connect(DropDown(7), &CDropDownCombox::SelectChanged, this, [this]() { Button(12)->setEnabled(true); });
    // The refresh clears and fills this box without blocking its signals, so the flag is what
    // keeps Write disabled until the operator edits the serial.
    connect(m_mapLineEdit.value(15), &QLineEdit::textChanged, this, [this]() {
        if (!m_bRefreshing)
            Button(10)->setEnabled(true);
    });
    connect(m_mapCheckBox.value(14), &QCheckBox::clicked, this, [this]() {
        if (!m_bRefreshing)
            EnableByPack(false);
    });
    // These signals can come from pool tasks. With the default connection type Qt then queues
    // them, and the slots touch the widgets on the panel's own thread.
    connect(this, &CTQSidePanelView::UpgradeDetectFinished, this, &CTQSidePanelView::UpgradeDetectFinishedSlot);
    connect(this, &CTQSidePanelView::ConfigDetectFinished, this, &CTQSidePanelView::ConfigDetectFinishedSlot);
    connect(this, &CTQSidePanelView::ErrorMessage, this, &CTQSidePanelView::OnErrorMessage);
    connect(this, &CTQSidePanelView::ProgressBegin, this, &CTQSidePanelView::OnProgressBegin);
    connect(m_mapSlider.value(16), &QAbstractSlider::sliderReleased, this, &CTQSidePanelView::OnBrightnessChanged);
    // Always queued, so the slot runs from the event loop after the emitting job has gone on,
    // never inside the job.
    connect(this, &CTQSidePanelView::CardSettingSent, this, &CTQSidePanelView::OnCardSettingSent,
            Qt::QueuedConnection);
    connect(
        this, &CTQSidePanelView::BrightnessReadBack, this,
        [this](int unknown) {
            // The shown value is brought up to date at each report, also while some brightness is
            // still unknown; only a count of 0 ends the polling.
            ShowHeldBrightness();
            if (unknown == 0)
                m_pBrightnessReadTimer->stop();
        },
        Qt::QueuedConnection);
}

// Configure (and with the type's drop-down also Update firmware) go with a
// pack shown in the pack drop-down.
void CTQSidePanelView::EnableByPack(bool updateToo)
{
    CDropDownCombox* pack = DropDown(7);
    // The drop-down has no menu until one is set, so the pointer is tested before its text counts.
    const bool shown = pack->menu() && !pack->FullText().isEmpty();
    Button(12)->setEnabled(shown);
    if (updateToo)
        Button(11)->setEnabled(shown);
}

// Switches everything in the maps at once, without regard to the selection: turning on also
// enables the serial box for several cards. The next RefreshWindow applies the selection's rules
// again, but it returns at once while m_bUpgrading or m_bConfiguring is up, so those must be
// lowered first.
void CTQSidePanelView::SetUpgradeControlEnable(bool on)
{
    for (CDropDownCombox* d : m_mapDropDown)
        d->setEnabled(on);
    for (QWidget* w : m_mapLabel)
        w->setEnabled(on);
    for (QWidget* w : m_mapButton)
        w->setEnabled(on);
    for (QWidget* w : m_mapLineEdit)
        w->setEnabled(on);
    for (QWidget* w : m_mapSlider)
        w->setEnabled(on);
    for (QWidget* w : m_mapSpinBox)
        w->setEnabled(on);
    for (QWidget* w : m_mapCheckBox)
        w->setEnabled(on);
    update();
}

// Step 2 of the refresh: the selection, the working cabinet type and
// whether the cards agree on their test pattern and calibration mode.
void CTQSidePanelView::ReadSelection(bool& samePattern, bool& sameCalibration)
{
    // Cleared first, so that without a runtime control the selection is empty and not the previous
    // one.
    m_lstSelectedRcv.clear();
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(m_lstSelectedRcv);
    IReceiverControl* receivers = g_pReceiverControl;
    ICabinetLibraryControl* library = g_pCabinetLibControl;
    const auto typeOf = [library](const SReceiverStatus& card) {
        return library ? library->GetCabinetType(card.GetParamID()) : SCabinetParam();
    };
    // A card the records do not hold (a detection is refilling them) shows
    // as no card, never as the card read before it.
    const auto read = [this, receivers](const SRcvCardKey& key) {
        // Every card is read into the shared m_pRcvStatus, which is left holding the last card
        // read. RefreshWindow takes the mode from there, which is sound for several cards only
        // when the matching same flag is true.
        if (!receivers || !receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, *m_pRcvStatus))
            *m_pRcvStatus = SReceiverStatus{};
    };
    const size_t n = m_lstSelectedRcv.size();
    samePattern = false;
    sameCalibration = false;
    if (n == 0) {
        *m_pCabinetParam = SCabinetParam{};
        m_pCabinetParam->paramID = 0;
        *m_pRcvStatus = SReceiverStatus{};
        // Closes a type or pack menu that is still open when the selection becomes empty.
        for (int id : {6, 7}) {
            if (QMenu* menu = DropDown(id)->menu())
                menu->hide();
        }
        return;
    }
    if (n == 1) {
        read(m_lstSelectedRcv.front());
        *m_pCabinetParam = typeOf(*m_pRcvStatus);
        // A single card agrees with itself, even one without a record, which then shows the
        // defaults.
        samePattern = true;
        sameCalibration = true;
        return;
    }
    bool sameType = true;
    samePattern = true;
    sameCalibration = true;
    SCabinetParam first;
    ERcvTestMode firstPattern = enTest_None;
    ERcvCaliMode firstCalibration = enCaliOff;
    for (size_t i = 0; i < n; ++i) {
        read(m_lstSelectedRcv[i]);
        if (i == 0) {
            first = typeOf(*m_pRcvStatus);
            firstPattern = m_pRcvStatus->eRcvTestMode;
            firstCalibration = m_pRcvStatus->eRcvCaliMode;
            continue;
        }
        // Once one type differs the answer is settled, and the remaining cards need no library
        // lookup.
        if (sameType)
            sameType = SameCabinetType(first, typeOf(*m_pRcvStatus));
        sameCalibration = sameCalibration && m_pRcvStatus->eRcvCaliMode == firstCalibration;
        samePattern = samePattern && m_pRcvStatus->eRcvTestMode == firstPattern;
        // Nothing is left to find out when all three differ. While one of them still agrees the
        // loop must go on, as a later card may break it.
        if (!sameType && !samePattern && !sameCalibration) {
            samePattern = false;
            break;
        }
    }
    // Only a type shared by all the cards becomes the working one. For cards of types A, A and B
    // the record is emptied and paramID set to 0, so Configure and Update firmware stay off.
    if (sameType) {
        *m_pCabinetParam = first;
    } else {
        *m_pCabinetParam = SCabinetParam{};
        m_pCabinetParam->paramID = 0;
    }
}

// There are three levels: most controls need some card, the serial box exactly one, and the
// configure, firmware and restore buttons a known cabinet type as well. It reads m_pCabinetParam,
// so ReadSelection has to come first.
void CTQSidePanelView::SetEnabledBySelection(int count)
{
    const bool any = count > 0;
    const bool typed = any && m_pCabinetParam->paramID != 0;
    for (int id : {6, 7, 8, 17, 9})
        DropDown(id)->setEnabled(any);
    // Write starts disabled after each refresh and comes on with the first edit of the serial.
    Button(10)->setEnabled(false);
    for (int id : {11, 12, 13})
        Button(id)->setEnabled(typed);
    m_mapCheckBox.value(14)->setEnabled(any);
    m_mapLineEdit.value(15)->setEnabled(count == 1);
    m_mapSlider.value(16)->setEnabled(any);
    m_mapSpinBox.value(16)->setEnabled(any);
    m_mapSpinBox.value(17)->setEnabled(any);
}

// Step 5 of the refresh: the brightness range, marks and value, and the
// frame rate. A brightness not known (a set whose read-back went
// unanswered) shows as "--" at the slider's start: the box goes one below
// its range for it, and sends nothing from there.
void CTQSidePanelView::FillBrightness(int count)
{
    CCustomSlider* slider = m_mapSlider.value(16);
    QDoubleSpinBox* box = m_mapSpinBox.value(16);
    QDoubleSpinBox* rate = m_mapSpinBox.value(17);
    // The ranges are set before the values, because setValue limits a value to the range in force:
    // 1500 set while the maximum is still 1000 would become 1000.
    const auto show = [slider, box](int maximum, int value, bool known) {
        slider->setRange(0, maximum);
        // Qt shows the special text in place of the lowest value. It is emptied for a known
        // brightness, as otherwise a real 0 would read "--" too.
        box->setSpecialValueText(known ? QString() : QStringLiteral("--"));
        box->setRange(known ? 0 : -1, maximum);
        box->setValue(known ? value : -1);
        slider->setValue(known ? value : 0);
    };
    if (count == 1) {
        const int maximum = ShownMaximum(m_pRcvStatus->maxBrightness);
        slider->AddDefaultValue(maximum);
        // An unknown brightness is held as NaN. BrightnessValue turns that into 0, so only this
        // test tells it from a card that is really dark.
        show(maximum, BrightnessValue(m_pRcvStatus->maxBrightness, m_pRcvStatus->curBrightness),
             !std::isnan(m_pRcvStatus->curBrightness));
        // The recorded rate goes in as it is; the box limits it to its own range of 23 to 250.
        rate->setValue(m_pRcvStatus->fTestModeFrameRate);
        return;
    }
    // A set drops duplicates and sorts, so cards with the same maximum share one mark on the
    // slider and the last element is the largest.
    std::set<int> maxima;
    float firstRatio = 0.0f;
    float firstRate = 60.0f;
    bool known = true;
    IReceiverControl* receivers = g_pReceiverControl;
    for (size_t i = 0; i < m_lstSelectedRcv.size(); ++i) {
        const SRcvCardKey& key = m_lstSelectedRcv[i];
        // A fresh record for each card, so one that cannot be read counts with the defaults and
        // not with the values of the card before it.
        SReceiverStatus card;
        if (receivers)
            receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card);
        maxima.insert(ShownMaximum(card.maxBrightness));
        // One card with an unknown brightness makes the whole selection show as unknown.
        known = known && !std::isnan(card.curBrightness);
        if (i == 0) {
            // The first card's ratio and rate stand for the whole selection; the others add only
            // their maximum and whether their brightness is known.
            firstRatio = card.curBrightness;
            firstRate = card.fTestModeFrameRate;
        }
    }
    // The nits shown come from the maximum the value sent is divided by (the
    // largest), so the slider stands where the cards' ratio puts it: a
    // value set comes back as it was set, whichever card is first.
    if (maxima.empty()) {
        show(4000, 0, true);
    } else {
        for (int maximum : maxima)
            slider->AddDefaultValue(maximum);
        // With maxima of 1000 and 1500 and a first ratio of 0.4, the slider runs to 1500 with two
        // marks and stands at 600; sending 600 of 1500 gives 0.4 again.
        show(*maxima.rbegin(), std::max(BrightnessValue(*maxima.rbegin(), firstRatio), 0), known);
    }
    rate->setValue(count == 0 ? 60.0 : ShownFrameRate(firstRate));
}

void CTQSidePanelView::RefreshKeepingChoice()
{
    if (m_bUpgrading || m_bConfiguring)
        return;
    // Both are copied before the refresh, which overwrites the working type and the selection.
    const SCabinetParam picked = *m_pCabinetParam;
    const std::vector<SRcvCardKey> selected = m_lstSelectedRcv;
    RefreshWindow();
    // The keys are compared through their ordering: two are the same when neither sorts before the
    // other.
    const auto same = [](const SRcvCardKey& a, const SRcvCardKey& b) { return !(a < b) && !(b < a); };
    const bool sameCards = std::equal(selected.begin(), selected.end(), m_lstSelectedRcv.begin(),
                                      m_lstSelectedRcv.end(), same);
    // The type picked by hand comes back only when the refresh finds the same cards in the same
    // order; for another selection it would be the wrong type. The comparison also fails when the
    // number of cards has changed.
    if (picked.paramID != 0 && sameCards)
        KeepChosenType(picked);
}

// The order of the steps matters. The selection is read first, the enabled states follow from it,
// and the menus are built after that, because UpdateTestPattern and UpdateCalibration return early
// on a disabled drop-down. The shared texts come last, over whatever the menus have put into the
// boxes.
void CTQSidePanelView::RefreshWindow()
{
    if (m_bUpgrading || m_bConfiguring)
        return;
    // Makes the handlers of controls whose signals are not blocked return early, so that filling
    // the frame-rate box, for instance, sends nothing to the cards.
    m_bRefreshing = true;
    bool samePattern = false;
    bool sameCalibration = false;
    ReadSelection(samePattern, sameCalibration);
    const int n = int(m_lstSelectedRcv.size());
    // This holds back the panel's own signals only; the child controls go on emitting unless they
    // are blocked one by one.
    const bool panelBlocked = blockSignals(true);
    SetEnabledBySelection(n);

    QDoubleSpinBox* box = m_mapSpinBox.value(16);
    const bool boxBlocked = box->blockSignals(true);
    const bool patternBlocked = DropDown(8)->blockSignals(true);
    const bool rateBlocked = DropDown(17)->blockSignals(true);
    // The marks of the previous selection go before FillBrightness adds the new ones.
    m_mapSlider.value(16)->ClearDefaultValue();
    FillBrightness(n);

    UpdateCabinetType();
    UpdateCabinetPack();
    UpdateTestPattern();
    UpdateCalibration();

    CDropDownCombox* type = DropDown(6);
    const QString shortName = QString::fromStdString(m_pCabinetParam->paramName);
    // The name is cut in the middle to fit the box less 30 pixels; the tooltip carries it in full.
    type->setText(fontMetrics().elidedText(shortName, Qt::ElideMiddle, type->width() - 30));
    type->setToolTip(shortName);

    const bool beacon = m_pRcvStatus->bBeaconEnable;
    m_nShownPatternId = samePattern ? PatternIdOfMode(m_pRcvStatus->eRcvTestMode) : -1;
    // A beacon that is on takes precedence over the recorded mode and shows as Identify, the entry
    // that switches it on.
    if (beacon)
        m_nShownPatternId = samePattern ? kIdentifyId : -1;
    m_nShownCalibrationId = sameCalibration ? CalibrationIdOfMode(m_pRcvStatus->eRcvCaliMode) : -1;
    ShowPatternAndCalibration();

    QLineEdit* serial = m_mapLineEdit.value(15);
    serial->clear();
    if (n == 1) {
        const QString text = QString::fromStdString(m_pRcvStatus->sSerialNum);
        // setText bypasses the validator, so the serial is checked here; one of another form
        // leaves the box empty.
        if (QRegularExpression(QLatin1String(kSerialPattern)).match(text).hasMatch())
            serial->setText(text);
    }

    // One card without a record or with a cabinet type of 0 turns off brightness and test pattern
    // for the whole selection. This comes after the menus are built, as UpdateTestPattern would
    // otherwise skip a disabled drop-down.
    if (n > 0) {
        bool known = true;
        IReceiverControl* receivers = g_pReceiverControl;
        for (const SRcvCardKey& key : m_lstSelectedRcv) {
            SReceiverStatus card;
            if (!receivers || !receivers->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, card) ||
                card.GetParamID() == 0) {
                known = false;
                break;
            }
        }
        m_mapSlider.value(16)->setEnabled(known);
        box->setEnabled(known);
        DropDown(8)->setEnabled(known);
    }

    // The earlier states are put back rather than plain false, so a caller that had blocked the
    // signals itself finds them still blocked.
    box->blockSignals(boxBlocked);
    DropDown(8)->blockSignals(patternBlocked);
    DropDown(17)->blockSignals(rateBlocked);
    blockSignals(panelBlocked);
    m_bRefreshing = false;
    StartBrightnessReadBack(false);
}

// Steps 8 and 9 of the refresh: the entries the cards share, or nothing.
void CTQSidePanelView::ShowPatternAndCalibration()
{
    // An id of -1 leaves the box empty: the cards differ, or their mode has no entry.
    DropDown(8)->setText(m_nShownPatternId < 0 ? QString() : GetTextByID(m_nShownPatternId));
    DropDown(9)->setText(m_nShownCalibrationId < 0 ? QString() : GetTextByID(m_nShownCalibrationId));
}

void CTQSidePanelView::changeEvent(QEvent* event)
{
    if (event->type() != QEvent::LanguageChange)
        return;
    // The map key is also the text id, so every control finds its new text by its own key. Labels
    // are fitted again, since the new text may be longer.
    for (auto it = m_mapLabel.begin(); it != m_mapLabel.end(); ++it) {
        it.value()->setText(GetTextByID(it.key()));
        tqlook::FitLabel(it.value());
    }
    for (auto it = m_mapButton.begin(); it != m_mapButton.end(); ++it)
        it.value()->setText(GetTextByID(it.key()));
    for (auto it = m_mapCheckBox.begin(); it != m_mapCheckBox.end(); ++it)
        it.value()->setText(GetTextByID(it.key()));
    // The test-pattern and calibration menus in the new language, and the
    // two boxes showing what the last refresh found in it (a box never
    // keeps a text of the other language, nor shows one the cards do not
    // share). The menus' own triggers are ignored as during a refresh.
    const bool refreshing = m_bRefreshing;
    m_bRefreshing = true;
    const bool patternBlocked = DropDown(8)->blockSignals(true);
    const bool calibrationBlocked = DropDown(9)->blockSignals(true);
    UpdateTestPattern();
    UpdateCalibration();
    ShowPatternAndCalibration();
    DropDown(8)->blockSignals(patternBlocked);
    DropDown(9)->blockSignals(calibrationBlocked);
    m_bRefreshing = refreshing;
    m_pTipIcon->setToolTip(TipText());
    // The unit in the new language (the box tells no text change for it,
    // so no brightness is sent).
    m_mapSpinBox.value(16)->setSuffix(BrightnessUnit());
}

void CTQSidePanelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The controls are filled anew each time the panel appears, so they do not show a selection
    // left from before it was hidden.
    RefreshWindow();
}

void CTQSidePanelView::paintEvent(QPaintEvent* event)
{
    // Plain widgets draw their style-sheet background only through this primitive.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}

void CTQSidePanelView::StartTask(std::function<void()> work)
{
    {
        std::lock_guard<std::mutex> lock(m_taskMutex);
        // Counted before the task is handed to the pool; counted inside the task, a destructor
        // running in between would see 0 and not wait.
        ++m_nTasks;
    }
    tqctl::StartPoolTask([this, work = std::move(work)]() {
        work();
        // The count is lowered and the wait woken under the same lock, so the destructor cannot
        // get past its wait and destroy m_taskDone while notify_all is still using it.
        std::lock_guard<std::mutex> lock(m_taskMutex);
        --m_nTasks;
        m_taskDone.notify_all();
    });
}
