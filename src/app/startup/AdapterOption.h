#pragma once
// The program's option "--adapter NAME" (or "--adapter=NAME"): in this run
// network-interface mode works on the adapter named NAME, from the first
// adapter list on, instead of on the first adapter listed. Alone it also
// puts the run in network-interface mode (never stored); beside
// "--simulators" that option's processor mode holds and NAME serves once
// the operator switches to network-interface mode.
#include <QString>
#include <QStringList>

#include <string>

struct SAdapterOption {
    bool given = false;  // the option appears on the command line
    bool valid = false;  // and names an adapter
    std::string name;
    QString error;       // one line for standard error when given but not valid
};

// A value that is missing, empty or the next option ("--...") makes the
// option not valid.
SAdapterOption ParseAdapterOption(const QStringList& arguments);
