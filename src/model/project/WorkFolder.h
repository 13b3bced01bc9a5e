#pragma once
// A folder of its own for one operation: unique per call, removed with
// everything in it when the operation ends, whatever its result.
#include <string>

#include <QTemporaryDir>

namespace tqproject {

class CWorkFolder {
public:
    CWorkFolder();
    bool IsValid() const { return m_dir.isValid(); }
    // The folder's path with a trailing "/".
    const std::string& Path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    std::string m_path;
};

} // namespace tqproject
