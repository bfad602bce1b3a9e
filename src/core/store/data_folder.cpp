/*
 * Builds the data folder's path from a base folder and the program's names, cleaning each name
 * before it becomes a path component.
 */
#include "store/data_folder.h"

#include "store/folder_name.h"

#include <QDir>

namespace vidarium {

QString cleanFolderName(const QString &name)
{
    return QString::fromStdU16String(cleanFolderNameUnits(name.toStdU16String()));
}

QString dataFolderPath(const QString &base, const platform::ProgramNames &names, const QString &programBaseName)
{
    const QString company = names.company ? cleanFolderName(*names.company) : QString();
    QString product = names.product ? cleanFolderName(*names.product) : QString();
    // Tested after the cleaning, since a name such as ".." cleans to nothing; without the fallback
    // the path would end in a slash.
    if (product.isEmpty())
        product = programBaseName;
    QString path = QDir::cleanPath(base);
    if (!company.isEmpty())
        path += u'/' + company;
    return path + u'/' + product;
}

QString dataFolderPath()
{
    return dataFolderPath(platform::userDataFolder(), platform::programNames(), platform::programBaseName());
}

} // namespace vidarium
