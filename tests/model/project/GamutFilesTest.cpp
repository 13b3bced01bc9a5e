#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/TempHome.h"

using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

std::string ReadGamutFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The custom gamut file: floats in "%.8g", missing values 0, a file
// without "ColorGamut" refused.
TEST(GamutFiles, ColorGamut)
{
    tqtest::TempDir dir;
    ProjectFixture a;
    SDColorGamutInfo gamut;
    gamut.rx = 0.64f;
    gamut.wb = 1234.5f;
    a.device.SetCustomColorGamut(gamut);
    const std::string path = dir.Path() + "/ColorGamut.xml";
    ASSERT_TRUE(a.device.SaveColorGamutXml(path));
    const std::string text = ReadGamutFile(path);
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("<rx>0.63999999</rx>"), std::string::npos);
    EXPECT_NE(text.find("<id>0</id>"), std::string::npos);

    ProjectFixture b;
    ASSERT_TRUE(b.device.LoadColorGamutXml(path));
    EXPECT_FLOAT_EQ(b.device.GetCustomColorGamut().rx, 0.64f);
    EXPECT_FLOAT_EQ(b.device.GetCustomColorGamut().wb, 1234.5f);

    std::ofstream(path, std::ios::binary) << "<ColorGamut><rx>0.5</rx></ColorGamut>";
    ASSERT_TRUE(b.device.LoadColorGamutXml(path));
    EXPECT_FLOAT_EQ(b.device.GetCustomColorGamut().rx, 0.5f);
    EXPECT_FLOAT_EQ(b.device.GetCustomColorGamut().wy, 0.0f);

    std::ofstream(path, std::ios::binary) << "<Gamut><rx>0.3</rx></Gamut>";
    EXPECT_FALSE(b.device.LoadColorGamutXml(path));
    EXPECT_FALSE(b.device.LoadColorGamutXml(dir.Path() + "/none"));
    EXPECT_FLOAT_EQ(b.device.GetCustomColorGamut().rx, 0.5f);
}

// The parameter list: the first package in map order wins an id; a file
// selects per id; ids it does not name keep their selection.
TEST(GamutFiles, ParamList)
{
    tqtest::TempDir dir;
    ProjectFixture f;
    const SUUID second = ProjectId(0xA02);
    SCabinetPackInfo pack;
    pack.PackId = second;
    f.device.AddPackage(pack);
    for (uint32_t id : {5u, 7u}) {
        SCabinetParam param;
        param.paramID = id;
        param.packID = second;
        f.device.AddPackageParam(param);
    }
    SCabinetParam seven;
    seven.paramID = 7;
    seven.packID = f.package;
    f.device.AddPackageParam(seven);
    CabinetTypeMap before;
    f.device.GetPackageMap(before);
    ASSERT_TRUE(before[f.package][5].bFirstUse);
    ASSERT_TRUE(before[second][5].bFirstUse);
    const std::string path = dir.Path() + "/ParamList.xml";

    // Both packages select id 5: the first in map order (0xA01) is named,
    // and reading the file back leaves only that one selected.
    ASSERT_TRUE(f.device.SaveParamListXml(path));
    ASSERT_TRUE(f.device.LoadParamListXml(path));
    const std::string text = ReadGamutFile(path);
    EXPECT_NE(text.find("<Param id=\"5\">\r\n        <Pack>00000A01-0000-0000-0000000000000000</Pack>"),
              std::string::npos);
    CabinetTypeMap map;
    f.device.GetPackageMap(map);
    EXPECT_TRUE(map[f.package][5].bFirstUse);
    EXPECT_FALSE(map[second][5].bFirstUse);

    // An unknown package for id 7 clears it everywhere; an empty list
    // changes nothing.
    std::ofstream(path, std::ios::binary)
        << "<ParamList><Param id=\"7\"><Pack>00000FFF-0000-0000-0000000000000000</Pack></Param></ParamList>";
    ASSERT_TRUE(f.device.LoadParamListXml(path));
    f.device.GetPackageMap(map);
    EXPECT_FALSE(map[f.package][7].bFirstUse);
    EXPECT_FALSE(map[second][7].bFirstUse);
    EXPECT_TRUE(map[f.package][5].bFirstUse);
    std::ofstream(path, std::ios::binary) << "<ParamList/>";
    ASSERT_TRUE(f.device.LoadParamListXml(path));
    CabinetTypeMap after;
    f.device.GetPackageMap(after);
    EXPECT_EQ(after, map);
    std::ofstream(path, std::ios::binary) << "<Params/>";
    EXPECT_FALSE(f.device.LoadParamListXml(path));
}

} // namespace
