#pragma once
// The program's look: the application font shipped in the resources (put
// in place of the family the style sheet names) and the style sheet text.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QString>

class TQCUSTOMCONTROL_EXPORT CAppLook {
public:
    // The family the style sheet is written for.
    static QString SheetFontFamily() { return QStringLiteral("Segoe UI"); }

    // Registers the bundled font, maps the sheet's family onto it and makes
    // it the application font (no kerning). Returns the family in use, or an
    // empty text when the font resource is missing. Needs a QGuiApplication.
    static QString InstallApplicationFont();

    // The style sheet of the resources with its font placeholder filled in
    // (text up to a first zero byte); empty when the resource is missing.
    static QString LoadStyleSheet(const QString& fontFamily = SheetFontFamily());
};
