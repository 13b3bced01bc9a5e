#pragma once
// Packs a folder into a ZIP archive and unpacks an archive into a folder.
// One object per job; each call closes its archive before it returns, except
// that an unpacking which held entries back keeps its archive open for them
// until the next unpacking or the object's end.
//
// Unpacking writes nothing outside the folder: absolute names, names with a
// drive letter and ".." steps are skipped, nothing is written through a
// symbolic link, and the number of entries, the size of one entry and the
// total size (counted from the bytes inflated) are capped.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class CArchiveHelper {
public:
    CArchiveHelper() = default;
    ~CArchiveHelper();
    CArchiveHelper(const CArchiveHelper&) = delete;
    CArchiveHelper& operator=(const CArchiveHelper&) = delete;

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

    // Entries held back: an entry whose relative name the function accepts
    // is not written to the folder; UnzipToFolder only applies its cap to the
    // recorded size and keeps the archive open. CheckHeldEntries then unpacks
    // them all and checks them like the others (limits, their length and
    // checksum), and ReadHeldEntry gives one entry's bytes straight into a
    // buffer of their size. Of several entries with one name, the last that
    // was not skipped counts. Null: every entry is written.
    using EntryFilter = std::function<bool(const std::string& relativeName)>;
    void SetHeldEntries(EntryFilter held) { m_held = std::move(held); }
    // True when every held entry of the last UnzipToFolder unpacks whole
    // within the limits (the total counting the written entries too); also
    // true when none is held. On false nothing is held any more. Uses a few
    // threads; may itself run on another thread while this object is
    // otherwise left alone.
    bool CheckHeldEntries();
    // Whether the last UnzipToFolder succeeded and held an entry of that name.
    bool HoldsEntry(const std::string& relativeName) const;
    // The recorded length of a held entry; 0 when none of that name is held.
    uint64_t HeldEntrySize(const std::string& relativeName) const;
    // Unpacks a held entry into the buffer, resized to the entry's length
    // (memory it already has is used). False, with the buffer empty, when no
    // such entry is held or it does not unpack to its recorded length and
    // checksum. Several calls may run at once on different threads, as long
    // as no other call on this object runs meanwhile.
    bool ReadHeldEntry(const std::string& relativeName, std::vector<uint8_t>& bytes) const;

    void SetLimits(const SLimits& limits) { m_limits = limits; }
    const SLimits& Limits() const { return m_limits; }
    // The entry the last ZipFolder could not add; empty when none.
    const std::string& FailedEntry() const { return m_failedEntry; }
    // Entries the last UnzipToFolder skipped as unsafe.
    uint32_t SkippedEntries() const { return m_skipped; }
    // Why the last UnzipToFolder failed: no archive (missing, unreadable or
    // not a ZIP archive), an entry whose checksum does not match its bytes,
    // an entry otherwise damaged (cut short, not inflating to its length),
    // a limit exceeded, or the folder not written. None after a success.
    enum class EUnzipFault { None, NoArchive, Checksum, Damaged, Limit, Write };
    EUnzipFault UnzipFault() const { return m_unzipFault; }

private:
    struct SHeldEntry {
        uint64_t centralOffset = 0;  // where the entry is recorded in the archive
        uint64_t index = 0;
        uint64_t size = 0;
    };
    void CloseHeldArchive();

    std::string m_folder;  // the folder being packed, without a trailing "/"
    std::string m_failedEntry;
    uint32_t m_skipped = 0;
    EUnzipFault m_unzipFault = EUnzipFault::None;
    SLimits m_limits;
    EntryCap m_entryCap;
    EntryFilter m_held;
    int m_heldDescriptor = -1;  // the archive of the held entries, kept open
    std::map<std::string, SHeldEntry> m_heldEntries;
    std::vector<SHeldEntry> m_heldToCheck;  // every held entry, those replaced by name too
    uint64_t m_writtenTotal = 0;            // bytes the last UnzipToFolder wrote
};
