// The program's look: resources registered in every GUI program, the
// application font in place of the sheet's family, and the style sheet.
#include "TQCustomControl/AppLook.h"

#include "support/gui/GuiTest.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

// Protects: every picture the widgets and the sheet name is a resource that
// renders.
TEST(Look, PicturesAreValidResources)
{
    QStringList paths = {
        ":/image/titlebar/close.svg",         ":/image/titlebar/maxmize.svg",
        ":/image/titlebar/maxrestore.svg",    ":/image/msgbox/information.svg",
        ":/image/msgbox/question.svg",        ":/image/msgbox/warning.svg",
        ":/image/control/close/close_search.svg", ":/image/control/searchBox/search.svg",
        ":/image/VelmoraTQ.svg",
    };
    // And every url() of the sheet.
    const QString sheet = CAppLook::LoadStyleSheet();
    QRegularExpression url("url\\((:/[^)]+)\\)");
    for (auto it = url.globalMatch(sheet); it.hasNext();)
        paths << it.next().captured(1);
    for (const QString& p : paths) {
        QSvgRenderer svg(p);
        EXPECT_TRUE(svg.isValid()) << p.toStdString();
    }
}

// Protects: the application font is the bundled one, also where a widget
// asks for the sheet's family.
TEST(Look, ApplicationFontStandsInForSheetFamily)
{
    const QString family = tqtest::AppFontFamily();
    EXPECT_EQ(family, "DejaVu Sans");
    EXPECT_EQ(QApplication::font().family(), family);
    EXPECT_FALSE(QApplication::font().kerning());
    QFont asked(CAppLook::SheetFontFamily());
    EXPECT_EQ(QFontInfo(asked).family(), family);
}

// Protects: the sheet loads with its placeholder filled and applies its
// rules by object name and property.
TEST(Look, StyleSheetAppliesByNameAndProperty)
{
    const QString sheet = CAppLook::LoadStyleSheet();
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_FALSE(sheet.contains("%1"));
    EXPECT_TRUE(sheet.contains("font-family: \"Segoe UI\""));

    QWidget host;
    host.setStyleSheet(sheet);
    auto* header = new QLabel("Title", &host);
    header->setObjectName("Header");
    auto* plain = new QLabel("Text", &host);
    host.resize(200, 100);
    header->setGeometry(0, 0, 200, 32);
    plain->setGeometry(0, 40, 200, 20);
    host.show();
    const QImage image = host.grab().toImage();
    EXPECT_EQ(image.pixelColor(150, 16), QColor(0x2F, 0x32, 0x37)) << "Header background";
    EXPECT_EQ(plain->palette().color(plain->foregroundRole()), QColor(0xBA, 0xBE, 0xC4));
    EXPECT_EQ(QFontInfo(plain->font()).pixelSize(), 12);
    EXPECT_EQ(QFontInfo(plain->font()).family(), tqtest::AppFontFamily());
}

} // namespace
