#pragma once
// What the tool bar may ask the side panel: whether one of the side panel's
// long operations (or a short pending command) runs, in which case nothing
// is detected. The side panel implements it; the main window hands it to
// the tool bar, which keeps the pointer without owning it. It is called
// from thread-pool tasks as well as from the GUI thread.
class IInterfaceAsk {
public:
    virtual bool IsProgressRunning() = 0;

protected:
    ~IInterfaceAsk() = default;
};
