/*
 * Packs and unpacks ZIP archives through minizip, building each output file under a temporary name
 * and renaming it into place once complete. Packing walks the folder recursively. Unpacking opens
 * the archive once and reads it through callbacks that work on duplicates of that descriptor.
 * Entries held back are only noted by their position in the archive; after a successful unpacking
 * the descriptor stays with the object, and CheckHeldEntries and ReadHeldEntry open handles of
 * their own on it. CloseHeldArchive ends that state.
 */
#include "tqxmlarchive/ArchiveHelper.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include "tqcommon/ParallelRun.h"
#include "tqxmlarchive/FileHelpers.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kChunk = 64 * 1024;
// In bytes; an entry with a longer name makes the whole unpacking fail as Damaged rather than
// being skipped.
constexpr size_t kMaxEntryName = 1024;

std::string WithoutTrailingSlash(std::string path)
{
    // A lone "/" is kept, so the root folder does not turn into an empty path: "a//" gives "a",
    // "/" stays "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// ---- packing -------------------------------------------------------------

zip_fileinfo InfoFor(const std::string& path, bool folder)
{
    // The zeroed dosDate matters: minizip takes the time from tmz_date only when dosDate is 0. A
    // path that cannot be examined gets the current time.
    zip_fileinfo info{};
    struct stat st;
    std::time_t t = std::time(nullptr);
    if (::stat(path.c_str(), &st) == 0)
        t = st.st_mtime;
    std::tm local{};
    localtime_r(&t, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    // The C library counts years from 1900 while minizip is given the full year: 124 becomes 2024.
    // The month stays 0 to 11 in both.
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    if (folder)
        info.external_fa = 0x10;  // the folder attribute
    return info;
}

bool AddFolderEntry(zipFile zf, const std::string& name, const std::string& path)
{
    const zip_fileinfo info = InfoFor(path, true);
    // The trailing "/" is what marks the entry as a folder; UnzipToFolder tests for it. Because
    // folders have entries of their own, empty ones survive packing and unpacking.
    const std::string entry = name + "/";
    if (zipOpenNewFileInZip64(zf, entry.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) != ZIP_OK)
        return false;
    return zipCloseFileInZip(zf) == ZIP_OK;
}

bool AddFileEntry(zipFile zf, const std::string& name, const std::string& path)
{
    // Opened before the entry is begun, so a file that cannot be read leaves no half-made entry in
    // the archive.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const zip_fileinfo info = InfoFor(path, false);
    // The final 1 asks for the ZIP64 form. The size is not known to the kit when it writes the
    // entry's header, and without this form an entry of 4 GiB or more could not be recorded.
    if (zipOpenNewFileInZip64(zf, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                              Z_DEFAULT_COMPRESSION, 1) != ZIP_OK) {
        ::close(fd);
        return false;
    }
    std::vector<char> buf(kChunk);
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (zipWriteInFileInZip(zf, buf.data(), static_cast<unsigned>(n)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    // Closing writes out the rest of the compressed data with the checksum and sizes, so its
    // failure counts as much as a failed write. It runs after a read error too, to end the open
    // entry.
    if (zipCloseFileInZip(zf) != ZIP_OK)
        ok = false;
    return ok;
}

// Adds the folder's entries in the order the file system lists them, each
// sub-folder's entry before its contents. Stops at the first failure and
// names the entry.
bool AddContents(zipFile zf, const std::string& folder, const std::string& prefix, std::string& failed)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        failed = prefix.empty() ? std::string(".") : prefix;
        return false;
    }
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) {
            failed = prefix.empty() ? std::string(".") : prefix;
            return false;
        }
        const std::string leaf = it->path().filename().string();
        const std::string name = prefix.empty() ? leaf : prefix + "/" + leaf;
        const std::string path = it->path().string();
        // Examines the entry itself, not what a link points to. A link to a folder is therefore
        // neither a directory nor a regular file here, and the recursion cannot run in circles
        // through links.
        const fs::file_status st = it->symlink_status(ec);
        if (fs::is_directory(st)) {
            if (!AddFolderEntry(zf, name, path) || !AddContents(zf, path, name, failed)) {
                // A failure further down has already named its entry, such as "a/b.txt", and that
                // more exact name must stay. It is still empty only when the folder's own entry
                // could not be added.
                if (failed.empty())
                    failed = name;
                return false;
            }
        } else if (fs::is_regular_file(st)) {
            if (!AddFileEntry(zf, name, path)) {
                failed = name;
                return false;
            }
        }
        // Links and special files are left out.
    }
    return true;
}

