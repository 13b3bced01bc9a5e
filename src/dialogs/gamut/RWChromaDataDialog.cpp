#include "TQModuleDialog/RWChromaDataDialog.h"

#include "gamut/MeasureDlgFactory.h"
#include "gamut/RWChromaDataTableWidget.h"
#include "gamut/RWChromaTableDelegate.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/FileDialogs.h"
#include "TQCustomControl/MainOperationProgressBar.h"
#include "TQCustomControl/MessageBox.h"
#include "TQCustomControl/PoolTask.h"
#include "TQCustomControl/PureImageBtn.h"
#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/IProcessorBasicControl.h"
#include "VelmoraTQControl/IRcvOperationControl.h"
#include "VelmoraTQControl/IReceiverControl.h"
#include "VelmoraTQControl/IRuntimeControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"
#include "meter/ChromameterDlg.h"
#include "tqcommon/ParallelRun.h"

namespace {

const char* const kIconImport = ":/image/control/import/import.svg";
const char* const kIconExport = ":/image/control/export/export.svg";
const char* const kIconExportOff = ":/image/control/export/export_disable.svg";
const QString kGamutFilter = QStringLiteral("File(*.tqcgf)");
const QString kGamutSuffix = QStringLiteral("tqcgf");

// The calibration-mode drop-down's usual size.
// Askings of a card's detection in the read-back after a write.
constexpr int kReadBackAskings = 3;
// Module writes in a row not confirmed before the card is asked whether it
// is still there.
constexpr int kMissesBeforeProbe = 2;
constexpr int kModeWidth = 182;
constexpr int kModeHeight = 24;

// What the meter dialog's settings are given.
constexpr int kMeterOption1 = 5;
constexpr int kMeterOption2 = 0;

// The record field of a value cell: row = colour, column 1 Lv, 2 x, 3 y.
float SPColorGamutInfo::*const kFields[4][3] = {
    {&SPColorGamutInfo::rb, &SPColorGamutInfo::rx, &SPColorGamutInfo::ry},
    {&SPColorGamutInfo::gb, &SPColorGamutInfo::gx, &SPColorGamutInfo::gy},
    {&SPColorGamutInfo::bb, &SPColorGamutInfo::bx, &SPColorGamutInfo::by},
    {&SPColorGamutInfo::wb, &SPColorGamutInfo::wx, &SPColorGamutInfo::wy},
};

// One entry of the calibration-mode menu.
struct SModeEntry {
    int id;
    int data;
    ERcvCaliMode mode;
    uint8_t source;  // 1: the modules' coefficients, 0: the card's
    bool moduleOnly;
};
const SModeEntry kModes[] = {
    {CRWChromaDataDialog::enModeDisable, 0, enCaliOff, 0, false},
    {CRWChromaDataDialog::enModeModuleBright, 1, enModuleBrightCali, 1, true},
    {CRWChromaDataDialog::enModeRcvBright, 2, enRcvBrightCali, 0, false},
    {CRWChromaDataDialog::enModeModuleChroma, 3, enModuleColorCali, 1, true},
    {CRWChromaDataDialog::enModeRcvChroma, 4, enRcvColorCabi, 0, false},
};

// The menu item that shows a common calibration mode; -1 for none.
int ItemOfMode(ERcvCaliMode mode)
{
    switch (mode) {
    case enCaliOff:
        return 0;
    case enModuleBrightCali:
        return 1;
    case enRcvBrightCali:
        return 2;
    case enModuleColorCali:
        return 3;
    case enRcvColorCabi:
        return 4;
    default:
        return -1;
    }
}

// The card's record in the model; false when the model has none (a card
// gone from the list): its status is then the empty one, not the card's.
bool HeldRecord(const SRcvCardKey& key, SReceiverStatus& status)
{
    return g_pReceiverControl && g_pReceiverControl->GetRcvInfo(key.sPortMask.globalPortIndex, key.index, status);
}

SReceiverStatus CardRecord(const SRcvCardKey& key)
{
    SReceiverStatus status;
    HeldRecord(key, status);
    return status;
}

// A gamut of no value in any field, as the tables show a field the cards
// do not share.
SPColorGamutInfo NoGamut()
{
    SPColorGamutInfo none;
    for (const auto& colour : kFields) {
        for (float SPColorGamutInfo::*field : colour)
            none.*field = -1.0f;
    }
    return none;
}

void Publish(int state, int value)
{
    if (!g_pRuntimeControl)
        return;
    SProgressInfo info;
    info.type = CRWChromaDataDialog::kProgressType;
    info.state = state;
    info.value = value;
    g_pRuntimeControl->SetProgressInfo(info);
}

// The steps of a write, published one by one from whichever thread took
// one: the value never goes back.
class CWriteSteps {
public:
    explicit CWriteSteps(size_t total) : m_total(std::max<size_t>(total, 1)) {}
    void Step()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done = std::min(m_done + 1, m_total);
        Publish(0, int(m_done * 100 / m_total));
    }

private:
    std::mutex m_mutex;
    const size_t m_total;
    size_t m_done = 0;
};

