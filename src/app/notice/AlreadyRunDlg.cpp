#include "notice/AlreadyRunDlg.h"

#include <QLabel>
#include <QPushButton>

CAlreadyRunDlg::CAlreadyRunDlg(QWidget* parent)
    : CMessageBox(parent)
{
}

QString CAlreadyRunDlg::NoticeText(bool bEnglish)
{
    return bEnglish ? QStringLiteral("Velmora TQ is already running.")
                    : QString::fromUtf8("Velmora TQ已经打开。");
}

int CAlreadyRunDlg::information(QWidget* parent, const QString& title, const QString& text, int autoCloseTime,
                                bool bEnglish)
{
    auto* dialog = new CAlreadyRunDlg(parent);
    dialog->SetControlStyle();
    dialog->SetMsgType(enInformation);
    dialog->SetTitle(title);
    dialog->SetMsgShowString(text);
    dialog->SetMsgButtons(CMB_Ok);
    dialog->SetMsgDefaultBtn(CMB_Ok);
    dialog->SetMsgAutoCloseTime(autoCloseTime);
    dialog->SetLanguage(bEnglish);

    m_bShowing = true;
    const int result = dialog->Show();
    m_bShowing = false;
    delete dialog;
    return result;
}

void CAlreadyRunDlg::SetControlStyle()
{
    m_pTitle->setStyleSheet(QStringLiteral(
        "background: #2F3237;color: white;border: 0px;border-top: 1px solid #2B2D31;min-height: 32px;"
        "max-height: 32px;font-family: Segoe UI;font-style: normal;font-size: 12px;"));
    m_pLabelText->setStyleSheet(QStringLiteral(
        "background: transparent;color: white;border: 0px;min-height: 32px;max-height: 32px;"
        "font-family: Segoe UI;font-style: normal;font-size: 12px;"));
    m_mapBtns.value(enBtn_Ok)->setStyleSheet(QStringLiteral(
        "QPushButton{background: qlineargradient(spread:pad, x1: 0, y1: 0, x2: 0, y2:1, stop: 0 #4B4F58, "
        "stop: 1 #2F3237);color: white;font-family: Segoe UI;font:normal normal 12px;border:0px;"
        "border-radius:2px;height:24px;}QPushButton::hover{background: qlineargradient(spread:pad, x1: 0, "
        "y1: 0, x2: 0, y2:1, stop: 0 #5E636E, stop: 1 #42464D);}"));
}

void CAlreadyRunDlg::SetLanguage(bool bEnglish)
{
    m_bEnglish = bEnglish;
    const QString seconds = QString::number(m_nAutoCloseTime);
    m_mapBtns.value(enBtn_Ok)->setText(bEnglish ? QStringLiteral("OK(%1s)").arg(seconds)
                                                : QString::fromUtf8("确认(%1s)").arg(seconds));
}