// ---- reading an archive ---------------------------------------------------

// The archive is read through a buffer of its own: the kit asks for small
// pieces and seeks before each one, which through stdio costs a seek and a
// read call per piece. An archive that fits the buffer is read once, whole
// (the kit first searches the end of the file backwards, then reads from
// the front); a larger one through a window starting at the piece asked for.
constexpr size_t kReadBuffer = 256 * 1024;

// One open handle as minizip sees it. `pos` is the logical position that seeking moves; the buffer
// holds the file's bytes from bufferStart for bufferLength bytes. Once set, `failed` stays set for
// the life of the handle.
struct SArchiveFile {
    int fd = -1;
    uint64_t size = 0;
    uint64_t pos = 0;
    uint64_t bufferStart = 0;
    size_t bufferLength = 0;
    bool failed = false;
    std::vector<char> buffer;
};

// Takes the descriptor over; null (the descriptor closed) when it is no
// regular file or no memory is to be had.
SArchiveFile* NewArchiveFile(int fd)
{
    struct stat st;
    SArchiveFile* file = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        try {
            file = new SArchiveFile;
            // The buffer has between 1 byte and 256 KiB: an empty file gets 1 byte, a 10 KiB file
            // 10 KiB, a 5 MiB file 256 KiB.
            file->buffer.resize(static_cast<size_t>(std::min<uint64_t>(kReadBuffer, std::max<off_t>(st.st_size, 1))));
        } catch (const std::bad_alloc&) {
            delete file;
            file = nullptr;
        }
    }
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    file->fd = fd;
    file->size = static_cast<uint64_t>(st.st_size);
    return file;
}

// `descriptor` points to an open descriptor of the archive, duplicated for
// the new handle: reads go through pread, so several handles on one open
// file do not disturb each other, and they all read the file first opened
// even when another is renamed over its path meanwhile.
voidpf ZCALLBACK OpenArchiveFile(voidpf, const void* descriptor, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !descriptor)
        return nullptr;
    // The duplicate belongs to this handle and is closed by CloseArchiveFile, so closing a handle
    // leaves the caller's descriptor open.
    const int fd = ::fcntl(*static_cast<const int*>(descriptor), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    return NewArchiveFile(fd);
}

uLong ZCALLBACK ReadArchiveFile(voidpf, voidpf stream, void* out, uLong size)
{
    auto* file = static_cast<SArchiveFile*>(stream);
    char* to = static_cast<char*>(out);
    uLong done = 0;
    // Each pass either copies what the buffer holds at the position or refills the buffer there.
    // The result is shorter than asked for at the end of the file or after a read error.
    while (done < size) {
        if (file->pos >= file->bufferStart && file->pos < file->bufferStart + file->bufferLength) {
            const size_t at = static_cast<size_t>(file->pos - file->bufferStart);
            const size_t n = std::min<size_t>(file->bufferLength - at, size - done);
            std::memcpy(to + done, file->buffer.data() + at, n);
            done += n;
            file->pos += n;
            continue;
        }
        if (file->pos >= file->size)
            break;
        // A 100 KiB file is always loaded from offset 0. In a 300 KiB file a read at 299 KiB loads
        // a window that starts there and holds only the last 1 KiB.
        const uint64_t start = file->size <= file->buffer.size() ? 0 : file->pos;
        ssize_t n;
        do
            n = ::pread(file->fd, file->buffer.data(), file->buffer.size(), static_cast<off_t>(start));
        while (n < 0 && errno == EINTR);
        if (n < 0)
            file->failed = true;
        file->bufferStart = start;
        file->bufferLength = n > 0 ? static_cast<size_t>(n) : 0;
        // If the refill did not reach the position, for instance because the file has become
        // shorter since it was opened, another pass would read the same bytes again without end.
        if (n <= 0 || file->pos >= start + file->bufferLength)
            break;
    }
    return done;
}

