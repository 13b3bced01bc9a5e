#pragma once
// The overlay that shows a long operation's progress over a window: a
// centred panel with a message, a thin rounded bar, the percentage and, for
// cancellable operations, Cancel. The record lives in the run-time control;
// a worker on its own thread polls it on every progress event and the bar
// reads it again on the GUI thread. The owner places the overlay over its
// window; the bar shows and hides itself.
#include "TQCustomControl/ProgressType.h"
#include "TQCustomControl/TQCustomControlExport.h"

#include <QColor>
#include <QWidget>

class QLabel;
class QPushButton;
class QThread;
class CMainOperationProgressThread;

class TQCUSTOMCONTROL_EXPORT CMainOperationProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit CMainOperationProgressBar(QWidget* parent = nullptr);
    ~CMainOperationProgressBar() override;

    void SetDialogType(EProgressType type);
    void SetCurrentType(EProgressType type);
    void SetCurrentProgress(int value);
    void SetCurrentBarColor(bool ok);
    // A message of the owner's in place of the type's own (empty: the
    // type's). The owner gives it anew after a language change.
    void SetTipText(const QString& text);
    QString TipText() const;
    static QString GetTextByID(int type);

    EProgressType CurrentType() const { return m_nCurType; }
    EProgressType DialogType() const { return m_nDialogType; }
    int CurrentProgress() const { return m_nProgress; }
    QColor BarColor() const { return m_colorBar; }
    // The width of the filled part of the bar for the value on display.
    int FilledWidth() const;

    static QColor RunningColor() { return QColor(48, 183, 70); }
    static QColor FailedColor() { return QColor(183, 40, 70); }
    static QColor TrackColor() { return QColor(28, 29, 32); }

protected:
    void InitControl();
    void SetLayout();
    void SetConnect();
    void SetThread();
    void PaintProgress();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Handlers of the worker's signals (GUI thread).
    void OnProgressChange();
    void OnSucceeded();
    void OnFailed();
    void OnShowProgressBar();
    // Shows the bar raised unless the type is another dialog's.
    void ShowForType(int type);

    QWidget* m_pWidgetMid = nullptr;
    QLabel* m_pLabelTip = nullptr;
    QLabel* m_pLabelBar = nullptr;
    QLabel* m_pLabelPercent = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    QColor m_colorBar = RunningColor();
    EProgressType m_nCurType = enProgressNone;
    EProgressType m_nDialogType = enProgressNone;
    int m_nProgress = 0;
    QString m_strTip;
    QThread* m_pThread = nullptr;
    CMainOperationProgressThread* m_pWorker = nullptr;
};
