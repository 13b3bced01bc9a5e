#include <algorithm>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/TempHome.h"
#include "tqxmlarchive/ArchiveHelper.h"
#include "tqxmlarchive/FileHelpers.h"

using namespace tqfile;

namespace {

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Exists(const std::string& path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry names of an archive in stored order.
std::vector<std::string> EntryNames(const std::string& archive)
{
    std::vector<std::string> names;
    unzFile uf = unzOpen64(archive.c_str());
    if (!uf)
        return names;
    for (int rc = unzGoToFirstFile(uf); rc == UNZ_OK; rc = unzGoToNextFile(uf)) {
        char name[1025] = {};
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(uf, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        names.emplace_back(name);
    }
    unzClose(uf);
    return names;
}

// Writes an archive whose entries carry any names and contents, the way a
// hostile or foreign tool could.
void MakeArchive(const std::string& archive, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const auto& e : entries) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        if (!e.second.empty())
            zipWriteInFileInZip(zf, e.second.data(), static_cast<unsigned>(e.second.size()));
        zipCloseFileInZip(zf);
    }
    zipClose(zf, nullptr);
}

// Bytes that deflate cannot shrink, so that they stand in the archive as
// they are and a test can find and damage them.
std::string Incompressible(size_t n, uint32_t seed)
{
    std::mt19937 rng(seed);
    std::string out(n, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

// Overwrites bytes of a file in place, keeping the file itself.
void PatchFile(const std::string& path, size_t at, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at)), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

std::string Le32(uint32_t v)
{
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

struct SEntry {
    std::string name;
    std::string bytes;
    bool stored;  // kept as they are rather than deflated
};

void MakeMixedArchive(const std::string& archive, const std::vector<SEntry>& entries)
{
    zipFile zf = zipOpen64(archive.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zf, nullptr);
    for (const SEntry& e : entries) {
        zip_fileinfo info{};
        const int method = e.stored ? 0 : Z_DEFLATED;
        ASSERT_EQ(zipOpenNewFileInZip64(zf, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                        e.stored ? 0 : Z_DEFAULT_COMPRESSION, 1),
                  ZIP_OK);
        if (!e.bytes.empty()) {
            ASSERT_EQ(zipWriteInFileInZip(zf, e.bytes.data(), static_cast<unsigned>(e.bytes.size())), ZIP_OK);
        }
        ASSERT_EQ(zipCloseFileInZip(zf), ZIP_OK);
    }
    ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
}

// Text that deflates well.
std::string Lines(size_t n)
{
    std::string out;
    for (size_t i = 0; out.size() < n; ++i)
        out += "row " + std::to_string(i % 113) + " of a long text\n";
    out.resize(n);
    return out;
}

} // namespace

// A project-shaped folder packs into BasicInformation, Preset/ and
// Preset/Preset0 (each folder before its contents), with or without a
// trailing "/", and unpacks to the same bytes.
TEST(ArchiveHelper, PackAndUnpackRoundTrip)
{
    tqtest::TempDir dir;
    const std::string src = dir.Path() + "/work";
    EnsureFolder(src + "/Preset/", false);
    WriteFile(src + "/BasicInformation", "<ProjectID>1</ProjectID>");
    std::string big(300000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7);
    WriteFile(src + "/Preset/Preset0", big);

    for (const std::string& folder : {src, src + "/"}) {
        SCOPED_TRACE(folder);
        CArchiveHelper helper;
        const std::string archive = dir.Path() + "/out/show.capf";
        ASSERT_TRUE(helper.ZipFolder(folder, archive));
        auto names = EntryNames(archive);
        ASSERT_EQ(names.size(), 3u);
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<std::string>{"BasicInformation", "Preset/", "Preset/Preset0"}));
        EXPECT_LT(std::find(names.begin(), names.end(), "Preset/"),
                  std::find(names.begin(), names.end(), "Preset/Preset0"));

        std::string rel;
        EXPECT_TRUE(helper.RelativeEntryName(src + "/c/d.txt", rel));
        EXPECT_EQ(rel, "c/d.txt");
        EXPECT_TRUE(helper.RelativeEntryName(src + "/", rel));
        EXPECT_EQ(rel, "");
        EXPECT_FALSE(helper.RelativeEntryName("ab", rel));

        const std::string back = dir.Path() + "/back";
        RemoveFolder(back);
        ASSERT_TRUE(helper.UnzipToFolder(archive, back));
        EXPECT_EQ(ReadFile(back + "/BasicInformation"), "<ProjectID>1</ProjectID>");
        EXPECT_EQ(ReadFile(back + "/Preset/Preset0"), big);
    }
    CArchiveHelper fresh;
    std::string rel;
    EXPECT_TRUE(fresh.RelativeEntryName("/x", rel));
    EXPECT_EQ(rel, "x");
}

