#pragma once
// Why a row of the calibration-data lists could not be read or written, in
// the operator's words: from the result code of the control layer's
// coefficient read or write, and for a coefficient file whose header
// cannot be read. The lists show these as the row's tool tips.
#include <QCoreApplication>
#include <QString>

#include <cstdint>

class CCaliFailureText {
    Q_DECLARE_TR_FUNCTIONS(CCaliFailureText)
public:
    // The reason of a failed read (read) or write of a module row (module)
    // or a cabinet row.
    static QString Reason(int32_t result, bool module, bool read);
    // A write refused before anything was sent because the file's area
    // (width x height pixels) is not its module's or cabinet's, because it
    // is one no card or module has, or, for a module row whose own file
    // fits, because another module's file of the same card did not.
    static QString AreaNotTheTargets(bool module, int fileWidth, int fileHeight, int width, int height);
    static QString AreaNoCardHas(int fileWidth, int fileHeight);
    static QString OtherModuleAreaRefused();
    // A read refused because the serial number cannot name a file.
    static QString SerialNotAFileName();
    // The file cell of a row whose file cannot be read, and its tool tip.
    static QString UnreadableLabel(const QString& fileName);
    static QString UnreadableTip(const QString& path);
};
