#pragma once
// Writes a coefficient file under a temporary name in the target's folder and
// renames it over the target only when the whole file is written, so a failed
// save leaves the old file as it was and no temporary behind.
#include <fstream>
#include <string>

class CCoefFileWriter {
public:
    CCoefFileWriter() = default;
    CCoefFileWriter(const CCoefFileWriter&) = delete;
    CCoefFileWriter& operator=(const CCoefFileWriter&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~CCoefFileWriter();

    // Creates the temporary file beside `path`; false when it cannot be created.
    bool Open(const char* path);
    std::ofstream& Stream() { return m_out; }
    // Flushes, closes and renames over the target; false (and the temporary
    // removed) when any write failed.
    bool Commit();

private:
    std::ofstream m_out;
    std::string m_target;
    std::string m_temp;
    bool m_committed = false;
};
