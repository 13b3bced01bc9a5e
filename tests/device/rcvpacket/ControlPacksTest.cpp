// The receiving-card control packs byte for byte: one golden per builder
// and per rule of its layout, the refusals, and the bodies that are copied
// only for the commands that carry one.
#include "rcvpacket/ControlPacks.h"

#include "support/AssertCapture.h"
#include "tqcommon/ResultCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Builder = std::function<int32_t(int*, uint8_t**)>;

// Caller bytes with a recognisable pattern (byte i is i x 7 + 1).
const uint8_t* Body()
{
    // The bytes are built on the first call and live until the program ends, so the returned
    // pointer stays valid for each golden and test that holds it. Because 7 is odd, the 256 values
    // from any starting point all differ: byte 36 is 253 and byte 37 wraps from 260 to 4. A body
    // copied from the wrong offset therefore shows up, unless it is off by a multiple of 256,
    // where the pattern repeats.
    static const Bytes body = [] {
        // The buffer has to be at least as long as the largest body passed as valid input, which
        // is the 1025 bytes of the oversized flash chunk.
        Bytes b(2048);
        for (size_t i = 0; i < b.size(); ++i)
            b[i] = uint8_t(i * 7 + 1);
        return b;
    }();
    return body.data();
}

// A pack of `length` zero bytes with the golden's bytes laid in. The golden
// is a list of tokens: "N:" moves to offset N (decimal), a two-digit hex
// token writes one byte and moves on, "body(N)" writes the first N bytes of
// Body() and moves on.
Bytes Expected(size_t length, const std::string& golden)
{
    // Starting from zeros means a golden lists just the bytes it cares about, while the later
    // whole-vector comparison still checks each unnamed byte to be 0.
    Bytes out(length, 0);
    std::istringstream in(golden);
    std::string token;
    size_t at = 0;
    while (in >> token) {
        // A token may carry an offset and a value together: "3:FF" sets the position to 3 and
        // leaves "FF" to be written there, and the tokens after it continue at 4, 5 and so on
        // without offsets.
        const size_t colon = token.find(':');
        if (colon != std::string::npos) {
            at = std::stoul(token.substr(0, colon));
            token = token.substr(colon + 1);
            // A bare "N:" only moves the position; without this the empty remainder would reach
            // the hex conversion, where std::stoul throws.
            if (token.empty())
                continue;
        }
        // This test comes after the offset is cut off, so "10:body(4)" works as one token and
        // fills bytes 10 to 13. The number is decimal, std::stoul stops at the closing bracket,
        // and the copy begins at the first byte of Body() wherever in the pack it lands.
        if (token.rfind("body(", 0) == 0) {
            const size_t n = std::stoul(token.substr(5));
            for (size_t i = 0; i < n; ++i)
                out.at(at++) = Body()[i];
        } else {
            // Values are read in base 16 although offsets are decimal: "10:03" is the byte 3 at
            // offset ten. The checked at() throws when a golden runs past its declared length, so
            // a wrong table entry fails the test instead of writing outside the vector.
            out.at(at++) = uint8_t(std::stoul(token, nullptr, 16));
        }
    }
    return out;
}

// Both numbers start at -1, so a builder that returns without setting its length cannot be
// mistaken for one that produced an empty pack.
struct Built {
    int32_t result = -1;
    int length = -1;
    Bytes bytes;
};

// Runs a builder with two usable outputs and copies the pack into a vector, so tests compare by
// value and need not release anything. A builder that hands out no pack leaves the byte vector
// empty; its result and length are still there for the caller to check.
Built Build(const Builder& build)
{
    Built b;
    uint8_t* pack = nullptr;
    b.result = build(&b.length, &pack);
    // The builder passes ownership of an array to its caller, so it must be released with
    // delete[]; the array form of unique_ptr does that, also when the copy below throws.
    std::unique_ptr<uint8_t[]> owned(pack);
    if (pack)
        b.bytes.assign(pack, pack + b.length);
    return b;
}

// One table row serves two tests: the golden comparison uses all the fields, while the null-output
// test needs just the name and the builder, so a new row is covered by both.
struct GoldenControlPack {
    const char* name;
    Builder build;
    // This is the whole pack with header and padding, not the body length. A parameter pack with
    // 256 body bytes is 10 + 256 = 266 long, while 100 body bytes would give 110 and are padded to
    // 128. Other builders have other headers and minimums, so the length is stated per row.
    size_t length;
    // Written in the token notation that Expected() reads; offsets that are skipped must be 0 in
    // the built pack.
    const char* bytes;
};

// All eight bytes of an item differ, which makes the order visible: the low 32-bit half goes first
// and each half is big-endian, so 0x1122334455667788 becomes 55 66 77 88 11 22 33 44. The 32-bit
// value passed along with the items is laid out the other way, 0x01020304 as 04 03 02 01.
const uint64_t kItems[2] = {0x1122334455667788ull, 0x0102030405060708ull};

