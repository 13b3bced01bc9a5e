#include "startup/AdapterOption.h"

#include "startup/OptionArgument.h"

SAdapterOption ParseAdapterOption(const QStringList& arguments)
{
    SAdapterOption option;
    for (int i = 1; i < arguments.size(); ++i) {
        const SOptionArgument found = ReadOptionArgument(arguments, i, QStringLiteral("--adapter"), false);
        if (!found.matched)
            continue;
        option.given = true;
        if (found.value.isEmpty()) {
            option.valid = false;
            option.name.clear();
            option.error = QStringLiteral("VelmoraTQ: --adapter needs the name of a network adapter; "
                                          "starting without it");
            return option;
        }
        option.valid = true;
        option.name = found.value.toLocal8Bit().toStdString();
    }
    return option;
}
