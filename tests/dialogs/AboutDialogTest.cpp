// Protects the About box: a frameless 417 x 192 window; without a usable
// version file it shows the built-in build number and time exactly as
// stored; a version file gives the revision and the commit time converted
// to local time (only the fields the text has); a wrong root keeps the
// built-in texts, missing parts show empty ones; whatever the file holds
// (not XML, cut short, deeply nested, megabytes, a pipe) it never does
// more. The licence link opens the licence text only when it is there, and
// else names the missing file in a message; the
// web link opens the maker's address; losing the focus hides the box; a
// language change retranslates the captions and the licence link.
#include "TQModuleDialog/AboutDialog.h"

#include "about/VersionInfo.h"

#include "support/TempHome.h"
#include "support/gui/GuiTest.h"
#include "support/gui/ModalAnswer.h"
#include "support/gui/UrlRecorder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// TZ for the lifetime of a test.
class ScopedTimeZone {
public:
    // TZ belongs to the whole process, so guards that overlap must end in reverse order of their
    // making, as locals of one scope do.
    explicit ScopedTimeZone(const char* zone)
    {
        // getenv points into the environment, and the setenv below may overwrite that memory; the
        // value is therefore copied into m_old first.
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv("TZ", zone, 1);
        // setenv changes only the environment; tzset makes the C library take the new zone over
        // for later conversions.
        tzset();
    }
    ~ScopedTimeZone()
    {
        // An unset TZ and an empty one are different: unset means the system's zone, empty means
        // UTC. m_had keeps them apart, so an empty value is put back as empty.
        if (m_had)
            setenv("TZ", m_old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

// A test first writes the files it needs below the temporary home, then calls Make(), because the
// box has read the version file by the time Make() returns.
class AboutDialogTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the box goes, and pending events are
    // handled, while the temporary home still exists.
    void TearDown() override
    {
        about.reset();
        tqtest::ProcessEvents();
    }

    // The trailing slash is part of the value: file names are appended directly, and
    // GetVersionInfoPath() is compared with it whole.
    QString Config() const
    {
        return QString::fromStdString(home.Path()) + QStringLiteral("/Documents/Halvane/VelmoraTQ/Config/");
    }
    // QFile creates no folders, hence the mkpath. WriteOnly truncates, so a second call with the
    // same name replaces the earlier content. A failed open or a short write gives false.
    bool WriteConfigFile(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(Config());
        QFile file(Config() + name);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    // Assigning to the pointer destroys an earlier box, but only after the new one is built, and
    // references to the old one then dangle. Loops reset first so that two boxes never overlap.
    CAboutDialog& Make()
    {
        about = std::make_unique<CAboutDialog>(nullptr, true);
        return *about;
    }
    // Needs a box from Make(), as the pointer is not checked. Labels 0 to 3 are the captions, 4
    // the build number, 5 the build time, 6 the licence link and 7 the web link.
    QString Text(int label) const { return about->Label(label)->text(); }

    // Declared before the box, so it is destroyed after it even where TearDown did not reset the
    // box.
    tqtest::TempHome home;
    std::unique_ptr<CAboutDialog> about;
};

// The commit carries the fixed revision 1, so a reader that took the wrong attribute would show 1
// and not the entry's number. The arguments are inserted unescaped and must be valid XML text. The
// last 8 bytes are "</info>" and a newline, which the oversized-file test cuts off.
QByteArray VersionFile(const QByteArray& revision, const QByteArray& date)
{
    return "<?xml version=\"1.0\"?>\n<info>\n  <entry kind=\"dir\" revision=\"" + revision +
           "\">\n    <url>x</url>\n    <commit revision=\"1\">\n      <author>a</author>\n      <date>" + date +
           "</date>\n    </commit>\n  </entry>\n</info>\n";
}

TEST_F(AboutDialogTest, WithoutAVersionFileTheBuiltInTextsShowAsStored)
{
    // Without this, finding the folder after Make() would not prove that the box created it.
    ASSERT_FALSE(QDir(Config()).exists());
    CAboutDialog& box = Make();
    // The configuration folder is made even though no file follows.
    EXPECT_TRUE(QDir(Config()).exists());
    EXPECT_EQ(CAboutDialog::GetVersionInfoPath(), Config());
    EXPECT_EQ(box.size(), QSize(417, 192));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    const QStringList captions = {"Build number", "Build time", "License", "Website"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Text(i), captions.at(i));
        EXPECT_EQ(box.GetLabelByID(i), captions.at(i));
        EXPECT_EQ(box.Label(i)->objectName(), QStringLiteral("LabelSubTitle_12px"));
    }
    // Label 4 exists and has text, yet GetLabelByID answers for the four captions only; an id on
    // either side of 0 to 3 gives an empty string.
    EXPECT_TRUE(box.GetLabelByID(4).isEmpty());
    EXPECT_TRUE(box.GetLabelByID(-1).isEmpty());
    EXPECT_EQ(Text(4), QStringLiteral("5613"));
    // The one-digit day and the fraction show that this text is passed through as it is, with no
    // parsing or zone shift.
    EXPECT_EQ(Text(5), QStringLiteral("2022-06-8T01:23:02.458691Z"));
    EXPECT_EQ(box.Label(5)->objectName(), QStringLiteral("LabelTitle_12px"));
    EXPECT_EQ(Text(6), QStringLiteral("<a style='color: rgb(20,150,255);' href=' '>Third Party License Agreement"));
    // A QLabel that opens external links itself does not emit linkActivated, and the box could not
    // check for the file first.
    EXPECT_FALSE(box.Label(6)->openExternalLinks());
    EXPECT_FALSE(box.Label(7)->openExternalLinks());
}

// What the version file holds, and what the two rows then show.
TEST_F(AboutDialogTest, VersionFileGivesTheRevisionAndTheCommitTimeInLocalTime)
{
    // Shanghai is eight hours ahead of UTC without summer time in 2023: 07:05:09Z becomes
    // 15:05:09, and a date alone, taken as midnight UTC, becomes 08:00:00.
    ScopedTimeZone shanghai("Asia/Shanghai");
    // The date stands before the 100000 open elements, so the right texts appear only if the
    // reader also gets through the nesting to the end; one call per level could exhaust the stack.
    QByteArray deep = "<info><entry revision=\"77\"><commit><date>2023-03-14T07:05:09.1Z</date></commit>";
    for (int i = 0; i < 100000; ++i)
        deep += "<n>";
    for (int i = 0; i < 100000; ++i)
        deep += "</n>";
    deep += "</entry></info>";
    // Slightly more than 8 MiB and still accepted, so kMaxVersionFileBytes cannot be lowered below
    // this size without failing the case.
    const QByteArray big = "<info><entry revision=\"78\"><commit><date>2023-03-14T07:05:09.1Z</date></commit>" +
                           QByteArray(6 * 1024 * 1024, ' ') + "<padding>" + QByteArray(2 * 1024 * 1024, 'p') +
                           "</padding></entry></info>";
    // Two outcomes differ here. A file that is not well-formed to its end, or has another root,
    // leaves both built-in texts; an info root replaces both, with empty text for what is missing.
    // "Cut short" keeps 60 bytes, ending after the first digit of the revision. "Year moved past
    // 9999" becomes 07:00 on 1 January 10000 in Shanghai, which is shown as empty. "Date with
    // parts" joins the text before, inside and after the inner element.
    const struct {
        const char* what;
        QByteArray file;
        QString number;
        QString time;
    } cases[] = {
        {"full", VersionFile("6021", "2023-03-14T07:05:09.123456Z"), "6021", "2023-03-14 15:05:09"},
        {"date alone", VersionFile("6021", "2023-03-14"), "6021", "2023-03-14 08:00:00"},
        {"not a date", VersionFile("6021", "yesterday"), "6021", ""},
        {"no month", VersionFile("6021", "2023"), "6021", ""},
        {"signed year", VersionFile("6021", "-023-03-14"), "6021", ""},
        {"year moved past 9999", VersionFile("6021", "9999-12-31T23:00:00Z"), "6021", ""},
        {"other root", "<other><entry revision=\"1\"/></other>", "5613", "2022-06-8T01:23:02.458691Z"},
        {"info without entry", "<info><other revision=\"1\"/></info>", "", ""},
        {"entry without date", "<info><entry revision=\"9\"><commit/></entry></info>", "9", ""},
        {"second entry not read", "<info><entry/><entry revision=\"2\"/></info>", "", ""},
        {"date deeper", "<info><entry revision=\"3\"><x><commit><date>2023-03-14T07:05:09.1Z</date></commit></x>"
                        "</entry></info>", "3", ""},
        {"date with parts", "<info><entry revision=\"4\"><commit><date>2023-03-14T<b>07:05</b>:09.1Z</date>"
                            "</commit></entry></info>", "4", "2023-03-14 15:05:09"},
        {"not xml", "revision=6021\n", "5613", "2022-06-8T01:23:02.458691Z"},
        {"cut short", VersionFile("6021", "2023-03-14T07:05:09.1Z").left(60), "5613", "2022-06-8T01:23:02.458691Z"},
        {"empty", "", "5613", "2022-06-8T01:23:02.458691Z"},
        {"broken after the parts read", VersionFile("6021", "2023-03-14T07:05:09.1Z") + "<trailing>", "5613",
         "2022-06-8T01:23:02.458691Z"},
        {"deeply nested", deep, "77", "2023-03-14 15:05:09"},
        {"megabytes", big, "78", "2023-03-14 15:05:09"},
        {"unclosed nesting", QByteArray("<info>") + QByteArray(200000, '<'), "5613", "2022-06-8T01:23:02.458691Z"},
    };
    for (const auto& c : cases) {
        // Stops at a failed write, since the previous case's file would otherwise be judged under
        // this name.
        ASSERT_TRUE(WriteConfigFile(QStringLiteral("versioninfo.xml"), c.file)) << c.what;
        Make();
        EXPECT_EQ(Text(4), c.number) << c.what;
        EXPECT_EQ(Text(5), c.time) << c.what;
        about.reset();
    }
}

TEST_F(AboutDialogTest, VersionFilesThatCannotBeOneKeepTheBuiltInTexts)
{
    const QString path = Config() + QStringLiteral("versioninfo.xml");
    // Too large to be a version file.
    const QByteArray head = VersionFile("6021", "2023-03-14T07:05:09.1Z");
    // The padding goes inside the root element and the closing tag is put back, so the file stays
    // well-formed and its size is the only reason to refuse it. The spaces alone reach the limit;
    // the head takes it over.
    ASSERT_TRUE(WriteConfigFile(QStringLiteral("versioninfo.xml"),
                                head.left(head.size() - 8) + QByteArray(tqabout::kMaxVersionFileBytes, ' ') + "</info>\n"));
    Make();
    EXPECT_EQ(Text(4), QStringLiteral("5613"));
    about.reset();
    // A folder and a pipe of that name: nothing waits for them.
    const struct {
        const char* what;
        // Stored as a function so that it runs inside the loop, after the path has been cleared;
        // mkfifo fails on a name that exists.
        std::function<bool()> make;
    } cases[] = {
        {"folder", [&]() { return QDir().mkpath(path); }},
        {"pipe", [&]() { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }},
    };
    for (const auto& c : cases) {
        // One of the two calls fails harmlessly: remove takes the large file or a pipe, rmdir the
        // empty folder of the case before.
        QFile::remove(path);
        QDir().rmdir(path);
        ASSERT_TRUE(c.make()) << c.what;
        // Opening a pipe for reading normally blocks until a writer comes, and none does here, so
        // a wrong reader would hang at this point.
        Make();
        EXPECT_EQ(Text(4), QStringLiteral("5613")) << c.what;
        EXPECT_EQ(Text(5), QStringLiteral("2022-06-8T01:23:02.458691Z")) << c.what;
        about.reset();
    }
}

// A licence text that no program of the desktop opens is told, and the box
// stays up behind the message.
TEST_F(AboutDialogTest, LicenceThatNoProgramOpensIsTold)
{
    ASSERT_TRUE(WriteConfigFile(QStringLiteral("ThirdPartyLicense.txt"), "terms\n"));
    CAboutDialog& box = Make();
    box.show();
    // No handler and no opener on the search path: the desktop takes nothing.
    const QByteArray oldPath = qgetenv("PATH");
    const QString empty = Config() + QStringLiteral("no-programs");
    ASSERT_TRUE(QDir().mkpath(empty));
    qputenv("PATH", QFile::encodeName(empty));
    // Shared with the callback, which may still run after a failed ASSERT has left this function
    // and its locals.
    auto told = std::make_shared<QStringList>();
    auto boxUp = std::make_shared<bool>(false);
    // Registered before the link is activated, because a modal message may keep control until it
    // is answered.
    tqtest::ModalAnswer::Then([&box, told, boxUp](QDialog* message) {
        for (QLabel* label : message->findChildren<QLabel*>())
            *told << label->text();
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&box, &out);
        *boxUp = box.isVisible();
        // Without an OK button the message is still closed, so the test fails on its texts and
        // does not hang.
        if (QAbstractButton* ok = tqtest::FindButton(message, QStringLiteral("OK")))
            ok->click();
        else
            message->reject();
    });
    emit box.Label(6)->linkActivated(QStringLiteral(" "));
    // Restored before the next ASSERT, which returns at once on failure and would leave later
    // tests with the empty search path.
    qputenv("PATH", oldPath);
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !told->isEmpty(); }));
    EXPECT_TRUE(told->contains(QStringLiteral("No program on this system opens %1.")
                                   .arg(Config() + QStringLiteral("ThirdPartyLicense.txt"))))
        << told->join('|').toStdString();
    EXPECT_TRUE(*boxUp);
}