// Packing refuses what it cannot do and leaves no partial archive: a
// missing folder, and an unreadable file in the folder.
// The reader holds a small archive whole and a large one through a window
// that moves with the reads: entries on both sides of the window's size,
// and at the very end of a large archive, come back byte for byte.
TEST(ArchiveHelper, SmallAndLargeArchivesUnpackWhole)
{
    tqtest::TempDir dir;
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
    } cases[] = {
        {"one empty file", {{"empty", ""}}},
        {"a few bytes", {{"a", "x"}, {"b", "yz"}}},
        {"about the window's size", {{"near", Incompressible(256 * 1024 - 300, 3)}}},
        {"three windows", {{"first", Incompressible(300000, 4)}, {"second", Incompressible(300001, 5)},
                           {"small last", "end"}}},
    };
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string src = dir.Path() + "/src" + std::to_string(k);
        const std::string back = dir.Path() + "/back" + std::to_string(k);
        const std::string archive = dir.Path() + "/a" + std::to_string(k++) + ".zip";
        EnsureFolder(src + "/", false);
        for (const auto& f : c.files)
            WriteFile(src + "/" + f.first, f.second);
        CArchiveHelper helper;
        ASSERT_TRUE(helper.ZipFolder(src, archive));
        ASSERT_TRUE(helper.UnzipToFolder(archive, back));
        for (const auto& f : c.files)
            EXPECT_EQ(ReadFile(back + "/" + f.first), f.second) << f.first;
    }
}

TEST(ArchiveHelper, PackFailuresLeaveNoArchive)
{
    tqtest::TempDir dir;
    CArchiveHelper helper;
    EXPECT_FALSE(helper.ZipFolder(dir.Path() + "/missing", dir.Path() + "/a.zip"));
    EXPECT_FALSE(helper.ZipFolder("", dir.Path() + "/a.zip"));
    EXPECT_FALSE(Exists(dir.Path() + "/a.zip"));

    const std::string src = dir.Path() + "/src";
    EnsureFolder(src + "/", false);
    WriteFile(src + "/fine", "ok");
    ::mkfifo((src + "/pipe").c_str(), 0600);  // a special file is left out
    ::symlink("/etc/passwd", (src + "/link").c_str());
    const std::string archive = dir.Path() + "/ok.zip";
    ASSERT_TRUE(helper.ZipFolder(src, archive));
    EXPECT_EQ(EntryNames(archive), (std::vector<std::string>{"fine"}));

    if (geteuid() != 0) {
        WriteFile(src + "/secret", "x");
        ::chmod((src + "/secret").c_str(), 0);
        WriteFile(archive, "old");
        EXPECT_FALSE(helper.ZipFolder(src, archive));
        EXPECT_EQ(helper.FailedEntry(), "secret");
        EXPECT_EQ(ReadFile(archive), "old");  // the old archive stays
    }
    EXPECT_EQ(EntryNames(archive).size(), geteuid() != 0 ? 0u : 1u);
}

// Entries that would land outside the folder are skipped; the others are
// written.
TEST(ArchiveHelper, UnsafeNamesAreSkipped)
{
    tqtest::TempDir dir;
    const std::string archive = dir.Path() + "/evil.zip";
    MakeArchive(archive, {{"/abs", "1"},
                          {"\\back", "2"},
                          {"C:drive", "3"},
                          {"../up", "4"},
                          {"a/../../up2", "5"},
                          {"a\\..\\..\\up3", "6"},
                          {"good/file", "7"},
                          {"./dot", "8"}});
    const std::string out = dir.Path() + "/deep/out";
    CArchiveHelper helper;
    ASSERT_TRUE(helper.UnzipToFolder(archive, out));
    EXPECT_EQ(helper.SkippedEntries(), 6u);
    EXPECT_EQ(ReadFile(out + "/good/file"), "7");
    EXPECT_EQ(ReadFile(out + "/dot"), "8");
    EXPECT_FALSE(Exists(dir.Path() + "/deep/up"));
    EXPECT_FALSE(Exists(dir.Path() + "/deep/up2"));
    EXPECT_FALSE(Exists(dir.Path() + "/deep/up3"));
    EXPECT_FALSE(Exists("/abs"));
}

