/*
 * Takes a processor device through saving, loading, renaming and registering project archives, and
 * checks both the device and the files on disk afterwards. Archives come from SaveProject or,
 * where their content must be odd or damaged, from hand-written parts packed by MakeArchive.
 * ArchiveFixture points TMPDIR at a folder of its own for the length of a test, and its teardown
 * looks for leftovers there. Tests of refused loads record the device's XML and pictures first and
 * compare them after the call, so a half-applied load shows. Test bytes come from a formula or
 * from generators with fixed seeds, so a failure repeats.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ProjectFixture.h"
#include "support/TempHome.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

using tqtest::ProjectFixture;
using tqtest::ProjectId;

namespace {

// A file that cannot be opened reads as an empty string. Binary mode keeps CR LF and zero bytes as
// stored, which the byte comparisons rely on.
std::string ReadArchiveFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is flushed and closed at the end of the statement, so the file can be read
// on the next line. Existing content is replaced.
void WriteArchiveFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file of an archive, by its entry name.
std::set<std::string> Entries(const std::string& archive, const std::string& scratch)
{
    // Tests call this repeatedly with the same scratch folder; without clearing it, names from an
    // earlier archive could be counted.
    std::filesystem::remove_all(scratch);
    CArchiveHelper zip;
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(zip.UnzipToFolder(archive, scratch));
    std::set<std::string> names;
    // Names are relative to the scratch folder, and folders get a trailing slash, so an unexpected
    // folder in an archive also fails the comparison.
    for (const auto& e : std::filesystem::recursive_directory_iterator(scratch))
        names.insert(std::filesystem::relative(e.path(), scratch).generic_string() + (e.is_directory() ? "/" : ""));
    std::filesystem::remove_all(scratch);
    return names;
}

// Values wrap at 256: Bytes(3, 250) gives 250, 1, 8. Two different seeds give arrays that differ
// at every index.
std::vector<uint8_t> Bytes(size_t n, uint8_t seed)
{
    std::vector<uint8_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = uint8_t(seed + i * 7);
    return out;
}

// Temporary work folders go below a folder of the test's own, so that the
// test can see that none is left behind.
struct ArchiveFixture : ::testing::Test {
    // Archives go here and never into tmp, so the emptiness check in TearDown sees nothing the
    // test wrote through Path().
    tqtest::TempDir dir;
    tqtest::TempDir tmp;
    std::string oldTmp;
    // Tells a TMPDIR that was unset from one set to an empty text; oldTmp alone could not.
    bool hadTmp = false;

    void SetUp() override
    {
        // The value is copied at once, since the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* t = std::getenv("TMPDIR")) {
            hadTmp = true;
            oldTmp = t;
        }
        setenv("TMPDIR", tmp.Path().c_str(), 1);
    }
    void TearDown() override
    {
        // gtest destroys the fixture after TearDown, so the tmp folder itself still exists at this
        // point.
        EXPECT_TRUE(std::filesystem::is_empty(tmp.Path())) << "a work folder was left behind";
        if (hadTmp)
            setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    std::string Path(const std::string& name) const { return dir.Path() + "/" + name; }
    // An archive made of the given part files.
    std::string MakeArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& parts)
    {
        // The folder name is derived from the archive name, so archives with different names do
        // not mix parts: "good.capf" is packed from "good.capf.parts/". The trailing slash lets
        // part names be appended directly.
        const std::string folder = Path(name + ".parts/");
        std::filesystem::create_directories(folder);
        for (const auto& part : parts)
            WriteArchiveFile(folder + part.first, part.second);
        const std::string archive = Path(name);
        CArchiveHelper zip;
        EXPECT_TRUE(zip.ZipFolder(folder, archive));
        std::filesystem::remove_all(folder);
        return archive;
    }
};

// A small BasicInformation text. A null type leaves the ProcessorType element out altogether,
// which is a different case from a type the device refuses.
std::string Basic(const char* type)
{
    // The same id that ProjectFixture gives its project, 0x900, written as groups of 8, 4, 4 and
    // 16 hex digits.
    std::string doc = "<ProjectID>00000900-0000-0000-0000000000000000</ProjectID>";
    if (type)
        doc += std::string("<ProcessorType>") + type + "</ProcessorType>";
    return doc + "<ProjectName>Show</ProjectName>";
}

// What an archive holds for the options given.
TEST_F(ArchiveFixture, EntriesFollowTheOptions)
{
    ProjectFixture f;
    // The vector is a temporary that lives until the end of the statement, so the pointer is valid
    // just for the call.
    f.device.SetFrameImage(0, Bytes(10, 1).data(), 10);
    f.device.SetFrameImage(1, Bytes(10, 2).data(), 10);
    f.device.SetFrameImage(2, Bytes(10, 3).data(), 10);
    const std::string archive = Path("a.capf");
    SProjectFileOptions none;
    ASSERT_TRUE(f.device.SaveProject(archive, false, 0, none));
    // The device holds three frame pictures here, but none was asked for, so none may appear.
    EXPECT_EQ(Entries(archive, Path("x")), (std::set<std::string>{"BasicInformation", "Functions", "CabinetLayout"}));

    SProjectFileOptions frames;
    // The position in the list is the frame number. Frame 1 is held but not asked for, so
    // FramePicture1 must be missing. The save goes to the same path as before and so also covers
    // replacing an existing archive.
    frames.framePictures = {true, false, true};
    ASSERT_TRUE(f.device.SaveProject(archive, true, 0, frames));
    EXPECT_EQ(Entries(archive, Path("x")), (std::set<std::string>{"BasicInformation", "Functions", "CabinetLayout",
                                                                    "FramePicture0", "FramePicture2"}));
    // A destination that cannot be replaced (a folder): false, the folder
    // as it was, nothing left behind.
    std::filesystem::create_directories(Path("folder.capf/inside"));
    // The inner folder makes the destination non-empty, and its survival below shows that the
    // contents were not cleared before the save failed.
    EXPECT_FALSE(f.device.SaveProject(Path("folder.capf"), false, 0, none));
    EXPECT_TRUE(std::filesystem::is_directory(Path("folder.capf/inside")));
}

// A full save loads into a device with the same inputs and ports as an
// equal one.
TEST_F(ArchiveFixture, FullRoundTrip)
{
    ProjectFixture a;
    CDeviceBase& d = a.device;
    d.SetBlackoutFadeTime(2.5);
    d.SetGlobalBrightness(3210);
    d.SetCabinetPosition(a.cabinet, tqmodel::PackPair(64, 32));
    // The two pictures differ in size and seed, so exchanging them on the way through the archive
    // would be noticed.
    const std::vector<uint8_t> background = Bytes(5000, 9);
    const std::vector<uint8_t> pattern = Bytes(7000, 4);
    d.SetBackgroundPicture(background.data(), background.size());
    d.SetTestPatternPicture(pattern.data(), pattern.size());
    // Frame n has 100 + n bytes and starts with the value n: frame 3 is 103 bytes long and starts
    // with 3. A frame landing in the wrong slot differs in length and content.
    for (int32_t n = 0; n < 10; ++n) {
        const std::vector<uint8_t> frame = Bytes(100 + n, uint8_t(n));
        d.SetFrameImage(n, frame.data(), frame.size());
    }
    // Set3DLUTTable gets a pointer without a length, so the array must hold the full
    // k3DLUTEntryCount entries.
    std::vector<S3DLUTEntry> lut(k3DLUTEntryCount, S3DLUTEntry{0.25f, 0.5f, 0.75f});
    d.Set3DLUTTable(lut.data());
    d.Set3DLUTFileName("show.cube");
    SPresetInfo preset;
    preset.Valid = preset.bColorMask = true;
    preset.sName = "Opening";
    ASSERT_TRUE(d.SavePreset(7, preset));
    SProjectFileOptions all;
    all.bBackgroundPic = all.b3DLUT = all.bTestPatternPicture = true;
    all.framePictures.assign(10, true);
    const std::string archive = Path("full.capf");
    ASSERT_TRUE(d.SaveProject(archive, true, 0, all));

    ProjectFixture b;
    // The final true covers presets: preset 7 is expected in this device below.
    ASSERT_TRUE(b.device.LoadProject(archive, all, true));
    // Comparing the written documents covers every setting they contain without a getter for each.
    EXPECT_EQ(b.device.FormatFunctionsXml(), d.FormatFunctionsXml());
    EXPECT_EQ(b.device.FormatCabinetLayoutXml(), d.FormatCabinetLayoutXml());
    EXPECT_EQ(b.device.FormatCubeFile(), d.FormatCubeFile());
    EXPECT_EQ(*b.device.GetBackgroundPictureData(), background);
    EXPECT_EQ(*b.device.GetTestPatternPictureData(), pattern);
    for (int32_t n = 0; n < 10; ++n)
        EXPECT_EQ(*b.device.GetFrameImageData(n), *d.GetFrameImageData(n)) << n;
    const SPresetInfo back = b.device.GetPresetInfo(7);
    EXPECT_TRUE(back.Valid);
    // Stops the test before the next line would dereference a null pointer. That line compares the
    // preset contents, not the pointers.
    ASSERT_TRUE(back.data);
    EXPECT_EQ(*back.data, *d.GetPresetInfo(7).data);
    EXPECT_TRUE(std::filesystem::exists(archive));

    // The same bytes through the buffer path: pictures, no presets.
    const std::string bytes = ReadArchiveFile(archive);
    ProjectFixture c;
    // The outcome is judged from the device's state alone; no result of the call is looked at.
    c.device.LoadProjectFromBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    EXPECT_EQ(c.device.FormatCubeFile(), d.FormatCubeFile());
    ASSERT_TRUE(c.device.GetTestPatternPictureData());
    EXPECT_EQ(*c.device.GetTestPatternPictureData(), pattern);
    EXPECT_FALSE(c.device.GetPresetInfo(7).data);
}

// Archives that are refused leave the device as it was.
TEST_F(ArchiveFixture, RefusedArchivesChangeNothing)
{
    ProjectFixture f;
    // The archives below carry a fade time of 1, so a Functions part applied by mistake would
    // change the text kept in before.
    f.device.SetBlackoutFadeTime(4.0);
    const std::vector<uint8_t> pattern = Bytes(300, 1);
    f.device.SetTestPatternPicture(pattern.data(), pattern.size());
    const std::string functions = "<Blackout><FadeTime>1</FadeTime></Blackout>";
    SProjectFileOptions all;
    all.bBackgroundPic = all.bTestPatternPicture = true;
    const std::string before = f.device.FormatFunctionsXml();
    const std::string layout = f.device.FormatCabinetLayoutXml();

    const std::string good = MakeArchive("good.capf", {{"BasicInformation", Basic("12")}, {"Functions", functions}});
    std::string truncated = ReadArchiveFile(good);
    // A zip file ends with the record that leads to its directory, and dropping the second half
    // removes that record.
    truncated.resize(truncated.size() / 2);
    WriteArchiveFile(Path("truncated.capf"), truncated);
    std::string corrupt = ReadArchiveFile(good);
    // XOR with a nonzero value always changes the byte, while the file keeps its length, so the
    // damage cannot be told from the size.
    corrupt[corrupt.size() / 3] ^= 0x5A;
    WriteArchiveFile(Path("corrupt.capf"), corrupt);
    // The archives are built while this list is filled, before any load. Type 22 is refused by
    // this device while the other tests load type 12, and missing.capf is never written.
    const std::vector<std::string> refused = {
        MakeArchive("type.capf", {{"BasicInformation", Basic("22")}, {"Functions", functions}}),
        MakeArchive("nobasic.capf", {{"Functions", functions}}),
        MakeArchive("noid.capf", {{"BasicInformation", "<ProcessorType>12</ProcessorType>"}, {"Functions", functions}}),
        Path("truncated.capf"),
        Path("corrupt.capf"),
        Path("missing.capf"),
    };
    // One device goes through all the archives, so its state must survive each refusal in turn.
    for (const std::string& archive : refused) {
        SCOPED_TRACE(archive);
        EXPECT_FALSE(f.device.LoadProject(archive, all, true));
        EXPECT_EQ(f.device.FormatFunctionsXml(), before);
        EXPECT_EQ(f.device.FormatCabinetLayoutXml(), layout);
        EXPECT_EQ(*f.device.GetTestPatternPictureData(), pattern);
    }
    // A valid pointer with a negative length, then a null pointer with a positive one: neither may
    // change the device.
    f.device.LoadProjectFromBuffer(reinterpret_cast<const uint8_t*>(truncated.data()), -5);
    f.device.LoadProjectFromBuffer(nullptr, 100);
    EXPECT_EQ(f.device.FormatFunctionsXml(), before);

    // Without a processor type the archive is accepted; a missing picture
    // empties the background, the test pattern stays.
    const std::string untyped = MakeArchive("untyped.capf", {{"BasicInformation", Basic(nullptr)}, {"Functions", functions}});
    ASSERT_TRUE(f.device.LoadProject(untyped, all, false));
    // The value 1 comes from the Functions part, which proves that the archive was applied and not
    // just accepted.
    EXPECT_DOUBLE_EQ(f.device.GetBlackoutFadeTime(), 1.0);
    EXPECT_EQ(f.device.GetBackgroundPictureSize(), 0);
    EXPECT_EQ(*f.device.GetTestPatternPictureData(), pattern);
}

// Picture entries of 8 MiB less one byte are loaded, larger ones are not
// unpacked and leave the picture held.
TEST_F(ArchiveFixture, PictureSizeLimit)
{
    ProjectFixture f;
    const std::vector<uint8_t> old = Bytes(10, 3);
    f.device.SetTestPatternPicture(old.data(), old.size());
    SProjectFileOptions options;
    options.bTestPatternPicture = true;
    // 8 MiB is 8388608 bytes, so this is the largest picture that loads. A run of one letter packs
    // to very little, which shows that the limit applies to the unpacked size and not to the size
    // in the archive.
    const std::string fits(8388607, 'a');
    ASSERT_TRUE(f.device.LoadProject(MakeArchive("fits.capf", {{"BasicInformation", Basic("12")}, {"TestPatternPicture", fits}}),
                                     options, false));
    EXPECT_EQ(f.device.GetTestPatternPictureSize(), 8388607u);
    // Puts the small picture back, so that the last check can tell a picture that was kept from
    // the one loaded just before.
    f.device.SetTestPatternPicture(old.data(), old.size());
    const std::string over(8388608, 'b');
    // The load still answers true: an oversized picture is passed over and does not fail the
    // archive.
    ASSERT_TRUE(f.device.LoadProject(MakeArchive("over.capf", {{"BasicInformation", Basic("12")}, {"TestPatternPicture", over}}),
                                     options, false));
    EXPECT_EQ(*f.device.GetTestPatternPictureData(), old);
}

// A picture entry whose bytes are damaged fails the whole load before
// anything changes: no feature, no picture, no preset. The same archive
// undamaged loads every picture byte for byte.
TEST_F(ArchiveFixture, DamagedPictureEntryChangesNothing)
{
    ProjectFixture f;
    f.device.SetBlackoutFadeTime(4.0);
    const std::vector<uint8_t> old = Bytes(300, 1);
    f.device.SetBackgroundPicture(old.data(), old.size());
    f.device.SetTestPatternPicture(old.data(), old.size());
    f.device.SetFrameImage(3, old.data(), old.size());
    SPresetInfo preset;
    preset.Valid = true;
    ASSERT_TRUE(f.device.SavePreset(2, preset));
    const std::string functions = f.device.FormatFunctionsXml();

    std::mt19937 rng(5);
    std::string frame(20000, '\0');
    for (char& c : frame)
        c = char(rng());  // deflate keeps these bytes as they are
    const std::string good = MakeArchive("pictures.capf", {{"BasicInformation", Basic("12")},
                                                           {"Functions", "<Blackout><FadeTime>1</FadeTime></Blackout>"},
                                                           {"BackgroundPic", "background"},
                                                           {"FramePicture3", frame}});
    std::string damaged = ReadArchiveFile(good);
    // Finding the frame's raw bytes works only because random data is stored uncompressed.
    // Sixty-four random bytes are long enough not to match elsewhere by chance.
    const size_t at = damaged.find(frame.substr(5000, 64));
    ASSERT_NE(at, std::string::npos);
    // One payload byte changes while headers and directory stay valid, so the archive opens
    // normally and only the entry's checksum gives the damage away.
    damaged[at] = char(damaged[at] ^ 0x5A);
    WriteArchiveFile(Path("damaged.capf"), damaged);

    SProjectFileOptions all;
    all.bBackgroundPic = all.bTestPatternPicture = true;
    all.framePictures.assign(10, true);
    EXPECT_FALSE(f.device.LoadProject(Path("damaged.capf"), all, true));
    // The buffer path gets the same damaged bytes, so the checks below hold for both ways of
    // loading.
    f.device.LoadProjectFromBuffer(reinterpret_cast<const uint8_t*>(damaged.data()), int32_t(damaged.size()));
    EXPECT_EQ(f.device.FormatFunctionsXml(), functions);
    // The BackgroundPic entry is intact, so keeping the old picture shows that all asked entries
    // are checked before the first one is applied.
    EXPECT_EQ(*f.device.GetBackgroundPictureData(), old);
    EXPECT_EQ(*f.device.GetTestPatternPictureData(), old);
    EXPECT_EQ(*f.device.GetFrameImageData(3), old);
    EXPECT_TRUE(f.device.GetPresetInfo(2).Valid);

    ASSERT_TRUE(f.device.LoadProject(good, all, true));
    EXPECT_DOUBLE_EQ(f.device.GetBlackoutFadeTime(), 1.0);
    const std::string background = "background";
    EXPECT_EQ(*f.device.GetBackgroundPictureData(), std::vector<uint8_t>(background.begin(), background.end()));
    EXPECT_EQ(*f.device.GetTestPatternPictureData(), old);
    EXPECT_EQ(*f.device.GetFrameImageData(3), std::vector<uint8_t>(frame.begin(), frame.end()));
    // The archive has no presets, so a load that covers presets removes the one saved above.
    EXPECT_FALSE(f.device.GetPresetInfo(2).Valid);
}

// Pictures of a load follow the options: of those asked for and held by the
// archive, each feature gets its own picture byte for byte; those not asked
// for, asked for beyond the ten frames or missing from the archive keep
// theirs (only the background is emptied when asked for and missing).
TEST_F(ArchiveFixture, PicturesFollowTheOptions)
{
    std::mt19937 rng(11);
    // The generator is captured by reference, so every call continues the sequence and no two
    // pictures share their content.
    auto random = [&rng](size_t n) {
        std::string out(n, '\0');
        for (char& c : out)
            c = char(rng());
        return out;
    };
    auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
    const std::string background = random(150000);
    const std::string pattern = random(3000);
    std::vector<std::string> frames;
    std::vector<std::pair<std::string, std::string>> parts = {
        {"BasicInformation", Basic("12")}, {"BackgroundPic", background}, {"TestPatternPicture", pattern}};
    for (int32_t n = 0; n < 9; ++n) {  // no FramePicture9
        // Mixes large data that does not compress with small data that does: frame 3 is 121000
        // random bytes, frame 2 is 502 times the letter c.
        frames.push_back(n % 2 ? random(1000 + 40000 * size_t(n)) : std::string(size_t(500 + n), char('a' + n)));
        parts.emplace_back("FramePicture" + std::to_string(n), frames.back());
    }
    const std::string archive = MakeArchive("pictures.capf", parts);

    struct Case {
        const char* what;
        bool background;
        bool pattern;
        std::vector<bool> frames;
    };
    // A list shorter than ten leaves the later frames unasked: {false, true, true} asks for frames
    // 1 and 2 only. The last case asks for frames 10 and 11 as well, which do not exist.
    const Case cases[] = {
        {"nothing", false, false, {}},
        {"pattern and some frames", false, true, {true, false, true, true, false, true, true, true, false, true}},
        {"background and the first frames", true, false, {false, true, true}},
        {"all, more frames than there are", true, true, std::vector<bool>(12, true)},
    };
    // At 64 bytes this differs in length from every picture in the archive, so kept and loaded
    // pictures cannot be confused.
    const std::vector<uint8_t> old = Bytes(64, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case, so pictures loaded by one case cannot satisfy the checks of
        // the next.
        ProjectFixture f;
        f.device.SetBackgroundPicture(old.data(), old.size());
        f.device.SetTestPatternPicture(old.data(), old.size());
        for (int32_t n = 0; n < 10; ++n)
            f.device.SetFrameImage(n, old.data(), old.size());
        SProjectFileOptions options;
        options.bBackgroundPic = c.background;
        options.bTestPatternPicture = c.pattern;
        options.framePictures = c.frames;
        // The archive has no Functions part either, and the load still has to succeed.
        ASSERT_TRUE(f.device.LoadProject(archive, options, false));

        ASSERT_TRUE(f.device.GetBackgroundPictureData());
        EXPECT_EQ(*f.device.GetBackgroundPictureData(), c.background ? bytes(background) : old);
        ASSERT_TRUE(f.device.GetTestPatternPictureData());
        EXPECT_EQ(*f.device.GetTestPatternPictureData(), c.pattern ? bytes(pattern) : old);
        for (int32_t n = 0; n < 10; ++n) {
            // The size is tested first because indexing a vector does not check the range. In the
            // third case frame 5 stops at 5 < 3.
            const bool asked = size_t(n) < c.frames.size() && c.frames[size_t(n)];
            // Frame 9 is asked for in two cases but is not in the archive, so it must keep its old
            // picture there.
            const bool held = n < 9;
            ASSERT_TRUE(f.device.GetFrameImageData(n)) << n;
            EXPECT_EQ(*f.device.GetFrameImageData(n), asked && held ? bytes(frames[size_t(n)]) : old) << n;
        }
    }
}

// A held picture that no longer unpacks when its turn comes (the archive
// changed in place after the check) is left as it was; the pictures around
// it, unpacked beside it, are given to their frames.
TEST_F(ArchiveFixture, HeldPictureFailingLateIsLeftAlone)
{
    std::mt19937 rng(12);
    std::vector<std::string> frames;
    std::vector<std::pair<std::string, std::string>> parts = {{"BasicInformation", Basic("12")}};
    for (int32_t n = 0; n < 10; ++n) {
        // Sizes run from 20000 to 29000 bytes, so each frame also has a length of its own.
        std::string frame(20000 + 1000 * size_t(n), '\0');
        for (char& c : frame)
            c = char(rng());  // deflate keeps these bytes as they are
        frames.push_back(frame);
        parts.emplace_back("FramePicture" + std::to_string(n), frame);
    }
    const std::string archive = MakeArchive("frames.capf", parts);
    CArchiveHelper zip;
    // rfind with position 0 matches only at the start of the name, so this is a prefix test. The
    // filter is set before unpacking, and the check that follows passes because the archive is
    // still whole.
    zip.SetHeldEntries([](const std::string& name) { return name.rfind("FramePicture", 0) == 0; });
    ASSERT_TRUE(zip.UnzipToFolder(archive, Path("unpacked")));
    ASSERT_TRUE(zip.CheckHeldEntries());
    const std::string image = ReadArchiveFile(archive);
    const size_t at = image.find(frames[5].substr(9000, 64));
    ASSERT_NE(at, std::string::npos);
    {
        // Opening for both reading and writing keeps the existing content, where an output stream
        // alone would empty the file. The enclosing block closes the file, so the changed byte is
        // on disk before the pictures are loaded.
        std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(std::streamoff(at));
        file.put(char(image[at] ^ 0x5A));
    }

    ProjectFixture f;
    const std::vector<uint8_t> old = Bytes(64, 200);
    for (int32_t n = 0; n < 10; ++n)
        f.device.SetFrameImage(n, old.data(), old.size());
    // The list starts with 9, so place and frame number differ throughout. Pictures handed out by
    // place in the list would put picture 9 into frame 0 and fail the checks.
    f.device.LoadHeldPictures(zip, {9, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    for (int32_t n = 0; n < 10; ++n) {
        ASSERT_TRUE(f.device.GetFrameImageData(n)) << n;
        EXPECT_EQ(*f.device.GetFrameImageData(n),
                  n == 5 ? old : std::vector<uint8_t>(frames[size_t(n)].begin(), frames[size_t(n)].end()))
            << n;
    }
    std::filesystem::remove_all(Path("unpacked"));
}

// The basic information: its frame, the chip versions, the type check.
TEST_F(ArchiveFixture, BasicInformation)
{
    ProjectFixture f;
    // Two entries of chip type 2, versions 3.1 and 4.0, with one of type 5 and main version 9
    // between them. The RKVersion expected below is 4.0: the second type 2 entry is written, and
    // the higher number of type 5 is not.
    SPrcFirmwareInfo rk;
    rk.chip_type = 2;
    rk.version_main = 3;
    rk.version_sub = 1;
    SPrcFirmwareInfo other;
    other.chip_type = 5;
    other.version_main = 9;
    SPrcFirmwareInfo rk2 = rk;
    rk2.slot_number = 1;
    rk2.version_main = 4;
    rk2.version_sub = 0;
    f.device.SetFirmwareList({rk, other, rk2});
    const std::string path = Path("BasicInformation");
    ASSERT_TRUE(f.device.SaveBasicInformation(path, f.device.GetCurProjectId()));
    const std::string text = ReadArchiveFile(path);
    // The three bytes are the UTF-8 byte order mark.
    EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(text.find("<ProjectID>00000900-0000-0000-0000000000000000</ProjectID>"), std::string::npos);
    // The searched text includes line ends and indents, so it also fixes the nesting: eight spaces
    // here, four below SoftwareVersion.
    EXPECT_NE(text.find("<RKVersion>\r\n        <FirstVersion>4</FirstVersion>\r\n        <SecondVersion>0</SecondVersion>"),
              std::string::npos);
    EXPECT_NE(text.find("<SoftwareVersion>\r\n    <FirstVersion>1</FirstVersion>\r\n    <SecondVersion>2</SecondVersion>"),
              std::string::npos);
    SProjectInfo record;
    ASSERT_TRUE(f.device.LoadBasicInformation(path, record));
    // A successful load removes the file it read, while the refused one further down leaves it in
    // place. The path must therefore be written again before the next load.
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(record.projectId, ProjectId(0x900));
    // Taken from RKVersion, as the first number of SoftwareVersion is 1.
    EXPECT_EQ(record.versionMain, 4);

    WriteArchiveFile(path, Basic("22"));
    EXPECT_FALSE(f.device.LoadBasicInformation(path, record));
    EXPECT_TRUE(std::filesystem::exists(path));
    WriteArchiveFile(path, "<ProjectID>not a guid</ProjectID>");
    ASSERT_TRUE(f.device.LoadBasicInformation(path, record));
    // An unreadable id does not fail the load but gives a default one. The record is reused and
    // held 0x900 after the first load, so the old id must not survive.
    EXPECT_EQ(record.projectId, SUUID());
}

// Renaming keeps the id and every other part; registering stores the
// archive's entry under its own id or under the one given.
TEST_F(ArchiveFixture, RenameAndRegister)
{
    ProjectFixture f;
    f.device.SetBlackoutFadeTime(3.0);
    const std::string archive = Path("show.capf");
    ASSERT_TRUE(f.device.SaveProject(archive, false, 0, SProjectFileOptions()));
    ASSERT_TRUE(f.device.RenameProjectArchive(archive, "Renamed"));
    EXPECT_EQ(Entries(archive, Path("x")), (std::set<std::string>{"BasicInformation", "Functions", "CabinetLayout"}));
    ProjectFixture g;
    ASSERT_TRUE(g.device.LoadProject(archive, SProjectFileOptions(), false));
    // The fade time was set on the first device, so reading it here shows that renaming kept the
    // Functions part.
    EXPECT_DOUBLE_EQ(g.device.GetBlackoutFadeTime(), 3.0);

    ASSERT_TRUE(g.device.RegisterProjectArchive(archive, ""));
    SProjectInfo entry = g.device.GetProjectInfo(ProjectId(0x900));
    EXPECT_EQ(entry.projectName, "Renamed");
    // The size is read after registering, so the entry has to describe the archive as it is on
    // disk once the call is done.
    EXPECT_EQ(entry.fileSize, int64_t(std::filesystem::file_size(archive)));
    const tqfile::SFileDateTime time = tqfile::GetFileModifyTime(archive);
    EXPECT_EQ(entry.year, time.year);
    EXPECT_EQ(entry.minute, time.minute);
    EXPECT_EQ(entry.second, time.second);

    const std::string newId = "00000ABC-0000-0000-0000000000000001";
    ASSERT_TRUE(g.device.RegisterProjectArchive(archive, newId));
    SUUID id;
    tq::GuidFromText(newId, id);
    EXPECT_EQ(g.device.GetProjectInfo(id).projectName, "Renamed");
    const std::string scratch = Path("check/");
    CArchiveHelper zip;
    // Unpacks the archive to show that the given id was also written into the file and is not just
    // the key of the stored entry.
    ASSERT_TRUE(zip.UnzipToFolder(archive, scratch));
    EXPECT_NE(ReadArchiveFile(scratch + "BasicInformation").find("<ProjectID>" + newId + "</ProjectID>"), std::string::npos);
    std::filesystem::remove_all(scratch);

    // Refused archives stay byte for byte; a missing one makes nothing.
    const std::string other = MakeArchive("other.capf", {{"BasicInformation", Basic("22")}});
    // Taken before both refused calls. Comparing all bytes would also reveal an archive packed
    // again with equal content but different headers.
    const std::string otherBytes = ReadArchiveFile(other);
    EXPECT_FALSE(g.device.RenameProjectArchive(other, "x"));
    EXPECT_FALSE(g.device.RegisterProjectArchive(other, ""));
    EXPECT_EQ(ReadArchiveFile(other), otherBytes);
    EXPECT_FALSE(g.device.RegisterProjectArchive(Path("none.capf"), ""));
}

} // namespace