TEST_F(AboutDialogTest, LicenceLinkOpensTheTextOnlyWhenItIsThereAndTheWebLinkTheMakersAddress)
{
    // One recorder per scheme, so that each link can be shown to open its own target and not the
    // other's.
    tqtest::UrlRecorder files(QStringLiteral("file"));
    tqtest::UrlRecorder web(QStringLiteral("https"));
    CAboutDialog& box = Make();
    // Missing: a message names the file the link would open, and the box
    // stays up behind it (the message takes the focus).
    box.show();
    auto told = std::make_shared<QStringList>();
    auto boxUp = std::make_shared<bool>(false);
    tqtest::ModalAnswer::Then([&box, told, boxUp](QDialog* message) {
        for (QLabel* label : message->findChildren<QLabel*>())
            *told << label->text();
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(&box, &out);
        *boxUp = box.isVisible();
        if (QAbstractButton* ok = tqtest::FindButton(message, QStringLiteral("OK")))
            ok->click();
        else
            message->reject();
    });
    emit box.Label(6)->linkActivated(QStringLiteral(" "));
    ASSERT_TRUE(tqtest::WaitFor([&]() { return !told->isEmpty(); }));
    EXPECT_TRUE(told->contains(QStringLiteral("The file %1 does not exist.").arg(Config() + "ThirdPartyLicense.txt")))
        << told->join('|').toStdString();
    EXPECT_TRUE(*boxUp);
    EXPECT_TRUE(files.urls.isEmpty());
    EXPECT_TRUE(CAboutDialog::GetThirdPartyInfoTextPath().isEmpty());
    // Once the message is gone, losing the focus hides the box again.
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // The same event left the box up while the message was open; hiding now shows that the
    // exception ends with the message.
    QCoreApplication::sendEvent(&box, &out);
    EXPECT_FALSE(box.isVisible());

    // Written while the same box lives, so the link has to look for the file at each click and not
    // once at construction.
    ASSERT_TRUE(WriteConfigFile(QStringLiteral("ThirdPartyLicense.txt"), "terms\n"));
    EXPECT_EQ(CAboutDialog::GetThirdPartyInfoTextPath(), Config() + QStringLiteral("ThirdPartyLicense.txt"));
    emit box.Label(6)->linkActivated(QStringLiteral(" "));
    // ASSERT and not EXPECT: front() on an empty list is undefined.
    ASSERT_EQ(files.urls.size(), 1);
    EXPECT_EQ(files.urls.front(), QUrl::fromLocalFile(Config() + QStringLiteral("ThirdPartyLicense.txt")));

    emit box.Label(7)->linkActivated(QStringLiteral(" "));
    ASSERT_EQ(web.urls.size(), 1);
    EXPECT_EQ(web.urls.front(), QUrl(QStringLiteral("https://www.example.com/")));
    EXPECT_TRUE(Text(7).endsWith(QStringLiteral("href=' '>https://www.example.com/")));
    EXPECT_EQ(files.urls.size(), 1);
}