bool UseEnglish()
{
    return !g_pPreferenceControl || g_pPreferenceControl->GetUseEnglish();
}

// A value that is no finite number has no value to show.
float Shown(float value)
{
    return std::isfinite(value) ? value : -1.0f;
}

// The test pattern the meter asks for by its colour.
ERcvTestMode TestModeOf(const QColor& clr)
{
    const int r = clr.red();
    const int g = clr.green();
    const int b = clr.blue();
    if (r == 255 && g == 255 && b == 255)
        return enTest_White;
    if (r == 255)
        return enTest_Red;
    if (g == 255)
        return enTest_Green;
    if (b == 255)
        return enTest_Blue;
    return enTest_None;
}

// Whether every value lies in its column's range, as the editors take it
// (the records hold floats: a bound is met within 1e-6).
bool FitsTables(const SPColorGamutInfo& gamut)
{
    const double limits[3] = {CRWChromaTableDelegate::kMaxLv, CRWChromaTableDelegate::kMaxX,
                              CRWChromaTableDelegate::kMaxY};
    for (const auto& colour : kFields) {
        for (int k = 0; k < 3; ++k) {
            const double value = gamut.*colour[k];
            if (!std::isfinite(value) || value < 0.0 || value > limits[k] + 1e-6)
                return false;
        }
    }
    return true;
}

} // namespace

CRWChromaDataDialog::CRWChromaDataDialog(QWidget* parent)
    : CCustomDialog(parent, tr("Read/Write cabinet gamut data"), true)
{
    m_pBtnClose->show();
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::ClickFocus);

    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(cards);
    for (const SRcvCardKey& key : cards)
        m_listRcv.append(key);

    // The test mode the cards share, restored after a meter measurement.
    m_eSavedTestMode = enTest_None;
    for (int i = 0; i < m_listRcv.size(); ++i) {
        const ERcvTestMode mode = CardRecord(m_listRcv.at(i)).eRcvTestMode;
        if (i == 0) {
            m_eSavedTestMode = mode;
        } else if (mode != m_eSavedTestMode) {
            m_eSavedTestMode = enTest_None;
            break;
        }
    }

    m_bMenuBusy = true;
    InitControl();
    InitMenu();
    SetText();
    InitLayout();
    SetConnections();
    UpdateCabinetData();
}

CRWChromaDataDialog::~CRWChromaDataDialog()
{
    {
        // A task on the pool still reads the records and emits to the dialog.
        std::unique_lock<std::mutex> lock(m_workerMutex);
        m_workerEnded.wait(lock, [this]() { return !m_bWorking.load(); });
    }
    EndBusyCursor();
}

QString CRWChromaDataDialog::GetTextByID(int id) const
{
    switch (id) {
    case enBtnImport:
        return tr("Import");
    case enBtnExport:
        return tr("Export");
    case enBtnReread:
        return tr("Reread");
    case enBtnWrite:
        return tr("Write");
    case enModeDisable:
        return tr("Disable");
    case enModeModuleBright:
        return tr("Brightness(from module)");
    case enModeRcvBright:
        return tr("Brightness(from receiver)");
    case enModeModuleChroma:
        return tr("Chroma(from module)");
    case enModeRcvChroma:
        return tr("Chroma(from receiver)");
    default:
        return QString();
    }
}

void CRWChromaDataDialog::InitControl()
{
    for (int id = enBtnImport; id <= enBtnWrite; ++id) {
        auto* btn = new QPushButton(this);
        if (id == enBtnImport || id == enBtnExport) {
            btn->setObjectName(QStringLiteral("ToolbarPushButton"));
            btn->setFixedSize(22, 22);
            btn->setIconSize(QSize(22, 22));
        } else {
            btn->setFixedSize(90, 24);
        }
        m_mapBtn.insert(id, btn);
    }
    m_mapBtn.value(enBtnImport)->setIcon(QIcon(QString::fromLatin1(kIconImport)));
    m_mapBtn.value(enBtnExport)->setEnabled(false);
    SetExportIcon(false);

    const bool english = UseEnglish();
    m_mapTable.insert(enTableOrigin, new CRWChromaDataTableWidget(true, english, this));
    m_mapTable.insert(enTableTarget, new CRWChromaDataTableWidget(false, english, this));
    m_pModeLabel = new QLabel(this);
    m_pProgress = new CMainOperationProgressBar(this);
    m_pProgress->SetDialogType(EProgressType(kProgressType));
    m_pProgress->hide();
}

void CRWChromaDataDialog::SetExportIcon(bool on)
{
    m_bExportIconOn = on;
    m_mapBtn.value(enBtnExport)->setIcon(QIcon(QString::fromLatin1(on ? kIconExport : kIconExportOff)));
}

