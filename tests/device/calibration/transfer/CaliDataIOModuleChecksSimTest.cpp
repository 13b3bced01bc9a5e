// The read-back of a brightness write to listed modules by the cards'
// flash packs, end to end: two simulated cards of four 16 x 32 modules that
// serve flash reads behind the card simulator program, whose requests are
// lost or damaged on their way from the first flash pack (kind 26) on. The
// write is read back from
// the modules and sent again: told done, it leaves every module of the card
// holding exactly the image a write without faults leaves it, every row
// closed by its CRC-32.
#include "calibration/transfer/CaliDataIO.h"

#include "support/CardSimOpsRun.h"
#include "support/CardSimState.h"

#include "TQHVNDevice/ModuleStateData.h"
#include "TQHVNDevice/ProgressRange.h"
#include "TQHVNDevice/ResultCodes.h"
#include "tqcommon/ByteReader.h"
#include "tqcommon/Crc32.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kCardWidth = 64;
constexpr int32_t kCardHeight = 32;
constexpr int32_t kModuleWidth = 16;
// Where a module keeps the brightness byte image: its rows of 16 pixels of
// 4 bytes, each closed by its CRC-32.
constexpr uint32_t kImageAt = 0x010000;
constexpr size_t kRowBytes = size_t(kModuleWidth) * 4 + 4;
constexpr size_t kImageBytes = kRowBytes * size_t(kCardHeight);

// The image each module of card 0 holds, by module key, read byte by byte
// from its pages (a page never written reads erased).
using Images = std::map<uint16_t, std::vector<uint8_t>>;

struct SRun {
    int32_t result = 0;
    Images images;
    int struck = -1;   // requests lost or damaged, as the simulator counted them
};

// Runs the write of card 0's four modules on a new chain `name` whose
// cards serve flash reads, the requests meeting `faults`.
bool WriteModules(const std::string& name, const std::vector<std::string>& faults, SRun& out)
{
    tqtest::CCardSimOpsRun run;
    const std::vector<std::string> shape = {"--width=64", "--height=32", "--modules=4", "--record=0x85:4"};
    if (!run.Start(name, 2, shape) || !run.Detect(2))
        return false;
    CaliDataIO& io = *run.op->GetCaliDataIO();
    auto states = std::make_unique<SDetectModuleStateParam>();
    states->mode = RCV_MODULE_STATE_BUILD;
    if (io.SetSenderIndex(0) != 0 || run.op->DetectModuleStateInfos(0, 0, *states) != 0 || states->count != 2)
        return false;
    if (io.CaliInit(2 * kCardWidth, kCardHeight, 0, false, false) != 0)
        return false;
    // Every value its own.
    std::vector<float> source(size_t(2 * kCardWidth) * kCardHeight * 9);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float((i * 7919 + 13) % 1000) / 1000.0f;
    if (io.SetCaliCoefRegion(source.data(), 0, 0, 2 * kCardWidth, kCardHeight) != 0)
        return false;
    std::vector<std::string> restart = shape;
    restart.insert(restart.end(), faults.begin(), faults.end());
    if (!run.Restart(2, restart))
        return false;
    std::vector<int32_t> ports(4, 0);
    std::vector<int32_t> cards(4, 0);
    std::vector<uint16_t> ids;
    for (int m = 0; m < 4; ++m)
        ids.push_back(uint16_t(modulestate::ModuleAtPosition(m) << 8));
    SProgressRange window;
    out.result = io.SendOrSaveCaliCoefByList(&window, 4, ports.data(), cards.data(), ids.data(), false, 0, 0);
    if (!run.Finish())
        return false;
    for (const auto& [key, module] : run.Modules(0)) {
        std::vector<uint8_t>& image = out.images[key];
        for (uint32_t at = kImageAt; image.size() < kImageBytes; ++at) {
            const auto page = module.pages.find(uint16_t(at >> 8));
            image.push_back(page == module.pages.end() ? 0xFF : page->second[at & 0xFF]);
        }
    }
    std::ifstream counts(tqtest::CardSimFolder(name) + "faults");
    std::string line;
    out.struck = 0;
    while (std::getline(counts, line)) {
        if (line.rfind("requests-lost=", 0) == 0 || line.rfind("requests-garbled=", 0) == 0)
            out.struck += std::stoi(line.substr(line.find('=') + 1));
    }
    return true;
}

// Every row of the image closed by the CRC-32 of its bytes.
bool RowsHold(const std::vector<uint8_t>& image)
{
    for (size_t at = 0; at + kRowBytes <= image.size(); at += kRowBytes) {
        if (tq::LoadU32LE(image.data() + at + kRowBytes - 4) != Crc32(image.data() + at, kRowBytes - 4))
            return false;
    }
    return true;
}

} // namespace

TEST(ModuleReadBackOnSim, AWriteLostOrDamagedOnTheWayIsSentAgain)
{
    struct SCase {
        const char* name;
        std::vector<std::string> faults;
    };
    // Seeds whose draws strike the write's first send and leave the sends
    // again and the read-backs room to get through (a flash-pack send goes
    // again whole: the card erases its area at the send's first pack). The
    // way by module packs is met in the control's end-to-end test.
    const SCase cases[] = {
        {"flash packs lost", {"--request-drop-rate=3", "--fault-seed=1", "--faults-from=26"}},
        {"flash packs damaged", {"--request-corrupt-rate=3", "--fault-seed=1", "--faults-from=26"}},
    };
    SRun clean;
    ASSERT_TRUE(WriteModules("mchkclean", {}, clean));
    ASSERT_EQ(0, clean.result);
    ASSERT_EQ(4u, clean.images.size());
    for (const auto& [key, image] : clean.images)
        EXPECT_TRUE(RowsHold(image)) << "module " << (key >> 8);
    int k = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRun run;
        ASSERT_TRUE(WriteModules("mchk" + std::to_string(k++), c.faults, run));
        EXPECT_GT(run.struck, 0) << "the fault did not strike";
        EXPECT_EQ(0, run.result) << "a write lost or damaged on the way is sent again: " << std::hex << run.result;
        for (const auto& [key, image] : run.images)
            EXPECT_EQ(image, clean.images.at(key)) << "module " << (key >> 8) << " told written";
    }
}