// The setting names the address; what is not a web address leaves the example one.
TEST_F(AboutDialogTest, MakersAddressIsASettingOfWebAddressesOnly)
{
    // qgetenv gives a null array for an unset variable and an empty one for an empty value; the
    // isNull check at the end relies on that to restore either state.
    const QByteArray old = qgetenv("TQ_MAKER_WEB_ADDRESS");
    const struct {
        const char* value;
        const char* address;
    } cases[] = {
        {"https://maker.example.org/led", "https://maker.example.org/led"},
        {"http://10.0.0.5/", "http://10.0.0.5/"},
        {"file:///etc/passwd", "https://www.example.com/"},
        {"javascript:alert(1)", "https://www.example.com/"},
        {"not an address", "https://www.example.com/"},
        {"", "https://www.example.com/"},
    };
    for (const auto& c : cases) {
        // Set anew for each case and read by a static call without a box, so the address must not
        // be cached from the first read.
        qputenv("TQ_MAKER_WEB_ADDRESS", c.value);
        EXPECT_EQ(CAboutDialog::MakerWebAddress(), QString::fromLatin1(c.address)) << c.value;
    }
    qputenv("TQ_MAKER_WEB_ADDRESS", "https://maker.example.org/a<b>");
    CAboutDialog& box = Make();
    // The label shows rich text, so the address has to be escaped; otherwise its "<b>" would act
    // as markup.
    EXPECT_FALSE(Text(7).contains(QStringLiteral("<b>")));
    if (old.isNull())
        qunsetenv("TQ_MAKER_WEB_ADDRESS");
    else
        qputenv("TQ_MAKER_WEB_ADDRESS", old);
    (void)box;
}