void CRWChromaDataDialog::SetText()
{
    CCustomDialog::SetText();
    SetTitle(tr("Read/Write cabinet gamut data"));
    // Before InitControl has run (the frame's own language handling) there
    // is nothing of the dialog's to name.
    if (m_mapBtn.isEmpty())
        return;
    m_mapBtn.value(enBtnImport)->setToolTip(tr("Import"));
    m_mapBtn.value(enBtnExport)->setToolTip(tr("Export"));
    m_mapBtn.value(enBtnReread)->setText(GetTextByID(enBtnReread));
    m_mapBtn.value(enBtnReread)->setToolTip(tr("Reread cabinet gamut data"));
    m_mapBtn.value(enBtnWrite)->setText(GetTextByID(enBtnWrite));
    m_mapBtn.value(enBtnWrite)->setToolTip(tr("Write gamut data to cabinet"));
    m_pModeLabel->setText(tr("Calibration mode"));
    const bool english = UseEnglish();
    for (int id : {int(enTableOrigin), int(enTableTarget)}) {
        CRWChromaDataTableWidget* table = m_mapTable.value(id);
        table->SetUseEnglish(english);
        table->InitHeader();
        table->InitItems();
    }
}

void CRWChromaDataDialog::InitLayout()
{
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(16, 46, 16, 16);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pModeLabel);
    top->addSpacing(8);
    top->addWidget(m_pModeCombox);
    top->addStretch();
    top->addWidget(m_mapBtn.value(enBtnImport));
    top->addWidget(m_mapBtn.value(enBtnExport));
    auto* tables = new QHBoxLayout;
    tables->addWidget(m_mapTable.value(enTableOrigin));
    tables->addSpacing(13);
    tables->addWidget(m_mapTable.value(enTableTarget));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_mapBtn.value(enBtnReread));
    bottom->addSpacing(8);
    bottom->addWidget(m_mapBtn.value(enBtnWrite));
    main->addLayout(top);
    main->addLayout(tables);
    main->addLayout(bottom);
}

void CRWChromaDataDialog::SetConnections()
{
    for (CRWChromaDataTableWidget* table : qAsConst(m_mapTable)) {
        connect(table, &CRWChromaDataTableWidget::Measure, this, &CRWChromaDataDialog::Measure);
        connect(table, &CRWChromaDataTableWidget::ValueChanged, this, &CRWChromaDataDialog::SetBtnEnabled);
    }
    connect(m_mapBtn.value(enBtnImport), &QPushButton::clicked, this, &CRWChromaDataDialog::ImportGamutData);
    connect(m_mapBtn.value(enBtnExport), &QPushButton::clicked, this, &CRWChromaDataDialog::ExportGamutData);
    connect(m_mapBtn.value(enBtnReread), &QPushButton::clicked, this, &CRWChromaDataDialog::ReReadGamutData);
    connect(m_mapBtn.value(enBtnWrite), &QPushButton::clicked, this, &CRWChromaDataDialog::SaveCabinetData);
    connect(this, &CRWChromaDataDialog::RefreshData, this, &CRWChromaDataDialog::OnReread);
    connect(this, &CRWChromaDataDialog::WriteAnswer, this, &CRWChromaDataDialog::OnWriteAnswer);
    connect(this, &CRWChromaDataDialog::WriteStage, this, &CRWChromaDataDialog::ShowWriteStage);
}

void CRWChromaDataDialog::InitMenu()
{
    m_bMenuBusy = true;
    if (!m_pModeCombox)
        m_pModeCombox = new CDropDownCombox(this);
    if (QMenu* old = m_pModeCombox->menu()) {
        m_pModeCombox->SetMenu(nullptr);
        delete old;
    }

    bool anyValidModule = false;
    ERcvCaliMode common = enCaliOff;
    for (int i = 0; i < m_listRcv.size(); ++i) {
        const SReceiverStatus status = CardRecord(m_listRcv.at(i));
        const int entries = int(status.moduleInfos.size());
        for (int key = 0; key < entries && !anyValidModule; ++key) {
            const auto module = status.moduleInfos.find(key);
            if (module != status.moduleInfos.end() && module->second.bValid)
                anyValidModule = true;
        }
        if (i == 0)
            common = status.eRcvCaliMode;
        else if (common != enDiffCali && status.eRcvCaliMode != common)
            common = enDiffCali;
    }

    // At least its usual width, and wide enough for every entry to read
    // whole in the drop-down's font, in either language.
    m_pModeCombox->setFixedSize(kModeWidth, kModeHeight);
    m_pModeCombox->ensurePolished();
    const QFontMetrics metrics(m_pModeCombox->font());
    int widest = 0;
    for (const SModeEntry& entry : kModes)
        widest = qMax(widest, metrics.horizontalAdvance(GetTextByID(entry.id)));
    const int arrowRoom = m_pModeCombox->width() - m_pModeCombox->TextRoom();
    m_pModeCombox->setFixedSize(qMax(kModeWidth, widest + arrowRoom), kModeHeight);
    auto* menu = new QMenu(this);
    for (const SModeEntry& entry : kModes) {
        QAction* action = menu->addAction(GetTextByID(entry.id));
        action->setData(entry.data);
        const int id = entry.id;
        connect(action, &QAction::triggered, this, [this, id]() {
            if (!m_bMenuBusy)
                DealActionTriggered(id);
        });
        if (entry.moduleOnly && !anyValidModule)
            action->setVisible(false);
    }
    m_pModeCombox->SetMenu(menu, 0, false);
    const int item = ItemOfMode(common);
    m_pModeCombox->SetCurrentIndex(item, true);
    if (item < 0)
        m_pModeCombox->setText(QString());
    m_bMenuBusy = false;
}

