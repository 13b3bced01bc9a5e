#pragma once
// Which device set of the device library serves a processor. The library
// keeps the V processors it finds in sets by kind: two lone processors of
// different models are two sets, two of one model one set with a connection
// each. A lone processor is keyed by its address, and a card operation
// named by that key reaches the processor only through the set that holds
// its connection; the current set may be another one (the first set left
// after a search dropped the one in use). So the controls make the set of
// the processor they act for current before they take the card objects.
//
// Every function here is called with the device manager's lock held.
#include <cstdint>
#include <vector>

class IDeviceManager;
class IDeviceSet;
class IProcessorVInfo;
class IProcessorVOP;
class QUuid;

namespace tqctl {

// The device sets the manager holds, in its order.
std::vector<IDeviceSet*> DeviceSetsOf(IDeviceManager* manager);

// The V-family objects of one device set.
struct SVObjects {
    IProcessorVInfo* info = nullptr;
    IProcessorVOP* op = nullptr;
};
// Those of every set that has both, each once: the current set's first,
// then the others in the manager's order.
std::vector<SVObjects> VObjectsOfEverySet(IDeviceManager* manager);

// Whether a processor key is an address (a lone processor's), not a chain
// position, 0 for the adapter's cards or a marker for every unit.
bool IsAddressKey(int32_t key);

enum class EProcessorSet {
    Current,  // the key is no address: the current set serves it
    Made,     // the set holding the key's connection is current now
    Gone,     // the manager holds connections, none at the key's address
};
// Makes the set that holds the connection at the key's address current.
EProcessorSet UseSetOf(IDeviceManager* manager, int32_t key);
// The same for the processor of that id (its stored link key).
EProcessorSet UseSetOfProcessor(IDeviceManager* manager, const QUuid& processor);
// The same for the processor the run-time control has selected (the first
// of its selection); Current without a selection.
EProcessorSet UseSetOfSelected(IDeviceManager* manager);

} // namespace tqctl
