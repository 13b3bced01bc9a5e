#pragma once
// The main window's menu bar. Building it installs the interface language of
// the user's preference, so the main window creates it before every other
// view. It follows the side panel's long operations (no action while one
// runs) and the tool bar's detection (actions off while detecting).
#include "TQMenuBar/TQMenuBarExport.h"

#include <QMenuBar>

class TQMENUBAR_EXPORT CTQMenuBar : public QMenuBar {
    Q_OBJECT
public:
    explicit CTQMenuBar(QWidget* parent);

    bool IsEnglish() const { return m_bEnglish; }
    bool IsProgress() const { return m_bProgress; }

signals:
    void RefreshSidePanel();
    void ShowColorGamut();
    void ModeChanged();
    void ShowFahrenheit();

public slots:
    void RcvSelectChanged();
    void ProgressBegin();
    void ProgressFinished();
    void EnableActions(bool bEnable);

protected:
    void changeEvent(QEvent* event) override;

private:
    bool m_bProgress = false;
    bool m_bEnglish = true;
    bool m_bNetworkMode = false;
};
