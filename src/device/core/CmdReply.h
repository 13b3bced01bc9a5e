#pragma once
// One result of a multi-target or multi-connection operation of the command
// path. The caller owns the records put in its vector and frees them (and
// their data) with ClearCmdReplies.
#include <cstdint>
#include <vector>

#include "tqcommon/OwnedPtrs.h"

struct SCmdReply {
    int32_t id = 0;          // target id, or the connection's address
    int32_t port = 0;
    int32_t channel = 0;
    int32_t result = 0;
    int32_t dataLength = 0;
    uint8_t* pData = nullptr; // owned; null when there is no data

    SCmdReply() = default;
    SCmdReply(int32_t id_, int32_t port_, int32_t channel_, int32_t result_)
        : id(id_), port(port_), channel(channel_), result(result_) {}
    ~SCmdReply() { delete[] pData; }
    SCmdReply(const SCmdReply&) = delete;
    SCmdReply& operator=(const SCmdReply&) = delete;
};

// Frees every record of the list and empties it.
inline void ClearCmdReplies(std::vector<SCmdReply*>& replies)
{
    ClearOwnedPtrs(replies);
}
