#pragma once
// A receiving-card parameter package as the parameter set saves it, for a
// cabinet pack's type: a parameter file of cards `width` x `height`. Header
// only: the programs that take it link the device library.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "TQHVNDevice/HWParamReceiver.h"

namespace tqtest {

// The file's bytes (empty when it could not be written).
inline QByteArray SavedParameterPackage(unsigned short width, unsigned short height)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("params.rcvbp"));
    CHWParamReceiver receiver;
    receiver.rcvGeneral.SetMaxWidth(width);
    receiver.rcvGeneral.SetMaxHeight(height);
    if (receiver.rcvGeneral.SaveToFile(path.toUtf8().constData()) != 0)
        return QByteArray();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace tqtest
