// Protects the texts of the controls that have a fixed size or a default
// width: at the bundled font, in English and in Chinese, each one fits its
// control, measured with the control's own font metrics against its
// contents rectangle (a label's, a button's contents, a list cell's text
// rectangle, a header section less its title indent), while the sizes the
// controls are given stay as they are. Covered: the side panel's captions
// and brightness box, the card list's titles, serial numbers and progress
// texts, the progress window's messages, the module dialogs' view choice,
// the gamut window's calibration-mode choice, the About box (clear of its
// logo), the meter's measurement dialog (its body colour, its button) and
// the receiver-parameter tool's window (nothing below its bottom edge). A language switch after construction fits again.
#include "TQSidePanelView/TQSidePanelView.h"

#include "TQMainView/TQMainView.h"
#include "view/ReceiverListHeader.h"
#include "view/ReceiverListView.h"

#include "TQModuleDialog/AboutDialog.h"
#include "TQModuleDialog/RWChromaDataDialog.h"
#include "TQModuleDialog/RWModuleCurrentGainDialog.h"
#include "TQModuleDialog/RWModuleUIDDialog.h"

#include "hwbridge2/NoAdapterWindow.h"
#include "meter/ChromameterDlg.h"

#include "TQCustomControl/AppLook.h"
#include "TQCustomControl/DropDownCombox.h"
#include "TQCustomControl/MainOperationProgressBar.h"

#include "support/gui/FakeControls.h"
#include "support/gui/FakeRuntimeControl.h"
#include "support/gui/GuiTest.h"

#include "VelmoraTQControl/VelmoraTQControl.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace {

using tqtest::ScopedControl;

enum class ELanguage { English, Chinese };

QString CatalogueOf(ELanguage language)
{
    return language == ELanguage::English ? QStringLiteral(":/language/VelmoraTQ_en_CN.qm")
                                          : QStringLiteral(":/language/VelmoraTQ_zh_CN.qm");
}

// What a label shows (a rich-text label: its plain text).
QString Shown(const QLabel* label)
{
    return Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                              : label->text();
}

// Where the text does not fit: empty when it does. A label lays its text
// out in its contents rectangle less its margin; a word-wrapping one breaks
// lines only at spaces, so a word wider than the room still sticks out.
QString LabelMisfit(const QLabel* label)
{
    const QString text = Shown(label);
    const int m = label->margin();
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QRect layout = label->wordWrap() ? QRect(0, 0, room.width(), 10000) : QRect(0, 0, 10000, 10000);
    const QRect needed = label->fontMetrics().boundingRect(layout, flags, text);
    // A bounding rectangle is a little taller than the lines it holds.
    const QFontMetrics metrics = label->fontMetrics();
    const int lines = std::max(1, (needed.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing());
    const int height = (lines - 1) * metrics.lineSpacing() + metrics.height();
    if (needed.width() > room.width() || height > room.height())
        return QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
            .arg(text)
            .arg(needed.width())
            .arg(height)
            .arg(room.width())
            .arg(room.height());
    return QString();
}

#define EXPECT_LABEL_FITS(label) EXPECT_EQ(LabelMisfit(label).toStdString(), std::string()) << (label)->objectName().toStdString()

class TextFit : public ::testing::TestWithParam<ELanguage> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_translator.load(CatalogueOf(GetParam())));
        QApplication::installTranslator(&m_translator);
        // The program sets its sheet on the main window; here a host stands
        // in for it.
        m_host.setStyleSheet(CAppLook::LoadStyleSheet());
        m_host.resize(1920, 1080);
        tqtest::ProcessEvents();
    }

    void TearDown() override
    {
        QApplication::removeTranslator(&m_translator);
        QApplication::removeTranslator(&m_other);
        tqtest::ProcessEvents();
    }

    // Switches to the other language (the widgets get their change event).
    void SwitchLanguage()
    {
        QApplication::removeTranslator(&m_translator);
        const ELanguage other = GetParam() == ELanguage::English ? ELanguage::Chinese : ELanguage::English;
        ASSERT_TRUE(m_other.load(CatalogueOf(other)));
        QApplication::installTranslator(&m_other);
        tqtest::ProcessEvents();
    }

    QWidget* Host() { return &m_host; }

    tqtest::CFakeRuntimeControl runtime;
    tqtest::CFakePreferenceControl preference;
    tqtest::CFakeReceiverControl receivers;
    tqtest::CFakeRcvOpControl rcvOp;
    tqtest::CFakeCabinetLibControl library;
    tqtest::CFakePrcBasicControl basic;
    tqtest::ScopedRuntimeControl scopedRuntime{&runtime};
    ScopedControl<IPreferenceControl> scopedPreference{g_pPreferenceControl, &preference};
    ScopedControl<IReceiverControl> scopedReceivers{g_pReceiverControl, &receivers};
    ScopedControl<IRcvOperationControl> scopedRcvOp{g_pRcvOpControl, &rcvOp};
    ScopedControl<ICabinetLibraryControl> scopedLibrary{g_pCabinetLibControl, &library};
    ScopedControl<IProcessorBasicControl> scopedBasic{g_pPrcBasicControl, &basic};