void CRWChromaDataDialog::DealActionTriggered(int id)
{
    for (const SModeEntry& entry : kModes) {
        if (entry.id == id) {
            if (g_pRcvOpControl)
                g_pRcvOpControl->SetRcvCaliMode(Cards(), entry.mode, entry.source);
            emit CalibrationModeChanged();
            return;
        }
    }
}

std::vector<SRcvCardKey> CRWChromaDataDialog::Cards() const
{
    return std::vector<SRcvCardKey>(m_listRcv.begin(), m_listRcv.end());
}

void CRWChromaDataDialog::UpdateCabinetData()
{
    EndBusyCursor();
    m_bFirstMerge = true;
    for (const SRcvCardKey& key : qAsConst(m_listRcv)) {
        // A card the model no longer holds has nothing to show: the empty
        // record's values are no card's.
        SReceiverStatus status;
        if (!HeldRecord(key, status))
            continue;
        bool anyValid = false;
        for (const auto& entry : status.moduleInfos) {
            if (entry.second.bValid) {
                anyValid = true;
                ChangeCabinetData(entry.second.origin, entry.second.after);
            }
        }
        // A card's own pair counts only when it has no valid module.
        if (!anyValid)
            ChangeCabinetData(status.origin, status.after);
    }
    if (m_bFirstMerge) {
        m_sOrigin = NoGamut();
        m_sTarget = NoGamut();
    }
    ShowAsRead();
}

void CRWChromaDataDialog::ShowAsRead()
{
    SetControlStatus();
    m_sOriginRead = m_sOrigin;
    m_sTargetRead = m_sTarget;
    SetBtnEnabled();
}

void CRWChromaDataDialog::ChangeCabinetData(SPColorGamutInfo origin, SPColorGamutInfo target)
{
    if (m_bFirstMerge) {
        m_sOrigin = origin;
        m_sTarget = target;
        m_bFirstMerge = false;
        return;
    }
    // Compared exactly: a field the cabinets do not share, or that holds no
    // number, has no common value.
    auto merge = [](SPColorGamutInfo& mine, const SPColorGamutInfo& theirs) {
        for (const auto& colour : kFields) {
            for (float SPColorGamutInfo::*field : colour) {
                const float a = mine.*field;
                const float b = theirs.*field;
                if (!std::isfinite(a) || !std::isfinite(b) || a != b)
                    mine.*field = -1.0f;
            }
        }
    };
    merge(m_sOrigin, origin);
    merge(m_sTarget, target);
}

void CRWChromaDataDialog::SetControlStatus()
{
    const std::pair<int, SPColorGamutInfo*> records[] = {{enTableOrigin, &m_sOrigin}, {enTableTarget, &m_sTarget}};
    for (const auto& record : records) {
        CRWChromaDataTableWidget* table = m_mapTable.value(record.first);
        for (int row = 0; row < 4; ++row) {
            for (int column = 1; column <= 3; ++column) {
                float& value = record.second->*kFields[row][column - 1];
                value = Shown(value);
                table->SetValue(row, column, value);
            }
        }
    }
}

void CRWChromaDataDialog::GetControlStatus()
{
    const std::pair<int, SPColorGamutInfo*> records[] = {{enTableOrigin, &m_sOrigin}, {enTableTarget, &m_sTarget}};
    for (const auto& record : records) {
        const CRWChromaDataTableWidget* table = m_mapTable.value(record.first);
        for (int row = 0; row < 4; ++row) {
            for (int column = 1; column <= 3; ++column)
                record.second->*kFields[row][column - 1] = float(table->GetValue(row, column));
        }
    }
}

void CRWChromaDataDialog::SetBtnEnabled()
{
    QPushButton* write = m_mapBtn.value(enBtnWrite);
    QPushButton* exportBtn = m_mapBtn.value(enBtnExport);
    for (int id : {int(enTableOrigin), int(enTableTarget)}) {
        const CRWChromaDataTableWidget* table = m_mapTable.value(id);
        for (int row = 0; row < 4; ++row) {
            for (int column = 1; column <= 3; ++column) {
                if (table->GetValue(row, column) < 0.0) {
                    write->setEnabled(false);
                    exportBtn->setEnabled(false);
                    SetExportIcon(false);
                    return;
                }
            }
        }
    }
    GetControlStatus();
    write->setEnabled(!(m_sOrigin == m_sOriginRead && m_sTarget == m_sTargetRead));
    exportBtn->setEnabled(true);
    SetExportIcon(true);
}

void CRWChromaDataDialog::RefreshControlStatus(int id)
{
    SPColorGamutInfo& record = id == enTableOrigin ? m_sOrigin : m_sTarget;
    for (int colour = 0; colour < 4; ++colour) {
        for (int k = 0; k < 3; ++k)
            record.*kFields[colour][k] = m_sMeasured.*kFields[colour][k];
    }
}