uLong ZCALLBACK WriteArchiveFile(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK TellArchiveFile(voidpf, voidpf stream) { return static_cast<SArchiveFile*>(stream)->pos; }

long ZCALLBACK SeekArchiveFile(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* file = static_cast<SArchiveFile*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = file->pos;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = file->size;
        break;
    default:
        return -1;
    }
    // Tested before adding, because the unsigned sum would wrap to a small position. A position
    // past the end is accepted; reading there gives 0 bytes. The buffer is left alone, so a short
    // seek can still be served from it.
    if (offset > UINT64_MAX - base)
        return -1;
    file->pos = base + offset;
    return 0;
}

int ZCALLBACK CloseArchiveFile(voidpf, voidpf stream)
{
    auto* file = static_cast<SArchiveFile*>(stream);
    const int rc = ::close(file->fd);
    delete file;
    return rc;
}

// Lets the kit tell a short read caused by an error from one at the end of the file.
int ZCALLBACK ArchiveFileError(voidpf, voidpf stream) { return static_cast<SArchiveFile*>(stream)->failed ? 1 : 0; }

unzFile OpenArchive(int descriptor)
{
    zlib_filefunc64_def functions{};
    functions.zopen64_file = OpenArchiveFile;
    functions.zread_file = ReadArchiveFile;
    functions.zwrite_file = WriteArchiveFile;
    functions.ztell64_file = TellArchiveFile;
    functions.zseek64_file = SeekArchiveFile;
    functions.zclose_file = CloseArchiveFile;
    functions.zerror_file = ArchiveFileError;
    // The address of the local parameter takes the place of a path. OpenArchiveFile reads the
    // number through it and duplicates it while this call runs, so the pointer need not live
    // longer. The caller still owns its descriptor, also when null is returned.
    return unzOpen2_64(&descriptor, &functions);
}

// ---- unpacking -----------------------------------------------------------

// Whether the file begins as a ZIP archive does: with an entry's local
// header, or with the end record of an empty archive.
bool StartsAsArchive(int descriptor)
{
    // Used only after opening has failed, to choose between Damaged and NoArchive. A file of fewer
    // than 4 bytes gives a short read and counts as no archive.
    unsigned char head[4] = {};
    if (::pread(descriptor, head, sizeof head, 0) != ssize_t(sizeof head))
        return false;
    return head[0] == 'P' && head[1] == 'K' && ((head[2] == 3 && head[3] == 4) || (head[2] == 5 && head[3] == 6));
}

// The entry name as a relative path below the folder, with "\" taken as a
// separator; empty when the name would leave the folder.
std::string SafeRelativeName(std::string name)
{
    for (char& c : name) {
        if (c == '\\')
            c = '/';
    }
    if (name.empty() || name[0] == '/')
        return std::string();
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return std::string();
    std::string out;
    size_t start = 0;
    // Empty and "." steps are dropped, so "./a//b" and "a\b" both give "a/b" when the slashes are
    // sorted out. A ".." step refuses the whole name, even "a/../b", which would have stayed
    // inside. The last part ends at the name's size, and start then passes it, which ends the
    // loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..")
            return std::string();
        if (!part.empty() && part != ".") {
            if (!out.empty())
                out += '/';
            out += part;
        }
        start = end + 1;
    }
    return out;
}

