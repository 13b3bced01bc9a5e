#include "startup/SimulatorOption.h"

SSimulatorOption ParseSimulatorOption(const QStringList& arguments)
{
    SSimulatorOption option;
    const QString name = QStringLiteral("--simulators");
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        QString value;
        bool hasValue = false;
        if (argument == name) {
            option.given = true;
            if (i + 1 < arguments.size()) {
                value = arguments.at(++i);
                hasValue = true;
            }
        } else if (argument.startsWith(name + QLatin1Char('='))) {
            option.given = true;
            value = argument.mid(name.size() + 1);
            hasValue = true;
        } else {
            continue;
        }
        bool number = false;
        const int count = value.toInt(&number);
        if (!hasValue || !number || count < 0 || count > kMaxSimulators) {
            option.valid = false;
            option.count = 0;
            option.error = QStringLiteral("VelmoraTQ: --simulators needs a number of simulators from 0 to %1%2; "
                                          "starting without simulators")
                               .arg(kMaxSimulators)
                               .arg(hasValue ? QStringLiteral(" (not \"%1\")").arg(value) : QString());
            return option;
        }
        option.valid = true;
        option.count = count;
    }
    return option;
}
