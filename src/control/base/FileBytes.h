#pragma once
// Whole files read here to be sent to a processor in one command.
#include <QByteArray>
#include <QString>

namespace tqctl {

// Reads the whole file; false when it cannot be opened, is larger than a
// command can carry, or fewer bytes than its size arrive.
bool ReadWholeFile(const QString& path, QByteArray& bytes);

} // namespace tqctl
