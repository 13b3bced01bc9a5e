// Fuzz entry: an untrusted J9 layout block from a parameter file. The first
// byte is the layout count; the rest is the block. What is loaded is saved
// again and converted into protocol images of their announced sizes; the
// sizes the layout view takes of every layout and port are read.
#include "TQHVNDevice/J9MappingDataManager.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int count = data[0];
    std::vector<uint8_t> block(data + 1, data + size);
    CJ9MappingDataManager mgr;
    mgr.LoadJ9LayoutInfoFromBlock(block.data(), count, int(block.size()));
    std::vector<uint8_t> saved(size_t(mgr.GetJ9LayoutInfoBufLen()));
    if (!saved.empty())
        mgr.SaveJ9LayoutInfoToBlock(saved.data());
    CJ9AllLayoutManager* all = mgr.GetJ9AllLayoutManager();
    for (int n = 0; n < all->GetJ9LayoutInfoCount(); ++n) {
        const CJ9OneLayoutInfo* layout = all->QureyJ9LayoutInfo(n);
        int w = 0, h = 0;
        layout->GetSmallCardRectSize(w, h);
        for (int port = 0; port < CJ9OneLayoutInfo::kPortCount; ++port)
            layout->GetPortRectSize(port, w, h);
    }
    mgr.J9LayoutDataConversion();
    CProtocolLayoutList* list = mgr.GetProtocalJ9AllLayoutManger();
    for (int i = 0; i < list->GetCount(); ++i) {
        const CProtocalJ9OneLayoutInfo* entry = list->GetItem(i);
        std::vector<uint8_t> image(size_t(entry->GetBufferLength()), 0xFF);
        entry->SaveToBuffer(image.data(), int(image.size()));
    }
    return 0;
}
