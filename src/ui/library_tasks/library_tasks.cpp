/*
 * Turns calls from QML into Library tasks and wraps each in a result object that QML can read. An
 * invokable converts its arguments, starts the Library's task and passes it to forQml, which
 * awaits it through settle and builds the object in resolveForQml. Where an edit has an answer,
 * keepConverted first stores it, converted, in a QVariant shared by the two coroutines.
 */
#include "ui/library_tasks/library_tasks.h"

#include "async/settle.h"
#include "ui/library_tasks/library_tasks_values.h"

#include <QHash>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

// Parameters by value throughout: each frame owns what it needs across its suspensions.
QCoro::Task<QVariant> resolveForQml(QCoro::Task<> work, std::shared_ptr<QVariant> value)
{
    auto settling = settle(std::move(work));
    const std::optional<QString> failure = co_await std::move(settling);
    // settle gives the failure's text, or nothing on success. On failure the value is left
    // undefined, whatever the shared variant holds.
    co_return QVariantMap{
        {u"ok"_s, !failure},
        {u"error"_s, failure.value_or(QString())},
        {u"value"_s, failure ? QVariant() : *value},
    };
}

template <typename T, typename Convert>
QCoro::Task<> keepConverted(QCoro::Task<T> task, Convert convert, std::shared_ptr<QVariant> value)
{
    // If the task throws, the lines after this are skipped: the value stays unset and the
    // exception travels on to settle in resolveForQml.
    const T result = co_await std::move(task);
    *value = convert(result);
}

// The one way an edit reaches QML: through settle, so no failure rejects or goes missing.
QCoro::QmlTask forQml(QCoro::Task<> task)
{
    // Nothing writes to this variant, so an edit without an answer resolves with an undefined
    // value.
    return resolveForQml(std::move(task), std::make_shared<QVariant>());
}

template <typename T, typename Convert>
QCoro::QmlTask forQml(QCoro::Task<T> task, Convert convert)
{
    // Shared because both coroutines outlive this call; keepConverted writes it before
    // resolveForQml, which awaits that work, reads it.
    auto value = std::make_shared<QVariant>();
    return resolveForQml(keepConverted(std::move(task), std::move(convert), value), value);
}

} // namespace

LibraryTasks::LibraryTasks(std::shared_ptr<Library> library, QObject *parent)
    : QObject(parent), m_library(std::move(library))
{
}

QCoro::QmlTask LibraryTasks::scan(bool refresh)
{
    return forQml(m_library->scan(refresh));
}

QCoro::QmlTask LibraryTasks::addFolder(const QString &path)
{
    return forQml(m_library->addFolder(path));
}

QCoro::QmlTask LibraryTasks::removeFolder(const QString &path)
{
    return forQml(m_library->removeFolder(path));
}

QCoro::QmlTask LibraryTasks::setFolderStrict(const QString &path, bool strict)
{
    return forQml(m_library->setFolderStrict(path, strict));
}

QCoro::QmlTask LibraryTasks::setMyRating(const QString &id, const QVariant &rating)
{
    return forQml(m_library->setMyRating(id, library_tasks::ratingFromVariant(rating)));
}

QCoro::QmlTask LibraryTasks::setTmdbKey(const QString &key)
{
    return forQml(m_library->setTmdbKey(key));
}

QCoro::QmlTask LibraryTasks::completeSetup(const QVariant &tmdbKey)
{
    return forQml(m_library->completeSetup(library_tasks::textFromVariant(tmdbKey)));
}

QCoro::QmlTask LibraryTasks::search(const QString &query)
{
    return forQml(m_library->search(query), &library_tasks::candidatesToVariant);
}

QCoro::QmlTask LibraryTasks::trashFiles(const QStringList &paths)
{
    // The files as the library knows them; a path it does not hold is never handed to the trash.
    QHash<QString, MediaFile> known;
    for (const LibraryItem &item : m_library->items()) {
        // Indexed by path, so each requested path is found without walking the items again; if two
        // entries share a path, the later one stays.
        for (const MediaFile &file : item.files)
            known.insert(file.path, file);
    }
    QList<MediaFile> files;
    QStringList notInLibrary;
    // With a.mkv known and b.mkv not, a.mkv goes to the Library and b.mkv is only reported back.
    for (const QString &path : paths) {
        if (const auto it = known.constFind(path); it != known.cend())
            files.append(*it);
        else
            notInLibrary.append(path);
    }
    // The unknown paths are captured by copy, since the conversion may run after this method has
    // returned. They join the Library's own failures in one map, while ok still speaks for the
    // task as a whole.
    return forQml(m_library->trashFiles(std::move(files)), [notInLibrary](const OrderedMap<QString> &failures) {
        return library_tasks::failuresToVariant(failures, notInLibrary);
    });
}

QCoro::QmlTask LibraryTasks::fixMatch(const QStringList &keys, const QVariantMap &candidate)
{
    // The library pins by the item's keys alone.
    LibraryItem item;
    item.keys = keys;
    return forQml(m_library->fixMatch(std::move(item), library_tasks::candidateFromVariant(candidate)));
}

// The discovery dialog's.
QCoro::QmlTask LibraryTasks::addFolders(const QVariantList &folders)
{
    return forQml(m_library->addFolders(library_tasks::proposedFoldersFromVariant(folders)));
}

} // namespace vidarium
