/*
 * Plays a scripted measurement instead of a real one. ScopedFakeMeter stores the script's address
 * and installs the maker; each dialog made writes what happens to it into that script. Exec emits
 * the colours and sets the final state, which then decides what GetResult answers. The script must
 * outlive both the scope and the dialogs.
 */
#include "FakeMeasureDlg.h"

namespace tqtest {

namespace {
SMeasureScript* g_script = nullptr;

int MakeFakeMeasureDlg(IChromameterDlg** out, QWidget*)
{
    // Still answers 0 and leaves *out untouched, so the caller has to look at the pointer.
    if (!g_script || g_script->makeNone)
        return 0;
    ++g_script->made;
    *out = new CFakeMeasureDlg(*g_script);
    return 0;
}
} // namespace

CFakeMeasureDlg::~CFakeMeasureDlg()
{
    ++m_script.destroyed;
}

int CFakeMeasureDlg::GetState()
{
    m_script.calls << QStringLiteral("GetState");
    return IChromameterDlg::GetState();
}

int CFakeMeasureDlg::Exec()
{
    m_script.calls << QStringLiteral("Exec");
    // The options are copied when Exec starts, so later changes are not recorded.
    m_script.option1 = m_nOption1;
    m_script.option2 = m_nOption2;
    m_nState = enStateMeasuring;
    for (const QColor& colour : qAsConst(m_script.colours))
        emit TestColor(colour);
    m_nState = m_script.complete ? enStateCompleted : enStateCancelled;
    emit Closed();
    return 0;
}

int CFakeMeasureDlg::GetResult(SPColorGamutInfo* out)
{
    m_script.calls << QStringLiteral("GetResult");
    // After a cancelled run this comes before any scripted code, and out is not written.
    if (m_nState != enStateCompleted)
        return -1;
    if (m_script.resultCode != 0) {
        out->rx = 0.1f;  // a half-filled record the caller must not use
        return m_script.resultCode;
    }
    *out = m_script.result;
    return 0;
}

bool CFakeMeasureDlg::ConnectColorSignal(QObject* receiver, const char* method)
{
    m_script.calls << QStringLiteral("ConnectColorSignal %1").arg(QString::fromLatin1(method));
    return connect(this, SIGNAL(TestColor(QColor)), receiver, method);
}

bool CFakeMeasureDlg::ConnectCloseSignal(QObject* receiver, const char* method)
{
    m_script.calls << QStringLiteral("ConnectCloseSignal %1").arg(QString::fromLatin1(method));
    return connect(this, SIGNAL(Closed()), receiver, method);
}

ScopedFakeMeter::ScopedFakeMeter(SMeasureScript& script)
{
    g_script = &script;
    m_previous = tqgamut::SetMeasureDlgMaker(&MakeFakeMeasureDlg);
}

ScopedFakeMeter::~ScopedFakeMeter()
{
    tqgamut::SetMeasureDlgMaker(m_previous);
    g_script = nullptr;
}

} // namespace tqtest
