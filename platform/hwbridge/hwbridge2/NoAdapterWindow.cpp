/*
 * Shows the run's data in a dialog whose labels are created empty and filled in a separate step.
 * The constructor builds the widgets and layout, then calls SetText, which a language change calls
 * again, so an open window switches language without being rebuilt. SetText reads the stored copy
 * of the run and ends in KeepContentsInside, because new texts can wrap into a different number of
 * lines.
 */
#include "hwbridge2/NoAdapterWindow.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace hwbridge {

namespace {
constexpr int kMinimumWidth = 460;
} // namespace

CNoAdapterWindow::CNoAdapterWindow(const SNoAdapterRun& run, QWidget* parent)
    : QDialog(parent)
    , m_run(run)
{
    m_pMessage = new QLabel(this);
    m_pMessage->setObjectName(QStringLiteral("Message"));
    m_pMessage->setWordWrap(true);
    m_pModeName = new QLabel(this);
    m_pMode = new QLabel(this);
    m_pMode->setObjectName(QStringLiteral("Mode"));
    m_pAdapterName = new QLabel(this);
    m_pAdapter = new QLabel(this);
    m_pAdapter->setObjectName(QStringLiteral("Adapter"));
    m_pAddressName = new QLabel(this);
    m_pAddress = new QLabel(this);
    m_pAddress->setObjectName(QStringLiteral("Address"));
    m_pClose = new QPushButton(this);
    m_pClose->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(m_pModeName, m_pMode);
    form->addRow(m_pAdapterName, m_pAdapter);
    form->addRow(m_pAddressName, m_pAddress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pMessage);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // Must come before SetText: the height calculation there starts from this minimum width.
    setMinimumWidth(kMinimumWidth);

    connect(m_pClose, &QPushButton::clicked, this, &QDialog::accept);
    SetText();
}

QString CNoAdapterWindow::DottedAddress(uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg((address >> 24) & 0xFF)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

void CNoAdapterWindow::SetText()
{
    setWindowTitle(tr("Receiver parameters"));
    m_pMessage->setText(tr("No receiving-card adapter library is installed on this computer, so the cabinet "
                           "parameters cannot be configured here."));
    m_pModeName->setText(tr("Mode"));
    m_pMode->setText(m_run.networkMode ? tr("Network interface") : tr("Processor"));
    m_pAdapterName->setText(tr("Network adapter"));
    // The id decides first: without one the row says none, even if a name was given. With id
    // "eth0" and name "Office" the row shows Office and the tool tip eth0.
    if (m_run.adapterId.isEmpty()) {
        m_pAdapter->setText(tr("none"));
        m_pAdapter->setToolTip(QString());
    } else if (m_run.adapterName.isEmpty()) {
        m_pAdapter->setText(m_run.adapterId);
        m_pAdapter->setToolTip(QString());
    } else {
        m_pAdapter->setText(m_run.adapterName);
        m_pAdapter->setToolTip(m_run.adapterId);
    }
    m_pAddressName->setText(tr("Processor address"));
    m_pAddress->setText(DottedAddress(m_run.ipAddress));
    m_pClose->setText(tr("Close"));
    KeepContentsInside();
}

void CNoAdapterWindow::KeepContentsInside()
{
    // The wrapped message takes more lines in a narrower window, and the
    // least size a window manager is told leaves such lines out: the least
    // height is what the narrowest window needs, so no size the window is
    // given cuts its bottom off.
    QLayout* box = layout();
    // Lays out again with the texts just set, so the heights below are not taken from the old
    // ones.
    box->activate();
    setMinimumHeight(box->totalHeightForWidth(minimumWidth()));
    // The window only grows here: at a needed height of 180, one of 150 becomes 180 and one of 300
    // stays.
    const int needed = box->totalHeightForWidth(width());
    if (height() < needed)
        resize(width(), needed);
}

void CNoAdapterWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        SetText();
    QDialog::changeEvent(event);
}

} // namespace hwbridge
