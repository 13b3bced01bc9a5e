#pragma once
// The program's main window: menu bar, tool bar, the main view with the
// receiver-count line under it, the side panel at the right and the
// operation progress overlay over everything. It joins the views' signals
// to each other and refuses to close while a receiving-card firmware update
// or cabinet configuration runs. A close refused so is kept: the operator
// is told once, and the window closes by itself once the operation has
// ended (every operation ends within its time-outs), however many closes
// or termination signals came meanwhile.
#include <QMainWindow>
#include <QPointer>

class CMainOperationProgressBar;
class CMessageBox;
class CTQMainView;
class CTQMenuBar;
class CTQSidePanelView;
class CTQToolBar;
class QLabel;
class QTimer;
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
    // Tells why the close waits (one box at a time: none while another shows).
    void ShowCloseNotice(const QString& title, const QString& text);
    // Polled while a close is kept: closes once the operation has ended.
    void CloseWhenDone();

    Ui_CVelmoraTQ* ui;
    CTQMenuBar* m_pMenuBar = nullptr;
    CTQToolBar* m_pToolBar = nullptr;
    CTQMainView* m_pMainView = nullptr;
    QLabel* m_pRcvCountView = nullptr;
    CTQSidePanelView* m_pSidePanelView = nullptr;
    CMainOperationProgressBar* m_pProgressBar = nullptr;
    QTimer* m_pCloseTimer = nullptr;
    QPointer<CMessageBox> m_pCloseNotice;
    bool m_bCloseWhenDone = false;
};
