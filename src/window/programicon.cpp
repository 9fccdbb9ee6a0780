#include "programicon.h"

QIcon programIcon()
{
    // The pictures live in this static library; its resources must be registered by hand.
    Q_INIT_RESOURCE(icons);
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/lettrune-32.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/lettrune-16.xpm"), QSize(16, 16));
    return icon;
}