private:
    QTranslator m_translator;
    QTranslator m_other;
    QWidget m_host;
};

// The side panel's six captions keep 110 x 28 and show their whole text,
// in both languages and after a switch; the brightness box shows its
// largest value with the unit.
TEST_P(TextFit, SidePanelCaptionsAndBrightnessBox)
{
    auto panel = std::make_unique<CTQSidePanelView>(Host());
    panel->setFixedWidth(400);
    panel->resize(400, 1000);
    panel->show();
    tqtest::ProcessEvents();
    auto captions = [&panel]() {
        std::vector<QLabel*> out;
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("LabelTitle_12px"))) {
            if (!label->isHidden())
                out.push_back(label);
        }
        return out;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "built" : "after a language switch");
        const std::vector<QLabel*> shown = captions();
        ASSERT_EQ(shown.size(), 6u);
        for (QLabel* label : shown) {
            EXPECT_EQ(label->size(), QSize(110, 28));
            EXPECT_LABEL_FITS(label);
        }
        if (round == 0)
            SwitchLanguage();
    }

    auto* box = panel->findChild<QDoubleSpinBox*>(QStringLiteral("BrightnessSpinBox"));
    ASSERT_NE(box, nullptr);
    // The largest maximum the panel gives a box (a card's maximum up to
    // 11000 nits).
    box->setRange(0, 11000);
    box->setValue(11000);
    tqtest::ProcessEvents();
    QLineEdit* edit = box->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->contentsRect();
    option.lineWidth = 0;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    // The line edit keeps two pixels on each side of its text.
    const int room = contents.width() - 4;
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), room) << edit->text().toStdString();
    // In the language switched to, with that language's unit.
    EXPECT_EQ(edit->text(), GetParam() == ELanguage::English ? QString::fromUtf8("11000 尼特") : QStringLiteral("11000 nits"));
}

// The card list at its default widths: every title fits its section (the
// error column's less the icon's room), serial numbers of sixteen wide
// characters fit their cells, and the progress column holds its bar and
// every result text beside it; after a language switch too.
TEST_P(TextFit, CardListTitlesSerialsAndProgress)
{
    const QStringList serials = {QStringLiteral("VCA7262D15000001"), QStringLiteral("WMWMWMWMWMWMWMWM")};
    QList<SReceiverStatus> cards;
    for (int i = 0; i < serials.size(); ++i) {
        SReceiverStatus card = tqtest::CFakeCardWall::Make(1, 1, 2).front();
        card.sPortMask = SOutputMask{1, 2, 0, 0};
        card.index = i;
        card.sSerialNum = serials.at(i).toStdString();
        cards << card;
    }
    receivers.wall.SetCards(cards);
    rcvOp.UseWall(&receivers.wall);
    auto view = std::make_unique<CTQMainView>(Host());
    view->resize(1520, 600);
    view->show();
    view->RefreshShow();
    tqtest::ProcessEvents();
    auto* list = view->findChild<CReceiverListView*>();
    ASSERT_NE(list, nullptr);
    CReceiverListHeader* header = list->Header();
    constexpr int kTitleIndent = 12;
    constexpr int kIconRoom = 30;
    constexpr int kSerialColumn = 3;
    constexpr int kErrorColumn = 5;
    constexpr int kProgressColumn = 6;
    // Progress cell: a 140-pixel bar 12 pixels in, the text 7 pixels after
    // it up to the cell's last pixel.
    constexpr int kBeforeText = 12 + 140 + 7;

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "built" : "after a language switch");
        const QFontMetricsF title(CReceiverListHeader::TitleFont());
        const QStringList titles = header->Titles();
        ASSERT_EQ(titles.size(), list->ColumnCount());
        for (int column = 0; column < titles.size(); ++column) {
            const int room = header->sectionSize(column) - kTitleIndent - (column == kErrorColumn ? kIconRoom : 0);
            EXPECT_LE(title.horizontalAdvance(titles.at(column)), room) << titles.at(column).toStdString();
        }
        // The reset icon after the title stays inside the error column.
        const int iconEnd = kTitleIndent + title.horizontalAdvance(titles.at(kErrorColumn)) + 3 + 24;
        EXPECT_LE(iconEnd, header->sectionSize(kErrorColumn));

        QFont cellFont = list->viewport()->font();
        cellFont.setPixelSize(12);
        const QFontMetricsF cell(cellFont);
        const int progressRoom = header->sectionSize(kProgressColumn) - kBeforeText;
        for (const QString& text : {QCoreApplication::translate("CReceiverListView", "Succeeded"),
                                    QCoreApplication::translate("CReceiverListView", "Failed"),
                                    QStringLiteral("100%")})
            EXPECT_LE(cell.horizontalAdvance(text), progressRoom) << text.toStdString();

        QSortFilterProxyModel* proxy = list->ProxyModel();
        ASSERT_EQ(proxy->rowCount(), serials.size());
        for (int row = 0; row < proxy->rowCount(); ++row) {
            const QModelIndex index = proxy->index(row, kSerialColumn);
            QStyleOptionViewItem option;
            option.initFrom(list->viewport());
            option.font = list->font();
            option.fontMetrics = list->fontMetrics();
            option.rect = list->visualRect(index);
            option.features |= QStyleOptionViewItem::HasDisplay;
            option.text = index.data().toString();
            // The style shortens a text wider than its text rectangle less
            // a margin on each side.
            const QRect text = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
            // Cells lay their text out in fractions of a pixel.
            EXPECT_LE(QFontMetricsF(option.font).horizontalAdvance(option.text), text.width() - 2 * margin)
                << option.text.toStdString();
        }
        if (round == 0)
            SwitchLanguage();
    }
}

