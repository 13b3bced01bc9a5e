#pragma once
// A receiving-card parameter package as the parameter set saves it, for a
// cabinet pack's type: a parameter file of cards `width` x `height`. Header
// only: the programs that take it link the device library.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "TQHVNDevice/HWParamReceiver.h"
#include "support/control/CabinetPackFixture.h"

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

// The type gets the parameter package of cards `width` x `height` and the
// same pixels across and down in its description, as a pack the library
// takes has them.
inline void GiveParameterPackage(SFixtureCabinet& cabinet, unsigned short width, unsigned short height)
{
    cabinet.parameters = SavedParameterPackage(width, height);
    cabinet.physical.emplace_back(QStringLiteral("HorizontalPixels"), QString::number(width));
    cabinet.physical.emplace_back(QStringLiteral("VerticalPixels"), QString::number(height));
}

} // namespace tqtest
