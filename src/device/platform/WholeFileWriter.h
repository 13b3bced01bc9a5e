#pragma once
// Writes a file (coefficients, layouts, command lists, exports) under a
// temporary name in the target's folder and renames it over the target only
// when the whole file is written, so a failed save leaves the old file as it
// was and no temporary behind.
#include <fstream>
#include <string>

class CWholeFileWriter {
public:
    CWholeFileWriter() = default;
    CWholeFileWriter(const CWholeFileWriter&) = delete;
    CWholeFileWriter& operator=(const CWholeFileWriter&) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~CWholeFileWriter();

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
