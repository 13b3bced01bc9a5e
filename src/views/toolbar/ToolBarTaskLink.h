#pragma once
// What a detection task knows of its tool bar: the tool bar and the side
// panel's interface, reachable only while the link is open and only under
// its lock. The tool bar closes the link when it is destroyed or the
// application quits, and drops the side panel when that goes first; a task
// that finishes afterwards finds the link closed and touches nothing.
#include <functional>
#include <mutex>

class CTQToolBar;
class IInterfaceAsk;

class CToolBarTaskLink {
public:
    explicit CToolBarTaskLink(CTQToolBar* toolBar);

    void SetAsk(IInterfaceAsk* ask);
    void DropAsk(IInterfaceAsk* ask);
    void Close();

    bool IsOpen();
    // Whether a side-panel operation runs; true (nothing to be done) once
    // the link is closed. Without a side panel nothing runs.
    bool IsProgressRunning();
    // Runs `fn` on the tool bar under the lock while the link is open;
    // false when it is closed.
    bool WithToolBar(const std::function<void(CTQToolBar*)>& fn);

private:
    std::mutex m_mutex;
    CTQToolBar* m_pToolBar;
    IInterfaceAsk* m_pAsk = nullptr;
};
