#include "project/ExportAnswer.h"

namespace tqctl {

namespace {

constexpr uint32_t kFileField = 1;
constexpr uint32_t kWireVarint = 0;
constexpr uint32_t kWireFixed64 = 1;
constexpr uint32_t kWireBytes = 2;
constexpr uint32_t kWireFixed32 = 5;
constexpr int kMaxVarintBytes = 10;

// A base-128 number of at most ten bytes; false when the bytes end first
// or the number does not end within ten bytes.
bool ReadVarint(const uint8_t* data, size_t length, size_t& pos, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < kMaxVarintBytes; ++i) {
        if (pos >= length)
            return false;
        const uint8_t b = data[pos++];
        value |= uint64_t(b & 0x7F) << (7 * i);
        if ((b & 0x80) == 0)
            return true;
    }
    return false;
}

bool Skip(size_t length, size_t& pos, uint64_t n)
{
    if (n > length - pos)
        return false;
    pos += size_t(n);
    return true;
}

} // namespace

bool ProjectFileOfExportAnswer(const uint8_t* answer, size_t length, std::vector<uint8_t>& file)
{
    file.clear();
    if (!answer || length == 0 || length > kMaxExportAnswerBytes)
        return false;
    size_t pos = 0;
    while (pos < length) {
        uint64_t key = 0;
        if (!ReadVarint(answer, length, pos, key)) {
            file.clear();
            return false;
        }
        const uint32_t wire = uint32_t(key & 7);
        const uint64_t field = key >> 3;
        bool ok = false;
        if (field == 0) {
            ok = false;  // no message has a field 0
        } else if (wire == kWireVarint) {
            uint64_t ignored = 0;
            ok = ReadVarint(answer, length, pos, ignored);
        } else if (wire == kWireFixed64) {
            ok = Skip(length, pos, 8);
        } else if (wire == kWireFixed32) {
            ok = Skip(length, pos, 4);
        } else if (wire == kWireBytes) {
            uint64_t n = 0;
            ok = ReadVarint(answer, length, pos, n) && Skip(length, pos, n);
            if (ok && field == kFileField)
                file.insert(file.end(), answer + (pos - size_t(n)), answer + pos);
        }
        if (!ok) {
            file.clear();
            return false;
        }
    }
    return !file.empty();
}

} // namespace tqctl
