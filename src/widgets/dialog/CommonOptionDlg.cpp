/*
 * A dialog that offers a column of options and closes with the number of the one clicked. Callers
 * add options with AddOption; the result is 1 for the first, 2 for the second and so on, and 0 for
 * Cancel. The base is built without its button row, so Init and SetLayout set up the whole window
 * here, in that order, because SetLayout fills the layouts Init creates.
 */
#include "TQCustomControl/CommonOptionDlg.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kOptionWidth = 264;
constexpr int kLineHeight = 20;
constexpr int kOptionPadding = 26;
} // namespace

CCommonOptionDlg::CCommonOptionDlg(QWidget* parent, QString title)
    : CCustomDialog(parent, QString(), true)
{
    SetCanResize(false);
    m_pTitle->setText(title);
    Init();
    SetLayout();
    SetConnection();
}

void CCommonOptionDlg::Init()
{
    // The frame's title strip exists from the base constructor; this dialog
    // lays out its own window and leaves the frame's OK and Cancel hidden.
    m_listOptions.clear();
    m_pTitle->show();
    if (!m_pBtnCancel) {
        m_pBtnCancel = new QPushButton(tr("Cancel"), this);
        m_pBtnCancel->setObjectName("Orange");
        m_pBtnCancel->setFixedSize(71, 24);
    }
    if (!m_pMainLayout) {
        // A layout already on the window would keep the new one from being installed.
        delete layout();
        m_pMainLayout = new QVBoxLayout(this);
        m_pMainLayout->setContentsMargins(0, 0, 0, 0);
        m_pMainLayout->setSpacing(0);
    }
    if (!m_pOptionLayout)
        m_pOptionLayout = new QVBoxLayout();
}

void CCommonOptionDlg::SetLayout()
{
    auto* titleRow = new QHBoxLayout();
    titleRow->setContentsMargins(1, 1, 1, 0);
    titleRow->addWidget(m_pTitle);
    m_pMainLayout->addLayout(titleRow);

    m_pOptionLayout->setContentsMargins(24, 16, 24, 0);
    m_pOptionLayout->setSpacing(12);
    // The option layout was created without a parent; this hands it to the main layout. Options
    // added later go into it and so appear above the Cancel row.
    m_pMainLayout->addLayout(m_pOptionLayout);

    auto* cancelRow = new QHBoxLayout();
    cancelRow->setContentsMargins(24, 12, 24, 24);
    cancelRow->addStretch();
    cancelRow->addWidget(m_pBtnCancel);
    m_pMainLayout->addLayout(cancelRow);
}

void CCommonOptionDlg::SetConnection()
{
    connect(m_pBtnCancel, &QAbstractButton::clicked, this, [this]() { done(0); });
}

bool CCommonOptionDlg::AddOption(QIcon icon, QString text)
{
    auto* btn = new QPushButton(this);
    btn->setObjectName("CommonOption");
    btn->setFixedWidth(kOptionWidth);
    m_listOptions.append(btn);
    // Taken after the append, so numbering starts at 1 and cannot clash with the 0 of Cancel. The
    // click handler copies n, and later options do not change it.
    const int n = m_listOptions.size();

    const int advance = QFontMetrics(font()).horizontalAdvance(text);
    // Rounds the text width up to whole lines. A text 300 wide needs (300 + 263) / 264 = 2 lines,
    // so the button is 2 * 20 + 26 = 66 high; an empty text gives 26.
    btn->setFixedHeight((advance + kOptionWidth - 1) / kOptionWidth * kLineHeight + kOptionPadding);

    auto* row = new QHBoxLayout(btn);
    row->setSpacing(10);
    auto* iconLabel = new QLabel(btn);
    iconLabel->setFixedSize(24, 24);
    iconLabel->setPixmap(icon.pixmap(24, 24, QIcon::Normal, QIcon::Off));
    auto* textLabel = new QLabel(text, btn);
    textLabel->setWordWrap(true);
    row->addWidget(iconLabel);
    row->addWidget(textLabel);

    connect(btn, &QAbstractButton::clicked, this, [this, n]() { done(n); });
    m_pOptionLayout->addWidget(btn);
    return true;
}

void CCommonOptionDlg::changeEvent(QEvent* event)
{
    // Cancel belongs to this dialog and is not in the base's button map, so the base does not
    // retranslate it. Option texts stay as the caller passed them.
    if (event->type() == QEvent::LanguageChange && m_pBtnCancel)
        m_pBtnCancel->setText(tr("Cancel"));
    CCustomDialog::changeEvent(event);
}
