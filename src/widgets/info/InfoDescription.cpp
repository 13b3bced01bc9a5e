#include "TQCustomControl/InfoDescription.h"

#include "TQCustomControl/PureImageBtn.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CInfoDescription::CInfoDescription(QWidget* parent)
    : QWidget(parent)
{
    InitControl();
    SetControlLayout();
}

CInfoDescription::CInfoDescription(const QString& title, const QString& content, QWidget* parent)
    : CInfoDescription(parent)
{
    SetMainTitle(title, content);
}

CInfoDescription::~CInfoDescription()
{
    // The details are children and would go with the widget anyway; the
    // map is emptied first so nothing reads it while they are deleted.
    const auto details = m_mapDetails;
    m_mapDetails.clear();
    qDeleteAll(details);
}

void CInfoDescription::InitControl()
{
    m_pTitle = new QLabel(this);
    m_pTitle->setObjectName("LabelSubTitle_12px");
    m_pContent = new QLabel(this);
    m_pContent->setObjectName("LabelText");
}

void CInfoDescription::SetMainTitle(const QString& title, const QString& content)
{
    m_pTitle->setText(title);
    m_pContent->setText(content);
}

void CInfoDescription::SetContent(const QString& content)
{
    m_pContent->setText(content);
}

void CInfoDescription::SetOffsetHeight(int height)
{
    m_iOffsetHeight = height;
}

void CInfoDescription::SetColoumnMinWidth(int column, int width)
{
    if (layout() && m_pTitleGrid)
        m_pTitleGrid->setColumnMinimumWidth(column, width);
}

void CInfoDescription::AddDetail(const QString& title, const QString& content)
{
    // Numbered above the highest, so a line added after a removal never
    // takes the place of one still shown.
    const int number = m_mapDetails.isEmpty() ? 1 : m_mapDetails.lastKey() + 1;
    AddDetail(new CInfoDescription(title, content, this), number);
}

void CInfoDescription::AddDetail(CInfoDescription* detail, int number)
{
    if (!detail)
        return;
    CInfoDescription* replaced = m_mapDetails.value(number, nullptr);
    m_mapDetails.insert(number, detail);
    if (detail->parentWidget() != this)
        detail->setParent(this);
    if (replaced && replaced != detail)
        delete replaced;
    CreateExpandBtn();
    SetControlLayout();
}

CInfoDescription* CInfoDescription::GetDetail(int number) const
{
    return m_mapDetails.value(number, nullptr);
}

QMap<int, CInfoDescription*>& CInfoDescription::GetDetials()
{
    return m_mapDetails;
}

void CInfoDescription::RemoveInfo(int number)
{
    auto it = m_mapDetails.find(number);
    if (it != m_mapDetails.end()) {
        CInfoDescription* detail = it.value();
        m_mapDetails.erase(it);
        delete detail;
    }
    if (m_mapDetails.isEmpty() && m_pExpandBtn) {
        // The parent and grandparent were grown for the expanded state;
        // without details nothing can collapse them later.
        if (m_pExpandBtn->isChecked())
            GrowAncestors(-m_iOffsetHeight);
        delete m_pExpandBtn;
        m_pExpandBtn = nullptr;
    }
    SetControlLayout();
}

void CInfoDescription::SetDetailVisible(bool visible)
{
    for (CInfoDescription* detail : qAsConst(m_mapDetails))
        detail->setVisible(visible);
    if (m_pExpandBtn)
        m_pExpandBtn->setChecked(visible);
}

void CInfoDescription::SetControlLayout()
{
    delete layout();
    m_pTitleGrid = nullptr;

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(6);

    auto* grid = new QGridLayout();
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 5);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(0, 70);
    grid->setColumnMinimumWidth(2, 12);
    grid->addWidget(m_pTitle, 0, 0, Qt::AlignRight);
    grid->addWidget(m_pContent, 0, 1, Qt::AlignLeft);
    grid->setHorizontalSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    box->addLayout(grid, 0);
    m_pTitleGrid = grid;

    if (m_pExpandBtn)
        grid->addWidget(m_pExpandBtn, 0, 2, Qt::AlignHCenter | Qt::AlignVCenter);

    for (CInfoDescription* detail : qAsConst(m_mapDetails)) {
        if (detail->layout())
            detail->layout()->setSpacing(0);
        box->addWidget(detail);
    }
}

void CInfoDescription::CreateExpandBtn()
{
    if (m_pExpandBtn)
        return;
    m_pExpandBtn = new CPureImageBtn(this);
    m_pExpandBtn->setObjectName("BGTransparent");
    m_pExpandBtn->setFixedSize(10, 10);
    m_pExpandBtn->setIconSize(QSize(13, 13));
    m_pExpandBtn->AddIcon(":/image/control/rightArrow/normal.svg", QIcon::Normal, QIcon::On);
    m_pExpandBtn->AddIcon(":/image/control/dropDownArrow/down.svg", QIcon::Normal, QIcon::Off);
    m_pExpandBtn->AddIcon(":/image/control/rightArrow/hover.svg", QIcon::Active, QIcon::On);
    m_pExpandBtn->AddIcon(":/image/control/dropDownArrow/hover.svg", QIcon::Active, QIcon::Off);
    m_pExpandBtn->setMouseTracking(true);
    m_pExpandBtn->setCheckable(true);
    m_pExpandBtn->setChecked(false);
    m_pExpandBtn->show();
    SetConnection();
}

void CInfoDescription::SetConnection()
{
    if (m_pExpandBtn)
        connect(m_pExpandBtn, &QAbstractButton::toggled, this, &CInfoDescription::Expand, Qt::UniqueConnection);
}

void CInfoDescription::Expand(bool checked)
{
    for (CInfoDescription* detail : qAsConst(m_mapDetails))
        detail->setVisible(checked);
    GrowAncestors(checked ? m_iOffsetHeight : -m_iOffsetHeight);
    repaint();
}

void CInfoDescription::GrowAncestors(int offset)
{
    if (QWidget* parent = parentWidget()) {
        parent->setFixedHeight(parent->height() + offset);
        if (QWidget* grand = parent->parentWidget())
            grand->setFixedHeight(grand->height() + offset);
    }
}
