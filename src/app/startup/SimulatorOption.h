#pragma once
// The program's option "--simulators N" (or "--simulators=N"): this session
// runs in processor mode and starts N local simulated processors once the
// main window is on screen. N is 0 to 8.
#include <QString>
#include <QStringList>

struct SSimulatorOption {
    bool given = false;   // the option appears on the command line
    bool valid = false;   // and its count is usable
    int count = 0;
    QString error;        // one line for standard error when given but not valid
};

SSimulatorOption ParseSimulatorOption(const QStringList& arguments);

constexpr int kMaxSimulators = 8;
