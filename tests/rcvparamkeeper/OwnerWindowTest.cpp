// Protects the reading of the owner window the launcher names: only a
// decimal number from 1 to the largest 32-bit value is a window id, so a
// stray entry never makes the tool's windows transient for a window that
// is not the program's.
#include "owner/OwnerWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(OwnerWindow, EntryGivesTheWindowIdOrNone)
{
    struct SCase {
        const char* entry;
        quint32 id;
    };
    const SCase cases[] = {
        {"6291462", 6291462u},  {"4294967295", 0xFFFFFFFFu}, {"4294967296", 0u}, {"18446744073709551617", 0u},
        {"0", 0u},              {"", 0u},                    {"-5", 0u},         {"0x600006", 0u},
        {"12ab", 0u},           {"1.5", 0u},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(rcvparamkeeper::OwnerWindowIdOf(QString::fromLatin1(c.entry)), c.id);
    }
}

} // namespace
