// Fuzz target of the export answer reader: any bytes give a file or a
// refusal, never a read past the answer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "project/ExportAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> file;
    const bool ok = tqctl::ProjectFileOfExportAnswer(data, size, file);
    if (ok == file.empty() || file.size() > size)
        __builtin_trap();
    return 0;
}
