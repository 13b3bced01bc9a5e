#include "TQMenuBar/TQMenuBar.h"

#include <QAction>
#include <QEvent>

#include "VelmoraTQControl/IPreferenceControl.h"
#include "VelmoraTQControl/VelmoraTQControl.h"

CTQMenuBar::CTQMenuBar(QWidget* parent)
    : QMenuBar(parent)
{
    IPreferenceControl* preference = g_pPreferenceControl;
    if (preference)
        m_bEnglish = preference->GetUseEnglish();
    setFixedHeight(32);
    if (preference)
        m_bNetworkMode = preference->GetDefaultNetworkMode();
    // The catalogue of the stored language, without storing it again.
    if (preference)
        preference->SetLanguage(m_bEnglish, true);
}

void CTQMenuBar::RcvSelectChanged()
{
    // The actions that depend on the card selection come with the menus;
    // while an operation runs the selection changes nothing.
    if (m_bProgress)
        return;
}

void CTQMenuBar::ProgressBegin()
{
    m_bProgress = true;
    for (QAction* action : actions())
        action->setEnabled(false);
}

void CTQMenuBar::ProgressFinished()
{
    m_bProgress = false;
    for (QAction* action : actions())
        action->setEnabled(true);
    RcvSelectChanged();
}

void CTQMenuBar::EnableActions(bool bEnable)
{
    for (QAction* action : actions())
        action->setEnabled(bEnable);
    if (bEnable && !m_bProgress)
        RcvSelectChanged();
}

void CTQMenuBar::changeEvent(QEvent* event)
{
    // Menus and actions take their texts again on a language change; the
    // bar holds none of its own yet.
    QMenuBar::changeEvent(event);
}