// Only the first and last of the 256 bytes are set, to pin both ends of the copy. The golden has
// 0x81 at offset 5 and 0x42 at 5 + 255 = 260, and the remaining four bytes of the 265-byte pack
// stay 0.
uint8_t* Mask()
{
    static uint8_t mask[256] = {};
    mask[0] = 0x81;
    mask[255] = 0x42;
    return mask;
}

// In the flash open rows for regions 1 to 4, the byte at offset 7 agrees with twice the bank, cut
// to eight bits, with bit 0 set for regions 2 and 4. Bank 200 in region 3 gives 400, low byte
// 0x90; bank 129 in region 4 gives 258, low byte 2, plus 1 is 3; the largest bank gives 0xFE. Bank
// 3 with the flag gives 6 plus 0x20, so 0x26 in region 1 and 0x27 in region 2.
const std::vector<GoldenControlPack>& GoldenControlPacks()
{
    // Several rows exist for an edge of a rule, so keep them when changing values. Kind 35 stores
    // the two's complement negative: 1 becomes 0xFF, and 0x80 maps to itself. Parameter command
    // 0x44 uses kind 38 for blocks 2 and 8 but kind 6 for block 3. The item list stores its
    // selector with bit 0 inverted, 3 becoming 2, while the kind 6 item list keeps its 5
    // unchanged.
    static const std::vector<GoldenControlPack> goldens = {
        {"card query", [](int* l, uint8_t** p) { return BuildCardQueryPack(l, p, 0x0102); }, 272, "0:07 3:01 02"},
        {"broadcast query", [](int* l, uint8_t** p) { return BuildBroadcastQueryPack(l, p, 0xF3); }, 272,
            "0:07 3:FF FF FF 01 02 54 00 55 00 43 57 83 97 F3"},
        {"module read", [](int* l, uint8_t** p) { return BuildModuleReadPack(l, p, 11, 2, 3); }, 272,
            "0:07 3:00 03 FF 00 00 43 57 83 97 0B 02"},
        {"quick detect, module state",
            [](int* l, uint8_t** p) {
                // The list is gone once the lambda returns, so the builder has to copy it. It
                // lands at offset 13, which leaves 272 - 13 = 259 bytes of the pack for it; that
                // is why the next golden keeps 259 of its 300 bytes.
                const uint8_t list[5] = {1, 0, 0, 0, 0};
                return BuildQuickDetectPack(l, p, 10, list, 5);
            },
            272, "0:07 3:FF FF FF 01 00 43 57 83 97 0A 01"},
        {"quick detect, 300 list bytes keep 259",
            [](int* l, uint8_t** p) { return BuildQuickDetectPack(l, p, 8, Body(), 300); }, 272,
            "0:07 3:FF FF FF 01 00 43 57 83 97 08 body(259)"},
        {"quick detect without a list", [](int* l, uint8_t** p) { return BuildQuickDetectPack(l, p, 9, nullptr, 2); },
            272, "0:07 3:FF FF FF 01 00 43 57 83 97 09"},
        {"paged read", [](int* l, uint8_t** p) { return BuildKind7ValuePack(l, p, 5, 0x21, 0x07); }, 272,
            "0:07 3:00 05 FF 00 00 43 57 83 97 0B 21 07"},
        {"card trigger", [](int* l, uint8_t** p) { return BuildCardTriggerPack(l, p, 0xFFFF); }, 272, "0:09 3:FF FF"},
        {"kind 35 negates", [](int* l, uint8_t** p) { return BuildKind35Pack(l, p, 2, 1); }, 128, "0:23 3:00 02 FF"},
        {"kind 35 of 0x80", [](int* l, uint8_t** p) { return BuildKind35Pack(l, p, 2, 0x80); }, 128, "0:23 3:00 02 80"},
        {"switch on", [](int* l, uint8_t** p) { return BuildSwitchCommandPack(l, p, 1, 7, 3, 4); }, 128,
            "0:0F 3:00 01 34 00 03 04"},
        {"switch off", [](int* l, uint8_t** p) { return BuildSwitchCommandPack(l, p, 1, 0, 3, 4); }, 128,
            "0:0F 3:00 01 33 00 03 04"},
        {"kind 12", [](int* l, uint8_t** p) { return BuildKind12Pack(l, p, 1, 2, 9); }, 128, "0:0C 3:00 01 02 09"},
        {"kind 117", [](int* l, uint8_t** p) { return BuildKind117Pack(l, p, 0xFFFF, 1, 2, 3, 4); }, 128,
            "0:75 3:FF FF 01 02 03 04"},
        {"kind 88", [](int* l, uint8_t** p) { return BuildKind88Pack(l, p, 7, 116, 5, 6); }, 20,
            "0:58 3:00 07 74 05 06"},
        {"kind 36", [](int* l, uint8_t** p) { return BuildKind36Pack(l, p, 1, 2, 3, 4); }, 64,
            "0:24 3:00 01 02 10:03 04"},
        {"kind 234 for every card", [](int* l, uint8_t** p) { return BuildKind234Pack(l, p, -1, 0, 9); }, 128,
            "0:EA 3:FF FF 00 00 09"},
        {"card mask", [](int* l, uint8_t** p) { return BuildCardMaskPack(l, p, Mask()); }, 265,
            "0:72 00 00 00 00 81 260:42"},
        {"kind 103 little-endian", [](int* l, uint8_t** p) { return BuildKind103Pack(l, p, 0x0102, 0x0304, 5, 6); },
            1034, "0:67 3:02 01 00 00 04 03 05 06"},
        {"param 0x44 block 2 is kind 38",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 1, 0x44, 2, 0x10, 1, nullptr, 0); }, 128,
            "0:26 3:00 01 44 01 02 10"},
        {"param 0x44 block 3 is kind 6",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 1, 0x44, 3, 0x10, 1, nullptr, 0); }, 128,
            "0:06 3:00 01 44 01 03 10"},
        {"param 0x44 block 8 is kind 38",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 1, 0x44, 8, 0, 1, nullptr, 0); }, 128,
            "0:26 3:00 01 44 01 08"},
        {"param 0x85 block 0, 256 bytes",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 0xFFFF, 0x85, 0, 5, 0, Body(), 256); }, 266,
            "0:06 3:FF FF 85 00 00 05 00 body(256)"},
        {"param 0x85, 100 bytes",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 2, 0x85, 7, 1, 0, Body(), 100); }, 128,
            "0:06 3:00 02 85 00 07 01 00 body(100)"},
        {"param 0x23 copies no body",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 2, 0x23, 7, 0, 0, Body(), 256); }, 266,
            "0:06 3:00 02 23 00 07"},
        {"param 0x30 is kind 38", [](int* l, uint8_t** p) { return BuildParamPack(l, p, 2, 0x30, 1, 0, 0, Body(), 4); },
            128, "0:26 3:00 02 30 00 01"},
        {"param 0x52 is kind 38 with its body",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 2, 0x52, 1, 0, 0, Body(), 4); }, 128,
            "0:26 3:00 02 52 00 01 10:body(4)"},
        {"param 0x77 saves with its body",
            [](int* l, uint8_t** p) { return BuildParamPack(l, p, 2, 0x77, 0, 0, 0, Body(), 5); }, 128,
            "0:06 3:00 02 77 10:body(5)"},
        {"command pack 10, 256 bytes",
            [](int* l, uint8_t** p) { return BuildCommandPack10(l, p, 1, 0x0F, 0x85, 1, 2, 3, Body(), 256); }, 266,
            "0:0F 3:00 01 85 03 01 02 00 body(256)"},
        {"command pack 10, read copies no body",
            [](int* l, uint8_t** p) { return BuildCommandPack10(l, p, 1, 0x26, 0x44, 1, 2, 1, Body(), 16); }, 128,
            "0:26 3:00 01 44 01 01 02"},
        {"command pack 10, 0x62 copies",
            [](int* l, uint8_t** p) { return BuildCommandPack10(l, p, 1, 0x26, 0x62, 1, 2, 1, Body(), 16); }, 128,
            "0:26 3:00 01 62 01 01 02 00 body(16)"},
        {"command pack",
            [](int* l, uint8_t** p) { return BuildCommandPack(l, p, 2, 4, 5, 0x85, 6, 7, 1, Body(), 116); }, 128,
            "0:0F 3:00 02 85 01 04 05 06 07 00 body(116)"},
        {"command pack, 256 bytes",
            [](int* l, uint8_t** p) { return BuildCommandPack(l, p, 2, 4, 5, 0x85, 6, 7, 1, Body(), 256); }, 268,
            "0:0F 3:00 02 85 01 04 05 06 07 00 body(256)"},
        {"command pack ex, read",
            [](int* l, uint8_t** p) { return BuildCommandPackEx(l, p, 3, 0x0F, 1, 2, 0x44, 0x12, 0x34, 1, Body(), 8); },
            128, "0:0F 3:00 03 44 01 01 02 12 34"},
        {"offset command write",
            [](int* l, uint8_t** p) {
                // Only the low 24 bits of 0xABF50001 are sent, as F5 00 01 at offsets 9 to 11; the
                // AB is dropped. The argument 1 after it goes to offset 6, ahead of the 2 and 3
                // that precede it in the call. The body starts at 16, so 200 bytes make a pack of
                // 216.
                return BuildOffsetCommandPack(l, p, 1, 2, 3, 0x88, 0xABF50001u, 1, 0x01020304u, Body(), 200);
            },
            216, "0:0F 3:00 01 88 01 02 03 F5 00 01 01 02 03 04 body(200)"},
        {"offset command read",
            [](int* l, uint8_t** p) {
                // Here 1024 is a value in the pack, the big-endian 00 00 04 00 at offsets 12 to
                // 15, and not a body length. The body length is the final 0, so the pack keeps the
                // minimum of 128 bytes.
                return BuildOffsetCommandPack(l, p, 1, 0, 0, 0x45, 0xF50000u, 1, 1024, nullptr, 0);
            },
            128, "0:0F 3:00 01 45 01 00 00 F5 00 00 00 00 04 00"},
        {"memory write at 64",
            [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 0xFFFF, 0x85, 64, Body(), 4); }, 128,
            "0:19 3:FF FF 85 00 00 00 40 00 00 00 04 body(4)"},
        {"memory read of 1024 bytes",
            [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 2, 0x44, 0x01020304u, Body(), 1024); }, 1042,
            "0:19 3:00 02 44 01 02 03 04 00 00 04 00"},
        {"memory write 0x8A", [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 2, 0x8A, 7, Body(), 120); },
            138, "0:19 3:00 02 8A 00 00 00 07 00 00 00 78 body(120)"},
        {"kind 18", [](int* l, uint8_t** p) { return BuildKind18Pack(l, p, 1, 1, 2, 3, Body(), 64); }, 128,
            "0:12 3:00 01 01 02 03 10:body(64)"},
        {"kind 29", [](int* l, uint8_t** p) { return BuildKind29Pack(l, p, 1, 5, 64, Body()); }, 128,
            "0:1D 3:00 01 05 00 47 body(64)"},
        {"kind 29, 200 bytes", [](int* l, uint8_t** p) { return BuildKind29Pack(l, p, 1, 5, 200, Body()); }, 208,
            "0:1D 3:00 01 05 00 CF body(200)"},
        {"command pack 38",
            [](int* l, uint8_t** p) {
                // The scalars are not stored in call order. The last one, 6, follows the command
                // at offset 6, then come 7 and 8, and the earlier 0x0A, 0x0C and 0x0D sit at
                // offsets 10, 12 and 13. The body length 20 is stored as 00 14 in front of the
                // body at 16.
                return BuildCommandPack38(l, p, 1, 0x0A, 0x0C, 0x0D, 0x31, 7, 8, 6, Body(), 20);
            },
            128, "0:26 3:00 01 31 06 07 08 00 0A 00 0C 0D 00 14 body(20)"},
        {"region erase",
            [](int* l, uint8_t** p) {
                // The rectangle is given by its edges but sent as origin and size, each a
                // big-endian 16-bit value: left 10, top 20, width 74 - 10 = 64 (00 40), height 52
                // - 20 = 32 (00 20). Region packs are not padded to 128; without a body they are
                // 18 bytes long.
                return BuildRegionPack(l, p, 1, 0x23, SRect{10, 20, 74, 52}, nullptr, 0, 0);
            },
            18, "0:58 3:00 01 23 00 0A 00 14 00 40 00 20"},
        {"region write, alternate kind",
            [](int* l, uint8_t** p) {
                // The final 1 changes the kind byte from 0x58 to 0x62 and nothing else in the
                // layout. The eight body bytes fill offsets 14 to 21, and the last four bytes of
                // the 18 + 8 = 26 stay 0.
                return BuildRegionPack(l, p, 1, 0x85, SRect{10, 20, 74, 52}, Body(), 8, 1);
            },
            26, "0:62 3:00 01 85 00 0A 00 14 00 40 00 20 body(8)"},
        {"region 0x44 copies no body",
            [](int* l, uint8_t** p) {
                // The body length still counts towards the pack size, 18 + 8 = 26, although this
                // command leaves the body area zero.
                return BuildRegionPack(l, p, 1, 0x44, SRect{0, 0, 1, 1}, Body(), 8, 0);
            },
            26, "0:58 3:00 01 44 00 00 00 00 00 01 00 01"},
        {"item list",
            [](int* l, uint8_t** p) { return BuildItemListPack(l, p, 1, 0x30, 1, 3, 1, kItems, 0x01020304u); }, 128,
            "0:30 3:00 01 81 11:04 03 02 01 02 01 55 66 77 88 11 22 33 44"},
        {"item list ex",
            [](int* l, uint8_t** p) { return BuildItemListPackEx(l, p, 1, 7, 8, 0x31, 0, 0, 2, kItems, 0x01020304u); },
            128, "0:31 3:00 01 82 00 07 08 13:04 03 02 01 01 02 55 66 77 88 11 22 33 44 05 06 07 08 01 02 03 04"},
        {"kind 6 item list",
            [](int* l, uint8_t** p) { return BuildKind6ItemListPack(l, p, 1, 0x81, 5, 1, kItems, 0x01020304u); }, 128,
            "0:06 3:00 01 81 11:04 03 02 01 05 01 55 66 77 88 11 22 33 44"},
        {"flash data, 100 bytes",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 1, 12, 0x010203u, Body(), 100, 0, 0, 0); }, 1038,
            "0:1A 3:00 01 01 00 01 02 03 00 00 00 64 body(100)"},
        {"flash close, region 12",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 3, 12, 0, nullptr, 4096, 0, 0, 0); }, 128,
            "0:1A 3:00 01 03 0F 00 00 00 00 00 10 00"},
        {"flash open, region 1, bank 3, flag",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 1, 0, nullptr, 16, 3, 1, 0); }, 128,
            "0:1A 3:00 01 05 01 26 00 00 00 00 00 10"},
        {"flash open, region 2, bank 3, flag",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 2, 0, nullptr, 16, 3, 1, 0); }, 128,
            "0:1A 3:00 01 05 01 27 00 00 00 00 00 10"},
        {"flash open, region 3, bank 200",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 3, 0, nullptr, 16, 200, 0, 0); }, 128,
            "0:1A 3:00 01 05 02 90 00 00 00 00 00 10"},
        {"flash open, region 4, bank 129",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 4, 0, nullptr, 16, 129, 1, 0); }, 128,
            "0:1A 3:00 01 05 02 03 00 00 00 00 00 10"},
        {"flash open, region 3, the largest bank",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 3, 0, nullptr, 16, 0x7FFFFFFF, 0, 0); }, 128,
            "0:1A 3:00 01 05 02 FE 00 00 00 00 00 10"},
        {"flash open, region 5", [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 5, 0, nullptr, 16, 3, 1, 9); },
            128, "0:1A 3:00 01 05 04 00 00 00 00 00 00 10"},
        {"flash close, region 11",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 3, 11, 0, nullptr, 16, 3, 1, 9); }, 128,
            "0:1A 3:00 01 03 0D 00 00 00 00 00 00 10"},
        {"flash open, region 7 takes its code from the data",
            [](int* l, uint8_t** p) {
                // One byte is enough here even though the length argument is 16: that number is
                // only written into the length field at offsets 10 to 13. The golden expects the
                // byte at offset 7 and again at 14, with zeros from 15 on.
                const uint8_t code = 0x33;
                return BuildFlashPack(l, p, 1, 5, 7, 0, &code, 16, 0, 0, 0);
            },
            128, "0:1A 3:00 01 05 09 33 00 00 00 00 00 10 33"},
        {"flash open, region 13 with a value",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 13, 0, nullptr, 16, 0, 0, 0x44); }, 128,
            "0:1A 3:00 01 05 0F 44 00 00 00 00 00 10"},
        {"flash open, region 14 with a value",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 14, 0, nullptr, 16, 0, 0, 0x44); }, 128,
            "0:1A 3:00 01 05 07 44 00 00 00 00 00 10"},
        {"flash open, unknown region",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 99, 0, nullptr, 16, 0, 0, 0x44); }, 128,
            "0:1A 3:00 01 05 00 00 00 00 00 00 00 10"},
        {"flash after upload",
            [](int* l, uint8_t** p) { return BuildFlashPack(l, p, 0xFFFF, 10, 5, 0, nullptr, 0x1000, 0, 0, 0); }, 128,
            "0:1A 3:FF FF 0A 01 00 00 00 00 00 10 00"},
        {"flash request",
            [](int* l, uint8_t** p) { return BuildFlashRequestPack(l, p, 1, 6, 3, 8, 0x11223344u, 0x400u, 0x0506, 1); },
            128, "0:1A 3:00 01 06 03 08 05 06 00 00 04 00 11 22 33 44 80"},
    };
    return goldens;
}

