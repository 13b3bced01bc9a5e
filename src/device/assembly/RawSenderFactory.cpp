#include "core/FamilyFactories.h"

#include "link/RawSender.h"

std::unique_ptr<IRawSenderControl> CreateRawSenderControl()
{
    return std::unique_ptr<IRawSenderControl>(new CRawSender());
}
