#include "manager/FamilyFactories.h"

// The raw-Ethernet adapter list and sender are added here when the raw-Ethernet library is built.
std::unique_ptr<IRawSenderControl> CreateRawSenderControl()
{
    return nullptr;
}