// Runs a builder that should fail and returns its code for the caller to compare. It also requires
// both outputs to be left exactly as they were, so a builder must finish its argument checks
// before it stores a length or a pack.
int32_t Refusal(const Builder& build)
{
    int length = -1;
    uint8_t* pack = nullptr;
    const int32_t rc = build(&length, &pack);
    // If a builder hands out a pack after all, the checks below report it and the pack is still
    // released.
    std::unique_ptr<uint8_t[]> owned(pack);
    EXPECT_EQ(nullptr, pack);
    EXPECT_EQ(-1, length);
    return rc;
}

} // namespace

// Every builder lays out its pack exactly as its golden, every other byte 0.
TEST(ControlPacks, GoldenBytes)
{
    for (const GoldenControlPack& g : GoldenControlPacks()) {
        // The rows share the assertions below, so the trace is what tells which golden failed.
        SCOPED_TRACE(g.name);
        const Built b = Build(g.build);
        // Result and length are fatal checks because comparing the bytes of a failed build would
        // say nothing useful; a failure here also ends the test, leaving the later rows unchecked.
        ASSERT_EQ(0, b.result);
        ASSERT_EQ(int(g.length), b.length);
        EXPECT_EQ(Expected(g.length, g.bytes), b.bytes);
    }
}

