#pragma once
// Pictures of a program run's main window, or of its active window, taken
// by the probe.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include "ProgramRun.h"

namespace tqtest {

// Has the program picture its main window into FOLDER/NAME.png and checks
// the picture was written.
inline void TakeShot(ProgramRun& run, const QString& folder, const QString& name)
{
    const QString shot = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    QDir().mkpath(folder);
    QFile::remove(shot);
    run.Command(QStringLiteral("shot ") + shot);
    ASSERT_TRUE(run.WaitForLine(QStringLiteral("shot ") + shot, 10000));
    EXPECT_TRUE(run.HasLine(QStringLiteral("shot %1 ok").arg(shot)));
    EXPECT_FALSE(QImage(shot).isNull());
}

// The same of the active window (a dialog, say).
inline void TakeWindowShot(ProgramRun& run, const QString& folder, const QString& name)
{
    const QString shot = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    QDir().mkpath(folder);
    QFile::remove(shot);
    EXPECT_EQ(run.Ask(QStringLiteral("windowshot ") + shot, QStringLiteral("windowshot ")),
              QStringLiteral("windowshot %1 ok").arg(shot));
    EXPECT_FALSE(QImage(shot).isNull());
}

} // namespace tqtest