// The progress window's message label keeps 200 x 32 and holds every
// message on its lines; the failure text fits its percentage line.
TEST_P(TextFit, ProgressWindowMessages)
{
    auto bar = std::make_unique<CMainOperationProgressBar>(Host());
    bar->resize(800, 600);
    bar->show();
    tqtest::ProcessEvents();
    QLabel* message = nullptr;
    QLabel* percent = bar->findChild<QLabel*>(QStringLiteral("BigSize"));
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (label->wordWrap())
            message = label;
    }
    ASSERT_NE(message, nullptr);
    ASSERT_NE(percent, nullptr);
    for (int type = 0; type <= 12; ++type) {
        bar->SetCurrentType(EProgressType(type));
        tqtest::ProcessEvents();
        SCOPED_TRACE(type);
        EXPECT_EQ(message->size(), QSize(200, 32));
        EXPECT_LABEL_FITS(message);
    }
    bar->SetCurrentBarColor(false);
    percent->setText(QCoreApplication::translate("CMainOperationProgressBar", "Operation Failed"));
    EXPECT_LABEL_FITS(percent);
}

// The view choice of both module dialogs, 120 pixels wide, shows either
// view's name whole (not shortened in the middle).
TEST_P(TextFit, ModuleDialogViewChoice)
{
    auto check = [](QDialog& dialog, const char* context) {
        CDropDownCombox* view = nullptr;
        for (CDropDownCombox* box : dialog.findChildren<CDropDownCombox*>()) {
            if (box->width() == 120)
                view = box;
        }
        ASSERT_NE(view, nullptr) << context;
        for (const char* name : {"View from front", "View from back"}) {
            const QString text = QCoreApplication::translate(context, name);
            view->setText(text);
            EXPECT_EQ(view->text(), text) << context;
            // The drop-down keeps 30 pixels beside its text for the arrow.
            EXPECT_LE(view->fontMetrics().horizontalAdvance(text), view->width() - 30) << context;
        }
    };
    {
        CRWModuleUIDDialog dialog(Host(), 0, 0);
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !dialog.IsBusy(); }));
        check(dialog, "CRWModuleUIDDialog");
    }
    {
        CRWModuleCurrentGainDialog dialog(Host(), 0, 0);
        ASSERT_TRUE(tqtest::WaitFor([&]() { return !dialog.IsBusy(); }));
        check(dialog, "CRWModuleCurrentGainDialog");
    }
}