// A null length or pack output is refused by every builder, and nothing is handed out.
TEST(ControlPacks, NullOutputsRefused)
{
    for (const GoldenControlPack& g : GoldenControlPacks()) {
        SCOPED_TRACE(g.name);
        int length = -1;
        uint8_t* pack = nullptr;
        // One output is null at a time, which shows that the builder checks both before it writes
        // through either: the valid one must keep its starting value.
        EXPECT_EQ(hvn::E_BAD_ARG, g.build(nullptr, &pack));
        EXPECT_EQ(nullptr, pack);
        EXPECT_EQ(hvn::E_BAD_ARG, g.build(&length, nullptr));
        EXPECT_EQ(-1, length);
    }
}

// Negative lengths, pack sizes beyond 32 bits, long item lists and missing
// bodies or data are refused with 0xE0830000 and no pack.
TEST(ControlPacks, BadArgumentsRefused)
{
    // The lengths taken from this limit are the smallest that overflow a 32-bit pack size. A
    // parameter pack adds 10 bytes, so kMax - 9 gives kMax + 1; the same holds for kMax - 11 with
    // 12 bytes, kMax - 17 with 18 and kMax - 13 with 14. A header that changes size needs its
    // number here changed too.
    const int kMax = std::numeric_limits<int32_t>::max();
    // Four real bytes stand behind lengths that are negative or close to the 32-bit limit, so a
    // builder must refuse before it touches the data.
    const uint8_t data[4] = {1, 2, 3, 4};
    // Fourteen is the first count that no longer fits: the items of the plain list start at offset
    // 17, and 17 + 14 x 8 = 129 exceeds the 128-byte pack by one.
    uint64_t items[14] = {};
    // The lambdas capture the locals above by reference, so the table may only be used inside this
    // function.
    struct Case {
        const char* name;
        Builder build;
    } cases[] = {
        {"param, negative", [&](int* l, uint8_t** p) { return BuildParamPack(l, p, 1, 0x85, 0, 0, 0, data, -1); }},
        {"param, beyond 32 bits",
            [&](int* l, uint8_t** p) { return BuildParamPack(l, p, 1, 0x23, 0, 0, 0, nullptr, kMax - 9); }},
        {"command 10, negative",
            [&](int* l, uint8_t** p) { return BuildCommandPack10(l, p, 1, 6, 0x85, 0, 0, 0, data, -4); }},
        {"command, negative",
            [&](int* l, uint8_t** p) { return BuildCommandPack(l, p, 1, 0, 0, 0x85, 0, 0, 0, data, -1); }},
        {"command ex, beyond 32 bits",
            [&](int* l, uint8_t** p) {
                return BuildCommandPackEx(l, p, 1, 15, 0, 0, 0x44, 0, 0, 0, nullptr, kMax - 11);
            }},
        {"offset, negative",
            [&](int* l, uint8_t** p) { return BuildOffsetCommandPack(l, p, 1, 0, 0, 0x45, 0, 0, 0, data, -1); }},
        {"memory, negative", [&](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 1, 0x44, 0, data, -1); }},
        {"memory, beyond 32 bits",
            [&](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 1, 0x44, 0, nullptr, kMax - 17); }},
        {"kind 18, negative", [&](int* l, uint8_t** p) { return BuildKind18Pack(l, p, 1, 1, 0, 0, data, -1); }},
        {"kind 29, 63 bytes", [&](int* l, uint8_t** p) { return BuildKind29Pack(l, p, 1, 1, 63, data); }},
        {"kind 29, no body", [&](int* l, uint8_t** p) { return BuildKind29Pack(l, p, 1, 1, 64, nullptr); }},
        {"command 38, negative",
            [&](int* l, uint8_t** p) { return BuildCommandPack38(l, p, 1, 0, 0, 0, 1, 0, 0, 0, data, -1); }},
        {"region, negative", [&](int* l, uint8_t** p) { return BuildRegionPack(l, p, 1, 0x85, SRect{}, data, -1, 0); }},
        {"region, beyond 32 bits",
            [&](int* l, uint8_t** p) { return BuildRegionPack(l, p, 1, 0x23, SRect{}, nullptr, kMax - 17, 0); }},
        {"quick detect, negative", [&](int* l, uint8_t** p) { return BuildQuickDetectPack(l, p, 8, data, -1); }},
        {"card mask, no mask", [&](int* l, uint8_t** p) { return BuildCardMaskPack(l, p, nullptr); }},
        {"item list, 14 items",
            [&](int* l, uint8_t** p) { return BuildItemListPack(l, p, 1, 0x30, 1, 0, 14, items, 0); }},
        {"item list, negative count",
            [&](int* l, uint8_t** p) { return BuildItemListPack(l, p, 1, 0x30, 1, 0, -1, items, 0); }},
        {"item list, no items",
            [&](int* l, uint8_t** p) { return BuildItemListPack(l, p, 1, 0x30, 1, 0, 0, nullptr, 0); }},
        {"item list ex, 14 items",
            [&](int* l, uint8_t** p) { return BuildItemListPackEx(l, p, 1, 0, 0, 0x30, 1, 0, 14, items, 0); }},
        {"item list ex, no items",
            [&](int* l, uint8_t** p) { return BuildItemListPackEx(l, p, 1, 0, 0, 0x30, 1, 0, 1, nullptr, 0); }},
        {"kind 6 items, 14 items",
            [&](int* l, uint8_t** p) { return BuildKind6ItemListPack(l, p, 1, 0x81, 0, 14, items, 0); }},
        {"kind 6 items, no items",
            [&](int* l, uint8_t** p) { return BuildKind6ItemListPack(l, p, 1, 0x81, 0, 1, nullptr, 0); }},
        {"flash data, no data",
            [&](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 1, 0, 0, nullptr, 16, 0, 0, 0); }},
        {"flash, negative", [&](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 5, 0, data, -1, 0, 0, 0); }},
        {"flash data, beyond 32 bits",
            [&](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 1, 0, 0, data, kMax - 13, 0, 0, 0); }},
        {"flash region 7, no data",
            [&](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 5, 7, 0, nullptr, 16, 0, 0, 0); }},
    };
    tqtest::AssertCapture reports;   // the oversized data chunk reports its length
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hvn::E_BAD_ARG, Refusal(c.build));
    }
}

