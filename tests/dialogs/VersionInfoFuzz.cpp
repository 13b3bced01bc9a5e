// Fuzz entry point: any bytes as the About box's "versioninfo.xml". Must
// never crash; a document that is not usable gives no texts, and the
// commit time is either empty or a local time of the fixed form.
#include "about/VersionInfo.h"

#include <QByteArray>
#include <QRegularExpression>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), int(size));
    const tqabout::SVersionInfo info = tqabout::ParseVersionInfo(document);
    if (!info.usable && (!info.revision.isEmpty() || !info.commitDate.isEmpty()))
        std::abort();
    const QString time = tqabout::LocalBuildTime(info.commitDate);
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"));
    if (!time.isEmpty() && !form.match(time).hasMatch())
        std::abort();
    return 0;
}