// Nothing is written through a symbolic link inside the folder: a linked
// folder is not entered, a linked file is replaced, not followed.
TEST(ArchiveHelper, NoWritingThroughLinks)
{
    tqtest::TempDir dir;
    const std::string outside = dir.Path() + "/outside";
    EnsureFolder(outside + "/", false);
    WriteFile(outside + "/target", "keep");
    const std::string out = dir.Path() + "/out";
    EnsureFolder(out + "/", false);
    ::symlink(outside.c_str(), (out + "/linkdir").c_str());
    ::symlink((outside + "/target").c_str(), (out + "/linkfile").c_str());

    const std::string archive = dir.Path() + "/a.zip";
    MakeArchive(archive, {{"linkdir/target", "evil"}, {"linkdir/new", "evil"}, {"linkfile", "mine"}});
    CArchiveHelper helper;
    ASSERT_TRUE(helper.UnzipToFolder(archive, out));
    EXPECT_EQ(ReadFile(outside + "/target"), "keep");
    EXPECT_FALSE(Exists(outside + "/new"));
    EXPECT_EQ(ReadFile(out + "/linkfile"), "mine");
    struct stat st;
    ASSERT_EQ(::lstat((out + "/linkfile").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// The caps on entries, entry size and total size stop the unpacking, counted
// from the bytes actually inflated.
TEST(ArchiveHelper, LimitsStopTheUnpacking)
{
    tqtest::TempDir dir;
    const std::string archive = dir.Path() + "/bomb.zip";
    MakeArchive(archive, {{"a", std::string(5000, 'a')}, {"b", std::string(5000, 'b')}, {"c", "c"}});
    struct Case {
        const char* what;
        CArchiveHelper::SLimits limits;
        bool ok;
    };
    const Case cases[] = {
        {"within", {3, 5000, 10001}, true},
        {"too many entries", {2, 5000, 10001}, false},
        {"entry too large", {3, 4999, 10001}, false},
        {"total too large", {3, 5000, 10000}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CArchiveHelper helper;
        helper.SetLimits(c.limits);
        EXPECT_EQ(helper.UnzipToFolder(archive, dir.Path() + "/" + c.what), c.ok);
        EXPECT_EQ(helper.UnzipFault(), c.ok ? CArchiveHelper::EUnzipFault::None : CArchiveHelper::EUnzipFault::Limit);
    }
    EXPECT_EQ(CArchiveHelper().Limits().maxEntries, 16384u);
    EXPECT_EQ(CArchiveHelper().Limits().maxEntryBytes, 256ull << 20);
    EXPECT_EQ(CArchiveHelper().Limits().maxTotalBytes, 1ull << 30);
}

// Held entries: not written, checked like the others afterwards; their
// bytes come straight from the archive, equal to what unpacking to a file
// gives.
// A per-entry cap at its boundary: an entry of exactly the cap is held, one
// byte more is skipped and an earlier entry of that name stays.
TEST(ArchiveHelper, HeldEntriesAndCaps)
{
    tqtest::TempDir dir;
    const std::string archive = dir.Path() + "/held.zip";
    const std::string pic = Incompressible(5000, 1);
    MakeArchive(archive, {{"doc", "text"},
                          {"pic", pic},
                          {"big", Incompressible(5001, 2)},
                          {"empty", ""},
                          {"dup", "first"},
                          {"dup", "second"},
                          {"kept", "small"},
                          {"kept", Incompressible(5001, 3)},
                          {"sub/pic", "in a folder"}});
    auto isHeld = [](const std::string& name) { return name != "doc" && name != "sub/pic"; };
    CArchiveHelper helper;
    helper.SetEntryCap([&](const std::string& name) { return isHeld(name) ? 5000u : UINT64_MAX; });
    helper.SetHeldEntries(isHeld);
    const std::string out = dir.Path() + "/out";
    ASSERT_TRUE(helper.UnzipToFolder(archive, out));
    ASSERT_TRUE(helper.CheckHeldEntries());
    EXPECT_EQ(helper.SkippedEntries(), 2u);
    EXPECT_EQ(ReadFile(out + "/doc"), "text");
    EXPECT_EQ(ReadFile(out + "/sub/pic"), "in a folder");
    for (const char* name : {"pic", "big", "empty", "dup", "kept"})
        EXPECT_FALSE(Exists(out + "/" + name)) << name;

    CArchiveHelper plain;
    ASSERT_TRUE(plain.UnzipToFolder(archive, dir.Path() + "/plain"));
    EXPECT_EQ(ReadFile(dir.Path() + "/plain/pic"), pic);
    const std::pair<const char*, const char*> cases[] = {
        {"pic", nullptr}, {"empty", ""}, {"dup", "second"}, {"kept", "small"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        ASSERT_TRUE(helper.HoldsEntry(c.first));
        std::vector<uint8_t> bytes{1, 2, 3};
        ASSERT_TRUE(helper.ReadHeldEntry(c.first, bytes));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.second ? std::string(c.second) : pic);
    }
    // Read a second time, the same bytes.
    std::vector<uint8_t> again;
    ASSERT_TRUE(helper.ReadHeldEntry("pic", again));
    EXPECT_EQ(std::string(again.begin(), again.end()), pic);

    // Entries stored as they are and entries that deflate well come back
    // byte for byte too.
    std::string text;
    for (int n = 0; n < 3000; ++n)
        text += "line " + std::to_string(n % 97) + " of the text\r\n";
    const std::string mixed = dir.Path() + "/mixed.zip";
    {
        zipFile zf = zipOpen64(mixed.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(zf, nullptr);
        const std::pair<std::string, int> entries[] = {{"stored", 0}, {"text", Z_DEFLATED}, {"empty", 0}};
        for (const auto& e : entries) {
            zip_fileinfo info{};
            const std::string& bytes = e.first == "text" ? text : e.first == "stored" ? pic : std::string();
            ASSERT_EQ(zipOpenNewFileInZip64(zf, e.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, e.second,
                                            e.second ? Z_BEST_COMPRESSION : 0, 0),
                      ZIP_OK);
            if (!bytes.empty())
                zipWriteInFileInZip(zf, bytes.data(), static_cast<unsigned>(bytes.size()));
            zipCloseFileInZip(zf);
        }
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    }
    ASSERT_LT(ReadFile(mixed).size(), text.size() / 4);
    CArchiveHelper mixedReader;
    mixedReader.SetHeldEntries([](const std::string&) { return true; });
    ASSERT_TRUE(mixedReader.UnzipToFolder(mixed, dir.Path() + "/mixed"));
    ASSERT_TRUE(mixedReader.CheckHeldEntries());
    const std::pair<const char*, std::string> wanted[] = {{"stored", pic}, {"text", text}, {"empty", ""}};
    for (const auto& c : wanted) {
        std::vector<uint8_t> bytes{1};
        ASSERT_TRUE(mixedReader.ReadHeldEntry(c.first, bytes)) << c.first;
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.second) << c.first;
    }
    for (const char* name : {"big", "doc", "sub/pic", "none"}) {
        std::vector<uint8_t> bytes{1};
        EXPECT_FALSE(helper.HoldsEntry(name)) << name;
        EXPECT_FALSE(helper.ReadHeldEntry(name, bytes)) << name;
        EXPECT_TRUE(bytes.empty()) << name;
    }

    // The archive changed in place after the check (an entry larger than
    // any read-ahead, damaged near its start): the read fails and the
    // buffer comes back empty.
    const std::string large = Incompressible(600000, 9);
    const std::string changing = dir.Path() + "/changing.zip";
    MakeArchive(changing, {{"pic", large}});
    CArchiveHelper reader;
    reader.SetHeldEntries(isHeld);
    ASSERT_TRUE(reader.UnzipToFolder(changing, dir.Path() + "/changing"));
    ASSERT_TRUE(reader.CheckHeldEntries());
    const std::string image = ReadFile(changing);
    const size_t at = image.find(large.substr(1000, 64));
    ASSERT_NE(at, std::string::npos);
    PatchFile(changing, at, std::string(1, static_cast<char>(image[at] ^ 0x5a)));
    std::vector<uint8_t> damaged;
    EXPECT_FALSE(reader.ReadHeldEntry("pic", damaged));
    EXPECT_TRUE(damaged.empty());

    // A new unpacking forgets what the last one held, even when it fails.
    EXPECT_FALSE(helper.UnzipToFolder(dir.Path() + "/none.zip", out));
    EXPECT_FALSE(helper.HoldsEntry("pic"));
}

// A held entry that is damaged, shorter than recorded or over the total
// limit fails the check, and nothing is held any more; a damaged entry
// replaced by a later one of its name fails it too.
TEST(ArchiveHelper, DamagedHeldEntriesFail)
{
    tqtest::TempDir dir;
    const std::string pic = Incompressible(6000, 7);
    const std::string good = dir.Path() + "/good.zip";
    MakeArchive(good, {{"doc", "text"}, {"pic", pic}});
    const std::string bytes = ReadFile(good);
    const size_t data = bytes.find(pic.substr(200, 64));
    ASSERT_NE(data, std::string::npos);

    // Both records of the length say one byte more than the stream holds.
    std::string longer = bytes;
    for (const char* sig : {"PK\x03\x04", "PK\x01\x02"}) {
        for (size_t at = longer.find(sig); at != std::string::npos; at = longer.find(sig, at + 4)) {
            const bool local = sig[2] == '\x03';
            const size_t nameAt = at + (local ? 30 : 46);
            if (longer.compare(nameAt, 3, "pic") != 0)
                continue;
            longer.replace(at + (local ? 22 : 24), 4, Le32(6001));
        }
    }
    std::string flipped = bytes;
    flipped[data] = static_cast<char>(flipped[data] ^ 0x5a);
    struct Case {
        const char* what;
        std::string archive;
        CArchiveHelper::SLimits limits;
    };
    // The damaged entry first, a sound one of the same name appended after it.
    const std::string replaced = dir.Path() + "/replaced.zip";
    WriteFile(replaced, flipped);
    {
        zipFile zf = zipOpen64(replaced.c_str(), APPEND_STATUS_ADDINZIP);
        ASSERT_NE(zf, nullptr);
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip64(zf, "pic", &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                        Z_DEFAULT_COMPRESSION, 0),
                  ZIP_OK);
        zipWriteInFileInZip(zf, pic.data(), static_cast<unsigned>(pic.size()));
        zipCloseFileInZip(zf);
        ASSERT_EQ(zipClose(zf, nullptr), ZIP_OK);
    }
    const std::string twice = ReadFile(replaced);
    ASSERT_EQ(EntryNames(replaced), (std::vector<std::string>{"doc", "pic", "pic"}));
    const Case cases[] = {
        {"damaged data", flipped, {}},
        {"shorter than recorded", longer, {}},
        {"over the total", bytes, {16, 1u << 20, 6003}},
        {"over the entry limit", bytes, {16, 5999, 1u << 20}},
        {"damaged, then replaced", twice, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path() + "/bad.zip";
        WriteFile(path, c.archive);
        CArchiveHelper helper;
        helper.SetLimits(c.limits);
        helper.SetHeldEntries([](const std::string& name) { return name == "pic"; });
        ASSERT_TRUE(helper.UnzipToFolder(path, dir.Path() + "/x"));
        EXPECT_FALSE(helper.CheckHeldEntries());
        EXPECT_FALSE(helper.HoldsEntry("pic"));
        std::vector<uint8_t> out;
        EXPECT_FALSE(helper.ReadHeldEntry("pic", out));
    }
    CArchiveHelper helper;
    helper.SetLimits({16, 6000, 6004});
    helper.SetHeldEntries([](const std::string& name) { return name == "pic"; });
    EXPECT_TRUE(helper.UnzipToFolder(good, dir.Path() + "/y"));
    EXPECT_TRUE(helper.CheckHeldEntries());
    EXPECT_TRUE(helper.HoldsEntry("pic"));
    // Nothing held: nothing to check.
    CArchiveHelper plain;
    EXPECT_TRUE(plain.UnzipToFolder(good, dir.Path() + "/z"));
    EXPECT_TRUE(plain.CheckHeldEntries());
}

// Held entries read side by side: many threads, each reading every entry
// (stored and deflated, empty to larger than any read-ahead) through the
// same helper, all get every entry byte for byte. The reads follow the
// archive first opened, even once another file has taken its path.
TEST(ArchiveHelper, HeldEntriesReadSideBySide)
{
    tqtest::TempDir dir;
    const std::vector<SEntry> entries = {
        {"e0", "", true},
        {"e1", "x", false},
        {"e2", Lines(100), false},
        {"e3", Incompressible(5000, 3), true},
        {"e4", Incompressible(5000, 4), false},
        {"e5", Lines(70000), false},
        {"e6", Incompressible(300000, 6), false},
        {"e7", Incompressible(300000, 7), true},
        {"e8", Lines(1 << 20), false},
        {"e9", Incompressible(4097, 9), true},
        {"e10", Incompressible(65536, 10), false},
        {"e11", Lines(17), true},
    };
    std::vector<SEntry> all = entries;
    all.push_back({"doc", "written, not held", false});
    const std::string archive = dir.Path() + "/held.zip";
    MakeMixedArchive(archive, all);
    CArchiveHelper helper;
    helper.SetHeldEntries([](const std::string& name) { return name != "doc"; });
    ASSERT_TRUE(helper.UnzipToFolder(archive, dir.Path() + "/out"));
    ASSERT_TRUE(helper.CheckHeldEntries());
    EXPECT_EQ(ReadFile(dir.Path() + "/out/doc"), "written, not held");

    for (const SEntry& e : entries)
        EXPECT_EQ(helper.HeldEntrySize(e.name), e.bytes.size()) << e.name;
    for (const char* name : {"doc", "none", ""})
        EXPECT_EQ(helper.HeldEntrySize(name), 0u) << name;

    // Each thread starts at another entry and keeps its buffer from entry
    // to entry; the first mismatch of each is kept for the report.
    auto readAll = [&](const char* when) {
        SCOPED_TRACE(when);
        constexpr int kThreads = 8;
        std::vector<std::string> failures(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&, t] {
                std::vector<uint8_t> bytes;
                for (size_t k = 0; k < 2 * entries.size(); ++k) {
                    const SEntry& e = entries[(k + size_t(t)) % entries.size()];
                    if (!helper.ReadHeldEntry(e.name, bytes) || std::string(bytes.begin(), bytes.end()) != e.bytes) {
                        failures[size_t(t)] = e.name;
                        return;
                    }
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(failures[size_t(t)], "") << "thread " << t;
    };
    readAll("side by side");

    // Another archive with the same names renamed over the path, then the
    // path removed altogether: the held entries still come from the first.
    std::vector<SEntry> other = entries;
    for (SEntry& e : other)
        e.bytes = Lines(e.bytes.size() + 3);
    MakeMixedArchive(archive + ".new", other);
    ASSERT_EQ(::rename((archive + ".new").c_str(), archive.c_str()), 0);
    readAll("renamed over");
    ASSERT_EQ(::unlink(archive.c_str()), 0);
    readAll("removed");
}

// Many held entries, more than the threads checking them: one damaged
// entry anywhere fails the check and nothing is held any more; all sound,
// every one is held. The limits are weighed on the recorded lengths, the
// total counting the written entries.
TEST(ArchiveHelper, ManyHeldEntriesChecked)
{
    tqtest::TempDir dir;
    constexpr size_t kCount = 13;
    std::vector<SEntry> entries;
    uint64_t heldTotal = 0;
    for (size_t i = 0; i < kCount; ++i) {
        entries.push_back({"pic" + std::to_string(i), Incompressible(3000 + 500 * i, uint32_t(100 + i)), i % 3 == 0});
        heldTotal += entries.back().bytes.size();
    }
    const std::string doc = "a written entry";
    entries.push_back({"doc", doc, false});
    const std::string good = dir.Path() + "/good.zip";
    MakeMixedArchive(good, entries);
    const std::string image = ReadFile(good);
    const uint64_t largest = entries[kCount - 1].bytes.size();
    const uint64_t total = heldTotal + doc.size();
    const CArchiveHelper::SLimits roomy{64, 1u << 20, 1u << 24};

    // The entry's bytes stand in the archive as they are; one of them flipped.
    auto damaged = [&](size_t index) {
        std::string bytes = image;
        const size_t at = bytes.find(entries[index].bytes.substr(1000, 64));
        EXPECT_NE(at, std::string::npos);
        if (at != std::string::npos)
            bytes[at + 10] = static_cast<char>(bytes[at + 10] ^ 0x5a);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string archive;
        CArchiveHelper::SLimits limits;
        bool sound;
    };
    const Case cases[] = {
        {"all sound", image, roomy, true},
        {"first damaged", damaged(0), roomy, false},
        {"middle damaged", damaged(kCount / 2), roomy, false},
        {"last damaged", damaged(kCount - 1), roomy, false},
        {"limits met exactly", image, {64, largest, total}, true},
        {"the largest over the entry limit", image, {64, largest - 1, total}, false},
        {"the total over its limit", image, {64, largest, total - 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path() + "/case.zip";
        WriteFile(path, c.archive);
        CArchiveHelper helper;
        helper.SetLimits(c.limits);
        helper.SetHeldEntries([](const std::string& name) { return name != "doc"; });
        ASSERT_TRUE(helper.UnzipToFolder(path, dir.Path() + "/out"));
        EXPECT_EQ(helper.CheckHeldEntries(), c.sound);
        for (size_t i = 0; i < kCount; ++i) {
            const SEntry& e = entries[i];
            std::vector<uint8_t> bytes{1};
            EXPECT_EQ(helper.HoldsEntry(e.name), c.sound) << e.name;
            EXPECT_EQ(helper.HeldEntrySize(e.name), c.sound ? e.bytes.size() : 0u) << e.name;
            EXPECT_EQ(helper.ReadHeldEntry(e.name, bytes), c.sound) << e.name;
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.sound ? e.bytes : std::string()) << e.name;
        }
    }
}

// Truncated, corrupt and missing archives give false without a crash, and
// say which of the three they are.
TEST(ArchiveHelper, DamagedArchivesFail)
{
    tqtest::TempDir dir;
    const std::string good = dir.Path() + "/good.zip";
    MakeArchive(good, {{"file", std::string(20000, 'x') + "tail"}});
    const std::string bytes = ReadFile(good);

    auto le16 = [&bytes](size_t at) {
        return static_cast<size_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    const size_t dataStart = 30 + le16(26) + le16(28);                  // behind the local header
    const size_t central = le16(bytes.size() - 22 + 16);                // from the end record
    auto flip = [&bytes](size_t at) {
        std::string b = bytes;
        b[at] = static_cast<char>(b[at] ^ 0x55);
        return b;
    };
    // The checksum in both the entry's header and the directory, so only
    // the inflated bytes disagree with it.
    std::string checksum = bytes;
    checksum[14] = static_cast<char>(checksum[14] ^ 0x01);
    checksum[central + 16] = static_cast<char>(checksum[central + 16] ^ 0x01);
    using F = CArchiveHelper::EUnzipFault;
    const struct {
        const char* what;
        std::string bytes;
        F fault;
    } cases[] = {
        {"truncated", bytes.substr(0, bytes.size() / 2), F::Damaged},
        {"no end record", bytes.substr(0, bytes.size() - 10), F::Damaged},
        {"broken deflate stream", flip(dataStart), F::Damaged},
        {"directory checksum alone changed", flip(central + 16), F::Damaged},
        {"checksum mismatch", checksum, F::Checksum},
        {"empty file", "", F::NoArchive},
        {"not a zip", "hello world", F::NoArchive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.Path() + "/bad.zip";
        WriteFile(path, c.bytes);
        CArchiveHelper helper;
        EXPECT_FALSE(helper.UnzipToFolder(path, dir.Path() + "/x"));
        EXPECT_EQ(helper.UnzipFault(), c.fault);
    }
    CArchiveHelper helper;
    EXPECT_FALSE(helper.UnzipToFolder(dir.Path() + "/none.zip", dir.Path() + "/y"));
    EXPECT_EQ(helper.UnzipFault(), F::NoArchive);
    EXPECT_FALSE(helper.UnzipToFolder("", dir.Path() + "/y"));
    EXPECT_EQ(helper.UnzipFault(), F::NoArchive);
    // A named pipe is refused at once, not waited on for a writer.
    const std::string pipe = dir.Path() + "/pipe.zip";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(helper.UnzipToFolder(pipe, dir.Path() + "/y"));
    EXPECT_EQ(helper.UnzipFault(), F::NoArchive);
    // A good archive afterwards clears the fault.
    EXPECT_TRUE(helper.UnzipToFolder(good, dir.Path() + "/z"));
    EXPECT_EQ(helper.UnzipFault(), F::None);
}

// Folder creation and existence checks.
TEST(FileHelpers, FoldersAndExistence)
{
    tqtest::TempDir dir;
    const std::string base = dir.Path() + "/";
    EXPECT_TRUE(EnsureFolder(base + "a/b/c.txt", true));
    EXPECT_TRUE(FolderExists(base + "a/b"));
    EXPECT_FALSE(Exists(base + "a/b/c.txt"));
    EXPECT_TRUE(EnsureFolder(base + "d/e", false));
    EXPECT_TRUE(FolderExists(base + "d/e/"));
    WriteFile(base + "f", "x");
    EXPECT_TRUE(FileExists(base + "f"));
    EXPECT_TRUE(FileExists(base + "d"));
    EXPECT_FALSE(FolderExists(base + "f"));
    EXPECT_FALSE(FileExists(base + "missing"));

    EnsureFolder(base + "ro/inner/", false);
    WriteFile(base + "ro/inner/file", "x");
    ::chmod((base + "ro/inner/file").c_str(), 0444);
    ::chmod((base + "ro/inner").c_str(), 0555);
    RemoveFolder(base + "ro");
    EXPECT_FALSE(Exists(base + "ro"));
    RemoveFolder(base + "never-there");
}

// Copying replaces through a temporary file: a missing source or a failed
// copy leaves the destination as it was.
TEST(FileHelpers, CopyFileReplace)
{
    tqtest::TempDir dir;
    const std::string src = dir.Path() + "/src", dst = dir.Path() + "/dst";
    WriteFile(src, "new");
    WriteFile(dst, "old");
    EXPECT_TRUE(CopyFileReplace(src, dst));
    EXPECT_EQ(ReadFile(dst), "new");
    WriteFile(dst, "old");
    EXPECT_FALSE(CopyFileReplace(dir.Path() + "/missing", dst));
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_FALSE(CopyFileReplace(dir.Path(), dst));  // a folder is no source
    EXPECT_EQ(ReadFile(dst), "old");
    EXPECT_FALSE(CopyFileReplace(src, dir.Path() + "/no/such/folder/dst"));
}

// Sizes and time stamps, including the fall-backs and the 4 GiB saturation
// (a sparse file shows it without using the space).
TEST(FileHelpers, SizesAndTimes)
{
    tqtest::TempDir dir;
    const std::string f = dir.Path() + "/f";
    WriteFile(f, "12345");
    EXPECT_EQ(GetFileSizeOf(f), 5u);
    EXPECT_EQ(GetFileSizeOf(dir.Path() + "/missing"), 0u);

    const std::string sparse = dir.Path() + "/sparse";
    WriteFile(sparse, "");
    if (::truncate(sparse.c_str(), 5ll << 30) == 0) {
        EXPECT_EQ(GetFileSizeOf(sparse), 0xFFFFFFFFu);
    }

    std::tm local{};
    local.tm_year = 121;
    local.tm_mon = 1;
    local.tm_mday = 3;
    local.tm_hour = 9;
    local.tm_min = 5;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    const struct timespec times[2] = {{t, 0}, {t, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
    for (const SFileDateTime& d : {GetFileModifyTime(f), GetFileAccessTime(f)}) {
        EXPECT_EQ(d.year, 2021);
        EXPECT_EQ(d.month, 2);
        EXPECT_EQ(d.day, 3);
        EXPECT_EQ(d.hour, 9);
        EXPECT_EQ(d.minute, 5);
        EXPECT_EQ(d.second, 7);
    }
    const std::time_t now = std::time(nullptr);
    std::tm nowLocal{};
    localtime_r(&now, &nowLocal);
    const SFileDateTime missing = GetFileModifyTime(dir.Path() + "/missing");
    EXPECT_EQ(missing.year, nowLocal.tm_year + 1900);
    EXPECT_EQ(missing.month, nowLocal.tm_mon + 1);
}

// UTF-8 and wide text convert both ways; broken bytes become U+FFFD.
TEST(FileHelpers, TextConversions)
{
    const std::string text = "Tier 1 \xE5\xB1\x8F \xF0\x9F\x98\x80";
    const std::wstring wide = MultiByteToWide(text);
    EXPECT_EQ(wide, (std::wstring{L'T', L'i', L'e', L'r', L' ', L'1', L' ', 0x5C4F, L' ', 0x1F600}));
    EXPECT_EQ(WideToMultiByte(wide), text);
    EXPECT_EQ(MultiByteToWide("a\xFF" "b\xC0\xAF"), (std::wstring{L'a', 0xFFFD, L'b', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(MultiByteToWide("\xE5\xB1"), (std::wstring{0xFFFD, 0xFFFD}));
    EXPECT_EQ(WideToMultiByte(std::wstring{static_cast<wchar_t>(0xD800)}), "\xEF\xBF\xBD");
    EXPECT_EQ(MultiByteToWide(""), L"");
}
