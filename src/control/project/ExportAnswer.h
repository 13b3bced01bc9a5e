#pragma once
// The project file a processor's export answer carries. The answer is the
// export-data message as received: field 1 holds the file, possibly in
// several parts that are joined in order; other fields are skipped.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqctl {

// Largest answer taken apart (the link joins no larger message).
constexpr size_t kMaxExportAnswerBytes = size_t(1) << 30;

// The file, or false when the answer is truncated, malformed, larger than
// kMaxExportAnswerBytes or carries no file bytes; `file` is then empty.
bool ProjectFileOfExportAnswer(const uint8_t* answer, size_t length, std::vector<uint8_t>& file);

} // namespace tqctl
