#pragma once
// Operations of a raw-Ethernet link: the base's, with a plain sleep as the
// pause between card frames.
#include "processor/base/ProcessorOP.h"

class CProcessorNicOP : public CProcessorOP {
public:
    using CProcessorOP::CProcessorOP;

    // Sleeps the calling thread (through the clock seam).
    void InsertDelay(int32_t milliseconds) override;
};
