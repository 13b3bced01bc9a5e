#pragma once
// One occurrence of a program option with a value, "--name VALUE" or
// "--name=VALUE", on the command line.
#include <QString>
#include <QStringList>

struct SOptionArgument {
    bool matched = false;   // arguments[i] is the option
    bool hasValue = false;  // and a value came with it
    QString value;
};

// Reads the option at arguments[i]; `i` moves past a separate value. A
// separate value that begins with "--" is taken only when `valueMayBeOption`
// (otherwise it is the next option and the value is missing).
SOptionArgument ReadOptionArgument(const QStringList& arguments, int& i, const QString& name,
                                   bool valueMayBeOption);

// A value from the command line as it may appear in a one-line report:
// control characters shown as "?", at most 64 characters.
QString ShownValue(const QString& value);
