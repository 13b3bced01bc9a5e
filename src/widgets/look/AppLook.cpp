#include "TQCustomControl/AppLook.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

namespace {
const char* const kFontResource = ":/font/DejaVuSans.ttf";
const char* const kSheetResource = ":/qss/stylesheet.qss";
constexpr int kFontPixelSize = 12;
} // namespace

QString CAppLook::InstallApplicationFont()
{
    const int id = QFontDatabase::addApplicationFont(kFontResource);
    if (id < 0)
        return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty())
        return QString();
    const QString family = families.first();
    QFont::insertSubstitution(SheetFontFamily(), family);
    QFont font(family);
    font.setPixelSize(kFontPixelSize);
    font.setKerning(false);
    QGuiApplication::setFont(font);
    return family;
}

QString CAppLook::LoadStyleSheet(const QString& fontFamily)
{
    QFile file(kSheetResource);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const int zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    return QString::fromUtf8(bytes).arg(fontFamily);
}
