// Protects the menu bar's shape and switches: the five menus with their
// entries in order, widths, roles, check marks and icons; which entries the
// card selection and the current processor's cards enable; that a running
// side-panel operation keeps every entry off whatever the selection does;
// and the titles in both catalogues, with the tools menu re-measured on a
// language change.
#include "MenuBarFixture.h"

#include "support/gui/GuiTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QTranslator>

#include <algorithm>

namespace {

using tqtest::MenuBarTest;

// Negative, so it cannot be taken for an action id; the entries checked below run from 6 to 23.
constexpr int kSeparator = -1;

// A menu's entries as ids (kSeparator for a separator, -2 for an action of
// no id).
QList<int> EntryIds(const CTQMenuBar& bar, const QMenu* menu)
{
    QList<int> ids;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            ids << kSeparator;
            continue;
        }
        // An entry that matches no id stays -2 in the list, so an unexpected action makes the
        // comparison fail instead of dropping out of it.
        int found = -2;
        // The id is found backwards: each id of the range is asked for its action, and the
        // pointers are compared. For the first entry of the send-mode menu Action(6) matches, so 6
        // is listed.
        for (int id = CTQMenuBar::kFirstAction; id <= CTQMenuBar::kLastAction; ++id) {
            if (bar.Action(id) == action)
                found = id;
        }
        ids << found;
    }
    return ids;
}

// True for an icon that offers exactly one size, 16 x 16, with alpha 0 in each pixel. A null icon
// offers no size and gives false, so a missing icon does not pass for a blank one.
bool FullyTransparent16(const QIcon& icon)
{
    const QList<QSize> sizes = icon.availableSizes();
    if (sizes.size() != 1 || sizes.front() != QSize(16, 16))
        return false;
    // A pixmap without an alpha channel comes out opaque in this format, so it fails the pixel
    // test.
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

TEST_F(MenuBarTest, FiveMenusWithTheirEntriesInOrder)
{
    CTQMenuBar& bar = Make();
    // The language menu is titled in the other language, as the English
    // catalogue the program starts with has it.
    const QStringList titles = {"Send mode", "Settings", "Tools", QString::fromUtf8("语言"), "Help"};
    // The count is asserted, not just expected, because the loop below indexes the bar's actions
    // by menu id.
    ASSERT_EQ(bar.actions().size(), 5);
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        QMenu* menu = bar.Menu(id);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(bar.actions().at(id), menu->menuAction());
        EXPECT_EQ(menu->title(), titles.at(id));
        EXPECT_EQ(menu->parent(), &bar);
        // The tools menu is left out because its width follows its texts; the language test at the
        // end checks it.
        if (id != CTQMenuBar::enMenuTools) {
            EXPECT_EQ(menu->minimumWidth(), 150);
        }
    }
    EXPECT_EQ(EntryIds(bar, bar.Menu(0)), (QList<int>{6, 7}));
    EXPECT_EQ(EntryIds(bar, bar.Menu(1)), (QList<int>{10, kSeparator, 11}));
    // 16, 17, 19 and 20 are absent here: they sit in the submenus that 15 and 18 open.
    EXPECT_EQ(EntryIds(bar, bar.Menu(2)), (QList<int>{12, 13, 14, kSeparator, 15, 18, kSeparator, 21}));
    EXPECT_EQ(EntryIds(bar, bar.Menu(3)), (QList<int>{22, 23}));
    EXPECT_EQ(EntryIds(bar, bar.Menu(4)), (QList<int>{8, 9}));
    EXPECT_EQ(bar.Menu(5), nullptr);

    // The two calibration submenus belong to the bar but are not menus of
    // the id space.
    const struct {
        int parent;
        QList<int> entries;
    } submenus[] = {{15, {16, 17}}, {18, {19, 20}}};
    // Each submenu is reached through its parent action, for example 15 leads to the menu holding
    // 16 and 17. It must differ from the five menus that Menu() returns, although it has the bar
    // as its parent too.
    for (const auto& sub : submenus) {
        SCOPED_TRACE(sub.parent);
        QMenu* menu = bar.Action(sub.parent)->menu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(EntryIds(bar, menu), sub.entries);
        EXPECT_EQ(menu->minimumWidth(), 150);
        EXPECT_EQ(menu->parent(), &bar);
        for (int id = 0; id < 5; ++id)
            EXPECT_NE(bar.Menu(id), menu);
    }
    for (int id = CTQMenuBar::kFirstAction; id <= CTQMenuBar::kLastAction; ++id)
        EXPECT_EQ(bar.Action(id)->parent(), &bar) << id;
}

