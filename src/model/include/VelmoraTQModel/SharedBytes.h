#pragma once
// Pictures, frame images and preset blocks are held as immutable shared
// buffers of exactly their length. A reference handed out keeps its bytes
// alive and unchanged, whatever later happens to the slot it came from.
#include <cstdint>
#include <memory>
#include <vector>

using SharedBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Largest stored picture or frame image: 8 MiB less one byte.
constexpr uint64_t kMaxStoredPictureBytes = 8388607;
