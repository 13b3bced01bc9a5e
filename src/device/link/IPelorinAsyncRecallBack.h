#pragma once
// Link events of a device set's connections: a TCP chain calls these on its
// receive thread (a lost link also on the thread of Execute). The Pelorin link
// object implements them and passes them on to the host. An implementation
// must not call back into the chain that reports.
#include <cstdint>

class IPelorinAsyncRecallBack {
public:
    // The link (address in network byte order, port in host order, channel
    // id) was lost and could not be renewed.
    virtual void OnLinkTimeout(uint32_t address, uint32_t port, uint32_t channel) = 0;
    // Transfer progress of the link in percent.
    virtual void OnAsyncProgress(uint32_t address, uint32_t port, uint32_t channel, int32_t percent) = 0;
    // One complete notification: its 24-bit command id and the joined payload
    // of all its fragments (valid only during the call).
    virtual void OnAsyncNotify(uint32_t address, uint32_t port, uint32_t channel, int32_t commandId,
                               const uint8_t* payload, int32_t payloadLength) = 0;

    virtual ~IPelorinAsyncRecallBack() = default;
};