TEST_F(AboutDialogTest, LosingTheFocusHidesTheBoxAndKeepsIt)
{
    CAboutDialog& box = Make();
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    // sendEvent delivers before it returns, so visibility can be checked without running the event
    // loop.
    QApplication::sendEvent(&box, &out);
    EXPECT_FALSE(box.isVisible());
    // Showing the same object again proves that it was hidden and not closed for good or deleted.
    box.show();
    EXPECT_TRUE(box.isVisible());
}

TEST_F(AboutDialogTest, LanguageChangeRetranslatesTheCaptionsAndTheLicenceLinkOnly)
{
    // With UTC the shown time equals the file's, so the check below does not depend on the
    // machine's zone.
    ScopedTimeZone utc("UTC");
    ASSERT_TRUE(WriteConfigFile(QStringLiteral("versioninfo.xml"), VersionFile("6021", "2023-03-14T07:05:09.1Z")));
    CAboutDialog& box = Make();
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/language/VelmoraTQ_zh_CN.qm")));
    QApplication::installTranslator(&chinese);
    // The language change reaches widgets through events, so the captions are settled only after
    // these have run.
    tqtest::ProcessEvents();
    EXPECT_EQ(Text(0), QString::fromUtf8("构建号"));
    EXPECT_EQ(Text(3), QString::fromUtf8("网站"));
    EXPECT_TRUE(Text(6).endsWith(QString::fromUtf8("第三方许可协议")));
    // The values come from the file and must survive the retranslation, not fall back to the
    // built-in ones.
    EXPECT_EQ(Text(4), QStringLiteral("6021"));
    EXPECT_EQ(Text(5), QStringLiteral("2023-03-14 07:05:09"));
    QApplication::removeTranslator(&chinese);
    tqtest::ProcessEvents();
    EXPECT_EQ(Text(0), QStringLiteral("Build number"));
    (void)box;
}

} // namespace
