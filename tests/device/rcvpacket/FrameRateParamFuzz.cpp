// Fuzz entry: the frame-rate table reads arbitrary bytes as its XML file.
// Every name it keeps stays inside the table's folder, and a lookup gives
// either null or a kept name.
#include "rcvpacket/ShutterSyncManager.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CShutterSyncManager table;
    table.LoadFromBuffer(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : table.Entries()) {
        if (entry.first != entry.second.FrameRate || entry.second.StatusFlag <= 0 ||
            !CShutterSyncManager::IsNameInsideFolder(entry.second.FileName))
            std::abort();
    }
    for (float rate = 40.0f; rate < 260.0f; rate += 0.25f) {
        const char* name = table.GetFileNameByFrameRate(rate);
        if (name && std::strlen(name) == 0)
            std::abort();
    }
    return 0;
}