// The three builders whose commands always copy a body refuse a null body
// there instead of reading it; their other commands need none.
TEST(ControlPacks, NullBodyOfCopyingCommandsRefused)
{
    // The flag separates commands that copy a body from those that merely state a length. The 0x86
    // row passes length 0 and is refused all the same, so the null check does not depend on the
    // length.
    struct Case {
        const char* name;
        Builder build;
        bool refused;
    } cases[] = {
        {"memory write 0x85", [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 1, 0x85, 64, nullptr, 4); },
            true},
        {"memory write 0x86", [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 1, 0x86, 64, nullptr, 0); },
            true},
        {"memory write 0x89",
            [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 1, 0x89, 64, nullptr, 200); }, true},
        {"memory read 0x44", [](int* l, uint8_t** p) { return BuildMemoryAccessPack(l, p, 1, 0x44, 64, nullptr, 4); },
            false},
        {"kind 18", [](int* l, uint8_t** p) { return BuildKind18Pack(l, p, 1, 1, 0, 0, nullptr, 64); }, true},
        {"offset write 0x88",
            [](int* l, uint8_t** p) { return BuildOffsetCommandPack(l, p, 1, 0, 0, 0x88, 0, 0, 4, nullptr, 4); }, true},
        {"offset write 0x8A",
            [](int* l, uint8_t** p) { return BuildOffsetCommandPack(l, p, 1, 0, 0, 0x8A, 0, 0, 4, nullptr, 300); },
            true},
        {"offset read 0x45",
            [](int* l, uint8_t** p) { return BuildOffsetCommandPack(l, p, 1, 0, 0, 0x45, 0, 1, 4, nullptr, 4); },
            false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refused) {
            EXPECT_EQ(hvn::E_BAD_ARG, Refusal(c.build));
        } else {
            // These commands accept a null body, and with length 4 their packs are padded up to
            // 128: the memory read would otherwise need 18 + 4 = 22 bytes.
            const Built b = Build(c.build);
            EXPECT_EQ(0, b.result);
            EXPECT_EQ(128, b.length);
        }
    }
}

