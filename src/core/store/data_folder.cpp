#include "store/data_folder.h"

#include <QDir>

namespace vidarium {

QString cleanFolderName(const QString &name)
{
    QString cleaned = name;
    for (QChar &c : cleaned) {
        switch (c.unicode()) {
            case u'<':
            case u'>':
            case u':':
            case u'"':
            case u'/':
            case u'\\':
            case u'|':
            case u'?':
            case u'*': c = u'_'; break;
            default: break;
        }
    }
    qsizetype end = cleaned.size();
    while (end > 0 && cleaned.at(end - 1).isSpace())
        --end;
    while (end > 0 && cleaned.at(end - 1) == u'.')
        --end;
    end = std::min<qsizetype>(end, 255);
    if (end > 0 && cleaned.at(end - 1).isHighSurrogate())
        --end; // never cut a character in half
    cleaned.truncate(end);
    return cleaned;
}

QString dataFolderPath(const QString &base, const platform::ProgramNames &names, const QString &programBaseName)
{
    const QString company = names.company ? cleanFolderName(*names.company) : QString();
    QString product = names.product ? cleanFolderName(*names.product) : QString();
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
