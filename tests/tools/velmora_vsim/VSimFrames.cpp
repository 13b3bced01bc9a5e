/*
 * Builds frames as zero-filled buffers in which only the needed fields are set, so whatever a test
 * leaves out reaches the processor as zero.
 */
#include "VSimFrames.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vsimtest {
namespace {

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

} // namespace

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

Bytes Query(uint8_t infoCode, uint16_t target, const Bytes& parameters)
{
    Bytes f(16 + 112, 0);
    Put16(f, 0, 0x0001);
    Put16(f, 3, uint16_t(f.size()));
    Put16(f, 7, target);
    Put16(f, 14, 1);
    f[16 + 6] = infoCode;
    // The parameters start at byte 34 of the 128-byte frame, so a caller may pass at most 94
    // bytes.
    std::copy(parameters.begin(), parameters.end(), f.begin() + 16 + 18);
    return f;
}

Bytes CardFrame(const Bytes& pack, uint16_t port, bool awaited, uint16_t target)
{
    const size_t tail = awaited ? 4 : 0;
    Bytes f(22 + pack.size() + tail, 0);
    Put16(f, 0, 0x00CD);
    Put16(f, 3, uint16_t(f.size()));
    Put16(f, 7, target);
    Put16(f, 14, awaited ? 1 : 0);
    Put16(f, 16, port);
    // This length counts the four zero tail bytes too: a 10-byte pack gives 14 when awaited, 10
    // otherwise.
    Put16(f, 20, uint16_t(pack.size() + tail));
    std::copy(pack.begin(), pack.end(), f.begin() + 22);
    return f;
}

// A failed parse is recorded without ending the test, which goes on with the returned options.
vsim::SVSimOptions Options(const std::vector<std::string>& args)
{
    vsim::SVSimOptions o;
    std::string error;
    EXPECT_TRUE(vsim::ParseVSimOptions(args, o, error)) << error;
    return o;
}

std::vector<vsim::Datagram> Send(vsim::CVSimProcessor& p, const Bytes& frame)
{
    return p.HandleCommand(frame.data(), frame.size());
}

} // namespace vsimtest
