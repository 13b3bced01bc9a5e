// The shared device library exports the flat functions by the names in
// FlatExports.txt (the C++ ones by their signatures), and no other symbol
// carrying "HVN".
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

// Defined dynamic symbols of the library that contain "HVN", demangled.
std::set<std::string> ActualExports(bool& ran)
{
    std::set<std::string> names;
    const std::string command = std::string("nm -D -C --defined-only '") + DEVICE_LIBRARY_PATH + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    ran = pipe != nullptr;
    if (!pipe)
        return names;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // "<value> <type> <name>"; a signature holds spaces of its own.
        const size_t first = text.find(' ');
        const size_t second = first == std::string::npos ? first : text.find(' ', first + 1);
        const std::string name = second == std::string::npos ? text : text.substr(second + 1);
        if (name.find("HVN") != std::string::npos)
            names.insert(name);
    }
    ran = ::pclose(pipe) == 0;
    return names;
}

// Protects: outside programs find every flat function under its listed
// name (the C++ names with exactly the listed parameter lists, none of them
// also under a plain name), and nothing beyond the listed functions is
// exported under an HVN name.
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
