/*
 * Builds one header column and runs its sort state. Hovering a sortable section shows the arrow,
 * and leaving hides it again unless the section is active. A press on an inactive section makes it
 * the active one among its siblings; a press on the active one flips the direction. Both paths end
 * in SignalToggle, which carries the arrow's checked state.
 */
#include "header/HeaderSection.h"

#include "TQCustomControl/PureImageBtn.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

CHeaderSection::CHeaderSection(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags())
{
    // Without tracking, moves arrive only while a button is held, and hovering would not show the
    // arrow.
    setMouseTracking(true);

    m_pTitle = new QLabel(this);
    m_pTitle->setObjectName("LabelTitle_12px");
    if (parent)
        m_pTitle->setFont(parent->font());
    m_pTitle->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_pSortArrow = new CPureImageBtn(this);
    m_pSortArrow->AddIcon(":/image/control/sortArrow/up/hover.svg", QIcon::Normal, QIcon::On);
    m_pSortArrow->AddIcon(":/image/control/sortArrow/up/hover.svg", QIcon::Active, QIcon::On);
    m_pSortArrow->AddIcon(":/image/control/sortArrow/down/hover.svg", QIcon::Normal, QIcon::Off);
    m_pSortArrow->AddIcon(":/image/control/sortArrow/down/hover.svg", QIcon::Active, QIcon::Off);
    m_pSortArrow->setObjectName("BGTransparent");
    m_pSortArrow->setCheckable(true);
    m_pSortArrow->SetIconSize(11, 13);
    // Presses on the arrow fall through to the section, so mousePressEvent alone decides whether
    // they activate or flip.
    m_pSortArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pSortArrow->hide();
    connect(m_pSortArrow, &QAbstractButton::toggled, this, [this](bool checked) { emit SignalToggle(checked); });

    setObjectName("HeaderSection");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(15);
    layout->addWidget(m_pTitle);
    layout->addSpacing(4);
    layout->addWidget(m_pSortArrow);
    layout->addStretch();
}

void CHeaderSection::SetText(const QString& text)
{
    m_pTitle->setText(text);
}

QString CHeaderSection::Text() const
{
    return m_pTitle->text();
}

void CHeaderSection::SetArrowVisible(bool visible)
{
    m_pSortArrow->setVisible(visible);
}

bool CHeaderSection::IsArrowVisible() const
{
    // Asked of the arrow itself, so a section not shown yet still answers.
    return !m_pSortArrow->isHidden();
}

bool CHeaderSection::IsArrowChecked() const
{
    return m_pSortArrow->isChecked();
}

void CHeaderSection::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_bCanSort)
        return;
    if (!IsArrowVisible())
        SetArrowVisible(true);
    event->accept();
}

void CHeaderSection::leaveEvent(QEvent* event)
{
    if (!m_bCanSort)
        return;
    if (IsArrowVisible() && !m_bActive)
        SetArrowVisible(false);
    event->accept();
}

void CHeaderSection::mousePressEvent(QMouseEvent* event)
{
    if (!m_bCanSort)
        return;
    if (m_bActive) {
        // The arrow's toggled signal, connected in the constructor, emits SignalToggle here.
        m_pSortArrow->setChecked(!m_pSortArrow->isChecked());
    } else {
        if (QWidget* owner = parentWidget()) {
            // Siblings are matched by the object name set in the constructor; a renamed section
            // would keep its arrow and active state.
            const auto sections = owner->findChildren<CHeaderSection*>("HeaderSection");
            for (CHeaderSection* other : sections) {
                if (other != this && other->CanSort() && other->IsArrowVisible() && other->IsActive()) {
                    other->SetArrowVisible(false);
                    other->SetActive(false);
                }
            }
        }
        SetArrowVisible(true);
        m_bActive = true;
        // Activation leaves the check state alone, so toggled stays silent and the direction is
        // reported by hand: an unchecked arrow reports false now and true on the next press.
        emit SignalToggle(m_pSortArrow->isChecked());
    }
    event->accept();
}