// The gamut window's calibration-mode drop-down (182 pixels where its
// entries fit) shows each of its entries whole, never shortened, also
// once the window is shown.
TEST_P(TextFit, GamutDialogModeChoice)
{
    CRWChromaDataDialog dialog(Host());
    CDropDownCombox* mode = dialog.ModeCombox();
    ASSERT_NE(mode, nullptr);
    ASSERT_NE(mode->menu(), nullptr);
    const auto check = [&]() {
        EXPECT_GE(mode->width(), 182);
        EXPECT_EQ(mode->height(), 24);
        const QList<QAction*> entries = mode->menu()->actions();
        ASSERT_EQ(entries.size(), 5);
        for (QAction* entry : entries) {
            mode->setText(entry->text());
            EXPECT_EQ(mode->text(), entry->text());
            EXPECT_LE(mode->fontMetrics().horizontalAdvance(entry->text()), mode->TextRoom()) << entry->text().toStdString();
        }
    };
    check();
    dialog.show();
    tqtest::ProcessEvents();
    check();
    dialog.hide();
}

// The About box, 417 x 192 with its logo at (18, 44, 101 x 100): every row
// lies right of the logo and inside the box, each text whole, with the
// built-in texts (the longest build time) and after a switch.
TEST_P(TextFit, AboutBoxRowsClearOfTheLogo)
{
    CAboutDialog box(Host(), GetParam() == ELanguage::English);
    box.show();
    tqtest::ProcessEvents();
    EXPECT_EQ(box.size(), QSize(417, 192));
    const QRect logo(18, 44, 101, 100);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "built" : "after a language switch");
        const QList<QLabel*> labels = box.findChildren<QLabel*>();
        ASSERT_EQ(labels.size(), 8);
        for (QLabel* label : labels) {
            SCOPED_TRACE(Shown(label).toStdString());
            EXPECT_GT(label->geometry().left(), logo.right());
            EXPECT_TRUE(box.rect().contains(label->geometry()));
            EXPECT_LABEL_FITS(label);
        }
        if (round == 0)
            SwitchLanguage();
    }
}

// The meter's measurement dialog paints the body colour behind its texts
// and gives its button the dialogs' room; its texts fit.
TEST_P(TextFit, MeterDialogHasTheProgramLook)
{
    IChromameterDlg* meter = nullptr;
    CreateMeasureDlg(&meter, Host());
    ASSERT_NE(meter, nullptr);
    std::unique_ptr<IChromameterDlg> owner(meter);
    auto* dialog = Host()->findChild<QDialog*>(QStringLiteral("ChromaMeasureDlg"));
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    tqtest::ProcessEvents();
    const QImage image = dialog->grab().toImage();
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0x1C, 0x1E, 0x21));
    EXPECT_EQ(image.pixelColor(image.width() - 3, image.height() - 3), QColor(0x1C, 0x1E, 0x21));
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        EXPECT_LABEL_FITS(label);
        // Each text on one line: no word left alone on a second one.
        const QFontMetrics metrics = label->fontMetrics();
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, label->contentsRect().width(), 10000), Qt::TextWordWrap, label->text());
        EXPECT_LT(needed.height(), 2 * metrics.lineSpacing()) << label->text().toStdString();
    }
    auto* ok = dialog->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_GE(ok->width(), 72);
    QStyleOptionButton option;
    option.initFrom(ok);
    option.text = ok->text();
    const QRect contents = ok->style()->subElementRect(QStyle::SE_PushButtonContents, &option, ok);
    EXPECT_LE(ok->fontMetrics().horizontalAdvance(ok->text()) + 24, contents.width());
    dialog->hide();
}

// The receiver-parameter tool's window, shown at its own size, has every
// control inside it and every text whole.
TEST_P(TextFit, ReceiverToolWindowIsNotClipped)
{
    hwbridge::SNoAdapterRun run;
    run.networkMode = true;
    run.adapterId = QStringLiteral("\\Device\\NPF_velmora-cards-cards");
    run.ipAddress = 0xC0A8010A;
    hwbridge::CNoAdapterWindow window(run);
    window.show();
    tqtest::ProcessEvents();
    auto expectInside = [&window](const char* size) {
        for (QWidget* child : window.findChildren<QWidget*>()) {
            if (child->isHidden())
                continue;
            EXPECT_TRUE(window.rect().contains(child->geometry()))
                << size << ": " << child->metaObject()->className() << " at " << child->geometry().bottom()
                << " in " << window.height();
            if (auto* label = qobject_cast<QLabel*>(child)) {
                EXPECT_LABEL_FITS(label);
            }
        }
    };
    expectInside("shown");
    // The least size the window allows (what a window manager may give it).
    window.resize(window.minimumSize());
    tqtest::ProcessEvents();
    expectInside("least");
    window.hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFit, ::testing::Values(ELanguage::English, ELanguage::Chinese),
                         [](const ::testing::TestParamInfo<ELanguage>& info) {
                             return info.param == ELanguage::English ? std::string("English")
                                                                     : std::string("Chinese");
                         });

} // namespace
