/*
 * Keeps icons made so far in a function-local table keyed by name, so repeated names share one.
 */
#include "ResourceIcon.h"

#include <QHash>
#include <QString>

QIcon ResourceIcon(const QString& name)
{
    static QHash<QString, QIcon> read;
    const auto known = read.constFind(name);
    if (known != read.constEnd())
        return *known;
    const QIcon icon(QStringLiteral(":/icons/%1.png").arg(name));
    read.insert(name, icon);
    return icon;
}
