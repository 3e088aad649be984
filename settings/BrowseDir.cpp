/*
 * Returns the working folder, adding a slash only where none ends it.
 */
#include "settings/BrowseDir.h"

#include <QDir>

QString CBrowseDir::GetCurrentDir()
{
    QString dir = QDir::currentPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}