// Creates the folders of the relative path below the root, refusing to pass
// through anything that is not a real folder (a symbolic link above all).
bool MakeSafeFolders(const std::string& root, const std::string& relativeFolders)
{
    std::string path = root;
    size_t start = 0;
    while (start < relativeFolders.size()) {
        size_t end = relativeFolders.find('/', start);
        if (end == std::string::npos)
            end = relativeFolders.size();
        path += "/" + relativeFolders.substr(start, end - start);
        struct stat st;
        // lstat looks at the link itself, so a link to a folder is refused like a file. For the
        // root "/t" and "a/b", first "/t/a" and then "/t/a/b" is examined or made.
        if (::lstat(path.c_str(), &st) == 0) {
            if (!S_ISDIR(st.st_mode))
                return false;
        } else if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

// Written also stands for folder entries and held entries that were accepted. Skipped is counted
// and the unpacking goes on; Failed ends it.
enum class EntryResult { Written, Skipped, Failed };

} // namespace

bool CArchiveHelper::ZipFolder(const std::string& folder, const std::string& archive)
{
    m_failedEntry.clear();
    if (folder.empty() || archive.empty() || !tqfile::FolderExists(folder))
        return false;
    const size_t slash = archive.rfind('/');
    if (slash != std::string::npos) {
        const std::string archiveFolder = archive.substr(0, slash + 1);
        tqfile::EnsureFolder(archiveFolder, false);
        if (!tqfile::FolderExists(archiveFolder))
            return false;
    }
    // Stays set after the call, because RelativeEntryName cuts paths by its length.
    m_folder = WithoutTrailingSlash(folder);

    // Written beside the archive and renamed into place only when complete.
    std::string temp = archive + ".XXXXXX";
    // Makes a file with a name not yet in use. It lies in the archive's own folder, so the rename
    // stays within one file system. Only the name is needed further on, as minizip opens the file
    // by path.
    const int fd = ::mkstemp(&temp[0]);
    if (fd < 0)
        return false;
    ::close(fd);
    zipFile zf = zipOpen64(temp.c_str(), APPEND_STATUS_CREATE);
    if (!zf) {
        ::unlink(temp.c_str());
        return false;
    }
    const bool added = AddContents(zf, m_folder, std::string(), m_failedEntry);
    // Runs even when adding failed, since it also releases the handle. It writes the archive's
    // central directory, without which the file cannot be read, so its result decides as well.
    const bool closed = zipClose(zf, nullptr) == ZIP_OK;
    if (!added || !closed || ::rename(temp.c_str(), archive.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return tqfile::FileExists(archive);
}

bool CArchiveHelper::RelativeEntryName(const std::string& path, std::string& result) const
{
    // Only lengths are compared, so the path must really lie below the folder. After packing
    // "/p/a" the cut is 5: "/p/a/x.xml" gives "x.xml", "/p/a/" gives an empty name and true, and
    // "/p/a" gives false.
    const size_t cut = m_folder.size() + 1;
    if (path.size() < cut) {
        result.clear();
        return false;
    }
    result = path.substr(cut);
    return true;
}

CArchiveHelper::~CArchiveHelper() { CloseHeldArchive(); }

void CArchiveHelper::CloseHeldArchive()
{
    if (m_heldDescriptor >= 0)
        ::close(m_heldDescriptor);
    // The descriptor and both lists are reset together, so a second call does nothing and lookups
    // find no entry of a closed archive.
    m_heldDescriptor = -1;
    m_heldEntries.clear();
    m_heldToCheck.clear();
}

bool CArchiveHelper::UnzipToFolder(const std::string& archive, const std::string& folder)
{
    CloseHeldArchive();
    m_skipped = 0;
    // The fault is set ahead of each step to what a return from that step would mean, which is why
    // it changes several times before the archive is open.
    m_unzipFault = EUnzipFault::NoArchive;
    if (archive.empty() || folder.empty() || !tqfile::FileExists(archive))
        return false;
    m_unzipFault = EUnzipFault::Write;
    tqfile::EnsureFolder(folder, false);
    if (!tqfile::FolderExists(folder))
        return false;
    m_unzipFault = EUnzipFault::NoArchive;
    const std::string root = WithoutTrailingSlash(folder);

    // Not blocking: a named pipe at the path is refused, not waited on.
    const int descriptor = ::open(archive.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return false;
    unzFile uf = OpenArchive(descriptor);
    unz_global_info64 global{};
    if (!uf || unzGetGlobalInfo64(uf, &global) != UNZ_OK || global.number_entry > m_limits.maxEntries) {
        // `global` starts zeroed, so a count above the limit can only come from an end record that
        // was really read.
        if (uf && global.number_entry > m_limits.maxEntries)
            m_unzipFault = EUnzipFault::Limit;
        else if (StartsAsArchive(descriptor))
            m_unzipFault = EUnzipFault::Damaged;  // an archive cut short, or its directory broken
        if (uf)
            unzClose(uf);
        ::close(descriptor);
        return false;
    }

    // Counts inflated bytes, including those of an entry dropped part-way over its cap. Held
    // entries are not inflated here and add nothing.
    uint64_t total = 0;
    std::vector<char> buf(kChunk);
    EUnzipFault fault = EUnzipFault::Damaged;  // why an entry failed
    auto extractCurrent = [&]() -> EntryResult {
        fault = EUnzipFault::Damaged;
        unz_file_info64 info{};
        char nameBuf[kMaxEntryName + 1] = {};
        if (unzGetCurrentFileInfo64(uf, &info, nameBuf, sizeof nameBuf - 1, nullptr, 0, nullptr, 0) != UNZ_OK)
            return EntryResult::Failed;
        if (info.size_filename > kMaxEntryName)
            return EntryResult::Failed;
        const std::string stored(nameBuf, info.size_filename);
        const bool isFolder = !stored.empty() && (stored.back() == '/' || stored.back() == '\\');
        const std::string rel = SafeRelativeName(stored);
        // A folder name that reduces to nothing may mean the target folder itself or a place
        // outside it; adding "x" tells them apart. "./" becomes "./x" and gives "x", so it is
        // accepted; "../" becomes "../x" and gives nothing, so it is skipped.
        if (rel.empty())
            return isFolder && SafeRelativeName(stored + "x") == "x" ? EntryResult::Written : EntryResult::Skipped;
        if (isFolder)
            return MakeSafeFolders(root, rel) ? EntryResult::Written : EntryResult::Skipped;

        const bool held = m_held && m_held(rel);
        std::string target;
        if (!held) {
            const size_t slash = rel.rfind('/');
            if (slash != std::string::npos && !MakeSafeFolders(root, rel.substr(0, slash)))
                return EntryResult::Skipped;
            target = root + "/" + rel;
            struct stat st;
            // A file cannot be renamed over a folder, so this is found out before anything is
            // inflated.
            if (::lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
                fault = EUnzipFault::Write;
                return EntryResult::Failed;
            }
        }
        const uint64_t cap = m_entryCap ? m_entryCap(rel) : UINT64_MAX;
        // The recorded size is tested first to save inflating; the loop below tests the inflated
        // bytes too, as the record may be wrong. A size equal to the cap passes: with a cap of
        // 100, 100 is kept and 101 skipped.
        if (info.uncompressed_size > cap)
            return EntryResult::Skipped;

        if (held) {
            // Checked in full by CheckHeldEntries.
            unz64_file_pos pos{};
            if (unzGetFilePos64(uf, &pos) != UNZ_OK)
                return EntryResult::Failed;
            const SHeldEntry entry{pos.pos_in_zip_directory, pos.num_of_file, info.uncompressed_size};
            // A later entry of the same name replaces the earlier one here, while the list keeps
            // both: two entries "a.xml" leave one name to read and two entries to check.
            m_heldEntries[rel] = entry;
            m_heldToCheck.push_back(entry);
            return EntryResult::Written;
        }

        if (unzOpenCurrentFile(uf) != UNZ_OK)
            return EntryResult::Failed;
        // A temporary file renamed over the target replaces a link instead of
        // writing through it.
        std::string temp = target + ".XXXXXX";
        const int fd = ::mkstemp(&temp[0]);
        if (fd < 0) {
            unzCloseCurrentFile(uf);
            fault = EUnzipFault::Write;
            return EntryResult::Failed;
        }
        bool ok = true;
        uint64_t entryBytes = 0;
        for (;;) {
            const int n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()));
            if (n < 0) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            entryBytes += static_cast<uint64_t>(n);
            total += static_cast<uint64_t>(n);
            if (entryBytes > cap) {
                unzCloseCurrentFile(uf);
                ::close(fd);
                ::unlink(temp.c_str());
                return EntryResult::Skipped;
            }
            // Tested before the piece is written, so no byte beyond a limit reaches the disk.
            if (entryBytes > m_limits.maxEntryBytes || total > m_limits.maxTotalBytes) {
                fault = EUnzipFault::Limit;
                ok = false;
                break;
            }
            const char* p = buf.data();
            size_t left = static_cast<size_t>(n);
            // write may take only part of the piece, so the rest is offered again. A result of 0
            // counts as a failure, as repeating it might never end.
            while (ok && left > 0) {
                const ssize_t w = ::write(fd, p, left);
                if (w < 0 && errno == EINTR)
                    continue;
                if (w <= 0) {
                    fault = EUnzipFault::Write;
                    ok = false;
                }
                else {
                    p += w;
                    left -= static_cast<size_t>(w);
                }
            }
            if (!ok)
                break;
        }
        // A stream that ends early is no CRC error to the kit: the inflated
        // length must match the recorded one as well.
        if (ok && entryBytes != info.uncompressed_size)
            ok = false;
        const int closed = unzCloseCurrentFile(uf);  // a CRC mismatch shows here
        if (closed != UNZ_OK) {
            // The fault is changed only while the entry was still good, so an earlier cause such
            // as Limit or Write is not covered up by a checksum that fails as a result.
            if (ok && closed == UNZ_CRCERROR)
                fault = EUnzipFault::Checksum;
            ok = false;
        }
        // Some file systems report a failed write only on closing, so this is checked before the
        // file is put in place.
        if (::close(fd) != 0 && ok) {
            fault = EUnzipFault::Write;
            ok = false;
        }
        if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
            fault = EUnzipFault::Write;
            ok = false;
        }
        if (!ok) {
            ::unlink(temp.c_str());
            return EntryResult::Failed;
        }
        return EntryResult::Written;
    };

    bool ok = true;
    int rc = unzGoToFirstFile(uf);
    // The recorded count drives the loop: a directory that ends sooner is Damaged, while the
    // result of stepping past the last entry is not looked at. An archive with no entries
    // succeeds.
    for (uint64_t i = 0; i < global.number_entry; ++i) {
        if (rc != UNZ_OK) {
            fault = EUnzipFault::Damaged;
            ok = false;
            break;
        }
        const EntryResult r = extractCurrent();
        if (r == EntryResult::Failed) {
            ok = false;
            break;
        }
        if (r == EntryResult::Skipped)
            ++m_skipped;
        rc = unzGoToNextFile(uf);
    }
    m_writtenTotal = total;
    m_unzipFault = ok ? EUnzipFault::None : fault;
    unzClose(uf);
    // unzClose released only the handle's duplicate. The descriptor itself now either passes to
    // the object, for the held entries, or is closed here.
    if (ok && !m_heldToCheck.empty()) {
        m_heldDescriptor = descriptor;
    } else {
        m_heldEntries.clear();
        m_heldToCheck.clear();
        ::close(descriptor);
    }
    return ok;
}

bool CArchiveHelper::CheckHeldEntries()
{
    if (m_heldToCheck.empty())
        return true;
    // Each entry must inflate to its recorded length, so the limits can be
    // weighed on the recorded lengths before anything is inflated.
    uint64_t total = m_writtenTotal;
    for (const SHeldEntry& entry : m_heldToCheck) {
        // Subtracting from the limit avoids a sum that could wrap. With a limit of 1000 and a
        // total of 900, an entry of 100 passes and 101 fails; a total already above the limit
        // leaves room for 0.
        if (entry.size > m_limits.maxEntryBytes || entry.size > m_limits.maxTotalBytes - std::min(total, m_limits.maxTotalBytes)) {
            CloseHeldArchive();
            return false;
        }
        total += entry.size;
    }
    auto check = [this](unzFile uf, const SHeldEntry& entry, std::vector<char>& buf) {
        unz64_file_pos pos{};
        pos.pos_in_zip_directory = entry.centralOffset;
        pos.num_of_file = entry.index;
        if (unzGoToFilePos64(uf, &pos) != UNZ_OK || unzOpenCurrentFile(uf) != UNZ_OK)
            return false;
        bool ok = true;
        uint64_t entryBytes = 0;
        for (;;) {
            const int n = unzReadCurrentFile(uf, buf.data(), static_cast<unsigned>(buf.size()));
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            entryBytes += static_cast<uint64_t>(n);
            // Stops at the first piece that goes beyond the recorded length, so an entry with a
            // false length is not inflated to its end.
            if (entryBytes > entry.size) {
                ok = false;
                break;
            }
        }
        if (entryBytes != entry.size)
            ok = false;
        if (unzCloseCurrentFile(uf) != UNZ_OK)  // a CRC mismatch shows here
            ok = false;
        return ok;
    };
    // Side by side, each thread with a handle of its own; one failed entry
    // stops the others at their next entry.
    const unsigned threads = unsigned(std::min<size_t>(ParallelThreads(), m_heldToCheck.size()));
    std::atomic<bool> sound{true};
    std::atomic<size_t> next{0};
    // The items handed out here are workers, not entries, so that one handle and one buffer serve
    // many entries. Each worker draws entry numbers from `next`. If fewer threads could be
    // started, the remaining workers run later, find the numbers used up and finish.
    RunInParallel(threads, threads, [&](size_t) {
        // Running out of memory must be caught inside the worker, because an exception that leaves
        // a thread's function ends the program.
        try {
            std::vector<char> buf(kChunk);
            unzFile uf = OpenArchive(m_heldDescriptor);
            if (!uf) {
                sound = false;
                return;
            }
            for (size_t i = next++; i < m_heldToCheck.size() && sound; i = next++) {
                if (!check(uf, m_heldToCheck[i], buf))
                    sound = false;
            }
            unzClose(uf);
        } catch (const std::bad_alloc&) {
            sound = false;
        }
    });
    if (!sound) {
        CloseHeldArchive();
        return false;
    }
    return true;
}

bool CArchiveHelper::HoldsEntry(const std::string& relativeName) const
{
    return m_heldEntries.count(relativeName) != 0;
}

uint64_t CArchiveHelper::HeldEntrySize(const std::string& relativeName) const
{
    const auto it = m_heldEntries.find(relativeName);
    return it == m_heldEntries.end() ? 0 : it->second.size;
}

bool CArchiveHelper::ReadHeldEntry(const std::string& relativeName, std::vector<uint8_t>& bytes) const
{
    bytes.clear();
    const auto it = m_heldEntries.find(relativeName);
    if (it == m_heldEntries.end() || m_heldDescriptor < 0)
        return false;
    const SHeldEntry entry = it->second;
    // Beyond max_size, resize throws length_error, which the handler below does not catch; it
    // takes only bad_alloc.
    if (entry.size > bytes.max_size())
        return false;
    // A handle of this call's own on the archive kept open: calls may run
    // side by side.
    unzFile uf = OpenArchive(m_heldDescriptor);
    if (!uf)
        return false;
    unz64_file_pos pos{};
    pos.pos_in_zip_directory = entry.centralOffset;
    pos.num_of_file = entry.index;
    unz_file_info64 info{};
    // The length is compared with the one noted during unpacking before the buffer is sized, so a
    // position that leads to a different record is refused early.
    if (unzGoToFilePos64(uf, &pos) != UNZ_OK ||
        unzGetCurrentFileInfo64(uf, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        info.uncompressed_size != entry.size || unzOpenCurrentFile(uf) != UNZ_OK) {
        unzClose(uf);
        return false;
    }
    bool ok = true;
    try {
        bytes.resize(static_cast<size_t>(entry.size));
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    size_t got = 0;
    while (ok && got < bytes.size()) {
        // minizip takes the length as unsigned but returns the count as int, so a request must
        // stay within int's range. An entry of 2.5 GiB is read as 1, 1 and 0.5 GiB.
        const size_t ask = std::min(bytes.size() - got, size_t(1) << 30);
        const int n = unzReadCurrentFile(uf, bytes.data() + got, static_cast<unsigned>(ask));
        // Reaching the end before the buffer is full is an error as well. An entry of length 0
        // never enters the loop and succeeds with an empty buffer if closing does.
        if (n <= 0) {
            ok = false;
            break;
        }
        got += static_cast<size_t>(n);
    }
    if (unzCloseCurrentFile(uf) != UNZ_OK)  // a CRC mismatch shows here
        ok = false;
    unzClose(uf);
    if (!ok)
        bytes.clear();
    return ok;
}
