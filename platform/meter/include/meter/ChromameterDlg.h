#pragma once
// The colour meter's measurement dialog as its callers reach it. The
// dialog measures the test colours it asks its caller to show (the colour
// signal, one QColor each), and reports the luminance and chromaticity of
// red, green, blue and white when it completed. CreateMeasureDlg hands one
// out; the caller owns it and destroys it through the interface.
//
// The order of the operations is the contract with the callers: do not
// reorder.
#include "meter/ChromaMeterExport.h"

#include <cstdint>

#include "tqcommon/DevicesDataDefine.h"

class QObject;
class QWidget;

class IChromameterDlg {
public:
    // What GetState answers.
    enum EState {
        enStateIdle = 0,       // not run yet
        enStateMeasuring = 1,  // the dialog is measuring
        enStateNoMeter = 2,    // no colorimeter could be connected
        enStateCompleted = 3,  // every colour was measured: GetResult has them
        enStateFailed = 4,     // a measurement went wrong
        enStateCancelled = 5,  // the operator stopped it
    };

    virtual ~IChromameterDlg() = default;
    // Language of the dialog's own texts (true: English).
    virtual void SetLanguage(bool english) = 0;
    virtual void SetOption2(int value) { m_nOption2 = value; }
    // How often each colour is measured.
    virtual int GetMeasureCount() const = 0;
    virtual int GetState() { return m_nState; }
    virtual void SetOption1(int value) { m_nOption1 = value; }
    // Runs the dialog modally; returns once it has closed.
    virtual int Exec() = 0;
    // 0 and the measured values in out once the state is completed; any
    // other value leaves out alone.
    virtual int GetResult(SPColorGamutInfo* out) = 0;
    // Joins the test-colour signal (one QColor) to the receiver's slot,
    // named by a SLOT text.
    virtual bool ConnectColorSignal(QObject* receiver, const char* method) = 0;
    // Joins the state signal (one int, the new state) to the receiver's slot.
    virtual bool ConnectStateSignal(QObject* receiver, const char* method) = 0;
    // Joins the close signal (no argument) to the receiver's slot.
    virtual bool ConnectCloseSignal(QObject* receiver, const char* method) = 0;

protected:
    int32_t m_nOption1 = 0;
    int32_t m_nState = enStateIdle;
    int32_t m_nOption2 = 0;
};

// A measurement dialog for that parent widget, stored in *out (nothing
// stored when out is null). Answers 0.
extern "C" CHROMAMETER_EXPORT int CreateMeasureDlg(IChromameterDlg** out, QWidget* parent);
