/*
 * Checks each argument for the simulator option: a later good value replaces an earlier one, and
 * the first bad value ends the scan.
 */
#include "startup/SimulatorOption.h"

#include "startup/OptionArgument.h"

SSimulatorOption ParseSimulatorOption(const QStringList& arguments)
{
    SSimulatorOption option;
    for (int i = 1; i < arguments.size(); ++i) {
        const SOptionArgument found = ReadOptionArgument(arguments, i, QStringLiteral("--simulators"), true);
        if (!found.matched)
            continue;
        option.given = true;
        bool number = false;
        const int count = found.value.toInt(&number);
        // "abc" leaves number false and "9" is above the limit of 8: either discards even a good
        // count read earlier.
        if (!found.hasValue || !number || count < 0 || count > kMaxSimulators) {
            option.valid = false;
            option.count = 0;
            const QString shown =
                found.hasValue ? QStringLiteral(" (not \"%1\")").arg(ShownValue(found.value)) : QString();
            // The user's text goes in last, so a "%1" inside it is not filled in.
            option.error = QStringLiteral("VelmoraTQ: --simulators needs a number of simulators from 0 to %1%2; "
                                          "starting without simulators")
                               .arg(kMaxSimulators)
                               .arg(shown);
            return option;
        }
        option.valid = true;
        option.count = count;
    }
    return option;
}
