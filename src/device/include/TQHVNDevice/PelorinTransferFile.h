#pragma once
// Reading a firmware, package or project file for a Pelorin import: the
// file is checked for size and readability before any of it is handed to
// the link, and its CRC-32 (IEEE) is given back so the caller can show or
// compare it.
#include <cstdint>
#include <string>
#include <vector>

#include "TQHVNDevice/TQHVNDeviceExport.h"

// Largest file the imports take (the longest one-message import the link can carry).
constexpr int64_t kPelorinMaxTransferFileBytes = int64_t(0xFFFE) * 16000 - 1024;

// Reads the whole regular file at `path` (UTF-8). 0 with `bytes` and
// `checksum` filled; 0xE0830012 when it cannot be opened or is not a regular
// file; 0xE0830000 when it is larger than kPelorinMaxTransferFileBytes;
// 0xE0830010 when fewer bytes than its size could be read. On failure
// `bytes` and `checksum` are left as they were.
TQHVNDEVICE_EXPORT int32_t ReadPelorinTransferFile(const std::string& path, std::vector<uint8_t>& bytes,
                                                   uint32_t& checksum);
