#include "programicon.h"

QIcon programIcon()
{
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/lettrune-32.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/lettrune-16.xpm"), QSize(16, 16));
    return icon;
}
