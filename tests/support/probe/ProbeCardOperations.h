#pragma once
// The probe's commands for the two long card operations, started through
// the receiving-card operation control and followed as the program's views
// are told of them (the main view's progress slots, a 100-ms poll, a card
// detection at the end):
//   cardop upgrade <firmware file>   the selected cards' firmware
//   cardop configure <unpacked package folder> <cabinet type, hex> 0|1
//                                    the package read into the current
//                                    processor's library, then its type,
//                                    with (1) or without the parameter and
//                                    layout sends
// Each reports "cardop <what> started", then "cardop <what> finished
// <card>:<result>...", or "cardop <what> refused <why>".
#include <QString>

namespace tqprobe {

// Runs the command when it is one of these; false otherwise.
bool RunCardOperationCommand(const QString& command);

} // namespace tqprobe
