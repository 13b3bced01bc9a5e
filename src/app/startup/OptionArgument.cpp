#include "startup/OptionArgument.h"

SOptionArgument ReadOptionArgument(const QStringList& arguments, int& i, const QString& name,
                                   bool valueMayBeOption)
{
    SOptionArgument found;
    const QString& argument = arguments.at(i);
    if (argument == name) {
        found.matched = true;
        if (i + 1 < arguments.size() && (valueMayBeOption || !arguments.at(i + 1).startsWith(QLatin1String("--")))) {
            found.value = arguments.at(++i);
            found.hasValue = true;
        }
    } else if (argument.startsWith(name + QLatin1Char('='))) {
        found.matched = true;
        found.value = argument.mid(name.size() + 1);
        found.hasValue = true;
    }
    return found;
}

QString ShownValue(const QString& value)
{
    constexpr int kMaxShown = 64;
    QString shown = value.left(kMaxShown);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char('?');
    }
    return value.size() > kMaxShown ? shown + QStringLiteral("...") : shown;
}
