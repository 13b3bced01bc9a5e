// Fuzz entry: a paged module-list read whose every page is answered with the
// same bytes (the first two choose the total and the entries a page, the rest
// is the reply): the read never delivers more entries than the total and
// never writes outside the caller's entries. Sleeps run on a virtual clock.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"
#include "tqcommon/Clock.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    tq::VirtualClock clock;
    tq::ScopedClock scoped(&clock);
    SModuleListQuery q;
    q.total = data[0];
    q.perPage = uint16_t(data[1] % 40);
    q.item = 1;
    std::vector<uint8_t> entries(size_t(q.total) * RCV_MODULE_LIST_ENTRY_SIZE + 1, 0xA5);
    q.entries = entries.data();
    const std::vector<uint8_t> reply(data + 2, data + std::min<size_t>(size, 2 + CReceiverOP::kListReplySize));

    tqtest::CReceiverOPFixture f;
    f.path.SetDefaultAnswer({0, reply});
    f.op->ReadModuleListPages(0, 0, 0, &q);
    if (q.count > q.total || entries.back() != 0xA5)
        __builtin_trap();

    SModuleListQuery direct = q;
    direct.count = 0;
    for (int32_t page = 0; page < 4; ++page)
        CReceiverOP::TakeListPage(reply.data(), int32_t(reply.size()), page, direct);
    if (direct.count > q.total || entries.back() != 0xA5)
        __builtin_trap();
    return 0;
}