// A data chunk above 1024 bytes is reported as a broken check and still
// built, 14 bytes longer than its data; up to 1024 bytes nothing is reported.
TEST(ControlPacks, OversizedFlashChunkReported)
{
    // The capture spans both builds and its count adds up, so the 0 after the first build and the
    // 1 after the second together show that the second one alone caused the report.
    tqtest::AssertCapture reports;
    const Built full
        = Build([](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 1, 0, 0x400, Body(), 1024, 0, 0, 0); });
    EXPECT_EQ(0, full.result);
    // 1024 is the last length accepted silently, and 14 + 1024 = 1038 is also the size of the pack
    // for shorter data.
    EXPECT_EQ(1038, full.length);
    EXPECT_EQ(0u, reports.Count());

    const Built over
        = Build([](int* l, uint8_t** p) { return BuildFlashPack(l, p, 1, 1, 0, 0x800, Body(), 1025, 0, 0, 0); });
    ASSERT_EQ(0, over.result);
    ASSERT_EQ(1039, over.length);
    // The offset 0x800 appears as the three bytes 00 08 00, and 1025 is 0x401, hence 00 00 04 01.
    // The body follows at 14 with all 1025 bytes: the report does not shorten it.
    EXPECT_EQ(Expected(1039, "0:1A 3:00 01 01 00 00 08 00 00 00 04 01 body(1025)"), over.bytes);
    // This has to be fatal, since the lines below index the first report.
    ASSERT_EQ(1u, reports.Count());
    // The text is compared literally, so renaming the variable or rewording the check in the
    // builder breaks this test.
    EXPECT_EQ("bufferLen <= 1024", reports.Reports()[0].expression);
    EXPECT_EQ("ControlPacks", reports.Reports()[0].file);
}

