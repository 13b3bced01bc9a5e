#pragma once
// The build information of "versioninfo.xml": the root element "info",
// its first child "entry" with the build number in its attribute
// "revision", and under it "commit", then "date" with the commit time in
// UTC ("2023-03-14T07:05:09.123456Z"). The file may hold anything; what
// cannot be read is reported as unusable or as empty texts, never more.
#include <QString>

namespace tqabout {

// Larger version files are not read (they cannot be one).
constexpr qint64 kMaxVersionFileBytes = 16 * 1024 * 1024;

struct SVersionInfo {
    // A well-formed document with the root "info" was read; otherwise the
    // built-in texts stay.
    bool usable = false;
    QString revision;    // empty when "entry" or its attribute is missing
    QString commitDate;  // empty when "entry", "commit" or "date" is missing
};

// Reads a regular file of at most kMaxVersionFileBytes.
SVersionInfo ReadVersionInfo(const QString& path);
SVersionInfo ParseVersionInfo(const QByteArray& document);

// The commit time as local time, "yyyy-MM-dd HH:mm:ss". Year, month, day,
// hours, minutes and seconds are read from the front of the text as far as
// it keeps the form (fields not reached count 0); empty when they make no
// valid date or a year outside 1-9999.
QString LocalBuildTime(const QString& utcText);

} // namespace tqabout
