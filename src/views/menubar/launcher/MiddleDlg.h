#pragma once
// The go-between of "Configure cabinet parameters...": a frameless dialog
// of one pixel that starts the receiver-parameter tool from the program
// folder with an argument line built from the application's state, and
// closes once the tool's process has ended (at once when it cannot be
// started). Run modally, it keeps the main window from taking input
// meanwhile; Escape and close requests are ignored until then. The window
// manager never sees the pixel (no task-bar entry, no focus for it) and the
// held main window takes no focus: the tool's windows, modal for it, keep
// the focus and the operator's keys until the tool ends.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <string>

class QCloseEvent;
class QShowEvent;
class QHideEvent;
class QWindow;
class QProcess;
class QProcessEnvironment;

class CMiddleDlg : public QDialog {
    Q_OBJECT
public:
    // `adapterName`: the network adapter as the tool bar shows it, handed
    // to the tool in network-interface mode (empty: none).
    CMiddleDlg(QWidget* parent, bool bEnglish, const QString& adapterName = QString());
    // Ends the tool's process if it still runs.
    ~CMiddleDlg() override;

    // The tool's argument line: "<adapter id>;<English|Chinese>;<TRUE|FALSE>;
    // <address>;" from the current network adapter, the default network
    // mode and the one selected processor's IPv4 (unsigned decimal, first
    // octet most significant, as the processor list holds it; 0 unless
    // exactly one is selected in processor mode).
    static QString BuildArgumentLine(bool bEnglish);
    // Field 0 of an adapter name: from its first "{" to its end; the whole
    // name when it has none.
    static QString AdapterIdOf(const std::string& name);
    // The tool: "RcvParamSet/RcvParamKeeper" in the program folder.
    static QString ToolProgram();
    // The tool's environment: the program's, with the main window (the top
    // level of `parent`) named as the owner of the tool's windows on X11,
    // and in network-interface mode the adapter by the name the operator
    // reads in the tool bar (`adapterName`, when not empty).
    static QProcessEnvironment ToolEnvironment(QWidget* parent, const QString& adapterName = QString());
    // Tests start the tool below a folder of their own; empty restores
    // the program folder.
    static void SetProgramFolderForTest(const QString& folder);

    // Whether the started tool has ended (or never started).
    bool HasToolEnded() const { return m_bToolEnded; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnToolEnded();
    // The main window takes the focus again.
    void ReleaseHeldWindow();

    QProcess* m_pProcess = nullptr;
    bool m_bToolEnded = false;
    // The main window while it is held and kept from taking the focus.
    QPointer<QWindow> m_pHeldWindow;
};
