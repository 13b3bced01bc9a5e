#pragma once
// Region records and complex layouts built from them, shared by the layout tests.
#include "TQHVNDevice/RcvLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace rcvlayouttest {

// A card record at the given place and size.
inline SRcvRegionData Card(int index, int sender, int port, int x = 0, int y = 0, int w = 100, int h = 100,
                           uint8_t flags = RCV_REGION_INITED)
{
    SRcvRegionData r;
    r.index = int16_t(index);
    r.flags = flags;
    r.senderIndex = uint16_t(sender);
    r.portIndex = uint16_t(port);
    r.x = uint16_t(x);
    r.y = uint16_t(y);
    r.width = uint16_t(w);
    r.height = uint16_t(h);
    return r;
}

// A complex layout holding the given regions in table order.
inline void FillComplex(CRcvLayout& layout, const std::vector<SRcvRegionData>& regions)
{
    layout.SetSimpleStyle(false);
    ASSERT_TRUE(layout.ChangeTotalCount(0));
    if (regions.empty())
        return;
    ASSERT_TRUE(layout.ChangeTotalCount(uint16_t(regions.size())));
    for (size_t i = 0; i < regions.size(); ++i)
        ASSERT_TRUE(layout.SetRcvRegion(uint16_t(i), regions[i]));
}

} // namespace rcvlayouttest
