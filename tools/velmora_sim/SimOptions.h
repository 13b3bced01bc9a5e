#pragma once
// The command line of the simulator: the port argument the control layer
// passes ("9099[port]", the decimal UDP port followed by "[port]") and the
// switches for tests and demonstrations.
#include <cstdint>
#include <string>
#include <vector>

#include "SimServer.h"

namespace velmorasim {

struct SSimOptions {
    uint16_t port = 0;
    int32_t modelType = kModelTypeSmall;
    SSimSwitches switches;
    std::set<uint32_t> refuse;   // commands answered as refused
    std::string folder;          // simulator folder (empty: the per-user default)
};

// Parses the arguments after the program name. False with a message in
// `error` for a missing or malformed port argument or an unknown switch.
bool ParseOptions(const std::vector<std::string>& args, SSimOptions& out, std::string& error);
std::string UsageText();

// "9099[port]" -> 9099; also a bare decimal port. False for anything else
// and for ports outside 1..65535.
bool ParsePortArgument(const std::string& text, uint16_t& port);

} // namespace velmorasim
