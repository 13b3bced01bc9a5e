#pragma once
// What a search records of a reply: the device class and processor type
// the device manager knows it by.
#include <cstdint>

#include "wire/SearchFrames.h"

// Class code and processor type of a reply as the search records it.
int32_t SearchReplyClassCode(const SSearchReply& reply, bool altClass);
int32_t SearchReplyProcessorType(const SSearchReply& reply);
