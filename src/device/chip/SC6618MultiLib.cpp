// Wrapper of the SC6618-multi configuration library.
#include "chip/SC6618MultiLib.h"

#include "chiplibs/ChipLibLoader.h"
#include "platform/UserFolders.h"
#include "tqcommon/ByteWriter.h"
#include "tqcommon/UserDirs.h"

#include <cmath>
#include <filesystem>

namespace {

const std::vector<const char*> kNames = {TQ_SC6618MULTI_ENTRIES(TQ_CHIPLIB_NAME)};

// Table order, except that the scan-table path, the test data and the
// temporary folder entries are looked up last.
std::vector<size_t> lookupOrder()
{
    const size_t last[] = {CSC6618MultiLib::k_SetScanTxtPath, CSC6618MultiLib::k_SetTestData,
                           CSC6618MultiLib::k_SetTempFilePath};
    std::vector<size_t> order;
    for (size_t i = 0; i < kNames.size(); ++i)
        if (i != last[0] && i != last[1] && i != last[2])
            order.push_back(i);
    order.insert(order.end(), std::begin(last), std::end(last));
    return order;
}

struct ModeRow {
    int chipType;
    int mode;
};

const ModeRow kModes[] = {
    {149, 3},  {150, 4},  {151, 5},  {152, 6},  {153, 7},  {157, 8},  {154, 9},
    {156, 10}, {155, 11}, {158, 12}, {159, 13}, {96, 14},  {97, 15},  {98, 16},
    {99, 17},  {190, 19}, {100, 20}, {101, 21}, {284, 23},
};

const char* const kChipDataFiles[] = {"def.dat", "del.dat", "gray.dat", "preset.ini"};

} // namespace

const char* const CSC6618MultiLib::kLibraryPath = "ChipData/LS/Win/x64/libconfigDLL6619.so";
const char* const CSC6618MultiLib::kScanTableFile = "scantable_6618Multi.txt";

CSC6618MultiLib::CSC6618MultiLib()
    : CVendorChipLib(kLibraryPath, kNames, lookupOrder())
{
    if (!IsLoaded())
        return;
    const std::u16string path = tq::Utf8ToUtf16(GetUserDataDirectory() + kScanTableFile);
    if (EntryAt(k_SetScanTxtPath))
        SetScanTxtPath(path.c_str());
}

CSC6618MultiLib::~CSC6618MultiLib()
{
    UninitDLL();
}

int CSC6618MultiLib::InitModeForChip(int chipType)
{
    for (const ModeRow& row : kModes)
        if (row.chipType == chipType)
            return row.mode;
    return 1;
}

void CSC6618MultiLib::UninitDLL()
{
    if (m_initialised && EntryAt(k_uniniDLL6619) && Forward(k_uniniDLL6619, -1, 1) == 0)
        m_initialised = false;
}

void CSC6618MultiLib::InitDLL(int chipType)
{
    if (!EntryAt(k_iniDLL6619))
        return;
    UninitDLL();
    if (!m_initialised && Forward(k_iniDLL6619, -1, InitModeForChip(chipType)) == 0)
        m_initialised = true;
    PrepareTempFolder();
}

void CSC6618MultiLib::PrepareTempFolder()
{
    namespace fs = std::filesystem;
    const std::string folder = GetUserConfigDirectory();
    const std::string source = chiplibs::BaseFolder() + "ChipData/LS/";
    for (const char* name : kChipDataFiles) {
        std::error_code ec;
        fs::copy_file(source + name, folder + name, fs::copy_options::overwrite_existing, ec);
        // A missing source or a failed copy leaves the library with what
        // the folder already holds.
    }
    const std::u16string wide = tq::Utf8ToUtf16(folder);
    if (EntryAt(k_SetTempFilePath))
        SetTempFilePath(wide.c_str());
}

std::vector<uint16_t> CSC6618MultiLib::ParseConfigText(const std::string& text, int words)
{
    std::vector<uint16_t> image(size_t(words > 0 ? words : 0), 0);
    SHexWordReader reader{text};
    for (uint16_t& w : image) {
        unsigned v = 0;
        if (!reader.Next(v, 4))
            break;
        w = uint16_t(v);
    }
    return image;
}

int CSC6618MultiLib::LoadConfigFile(const std::string& path, int length)
{
    if (!EntryAt(k_loadConfigBuffer6619))
        return -1;
    if (length < 0 || length > kMaxConfigBytes || (length & 1))
        return -1;
    std::string text;
    if (!ReadChipTextFile(path, text, size_t(kMaxConfigBytes) * 64))
        return -1;
    const std::vector<uint16_t> words = ParseConfigText(text, length / 2);
    std::vector<uint8_t> image(size_t(kMaxConfigBytes), 0);
    for (size_t i = 0; i < words.size(); ++i) {
        image[2 * i] = uint8_t(words[i]);
        image[2 * i + 1] = uint8_t(words[i] >> 8);
    }
    loadConfigBuffer6619(image.data(), length);
    return 0;
}

int CSC6618MultiLib::SetShiftClock6619(double mhz)
{
    if (!EntryAt(k_SetShiftClock6619))
        return -1;
    double current = 0.0;
    GetShiftClock6619(&current);
    if (std::fabs(mhz - current) < 0.01)
        return -1;
    return Forward(k_SetShiftClock6619, -1, mhz);
}

int CSC6618MultiLib::PackIPVersion(int version)
{
    const unsigned v = unsigned(version);
    if ((v & 0xF0F0u) != 0)
        return version;
    const unsigned packed = (((v >> 8) & 0xFFu) << 4) | (v & 0xFFu);
    return int((v & 0xFFFF0000u) | packed);
}

int CSC6618MultiLib::SetIPVersion(int version, int* out)
{
    if (!EntryAt(k_SetIPVersion))
        return -1;
    return Forward(k_SetIPVersion, -1, PackIPVersion(version), out);
}