// A data pack written into a buffer that held another pack is the pack
// BuildFlashPack builds, byte for byte, whatever the buffer held; it
// refuses what does not fit a pack or the buffer.
TEST(ControlPacks, FlashDataPackWrittenInPlace)
{
    // One buffer serves all the rounds and has exactly the size of a full data pack, 14 + 1024.
    Bytes buffer(1038);
    // The order goes from full to nearly empty and back, and includes no data at all and one byte
    // short of full, where a single byte of padding must be cleared.
    for (int length : {1024, 1, 0, 1023, 1024}) {
        SCOPED_TRACE(length);
        // The fill is never 0 for these lengths (0xA5, 0xA6, 0xA5, 0xA4, 0xA5), so a header or
        // padding byte the writer forgets to clear differs from the freshly built pack.
        std::fill(buffer.begin(), buffer.end(), uint8_t(0xA5 + length));
        int written = 0;
        // Adding the length varies the flash offset too: with 1024 it is 0x400000, which carries
        // into the top one of its three bytes, and with 1023 it is 0x3FFFFF.
        ASSERT_EQ(0, WriteFlashDataPack(buffer.data(), int(buffer.size()), 0x0102, 0x3FFC00u + uint32_t(length),
                                        Body(), length, &written));
        const Built built = Build([&](int* l, uint8_t** p) {
            return BuildFlashPack(l, p, 0x0102, 1, 0, 0x3FFC00u + uint32_t(length), Body(), length, 0, 0, 0);
        });
        ASSERT_EQ(0, built.result);
        EXPECT_EQ(built.length, written);
        // Vector equality includes the size, so the built pack must be 1038 bytes long for each
        // length, even for 0.
        EXPECT_EQ(built.bytes, buffer);
    }
    int written = 0;
    // Ten data bytes would fit easily, but the buffer must hold the full 1038-byte pack whatever
    // the data length, so one byte less is refused.
    EXPECT_EQ(hvn::E_BAD_ARG, WriteFlashDataPack(buffer.data(), 1037, 1, 0, Body(), 10, &written));
    // Unlike BuildFlashPack, which reports 1025 bytes and still builds a longer pack, the in-place
    // writer refuses them.
    EXPECT_EQ(hvn::E_BAD_ARG, WriteFlashDataPack(buffer.data(), 1038, 1, 0, Body(), 1025, &written));
    EXPECT_EQ(hvn::E_BAD_ARG, WriteFlashDataPack(buffer.data(), 1038, 1, 0, nullptr, 10, &written));
    EXPECT_EQ(hvn::E_BAD_ARG, WriteFlashDataPack(nullptr, 1038, 1, 0, Body(), 10, &written));
}

