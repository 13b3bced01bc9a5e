/*
 * Loads a file with a single read after checking its size; a short read returns false but leaves
 * its bytes in the output.
 */
#include "base/FileBytes.h"

#include <climits>

#include <QFile>

namespace tqctl {

bool ReadWholeFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0 || size > INT32_MAX)
        return false;
    bytes = file.read(size);
    return bytes.size() == size;
}

} // namespace tqctl
