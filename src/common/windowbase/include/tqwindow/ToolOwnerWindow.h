#pragma once
// How the program names its main window to a tool it starts: the native
// window id, in decimal, in this environment entry of the tool's process.
// The tool makes its windows transient for that window (X11 only), so the
// main window, which takes no input while the tool runs, never covers them.
namespace tqwindow {

constexpr const char* kToolOwnerWindowVariable = "TQ_TOOL_OWNER_WINDOW";

} // namespace tqwindow
