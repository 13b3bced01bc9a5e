#pragma once
// Packs a folder into a ZIP archive and unpacks an archive into a folder.
// One object per job; each call closes its archive before it returns.
//
// Unpacking writes nothing outside the folder: absolute names, names with a
// drive letter and ".." steps are skipped, nothing is written through a
// symbolic link, and the number of entries, the size of one entry and the
// total size (counted from the bytes inflated) are capped.
#include <cstdint>
#include <functional>
#include <string>

class CArchiveHelper {
public:
    struct SLimits {
        uint32_t maxEntries = 16384;
        uint64_t maxEntryBytes = 256ull << 20;
        uint64_t maxTotalBytes = 1ull << 30;
    };

    // Packs the folder's files and sub-folders (symbolic links and other
    // special files are left out) into a new archive that replaces the old
    // one only when every entry was added. False when the folder is missing,
    // the archive cannot be written or an entry could not be added
    // (FailedEntry names it); no partial archive is left.
    bool ZipFolder(const std::string& folder, const std::string& archive);
    // Unpacks every entry into the folder (created when missing). False when
    // the archive is missing, truncated or corrupt, an entry cannot be
    // written or a limit is exceeded; entries already written stay.
    bool UnzipToFolder(const std::string& archive, const std::string& folder);

    // The path of an entry relative to the folder of the last ZipFolder
    // (one byte is cut when there was none). False, with the result empty,
    // when the path is shorter than that folder and its separator.
    bool RelativeEntryName(const std::string& path, std::string& result) const;

    // A cap of its own for some entries: an entry whose relative name the
    // function gives a cap for, and whose recorded or inflated size is above
    // it, is skipped (not written, counted in SkippedEntries) and the
    // unpacking goes on. Null: no such caps.
    using EntryCap = std::function<uint64_t(const std::string& relativeName)>;
    void SetEntryCap(EntryCap cap) { m_entryCap = std::move(cap); }

    void SetLimits(const SLimits& limits) { m_limits = limits; }
    const SLimits& Limits() const { return m_limits; }
    // The entry the last ZipFolder could not add; empty when none.
    const std::string& FailedEntry() const { return m_failedEntry; }
    // Entries the last UnzipToFolder skipped as unsafe.
    uint32_t SkippedEntries() const { return m_skipped; }

private:
    std::string m_folder;  // the folder being packed, without a trailing "/"
    std::string m_failedEntry;
    uint32_t m_skipped = 0;
    SLimits m_limits;
    EntryCap m_entryCap;
};
