#pragma once
// Small file operations used when projects, packages and presets are made
// from and unpacked into ordinary folders. Paths are UTF-8 byte strings
// with "/" as separator. Nothing here throws or touches the process locale.
#include <cstdint>
#include <string>

namespace tqfile {

// Local date and time of a file stamp.
struct SFileDateTime {
    int32_t year = 0;    // in full
    int32_t month = 0;   // 1 to 12
    int32_t day = 0;     // 1 to 31
    int32_t hour = 0;    // 0 to 23
    int32_t minute = 0;
    int32_t second = 0;
};

// Creates every missing folder of the path; with isFile set the last part
// names a file and is not created. Always true.
bool EnsureFolder(const std::string& path, bool isFile);
// True when the path, with "/" appended when missing, is an existing folder.
bool FolderExists(const std::string& path);
// True when anything exists at the path (a folder counts too).
bool FileExists(const std::string& path);
// Copies the source to the destination through a temporary file beside it,
// renamed into place: a failed copy or missing source leaves the
// destination as it was. True when the copy succeeded.
bool CopyFileReplace(const std::string& source, const std::string& destination);
// Writes the bytes to a temporary file beside the path and renames it over
// the path: a failed write leaves the old file as it was.
enum class EReplaceResult { Written, WriteFailed, NotPutInPlace };
EReplaceResult ReplaceFileContents(const std::string& path, const std::string& bytes);
bool WriteFileReplace(const std::string& path, const std::string& bytes);
// Removes the file or folder with everything inside; read-only entries are
// made writable first. A missing path is no error.
void RemoveFolder(const std::string& path);

// UTF-8 to wide characters and back; bytes that are not UTF-8, and
// characters that have no UTF-8 form, become U+FFFD.
std::wstring MultiByteToWide(const std::string& text);
std::string WideToMultiByte(const std::wstring& text);

// Size in bytes; 0 when nothing can be examined at the path, 0xFFFFFFFF
// for a file of 4 GiB or more.
uint32_t GetFileSizeOf(const std::string& path);
// Local time of the last modification or access; the current local time
// when the file cannot be examined.
SFileDateTime GetFileModifyTime(const std::string& path);
SFileDateTime GetFileAccessTime(const std::string& path);

} // namespace tqfile
