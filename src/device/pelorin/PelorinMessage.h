#pragma once
// Serialising request messages and decoding answers of the Pelorin link.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace google::protobuf {
class MessageLite;
}
namespace ResponseFrame {
class CSyncResponse;
}

namespace pelorin {

// The message's bytes in a buffer of max(size, 1) bytes, zero-filled: an
// empty message (every field at its default) goes out as the single byte 0.
// An empty vector means the message is too large to serialise (over 2 GiB).
std::vector<uint8_t> SerializeForSend(const google::protobuf::MessageLite& message);

// Decodes an answer or notification payload into `message`. Returns 0, or
// hvn::E_MALFORMED when the bytes do not decode (the message is then cleared
// and a diagnostic names `what`), so undecodable bytes are never taken for
// valid data. An empty payload decodes to the all-default message.
int32_t DecodeAnswer(const uint8_t* data, size_t n, google::protobuf::MessageLite& message, const char* what);

// The command id (0xMMSSGG) an acknowledgement answers.
uint32_t AnsweredCommand(const ResponseFrame::CSyncResponse& ack);

// Whether the answer bytes to the query `commandId` are the processor's
// refusal of it: an acknowledgement naming that command with a non-zero
// result. Data answers never name a command there (their first field is a
// byte string, not the number an acknowledgement begins with).
bool IsRefusalOf(uint32_t commandId, const uint8_t* data, size_t n);

} // namespace pelorin