void CRWChromaDataDialog::ImportGamutData()
{
    if (m_bOpeningRead)
        return;
    const QString path = CFileDialogs::GetOpenFileName(nullptr, QString(), QString(), kGamutFilter);
    if (path.isEmpty())
        return;
    // Read into a pair of its own: a file that fails leaves the tables and
    // the records as they were.
    SPColorGamutInfo origin;
    SPColorGamutInfo target;
    // The whole-file read refuses a field that is missing or no number
    // (the lenient one would show it as 0). A file whose values the tables
    // could not hold (out of a column's range) is refused as well.
    IRcvOperationControl* control = g_pRcvOpControl;
    QString why;
    if (control && control->ImportWholeColorGamut(path, origin, target)) {
        if (FitsTables(origin) && FitsTables(target)) {
            m_sOrigin = origin;
            m_sTarget = target;
            SetControlStatus();
            SetBtnEnabled();
            return;
        }
        why = OutOfRangeText();
    } else if (control) {
        why = ImportFaultText(control->GetGamutImportFault());
    }
    const QString lead = tr("Fail to import the file.");
    CMessageBox::critical(this, tr("Cannot import file"), CMessageBox::WithReason(lead, why),
                          CMB_Ok, CMB_Ok);
}

QString CRWChromaDataDialog::ImportFaultText(int32_t fault)
{
    switch (fault) {
    case IRcvOperationControl::enGamutImportUnreadable:
        return tr("The file cannot be read.");
    case IRcvOperationControl::enGamutImportNoGamut:
        return tr("The file is not a gamut file.");
    case IRcvOperationControl::enGamutImportCutShort:
        return tr("The file is cut short or damaged.");
    case IRcvOperationControl::enGamutImportMissing:
        return tr("A field of the gamut data is missing.");
    case IRcvOperationControl::enGamutImportNotNumber:
        return tr("A field of the gamut data is not a number.");
    default:
        return QString();
    }
}

QString CRWChromaDataDialog::OutOfRangeText()
{
    return tr("A value is out of range: Lv takes 0 to %1, x 0 to %2 and y 0 to %3.")
        .arg(QString::number(CRWChromaTableDelegate::kMaxLv), QString::number(CRWChromaTableDelegate::kMaxX),
             QString::number(CRWChromaTableDelegate::kMaxY));
}

void CRWChromaDataDialog::ExportGamutData()
{
    GetControlStatus();
    const QString proposed =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + QStringLiteral("/New");
    const QString answer = CFileDialogs::GetSaveFileName(this, QString(), proposed, kGamutFilter);
    if (answer.isEmpty())
        return;
    // Saved where the import's filter finds it again.
    const QString path = ExportPath(answer);
    if (g_pRcvOpControl && g_pRcvOpControl->ExportColorGamut(path, m_sOrigin, m_sTarget))
        return;
    CMessageBox::critical(this, tr("Cannot export file"), tr("Fail to export the file."), CMB_Ok, CMB_Ok);
}

QString CRWChromaDataDialog::ExportPath(const QString& answer)
{
    if (answer.isEmpty() || !QFileInfo(answer).suffix().isEmpty())
        return answer;
    return answer + (answer.endsWith(QLatin1Char('.')) ? kGamutSuffix : QLatin1Char('.') + kGamutSuffix);
}

void CRWChromaDataDialog::EndBusyCursor()
{
    if (!m_bBusyCursor)
        return;
    m_bBusyCursor = false;
    QApplication::restoreOverrideCursor();
}

bool CRWChromaDataDialog::ClaimWorker()
{
    return !m_bWorking.exchange(true);
}

void CRWChromaDataDialog::ReleaseWorker()
{
    // Told under the lock: the destructor, waiting on it, cannot go on (and
    // take the lock and the condition with it) before the task has let go.
    std::lock_guard<std::mutex> lock(m_workerMutex);
    m_bWorking.store(false);
    m_workerEnded.notify_all();
}

void CRWChromaDataDialog::StartWorker(std::function<void()> work)
{
    tqpool::Start([this, work = std::move(work)]() {
        work();
        ReleaseWorker();
    });
}

