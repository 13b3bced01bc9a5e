#pragma once
// Named positions in the V basic-information record (SVBasicInfo) that
// the information and operations objects read by meaning: indexes into its
// nine 32-bit values and into its feature-flag bytes. The reply-block
// parser fills the record by offset; everything that reads a value by what
// it means takes the position from here.
#include <cstdint>

namespace vbasic {

// The nine 32-bit values.
constexpr int kValueNetPortInfo = 3; // greater than 0: the output boards report net-port block 0xA0
constexpr int kValuePortCount = 5;   // output ports (0 from models A and B is stored as 16)
constexpr int kValuePortMode = 6;    // greater than 0 on the 0x20004 variant: two reported ports form one
constexpr uint32_t kDefaultPortCount = 16;

// Feature-flag bytes (one flag each, 0 or 1).
constexpr int kFeatureHalfRate = 4;     // ports carry half the pixels
constexpr int kFeatureCommon = 11;      // the common flag of the processor
constexpr int kFeatureInputExtA = 17;   // inputs answer extra block 0x09
constexpr int kFeatureInputExtB = 18;   // inputs answer extra block 0x0A
constexpr int kFeatureInputExtC = 19;   // inputs answer extra block 0x0B
constexpr int kFeatureSceneOption = 20; // screen groups answer the scene-option block 0x4C

// Largest splice-port list of a screen group.
constexpr int32_t kMaxSplicePorts = 80;

} // namespace vbasic
