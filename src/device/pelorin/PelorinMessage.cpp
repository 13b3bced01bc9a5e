/*
 * Turns requests into send buffers and answer bytes into messages, holding sizes within INT_MAX
 * because protobuf's array parser takes an int length. Failures end in a definite state: an empty
 * buffer, a cleared message with an error code, or false.
 */
#include "pelorin/PelorinMessage.h"

#include "pelorin/proto/ResponseFrame.pb.h"
#include "tqcommon/ResultCodes.h"

#include <google/protobuf/message_lite.h>

#include <climits>
#include <cstdio>

namespace pelorin {

std::vector<uint8_t> SerializeForSend(const google::protobuf::MessageLite& message)
{
    const size_t size = message.ByteSizeLong();
    if (size > size_t(INT_MAX))
        return {};
    std::vector<uint8_t> bytes(size > 0 ? size : 1, 0);
    // Relies on the sizes ByteSizeLong cached above, so the message must not change in between.
    if (size > 0)
        message.SerializeWithCachedSizesToArray(bytes.data());
    return bytes;
}

int32_t DecodeAnswer(const uint8_t* data, size_t n, google::protobuf::MessageLite& message, const char* what)
{
    message.Clear();
    if (n == 0)
        return 0;
    if (!data || n > size_t(INT_MAX) || !message.ParseFromArray(data, int(n))) {
        // A failed parse can leave some fields filled, hence the second clear.
        message.Clear();
        std::fprintf(stderr, "Pelorin: %s of %zu bytes does not decode as %s; dropped\n", what ? what : "answer", n,
                     message.GetTypeName().c_str());
        return hvn::E_MALFORMED;
    }
    return 0;
}

uint32_t AnsweredCommand(const ResponseFrame::CSyncResponse& ack)
{
    // Frames 2, 19 and 1 give 0x021301; the masks keep each part within its own byte.
    return (uint32_t(ack.original_op_mainframe() & 0xFF) << 16) | (uint32_t(ack.original_op_subframe() & 0xFF) << 8) |
           uint32_t(ack.original_op_grandframe() & 0xFF);
}

bool IsRefusalOf(uint32_t commandId, const uint8_t* data, size_t n)
{
    if (!data || n == 0 || n > size_t(INT_MAX))
        return false;
    ResponseFrame::CSyncResponse ack;
    if (!ack.ParseFromArray(data, int(n)))
        return false;
    return AnsweredCommand(ack) == (commandId & 0xFFFFFF) && ack.op_result() != 0;
}

} // namespace pelorin
