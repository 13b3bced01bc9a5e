/*
 * Assembles the whole file in memory and only then opens it for writing, so an entry with a bad
 * length is refused before the target path is touched.
 */
#include "rcvpacket/RcvCommandFile.h"

#include "platform/WholeFileWriter.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/ResultCodes.h"

#include <vector>

namespace rcvpacket {

namespace {
constexpr uint8_t kRecordMark[2] = {0xFF, 0xFE};
} // namespace

int32_t WriteReceiverCommandFile(const char* path, const SRcvTimedCommand* entries, int32_t count)
{
    // A count of 0 is valid even with null entries and gives an empty file.
    if (count < 0 || (count > 0 && !entries))
        return hvn::E_BAD_ARG;
    std::vector<uint8_t> bytes;
    for (int32_t i = 0; i < count; ++i) {
        const SRcvTimedCommand& e = entries[i];
        // Also keeps the copy below from reading past the entry's payload array.
        if (e.length < 0 || e.length > RCV_TIMED_COMMAND_PAYLOAD)
            return hvn::E_BAD_ARG;
        uint8_t length[2];
        tq::StoreU16BE(length, uint16_t(e.length));
        // A payload of 01 02 03 becomes FF FE 00 03 01 02 03 00 03.
        bytes.insert(bytes.end(), kRecordMark, kRecordMark + 2);
        bytes.insert(bytes.end(), length, length + 2);
        bytes.insert(bytes.end(), e.payload, e.payload + e.length);
        bytes.insert(bytes.end(), length, length + 2);
    }
    // The writer leaves the old file and no temporary behind on failure.
    CWholeFileWriter file;
    // The path is tested after the entries, so a bad entry is reported first.
    if (!path || !file.Open(path))
        return hvn::E_FILE_CANNOT_OPEN;
    file.Stream().write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return file.Commit() ? 0 : hvn::E_FILE_CANNOT_OPEN;
}

} // namespace rcvpacket
