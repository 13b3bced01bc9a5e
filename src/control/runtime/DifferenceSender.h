#pragma once
// Turns a difference list of the model into Pelorin commands for one
// processor: one command per entry, in list order, stopping at the first
// command the processor refuses. Each entry's value is the argument record
// of its command, either as the link takes it or as the model records it;
// kinds that name no command are passed over.
#include "TQHVNDevice/IPelorinOP.h"
#include "VelmoraTQModel/SDeviceCommand.h"

namespace tqctl {

// True when every entry was sent and accepted (or sends nothing). Every
// value record of the list is released before it returns, whatever the
// outcome; an entry whose value is not a record its kind can send counts as
// refused.
bool SendDifferenceList(IPelorinOP& pelorin, const GUID& processor, SDeviceCommandList& list);

// True for the kinds that name a command.
bool KindSendsCommand(int32_t kind);

} // namespace tqctl