// Thirteen items fill an item list up to byte 121 (123 for the wider form).
TEST(ControlPacks, ThirteenItemsFit)
{
    uint64_t items[13];
    // Each item carries its number in its highest and lowest byte, so both halves identify it: the
    // thirteenth is 0x0D0000000000000D.
    for (int i = 0; i < 13; ++i)
        items[i] = 0x0100000000000000ull * uint64_t(i + 1) + uint64_t(i + 1);
    const Built list = Build([&](int* l, uint8_t** p) { return BuildItemListPack(l, p, 1, 0x30, 0, 1, 13, items, 0); });
    ASSERT_EQ(0, list.result);
    EXPECT_EQ(13, list.bytes[16]);
    EXPECT_EQ(0x00, list.bytes[15]);   // selector 1 with bit 0 inverted
    // The last item: low word 00 00 00 0D, high word 0D 00 00 00, ending at 120.
    EXPECT_EQ(Bytes({0, 0, 0, 13, 13, 0, 0, 0}), Bytes(list.bytes.begin() + 113, list.bytes.begin() + 121));
    // Seven zeros up to the end also fix the pack length at 121 + 7 = 128.
    EXPECT_EQ(Bytes(7, 0), Bytes(list.bytes.begin() + 121, list.bytes.end()));

    const Built wide
        = Build([&](int* l, uint8_t** p) { return BuildItemListPackEx(l, p, 1, 0, 0, 0x30, 0, 1, 13, items, 0); });
    ASSERT_EQ(0, wide.result);
    // The items of the wider form start two bytes later, at 19, so the thirteenth begins at 19 +
    // 12 x 8 = 115 and five bytes of padding remain.
    EXPECT_EQ(Bytes({0, 0, 0, 13, 13, 0, 0, 0}), Bytes(wide.bytes.begin() + 115, wide.bytes.begin() + 123));
    EXPECT_EQ(Bytes(5, 0), Bytes(wide.bytes.begin() + 123, wide.bytes.end()));
}
