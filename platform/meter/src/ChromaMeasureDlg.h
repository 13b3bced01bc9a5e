#pragma once
// The measurement dialog: looks for a colorimeter, measures red, green,
// blue and white on the wall as its caller shows them, and reports the
// result. No meter driver is available on this system, so the dialog says
// so and ends in the no-meter state.
#include "meter/ChromameterDlg.h"

#include <QColor>
#include <QDialog>

class QLabel;
class QPushButton;

class CChromaMeasureDlg : public QDialog, public IChromameterDlg {
    Q_OBJECT
public:
    explicit CChromaMeasureDlg(QWidget* parent);
    ~CChromaMeasureDlg() override;

    void SetLanguage(bool english) override;
    int GetMeasureCount() const override;
    int Exec() override;
    int GetResult(SPColorGamutInfo* out) override;
    bool ConnectColorSignal(QObject* receiver, const char* method) override;
    bool ConnectStateSignal(QObject* receiver, const char* method) override;
    bool ConnectCloseSignal(QObject* receiver, const char* method) override;

    // Measurements of each colour.
    static constexpr int kMeasureCount = 1;

signals:
    void TestColor(QColor color);
    void StateChanged(int state);
    void Closed();

private:
    void SetState(int state);
    // The texts of the current state.
    void ShowState();

    QLabel* m_pStatus = nullptr;
    QLabel* m_pSupported = nullptr;
    QPushButton* m_pOk = nullptr;
    bool m_bEnglish = true;
    bool m_bHasResult = false;
    SPColorGamutInfo m_sResult;
};
