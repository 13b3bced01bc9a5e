#pragma once
// How the program names the network adapter to the receiver-parameter tool
// as its tool bar shows it: the text in this environment entry of the
// tool's process (network-interface mode only). The argument line carries
// the adapter's device name, which a window showing it would leave the
// operator to match to the tool bar's entry.
namespace tqwindow {

constexpr const char* kToolAdapterNameVariable = "TQ_TOOL_ADAPTER_NAME";

} // namespace tqwindow
