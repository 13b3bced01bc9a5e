// The simulated processor's project archives: the layers of the layout
// part, read from the archive's bytes by a ZIP reader of the test's own.
#include "SimModelArchive.h"
#include "SimProcessor.h"
#include "SimScreenCommands.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr char kProjectId[] = "5D1C7A42-0B6E-4F1A-9C3D2E8F4A6B1C01";
constexpr char kFirstLayer[] = "5D1C7A42-0B6E-4F1A-9C3D2E8F4A6B1C02";
constexpr char kSecondLayer[] = "5D1C7A42-0B6E-4F1A-9C3D2E8F4A6B1C03";

uint32_t U16(const std::vector<uint8_t>& b, size_t at) { return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8; }
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

// The bytes of the archive entry `name` (stored or deflated), found through
// the central directory; empty when it is not there.
std::string ZipEntry(const std::vector<uint8_t>& zip, const std::string& name)
{
    if (zip.size() < 22)
        return {};
    size_t end = zip.size() - 22;
    while (end > 0 && U32(zip, end) != 0x06054B50)
        --end;
    if (U32(zip, end) != 0x06054B50)
        return {};
    const uint32_t entries = U16(zip, end + 10);
    size_t at = U32(zip, end + 16);
    for (uint32_t i = 0; i < entries && at + 46 <= zip.size() && U32(zip, at) == 0x02014B50; ++i) {
        const uint32_t method = U16(zip, at + 10), packed = U32(zip, at + 20), size = U32(zip, at + 24);
        const uint32_t nameLength = U16(zip, at + 28), extra = U16(zip, at + 30), comment = U16(zip, at + 32);
        const size_t local = U32(zip, at + 42);
        const std::string entry(zip.begin() + long(at + 46), zip.begin() + long(at + 46 + nameLength));
        at += 46 + nameLength + extra + comment;
        if (entry != name || local + 30 > zip.size())
            continue;
        const size_t data = local + 30 + U16(zip, local + 26) + U16(zip, local + 28);
        if (data + packed > zip.size())
            return {};
        if (method == 0)
            return std::string(zip.begin() + long(data), zip.begin() + long(data + packed));
        std::string out(size, '\0');
        z_stream z{};
        if (method != 8 || inflateInit2(&z, -15) != Z_OK)
            return {};
        z.next_in = const_cast<Bytef*>(zip.data() + data);
        z.avail_in = packed;
        z.next_out = reinterpret_cast<Bytef*>(&out[0]);
        z.avail_out = size;
        const int r = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return r == Z_STREAM_END ? out : std::string();
    }
    return {};
}

struct SLayerText {
    std::string id, name;
};

// The <LayerInfo> entries of the layout part, with their id and name texts.
std::vector<SLayerText> Layers(const std::string& xml)
{
    std::vector<SLayerText> layers;
    auto text = [&](size_t from, size_t to, const std::string& tag) {
        const size_t open = xml.find("<" + tag + ">", from);
        if (open == std::string::npos || open > to)
            return std::string("(none)");
        const size_t begin = open + tag.size() + 2;
        return xml.substr(begin, xml.find("</" + tag + ">", begin) - begin);
    };
    for (size_t at = xml.find("<LayerInfo>"); at != std::string::npos; at = xml.find("<LayerInfo>", at + 1)) {
        const size_t end = xml.find("</LayerInfo>", at);
        layers.push_back({text(at, end, "id"), text(at, end, "name")});
    }
    return layers;
}

} // namespace

// Protects the new-project record the archive builder fills: the open
// project's layout holds its own layers, the one it was made with first, and
// no layer of the null id without a name; a project without a screen (not
// the open one) has no layer at all.
TEST(SimModelArchive, TheProjectsLayersOnly)
{
    tqtest::TempHome home;
    velmorasim::SSimProject project;
    project.id = kProjectId;
    project.name = "Road test";
    velmorasim::SScreenState screen;
    screen.layers.push_back({kFirstLayer, "Tier 1", 0, true});
    screen.layers.push_back({kSecondLayer, "Tier 2", 1, true});
    velmorasim::SSimArchiveSource source;
    ASSERT_TRUE(tq::GuidFromText("5D1C7A42-0B6E-4F1A-9C3D2E8F4A6B1C99", source.processorId));
    source.modelType = velmorasim::kModelTypeSmall;
    source.project = &project;
    source.screen = &screen;

    velmorasim::CSimModelArchiveBuilder builder;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(builder.Build(source, bytes));
    const std::string layout = ZipEntry(bytes, "CabinetLayout");
    ASSERT_FALSE(layout.empty());
    const std::vector<SLayerText> layers = Layers(layout);
    ASSERT_EQ(layers.size(), 2u) << layout;
    EXPECT_EQ(layers[0].id, kFirstLayer);
    EXPECT_EQ(layers[0].name, "Tier 1");
    EXPECT_EQ(layers[1].id, kSecondLayer);
    EXPECT_EQ(layers[1].name, "Tier 2");

    source.screen = nullptr;
    ASSERT_TRUE(builder.Build(source, bytes));
    const std::string empty = ZipEntry(bytes, "CabinetLayout");
    ASSERT_FALSE(empty.empty());
    EXPECT_TRUE(Layers(empty).empty()) << empty;
}
