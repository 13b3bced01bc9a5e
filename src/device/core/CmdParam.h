#pragma once
// What the command path hands to the analyser's BuildRequest. Fields an
// operation does not set are zero.
//
// Target-addressed operations (SendCmd, SendCmdMulti, QueryCmd, QueryCmdMulti)
// fill cmd, option, pID and count, param1, param2, the payload, and param3
// (QueryCmd: the caller's reply capacity / 1024; QueryCmdMulti: 1; sends: 0).
// Connection-addressed operations (PostCmdToChain, SendCmdToChains,
// QueryCmdToChain(s), QueryCmdToChainEx) fill cmd, the payload, param3 from
// their option argument and param4 / param5 from their param1 / param2
// (16 bits each); the Pelorin analyser reads these as exchange mode, piece
// count and piece index.
#include <cstdint>

struct SCmdParam {
    uint32_t cmd = 0;              // command code
    uint8_t option = 0;
    const int32_t* pID = nullptr;  // target ids
    int32_t count = 0;             // number of ids
    int32_t param1 = 0;
    uint8_t param2 = 0;
    uint16_t param3 = 0;
    const void* pData = nullptr;   // payload
    int32_t dataLen = 0;
    uint16_t param4 = 0;
    uint16_t param5 = 0;
};
