#pragma once
// Test benches for the Pelorin command operations: the link object over a
// scripted command path (records the exchange mode, piece time-out and
// payload of every command) and over real TCP chains to the fake Pelorin
// processor on 127.0.0.1. A table of command cases runs through both.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include "link/DeviceChainIOTCP.h"
#include "manager/DeviceSetIONet.h"
#include "pelorin/PelorinMessage.h"
#include "pelorin/PelorinOP.h"
#include "support/FakePelorinProcessor.h"
#include "support/RecordingHost.h"
#include "support/ScriptedCommandPath.h"
#include "tqcommon/Guid.h"

namespace pctest {

extern const char* const kIdText;
GUID ProcessorId();
GUID UnknownId();

// The bytes of a message given in protobuf text form, as the link sends it
// (an all-default message is the single byte 0).
template <class M>
std::vector<uint8_t> Msg(const std::string& text)
{
    M m;
    if (!google::protobuf::TextFormat::ParseFromString(text, &m)) {
        ADD_FAILURE() << "expected message does not parse: " << text;
        return {0xFF, 0xFF};
    }
    return pelorin::SerializeForSend(m);
}
template <class M>
std::vector<uint8_t> Raw(const M& m)
{
    const std::string s = m.SerializeAsString();
    return std::vector<uint8_t>(s.begin(), s.end());
}

enum class EMode { Sync, Async, Query, Upload };

// One operation with a representative argument, and what must reach the processor.
struct SCommandCase {
    const char* name;
    uint32_t id;
    EMode mode;
    int32_t timeoutMs;  // per piece; 0 for asynchronous operations
    std::function<int32_t(CPelorinOP&, const GUID&)> call;
    std::vector<uint8_t> request;  // the serialised request message
    std::vector<uint8_t> answer = {};  // what the processor answers a query (empty: the acknowledgement)
};

// The link object over a scripted command path that acknowledges every
// synchronous piece for the command it carries.
struct ScriptedBench {
    tqtest::CScriptedCommandPath path;
    tqtest::CRecordingHost host;
    CHostCallBackGuard hostGuard{&host};  // Set(nullptr) unregisters the host
    CPelorinOP op{&path, [this] { return hostGuard.Lease(); }, [] { return 8; }};
    SChainKey key{};
    ScriptedBench();
};

// The link object over a TCP chain to the fake processor.
struct FakeBench {
    tqtest::FakePelorinProcessor fake;
    CDeviceSetIONet path;
    std::unique_ptr<CDeviceChainIOTCP> chain;
    tqtest::CRecordingHost host;
    CHostCallBackGuard hostGuard{&host};
    std::unique_ptr<CPelorinOP> op;
    SChainKey key{};
    FakeBench();
    ~FakeBench();
    // The request recorded after `before` requests, waiting (bounded) for it.
    bool NextRequest(size_t before, tqtest::FakePelorinProcessor::Request& out);
};

// Runs every case on the scripted path: command id, exchange mode, piece
// time-out, payload, result 0; then once more with an unknown processor,
// which must give E_FAIL without anything sent.
void RunOnScriptedPath(const std::vector<SCommandCase>& cases);
// Runs every case against the fake processor: command id, exchange mode and
// the exact message it received, result 0.
void RunOnFakeProcessor(const std::vector<SCommandCase>& cases);

} // namespace pctest
