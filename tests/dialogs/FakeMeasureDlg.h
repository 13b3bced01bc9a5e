#pragma once
// A measurement dialog in the meter's place for the gamut dialog's tests:
// its Exec asks for the scripted test colours one by one, then ends
// completed with the scripted gamut or cancelled, and tells its close.
// The maker puts it in place for a scope; what the gamut dialog set and
// called is kept in the script.
#include "gamut/MeasureDlgFactory.h"
#include "meter/ChromameterDlg.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QStringList>

namespace tqtest {

struct SMeasureScript {
    QList<QColor> colours;
    bool complete = true;
    int resultCode = 0;  // what GetResult answers when completed
    SPColorGamutInfo result;
    bool makeNone = false;  // the maker leaves no dialog
    // Seen: the settings given, the calls in order, dialogs made and destroyed.
    int option1 = -1;
    int option2 = -1;
    QStringList calls;
    int made = 0;
    int destroyed = 0;
};

class CFakeMeasureDlg : public QObject, public IChromameterDlg {
    Q_OBJECT
public:
    explicit CFakeMeasureDlg(SMeasureScript& script) : m_script(script) {}
    ~CFakeMeasureDlg() override;

    void SetLanguage(bool) override {}
    int GetMeasureCount() const override { return 1; }
    int GetState() override;
    int Exec() override;
    int GetResult(SPColorGamutInfo* out) override;
    bool ConnectColorSignal(QObject* receiver, const char* method) override;
    bool ConnectStateSignal(QObject*, const char*) override { return false; }
    bool ConnectCloseSignal(QObject* receiver, const char* method) override;

signals:
    void TestColor(QColor color);
    void Closed();

private:
    SMeasureScript& m_script;
};

// Puts the fake in the meter's place for a scope, playing `script`.
class ScopedFakeMeter {
public:
    explicit ScopedFakeMeter(SMeasureScript& script);
    ~ScopedFakeMeter();
    ScopedFakeMeter(const ScopedFakeMeter&) = delete;
    ScopedFakeMeter& operator=(const ScopedFakeMeter&) = delete;

private:
    tqgamut::MeasureDlgMaker m_previous;
};

} // namespace tqtest
