// Fuzz entry: a program read back (any bytes, at most 64 KiB) checked for
// its trailer, directly and through the fast read-back on a scripted path
// that answers with the bytes: the check passes or reports the mismatch,
// never reads past the bytes; the read-back copies no more than arrived.
#include "receiver/ReceiverOP.h"

#include "support/ReceiverOPFixture.h"

#include "TQHVNDevice/ReceiverRecords.h"
#include "tqcommon/ResultCodes.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint32_t length = uint32_t(std::min<size_t>(size, 65536));
    // A copy of exactly the bytes, so a read past them shows under the sanitizers.
    const std::vector<uint8_t> program(data, data + length);
    const int32_t direct = CReceiverOP::CheckProgramTrailer(program.data(), length);
    if (direct != 0 && direct != hvn::E_CHECK_FAILED)
        __builtin_trap();

    tqtest::CReceiverOPFixture f(51, 16);
    f.path.SetDefaultAnswer({0, program});
    std::vector<uint8_t> buffer(65536 + 1024, 0xEE);
    SQuickReadRcvUpgradeProgramParam read;
    read.buffer = buffer.data();
    read.length = 65536;
    read.startAddress = 0x400000;
    const int32_t result = f.op->QuickReadRcvUpgradeProgram(0, 0, 0, read);
    if (read.length > length || (result != 0 && result != hvn::E_CHECK_FAILED))
        __builtin_trap();
    if (std::any_of(buffer.begin() + read.length, buffer.end(), [](uint8_t b) { return b != 0xEE; }))
        __builtin_trap();
    return 0;
}
