#pragma once
// The frameless dialog every dialog of the program is built on: a dark body
// with a thin border, a 32-pixel title strip with optional maximise and
// close buttons, a body the subclass fills and a row of Cancel and OK.
// Without a system frame the dialog moves itself when the title strip is
// dragged and resizes itself from eight edge and corner bands. As it shows,
// it keeps itself wholly on its screen.
#include "TQCustomControl/TQCustomControlExport.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QMainWindow;
class QPushButton;
class QVBoxLayout;
class CPureImageBtn;

class TQCUSTOMCONTROL_EXPORT CCustomDialog : public QDialog {
    Q_OBJECT
public:
    CCustomDialog(QWidget* parent, QString title, bool noButtons = false);

    virtual void SetTitle(QString text);
    virtual void Init();
    virtual void InitControl();
    virtual void SetLayout();
    virtual void SetText();
    virtual QList<int> GetBtnIDS();
    virtual QString GetBtnText(int id);
    virtual void DealBtnByID(int id);
    virtual QList<int> GetBtnVisibleIDS();
    virtual void SetControlLayout(QVBoxLayout* body);
    virtual bool ClickedOk();
    virtual bool ClickedCancel();

    void SetBtnVisible();
    void SetConnect();
    void SetCanMove(bool on);
    void SetCanResize(bool on);
    static QMainWindow* GetMainWindow();
    void UpdateRects();
    int GetState(QPoint pos) const;
    void UpdateMouseStyle(int state);
    void UpdateWindowSize(QPoint delta);
    // Holds the dialog to the available area of its screen where that
    // cannot hold it, and places it wholly on it (ScreenFit.h). Done as the
    // dialog shows; a dialog that resizes itself while shown calls it again.
    void KeepOnScreen();

protected:
    enum EnButton { enBtn_Cancel = 0, enBtn_Ok = 1, INITBUTTON_COUNT = 2 };

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    QLabel* m_pTitle = nullptr;
    CPureImageBtn* m_pBtnMax = nullptr;
    CPureImageBtn* m_pBtnClose = nullptr;
    QMap<int, QPushButton*> m_mapBtns;
    bool m_bMaximized = false;
    bool m_bPressed = false;
    bool m_bCanMove = true;
    bool m_bCanResize = true;
    int m_nState = 0;
    QMap<int, QRect> m_mapRegions;
    QPoint m_ptLast;
    QPoint m_ptCur;
    QRect m_rectStart;
};
