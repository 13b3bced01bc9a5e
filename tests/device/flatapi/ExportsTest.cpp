// The shared device library exports the flat functions by the names in
// FlatExports.txt, and no other symbol carrying "HVN".
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

namespace {

std::set<std::string> ExpectedExports()
{
    std::set<std::string> names;
    std::ifstream in(FLAT_EXPORTS_LIST);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] != '#')
            names.insert(line);
    }
    return names;
}

// Defined dynamic symbols of the library that contain "HVN".
std::set<std::string> ActualExports(bool& ran)
{
    std::set<std::string> names;
    const std::string command = std::string("nm -D --defined-only '") + DEVICE_LIBRARY_PATH + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ran = pipe != nullptr;
    if (!pipe)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        const size_t space = text.rfind(' ');
        const std::string name = space == std::string::npos ? text : text.substr(space + 1);
        if (name.find("HVN") != std::string::npos)
            names.insert(name);
    }
    ran = ::pclose(pipe) == 0;
    return names;
}

// Protects: outside programs find every flat function under its listed
// name (the one C++ name encoding its parameter list included), and nothing
// beyond the listed functions is exported under an HVN name.
TEST(FlatExports, ExactlyTheListedFunctions)
{
    const std::set<std::string> expected = ExpectedExports();
    ASSERT_FALSE(expected.empty()) << FLAT_EXPORTS_LIST;
    bool ran = false;
    const std::set<std::string> actual = ActualExports(ran);
    ASSERT_TRUE(ran) << "nm could not read " << DEVICE_LIBRARY_PATH;
    for (const std::string& name : expected)
        EXPECT_TRUE(actual.count(name)) << "missing: " << name;
    for (const std::string& name : actual)
        EXPECT_TRUE(expected.count(name)) << "not listed: " << name;
}

} // namespace
