// Temporary program folder with fake vendor chip libraries.
#include "support/FakeChipLibFolder.h"

#include "chiplibs/ChipLibLoader.h"

#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace fs = std::filesystem;

namespace tqtest {

FakeChipLibFolder::FakeChipLibFolder()
{
    // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
    // string. The slash is added only afterwards, because the template must end in them.
    std::string pattern = (fs::temp_directory_path() / "tq-chiplibs-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_folder = pattern + "/";
    chiplibs::SetBaseFolderForTest(m_folder);
}

FakeChipLibFolder::~FakeChipLibFolder()
{
    // The loader gets its new base folder before the libraries are closed and the files deleted.
    // remove_all is given an error code so that a failed deletion does not throw out of the
    // destructor.
    chiplibs::SetBaseFolderForTest({});
    for (auto& h : m_handles)
        dlclose(h.second);
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

void FakeChipLibFolder::Install(const std::string& fake, const std::string& relativePath)
{
    const fs::path target = fs::path(m_folder) / relativePath;
    fs::create_directories(target.parent_path());
    // The target name "fake_sc6618" is read from libfake_sc6618.so in the build's folder of fakes
    // and may get another name at its destination.
    fs::copy_file(std::string(TQ_FAKE_CHIPLIB_DIR) + "/lib" + fake + ".so", target,
                  fs::copy_options::overwrite_existing);
    // RTLD_NOW makes unresolved symbols fail here and not in the middle of a test. RTLD_LOCAL
    // keeps the equally named control functions of several fakes apart. A wrapper that loads this
    // same file gets the same library instance, so the controls act on the one it uses.
    void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load the fake library: ") + dlerror());
    m_handles[relativePath] = handle;
}

void FakeChipLibFolder::WriteFile(const std::string& relativePath, const std::string& content)
{
    const fs::path target = fs::path(m_folder) / relativePath;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << content;
}

void* FakeChipLibFolder::Control(const std::string& relativePath, const char* name)
{
    // The path is the key as written in Install; another spelling of the same file is not found
    // and throws.
    auto it = m_handles.find(relativePath);
    if (it == m_handles.end())
        throw std::runtime_error("no fake installed at " + relativePath);
    void* fn = dlsym(it->second, name);
    if (!fn)
        throw std::runtime_error(std::string("fake without ") + name);
    return fn;
}

std::vector<std::string> FakeChipLibFolder::Calls(const std::string& relativePath)
{
    // dlsym gives an untyped pointer, so the signature in this cast must match the fake's export
    // exactly; the compiler cannot check it.
    auto fn = reinterpret_cast<const char* (*)()>(Control(relativePath, "FakeChipLib_Calls"));
    std::vector<std::string> calls;
    std::istringstream in(fn());
    // The record is one text with a call per line, so "Open\nClose\n" yields two entries and an
    // empty text yields none.
    for (std::string line; std::getline(in, line);)
        calls.push_back(line);
    return calls;
}

void FakeChipLibFolder::Reset(const std::string& relativePath)
{
    reinterpret_cast<void (*)()>(Control(relativePath, "FakeChipLib_Reset"))();
}

void FakeChipLibFolder::SetResult(const std::string& relativePath, const char* entry, int result)
{
    reinterpret_cast<void (*)(const char*, int)>(Control(relativePath, "FakeChipLib_SetResult"))(entry, result);
}

void FakeChipLibFolder::SetValue(const std::string& relativePath, const char* entry, double value)
{
    reinterpret_cast<void (*)(const char*, double)>(Control(relativePath, "FakeChipLib_SetValue"))(entry, value);
}

void FakeChipLibFolder::SetCurve(const std::string& relativePath, const std::vector<double>& curve)
{
    reinterpret_cast<void (*)(const double*, int)>(Control(relativePath, "FakeChipLib_SetCurve"))(
        curve.data(), int(curve.size()));
}

} // namespace tqtest
