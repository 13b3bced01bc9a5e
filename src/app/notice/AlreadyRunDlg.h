#pragma once
// The notice a second start of the program shows before it ends: "already
// running", in the language of the user's preference, closing itself after
// a countdown on its OK button.
#include "TQCustomControl/MessageBox.h"

class CAlreadyRunDlg : public CMessageBox {
    Q_OBJECT
public:
    explicit CAlreadyRunDlg(QWidget* parent);

    // Shows the notice modally and returns what the message box returns.
    static int information(QWidget* parent, const QString& title, const QString& text, int autoCloseTime,
                           bool bEnglish);

    void SetControlStyle();
    void SetLanguage(bool bEnglish);

    // The texts of the notice (not translated: they follow the preference).
    static QString NoticeText(bool bEnglish);
    static QString NoticeTitle() { return QStringLiteral("Velmora TQ"); }
};