TEST_F(MenuBarTest, EntriesHaveTheirTextsRolesChecksAndIcons)
{
    CTQMenuBar& bar = Make();
    const struct {
        int id;
        const char* text;
        bool checkable;
        // Qt uses the role on macOS to decide whether an entry moves to the application menu.
        // TextHeuristicRole is the default of a QAction, so those rows expect that no other role
        // was set.
        QAction::MenuRole role;
    } entries[] = {
        {6, "Network interface mode", true, QAction::TextHeuristicRole},
        {7, "Processor mode", true, QAction::TextHeuristicRole},
        {8, "About", false, QAction::AboutRole},
        {9, "User manual", false, QAction::NoRole},
        {10, "Cabinet library...", false, QAction::NoRole},
        {11, "Show Fahrenheit(ºF)", true, QAction::TextHeuristicRole},
        {12, "Read/Write module S/N...", false, QAction::ApplicationSpecificRole},
        {13, "Read/Write module current gain...", false, QAction::ApplicationSpecificRole},
        {14, "Read/Write cabinet gamut data...", false, QAction::ApplicationSpecificRole},
        {15, "Read/Write brightness calibration data", false, QAction::ApplicationSpecificRole},
        {16, "Read...", false, QAction::ApplicationSpecificRole},
        {17, "Write...", false, QAction::ApplicationSpecificRole},
        {18, "Read/Write chroma calibration data", false, QAction::ApplicationSpecificRole},
        {19, "Read...", false, QAction::ApplicationSpecificRole},
        {20, "Write...", false, QAction::ApplicationSpecificRole},
        {21, "Configure cabinet parameters...", false, QAction::ApplicationSpecificRole},
        {22, "English", true, QAction::TextHeuristicRole},
        {23, "中文", true, QAction::TextHeuristicRole},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.id);
        QAction* action = bar.Action(e.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(bar.GetTextByID(e.id), QString::fromUtf8(e.text));
        EXPECT_EQ(action->isCheckable(), e.checkable);
        EXPECT_EQ(action->menuRole(), e.role);
        // Every entry without a check mark carries the blank icon.
        EXPECT_EQ(!action->icon().isNull(), !e.checkable);
        if (!e.checkable) {
            EXPECT_TRUE(FullyTransparent16(action->icon()));
        }
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    // 5 and 24 lie just outside the range of entries, -1 and 100 further off; such an id must give
    // an empty text and a null action.
    for (int id : {-1, 5, 24, 100}) {
        EXPECT_TRUE(bar.GetTextByID(id).isEmpty()) << id;
        EXPECT_EQ(bar.Action(id), nullptr) << id;
    }
    for (int id = -1; id <= 25; ++id)
        EXPECT_TRUE(bar.GetShortCutByID(id).isEmpty()) << id;
}

TEST_F(MenuBarTest, InitialChecksComeFromThePreferences)
{
    // The four rows pair both send modes with both languages, so a check mark taken from the wrong
    // preference shows up.
    const struct {
        bool networkMode;
        bool english;
        bool fahrenheit;
    } cases[] = {{true, true, false}, {false, false, true}, {false, true, false}, {true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.networkMode << c.english << c.fahrenheit);
        // The preferences are set before Make(), since the check marks are expected right after
        // construction, without any action triggered.
        preference.networkMode = c.networkMode;
        preference.useEnglish = c.english;
        preference.useFahrenheit = c.fahrenheit;
        CTQMenuBar& bar = Make();
        EXPECT_EQ(bar.Action(6)->isChecked(), c.networkMode);
        EXPECT_EQ(bar.Action(7)->isChecked(), !c.networkMode);
        EXPECT_EQ(bar.Action(11)->isChecked(), c.fahrenheit);
        EXPECT_EQ(bar.Action(22)->isChecked(), c.english);
        EXPECT_EQ(bar.Action(23)->isChecked(), !c.english);
        // The language of the preference is installed, not stored again.
        EXPECT_EQ(preference.lastLanguage, c.english ? 1 : 0);
        EXPECT_EQ(preference.useEnglish, c.english);
    }
}

TEST_F(MenuBarTest, ToolEntriesFollowTheSelectionAndTheProcessorsCards)
{
    // 12 and 13 need exactly one selected card and 14 at least one, while 15 and 18 look at the
    // processor's cards alone. So {4, 0} has calibration on with nothing selected, and {0, 1} has
    // it off although a card is selected.
    const struct {
        int cardsOfProcessor;
        int selected;
        bool oneCardEntries;  // 12 and 13
        bool gamut;           // 14
        bool calibration;     // 15 and 18
    } cases[] = {
        {0, 0, false, false, false}, {4, 0, false, false, true}, {4, 1, true, true, true},
        {4, 2, false, true, true},   {4, 4, false, true, true},  {0, 1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cardsOfProcessor << " cards, " << c.selected << " selected");
        receivers.cardCount = c.cardsOfProcessor;
        // The run-time fake outlives a pass and would still hold the previous row's selection,
        // which would spoil the check made right after construction.
        runtime.SetSelectedRcvList({});
        Make();
        // At construction no card is selected yet.
        QMap<int, bool> before = Enabled();
        EXPECT_FALSE(before[12] || before[13] || before[14]);
        EXPECT_EQ(before[15], c.cardsOfProcessor > 0);
        EXPECT_EQ(before[18], c.cardsOfProcessor > 0);

        Select(c.selected);
        QMap<int, bool> after = Enabled();
        EXPECT_EQ(after[12], c.oneCardEntries);
        EXPECT_EQ(after[13], c.oneCardEntries);
        EXPECT_EQ(after[14], c.gamut);
        EXPECT_EQ(after[15], c.calibration);
        EXPECT_EQ(after[18], c.calibration);
        // Every other entry keeps its state.
        for (int id : {6, 7, 8, 9, 10, 11, 16, 17, 19, 20, 21, 22, 23})
            EXPECT_TRUE(after[id]) << id;
    }
}

TEST_F(MenuBarTest, ARunningOperationKeepsEveryEntryOff)
{
    receivers.cardCount = 4;
    CTQMenuBar& bar = Make();
    Select(1);
    // Four cards with one selected satisfy every rule, so this snapshot has all entries on; it is
    // the reference for the end of the operation and for the two-card case.
    const QMap<int, bool> oneSelected = Enabled();
    // Reads the states afresh on each call, so one lambda serves every stage of the test.
    const auto allAre = [this](bool on) {
        const QMap<int, bool> states = Enabled();
        return std::all_of(states.cbegin(), states.cend(), [on](bool s) { return s == on; });
    };

    bar.ProgressBegin();
    EXPECT_TRUE(bar.IsProgress());
    EXPECT_TRUE(allAre(false));
    // Outside an operation either selection would switch entries on; here the rules must not run
    // at all.
    Select(1);
    Select(2);
    EXPECT_TRUE(allAre(false)) << "a selection change enabled an entry during the operation";

    // The tool bar's detection ending during the operation enables all,
    // and the selection rules stay out of it.
    bar.EnableActions(true);
    EXPECT_TRUE(bar.IsProgress());
    EXPECT_TRUE(allAre(true));
    // With no card selected the rules would switch 12, 13 and 14 off. That they stay on shows that
    // a selection change is still ignored while the operation runs.
    Select(0);
    EXPECT_TRUE(allAre(true));

    // Selected while the operation still runs, so the bar can act on it no earlier than
    // ProgressFinished(), which has to apply the rules to the selection as it is then.
    Select(1);
    bar.ProgressFinished();
    EXPECT_FALSE(bar.IsProgress());
    EXPECT_EQ(Enabled(), oneSelected);

    // Switching the entries off this way does not count as an operation, so IsProgress() stays
    // false.
    bar.EnableActions(false);
    EXPECT_TRUE(allAre(false));
    EXPECT_FALSE(bar.IsProgress());
    Select(2);
    // Without a running operation the same call applies the selection rules instead of enabling
    // everything: two cards leave 12 and 13 off.
    bar.EnableActions(true);
    QMap<int, bool> twoSelected = oneSelected;
    twoSelected[12] = twoSelected[13] = false;
    EXPECT_EQ(Enabled(), twoSelected);
}

// Installs one of the program's catalogues for a scope; the bar hears the
// language change through the event loop.
class ScopedCatalogue {
public:
    // A catalogue that fails to load installs nothing and raises no error here, so the caller has
    // to check Loaded(). Events are processed before returning, so that texts read next are
    // already the new ones.
    explicit ScopedCatalogue(const char* name)
    {
        m_loaded = m_translator.load(QStringLiteral(":/language/") + QLatin1String(name));
        if (m_loaded)
            QCoreApplication::installTranslator(&m_translator);
        tqtest::ProcessEvents();
    }
    // Removing the translator is a language change as well; its events are handled here so that
    // none reaches the next pass late.
    ~ScopedCatalogue()
    {
        if (m_loaded)
            QCoreApplication::removeTranslator(&m_translator);
        tqtest::ProcessEvents();
    }
    bool Loaded() const { return m_loaded; }

private:
    // Qt keeps just a pointer to an installed translator, so it lives as a member and is removed
    // before it is destroyed.
    QTranslator m_translator;
    bool m_loaded = false;
};

// Measures in the bar's font, with the texts as they are at the time of the call, so it has to be
// called after the catalogue is in place.
int WidestCalibrationEntry(const CTQMenuBar& bar)
{
    const QFontMetrics metrics(bar.font());
    return std::max(metrics.horizontalAdvance(bar.Action(15)->text()),
                    metrics.horizontalAdvance(bar.Action(18)->text()));
}

TEST_F(MenuBarTest, LanguageMenuIsTitledInTheOtherLanguageAndToolsIsRemeasured)
{
    CTQMenuBar& bar = Make();
    const struct {
        const char* catalogue;
        QStringList titles;
        const char* brightness;
    } cases[] = {
        {"VelmoraTQ_en_CN.qm", {"Send mode", "Settings", "Tools", "语言", "Help"},
         "Read/Write brightness calibration data"},
        {"VelmoraTQ_zh_CN.qm", {"发送模式", "设置", "工具", "Language", "帮助"}, "读/写亮度校正数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.catalogue);
        // Lives for one pass: the English catalogue is removed before the Chinese one is loaded.
        ScopedCatalogue catalogue(c.catalogue);
        ASSERT_TRUE(catalogue.Loaded());
        for (int id = 0; id < 5; ++id)
            EXPECT_EQ(bar.Menu(id)->title(), c.titles.at(id)) << id;
        EXPECT_EQ(bar.Action(15)->text(), QString::fromUtf8(c.brightness));
        // The two language entries keep their own names under either catalogue; just the menu's
        // title changes.
        EXPECT_EQ(bar.Action(22)->text(), QStringLiteral("English"));
        EXPECT_EQ(bar.Action(23)->text(), QString::fromUtf8("中文"));
        QMenu* tools = bar.Menu(CTQMenuBar::enMenuTools);
        // If the wider of the two texts measures 230 pixels, the menu must be 290 wide. A width
        // left over from the previous language would not match, as the expected one is computed
        // from the current texts.
        EXPECT_EQ(tools->minimumWidth(), WidestCalibrationEntry(bar) + 60);
        // Equal limits fix the width, so both have to be set again when the language changes.
        EXPECT_EQ(tools->maximumWidth(), tools->minimumWidth());
    }
}

} // namespace
