#pragma once
// The program's main window: menu bar, tool bar, the main view with the
// receiver-count line under it, the side panel at the right and the
// operation progress overlay over everything. It joins the views' signals
// to each other and refuses to close while a receiving-card firmware update
// or cabinet configuration runs.
#include <QMainWindow>

class CMainOperationProgressBar;
class CTQMainView;
class CTQMenuBar;
class CTQSidePanelView;
class CTQToolBar;
class QLabel;
class Ui_CVelmoraTQ;

class CVelmoraTQ : public QMainWindow {
    Q_OBJECT
public:
    explicit CVelmoraTQ(QWidget* parent = nullptr);
    ~CVelmoraTQ() override;

    void InitView();
    void SetLayout();
    void SetConnect();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RefreshRcvCount();

    Ui_CVelmoraTQ* ui;
    CTQMenuBar* m_pMenuBar = nullptr;
    CTQToolBar* m_pToolBar = nullptr;
    CTQMainView* m_pMainView = nullptr;
    QLabel* m_pRcvCountView = nullptr;
    CTQSidePanelView* m_pSidePanelView = nullptr;
    CMainOperationProgressBar* m_pProgressBar = nullptr;
};
