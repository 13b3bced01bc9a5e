#pragma once
// The program's message box: an icon for the kind of message, a
// word-wrapped text and up to two buttons chosen by StandardButton flags.
// The static functions build, run and free a modal box and return the
// button pressed; one box at a time (m_bShowing). ShowModeless shows a box
// as a notice that waits for nobody.
#include "TQCustomControl/CustomDialog.h"

#include <QFlags>
#include <QPointer>

class QTimer;

enum StandardButton {
    CMB_NoButton = 0,
    CMB_Ok = 1,
    CMB_Yes = 2,
    CMB_No = 4,
    CMB_Cancel = 8,
    CMB_OKCancel = 9,
    CMB_YesNo = 6,
    CMB_YesNoCancel = 14,
};
Q_DECLARE_FLAGS(StandardButtons, StandardButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(StandardButtons)

class TQCUSTOMCONTROL_EXPORT CMessageBox : public CCustomDialog {
    Q_OBJECT
public:
    explicit CMessageBox(QWidget* parent = nullptr);

    // A box that has no auto-close countdown.
    static constexpr int kNoAutoClose = 2147483647;

    static StandardButton information(QWidget* parent, const QString& title, const QString& text,
                                      QFlags<StandardButton> buttons = CMB_Ok,
                                      StandardButton defaultButton = CMB_Ok);
    static StandardButton question(QWidget* parent, const QString& title, const QString& text,
                                   QFlags<StandardButton> buttons = CMB_YesNo,
                                   StandardButton defaultButton = CMB_Yes);
    static StandardButton warning(QWidget* parent, const QString& title, const QString& text,
                                  QFlags<StandardButton> buttons = CMB_Ok,
                                  StandardButton defaultButton = CMB_Ok);
    // A box with the error icon: something the operator asked for failed.
    static StandardButton critical(QWidget* parent, const QString& title, const QString& text,
                                   QFlags<StandardButton> buttons = CMB_Ok,
                                   StandardButton defaultButton = CMB_Ok);
    static StandardButton informationLanguage(QWidget* parent, const QString& title,
                                              const QString& text, QFlags<StandardButton> buttons,
                                              StandardButton defaultButton, int, int);

    // A message's text: its first line and, when there is one, the reason
    // on a second line below it.
    static QString WithReason(const QString& text, const QString& reason);

    // An information box with OK, run until it is answered or its owner
    // takes it away (`shown` names it meanwhile: done() on it ends it);
    // nothing when another box runs.
    static void Notice(QWidget* parent, const QString& title, const QString& text, QPointer<CMessageBox>& shown);

    // True while a box of the static functions (or the program's own box)
    // is running.
    static bool m_bShowing;

    enum EnMsgType { enInformation = 0, enQuestion = 1, enWarning = 2, enError = 3 };

    void SetMsgType(EnMsgType type);
    EnMsgType MsgType() const { return m_enMsgType; }
    void SetMsgShowString(const QString& text);
    void SetMsgButtons(QFlags<StandardButton> buttons);
    void SetMsgDefaultBtn(StandardButton button);
    void SetMsgAutoCloseTime(int seconds);
    int Show();
    // Shows the box and returns at once: a notice that waits for nobody
    // (no event loop of its own, other windows keep taking input); its
    // button closes it.
    void ShowModeless();
    void SetControlType();
    void TimerRefresh();
    void SetControlConnect();

    void InitControl() override;
    QString GetBtnText(int id) override;
    QList<int> GetBtnVisibleIDS() override;
    void SetControlLayout(QVBoxLayout* body) override;

protected:
    // Sizes the box to its text before it shows.
    void FitToText();
    static StandardButton Run(EnMsgType type, QWidget* parent, const QString& title,
                              const QString& text, QFlags<StandardButton> buttons,
                              StandardButton defaultButton);

    QLabel* m_pLabelIcon = nullptr;
    QLabel* m_pLabelText = nullptr;
    QString m_strMsg;
    int m_nTextWidth = 280;
    int m_nTextHeight = 50;
    QFlags<StandardButton> m_flagsBtns;
    EnMsgType m_enMsgType = enInformation;
    bool m_bEnglish = true;
    int m_nAutoCloseTime = kNoAutoClose;
    int m_nTickCount = 0;
    QTimer* m_pTimer = nullptr;
};