void CRWChromaDataDialog::ReReadGamutData()
{
    // One read-back or write at a time: a second would read the records
    // the first one is writing.
    if (!ClaimWorker())
        return;
    // The cards answer in a few seconds: the pointer shows the dialog works.
    if (!m_bBusyCursor) {
        m_bBusyCursor = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    m_pProgress->SetTipText(ReadingText());
    StartWorker([this]() { DetectColorGamut(); });
}

QString CRWChromaDataDialog::ReadingText()
{
    return tr("Reading gamut data from the cabinets,\nplease wait a moment...");
}

void CRWChromaDataDialog::SaveCabinetData()
{
    if (!ClaimWorker())
        return;
    GetControlStatus();
    // The task writes copies taken here: the GUI thread goes on editing the
    // records (and may take the card list anew) while it runs. The pair
    // stays with the GUI thread for the answer.
    m_sWriteOrigin = m_sOrigin;
    m_sWriteTarget = m_sTarget;
    m_bWriting = true;
    StartWorker([this, cards = Cards(), origin = m_sOrigin, target = m_sTarget]() {
        WriteColorGamut(cards, origin, target);
    });
}

void CRWChromaDataDialog::DetectColorGamut()
{
    const int unanswered = g_pRcvOpControl ? int(g_pRcvOpControl->DetectColorGamut()) : m_listRcv.size();
    emit RefreshData(unanswered);
}

void CRWChromaDataDialog::OnReread(int unanswered)
{
    m_pProgress->SetTipText(QString());
    if (m_bOpeningRead) {
        EndOpeningRead(unanswered);
        return;
    }
    if (unanswered <= 0) {
        UpdateCabinetData();
        return;
    }
    EndBusyCursor();
    CMessageBox::critical(
        this, tr("Reread cabinet gamut data"),
        CMessageBox::WithReason(tr("Failed to read gamut data from cabinet."),
                                tr("%n cabinet(s) of %1 do not answer the gamut read. The values shown are kept.",
                                   nullptr, unanswered)
                                    .arg(m_listRcv.size())),
        CMB_Ok, CMB_Ok);
}

void CRWChromaDataDialog::WriteColorGamut(const std::vector<SRcvCardKey>& cards, const SPColorGamutInfo& origin,
                                          const SPColorGamutInfo& target)
{
    Publish(0, 0);
    IRcvOperationControl* op = g_pRcvOpControl;
    // What each card gets: the pair itself, then each valid module of it.
    struct SCardWrite {
        SRcvCardKey key;
        std::vector<SPModuleInfo> modules;
    };
    std::vector<SCardWrite> writes;
    size_t steps = 0;
    for (const SRcvCardKey& key : cards) {
        SCardWrite write{key, {}};
        for (const auto& entry : CardRecord(key).moduleInfos) {
            SPModuleInfo module = entry.second;
            if (!module.bValid)
                continue;
            module.origin = origin;
            module.after = target;
            write.modules.push_back(module);
        }
        // The card's pair, its modules and its read-back.
        steps += write.modules.size() + 2;
        writes.push_back(std::move(write));
    }
    CWriteSteps progress(steps);
    // Nothing written is no success.
    std::atomic<bool> success{op != nullptr && !cards.empty()};
    // What went wrong, counted for the answer: writes a card did not
    // answer, module writes the module did not read back as sent (each is
    // sent again a few times first), cards that did not answer the
    // read-back, and cards and modules read back with other values.
    std::atomic<int> cardsUnanswered{0};
    std::atomic<int> modulesUnconfirmed{0};
    int modulesSent = 0;
    for (const SCardWrite& write : writes)
        modulesSent += int(write.modules.size());
    std::atomic<int> left{int(writes.size())};
    emit WriteStage(enStageWrite, left.load());
    // The cards are written side by side, each card's modules one after
    // the other with the pace the modules need.
    const unsigned threads = unsigned(std::clamp<size_t>(writes.size(), 1, size_t(kCardsAtOnce)));
    RunInParallel(writes.size(), threads, [&](size_t i) {
        const SCardWrite& write = writes[i];
        const int32_t port = write.key.sPortMask.globalPortIndex;
        bool ok = op && op->WriteCabinetColorGamut(port, write.key.index, origin, target);
        if (!ok)
            ++cardsUnanswered;
        progress.Step();
        // Two module writes in a row not confirmed on a card that then does
        // not answer its detection: the card has gone, and its later modules
        // are not written (each would wait out its read-backs).
        int missed = 0;
        bool gone = false;
        for (const SPModuleInfo& module : write.modules) {
            const bool taken = !gone && op &&
                               op->WriteModuleColorGamut(port, write.key.index, module.jxIndex, module.inIndex, module);
            if (!taken)
                ++modulesUnconfirmed;
            missed = taken ? 0 : missed + 1;
            if (!gone && missed >= kMissesBeforeProbe) {
                missed = 0;
                gone = !(op && op->DetectOneReceiver(port, write.key.index));
            }
            ok = taken && ok;
            progress.Step();
        }
        if (!ok)
            success = false;
        emit WriteStage(enStageWrite, --left);
    });

    QList<QUuid> processors;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedPrcList(processors);
    if (processors.size() == 1 && g_pPrcBasicControl) {
        const SPrcNetworkParam link = g_pPrcBasicControl->GetDeviceLinkInfo(processors.front());
        if (success && op)
            op->SendLinkCommand(int32_t(link.ipAddress), nullptr);
    }

    // Every written card is read back: the write holds only when each card
    // and each of its valid modules now has the pair that was sent.
    left = int(writes.size());
    emit WriteStage(enStageReadBack, left.load());
    int cardsUnread = 0;
    int cardsDiffer = 0;
    int modulesDiffer = 0;
    for (const SRcvCardKey& key : cards) {
        bool answered = false;
        if (op) {
            // Both reads answered, or what the card holds is not known. A
            // card whose detection answer was lost is asked again (the gamut
            // reads ask again on their own), a bounded number of times.
            bool detected = false;
            for (int asked = 0; asked < kReadBackAskings && !detected; ++asked)
                detected = op->DetectOneReceiver(key.sPortMask.globalPortIndex, key.index);
            answered = detected && op->DetectCabinetColorGamut(key);
        }
        const SReceiverStatus status = CardRecord(key);
        if (!answered) {
            // What the card holds is not known: it is not compared.
            ++cardsUnread;
            success = false;
        } else {
            if (!(status.origin == origin) || !(status.after == target)) {
                ++cardsDiffer;
                success = false;
            }
            for (const auto& entry : status.moduleInfos) {
                const SPModuleInfo& module = entry.second;
                if (module.bValid && (!(module.origin == origin) || !(module.after == target))) {
                    ++modulesDiffer;
                    success = false;
                }
            }
        }
        progress.Step();
        emit WriteStage(enStageReadBack, --left);
    }
    // The first of what went wrong that is known: cabinets that did not
    // answer the gamut write (the link command is not sent then), else
    // cabinets that did not answer the read-back, else values read back
    // otherwise (a module write lost on the way leaves the module erased or
    // as it was, one damaged a record that fails its check: neither reads
    // back as the values sent). Only where the read-back found every module
    // holding the values, the module writes whose read-back the modules did
    // not answer.
    const int total = int(cards.size());
    QStringList reasons;
    if (cardsUnanswered > 0)
        reasons << tr("%n cabinet(s) of %1 do not answer the gamut write.", nullptr, cardsUnanswered.load()).arg(total);
    if (reasons.isEmpty() && cardsUnread > 0)
        reasons << tr("%n cabinet(s) of %1 do not answer the read-back.", nullptr, cardsUnread).arg(total);
    if (reasons.isEmpty() && cardsDiffer > 0)
        reasons << tr("%n cabinet(s) of %1 read back other gamut data.", nullptr, cardsDiffer).arg(total);
    if (reasons.isEmpty() && modulesDiffer > 0)
        reasons << tr("%n module(s) of %1 read back other gamut data.", nullptr, modulesDiffer).arg(modulesSent);
    if (reasons.isEmpty() && modulesUnconfirmed > 0)
        reasons << tr("%n module(s) of %1 do not answer the gamut write.", nullptr, modulesUnconfirmed.load())
                       .arg(modulesSent);
    Publish(1, 100);
    emit WriteStage(enStageDone, 0);
    emit WriteAnswer(success, success ? QString() : reasons.join(QLatin1Char(' ')));
}

QString CRWChromaDataDialog::WriteStageText(int stage, int left)
{
    switch (stage) {
    case enStageWrite:
        return tr("Writing gamut data,\ncabinets left: %1").arg(left);
    case enStageReadBack:
        return tr("Reading the cabinets back,\ncabinets left: %1").arg(left);
    default:
        return QString();
    }
}

void CRWChromaDataDialog::ShowWriteStage(int stage, int left)
{
    if (m_pProgress)
        m_pProgress->SetTipText(WriteStageText(stage, left));
}

void CRWChromaDataDialog::WriteDone(bool ok)
{
    m_bWriting = false;
    // A write that held is what the cards now have.
    if (ok) {
        m_sOriginRead = m_sWriteOrigin;
        m_sTargetRead = m_sWriteTarget;
    }
    SetBtnEnabled();
}

void CRWChromaDataDialog::OnWriteAnswer(bool ok, const QString& reason)
{
    WriteDone(ok);
    // The notice still up: it goes, and the answer is told once it has.
    if (m_pCloseNotice) {
        m_bAnswerPending = true;
        m_bPendingAnswer = ok;
        m_sPendingReason = reason;
        m_pCloseNotice->done(CMB_Ok);
        return;
    }
    ShowWriteAnswer(ok, reason);
    if (m_bCloseWhenDone) {
        m_bCloseWhenDone = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CRWChromaDataDialog::done(int result)
{
    // The read of the show runs: the window closes when it has ended.
    if (m_bOpeningRead) {
        m_bCloseWhenRead = true;
        return;
    }
    if (!m_bWriting) {
        CCustomDialog::done(result);
        return;
    }
    // The cards are being written: the window stays until they are, says
    // so once, and closes then.
    if (m_bCloseWhenDone)
        return;
    m_bCloseWhenDone = true;
    ShowCloseNotice();
    if (m_bAnswerPending) {
        m_bAnswerPending = false;
        ShowWriteAnswer(m_bPendingAnswer, m_sPendingReason);
        m_bCloseWhenDone = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void CRWChromaDataDialog::ShowCloseNotice()
{
    CMessageBox::Notice(this, tr("Write cabinet gamut data"),
                        CMessageBox::WithReason(tr("Gamut data are being written to the cabinets."),
                                                tr("The window closes when the write has ended.")),
                        m_pCloseNotice);
}

void CRWChromaDataDialog::ShowWriteAnswer(bool ok, const QString& reason)
{
    if (ok)
        CMessageBox::information(this, tr("Write cabinet gamut data"), tr("Successfully wrote gamut data to cabinet."),
                                 CMB_Ok, CMB_Ok);
    else
        CMessageBox::critical(this, tr("Write cabinet gamut data"),
                              CMessageBox::WithReason(tr("Failed to write gamut data to cabinet."), reason), CMB_Ok,
                              CMB_Ok);
}

void CRWChromaDataDialog::Measure(int id)
{
    IChromameterDlg* dlg = nullptr;
    tqgamut::MakeMeasureDlg(&dlg, this);
    if (!dlg) {
        // No measurement ran: the table may start another.
        if (CRWChromaDataTableWidget* table = m_mapTable.value(id))
            table->SetMeasuring(false);
        return;
    }
    dlg->ConnectCloseSignal(this, SLOT(MeasureDlgClose()));
    dlg->SetOption1(kMeterOption1);
    dlg->SetOption2(kMeterOption2);
    dlg->ConnectColorSignal(this, SLOT(SendTestMode(QColor)));
    dlg->Exec();
    SPColorGamutInfo measured;
    if (dlg->GetState() == IChromameterDlg::enStateCompleted && dlg->GetResult(&measured) == 0) {
        m_sMeasured = measured;
        // Values pasted into the other table since its last refresh stay.
        GetControlStatus();
        RefreshControlStatus(id);
        SetControlStatus();
        SetBtnEnabled();
    }
    delete dlg;
}

void CRWChromaDataDialog::SendTestMode(QColor clr)
{
    const ERcvTestMode mode = TestModeOf(clr);
    if (!g_pRcvOpControl)
        return;
    const std::vector<SRcvCardKey> cards = Cards();
    g_pRcvOpControl->SetBeaconEnable(cards, false);
    g_pRcvOpControl->SetRcvTestMode(cards, int32_t(mode), kTestFrameRate);
}

void CRWChromaDataDialog::MeasureDlgClose()
{
    for (CRWChromaDataTableWidget* table : qAsConst(m_mapTable)) {
        if (table->IsMeasuring())
            table->SetMeasuring(false);
    }
    if (!g_pRcvOpControl)
        return;
    const std::vector<SRcvCardKey> cards = Cards();
    g_pRcvOpControl->SetBeaconEnable(cards, false);
    g_pRcvOpControl->SetRcvTestMode(cards, int32_t(m_eSavedTestMode), kTestFrameRate);
}

void CRWChromaDataDialog::showEvent(QShowEvent* event)
{
    CCustomDialog::showEvent(event);
    m_listRcv.clear();
    std::vector<SRcvCardKey> cards;
    if (g_pRuntimeControl)
        g_pRuntimeControl->GetSelectedRcvList(cards);
    for (const SRcvCardKey& key : cards)
        m_listRcv.append(key);
    InitMenu();
    // A show that reads the cabinets offers no value until they are read.
    if (std::exchange(m_bReadOnShow, false) && ClaimWorker()) {
        m_bOpeningRead = true;
        m_sOrigin = NoGamut();
        m_sTarget = NoGamut();
        ShowAsRead();
        // A file imported now would be replaced by what the cabinets give:
        // importing waits for the read's end, as the close does.
        m_mapBtn.value(enBtnImport)->setEnabled(false);
        m_pProgress->SetTipText(ReadingText());
        StartWorker([this]() { DetectColorGamut(); });
        return;
    }
    UpdateCabinetData();
}

void CRWChromaDataDialog::EndOpeningRead(int unanswered)
{
    m_bOpeningRead = false;
    m_mapBtn.value(enBtnImport)->setEnabled(true);
    if (std::exchange(m_bCloseWhenRead, false)) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    if (unanswered <= 0) {
        UpdateCabinetData();
        return;
    }
    m_sOrigin = NoGamut();
    m_sTarget = NoGamut();
    ShowAsRead();
    // Told once the window is up, over it.
    const int cards = m_listRcv.size();
    QTimer::singleShot(0, this, [this, unanswered, cards]() {
        if (!isVisible())
            return;
        CMessageBox::critical(
            this, tr("Read/Write cabinet gamut data"),
            CMessageBox::WithReason(tr("Failed to read gamut data from cabinet."),
                                    tr("%n cabinet(s) of %1 do not answer the gamut read. No values are shown.",
                                       nullptr, unanswered)
                                        .arg(cards)),
            CMB_Ok, CMB_Ok);
    });
}

void CRWChromaDataDialog::closeEvent(QCloseEvent* event)
{
    CCustomDialog::closeEvent(event);
    // A close kept for a running write reads nothing yet.
    if (isVisible())
        return;
    if (!m_listRcv.isEmpty() && g_pRcvOpControl)
        g_pRcvOpControl->DetectOneReceiver(m_listRcv.front().sPortMask.globalPortIndex, m_listRcv.front().index);
}

void CRWChromaDataDialog::resizeEvent(QResizeEvent* event)
{
    CCustomDialog::resizeEvent(event);
    if (m_pProgress)
        m_pProgress->resize(width(), height());
}
