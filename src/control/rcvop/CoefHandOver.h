#pragma once
// The hand-over files of the coefficient-file transfers and the two header
// probes. The coefficient stores read and write only paths in the local
// 8-bit code page, so a user's file passes through a working file in the
// Documents folder ("Halvane/VelmoraTQ/Temp/"), copied with Unicode paths.
// Every call gets a working file of its own, removed when the call ends;
// a read puts its file in place of the target only once it is complete.
#include <cstdint>
#include <string>

#include <QString>

namespace tqctl {

// The coefficient file's type: the text after the last "." of its name, or
// the whole name when it has none.
QString CoefFileType(const QString& path);

// A working file "temp-<unique>.<type>" in the hand-over folder; the file is
// removed (if it exists) when the object goes.
class CCoefHandOverFile {
public:
    explicit CCoefHandOverFile(const QString& type);
    ~CCoefHandOverFile();
    CCoefHandOverFile(const CCoefHandOverFile&) = delete;
    CCoefHandOverFile& operator=(const CCoefHandOverFile&) = delete;

    // False when the folder cannot be made or the path has no local 8-bit
    // form (the stores could not open it).
    bool Usable() const { return m_bUsable; }
    const QString& Path() const { return m_path; }
    // The path as the stores take it.
    const std::string& LocalPath() const { return m_local; }

    // Copies `source` to the working file; false when it cannot.
    bool TakeFrom(const QString& source) const;
    // Writes the working file's bytes to `target` under a temporary name
    // beside it, renamed over the target when complete; false (the target
    // as it was) when the working file cannot be read or the target not
    // written.
    bool PutInPlace(const QString& target) const;

private:
    QString m_path;
    std::string m_local;
    bool m_bUsable = false;
};

// The header probes: 1 a module file, 0 a cabinet file, 255 when the file
// holds no whole header; the serial number text, empty when there is none.
int32_t CoefFileKind(const QString& path);
QString CoefFileSerial(const QString& path);

} // namespace tqctl
