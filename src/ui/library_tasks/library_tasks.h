#pragma once

#include "library/library.h"

#include <QCoro/QCoroQmlTask>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vidarium {

// The Library's edits as QML calls them. Every call answers a task that resolves, never rejects,
// to one object { ok, error, value }: error is the failure's text (empty when ok), value what the
// edit answers (undefined for edits that answer nothing, and after a failure).
class LibraryTasks final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LibraryTasks comes from the shell, which owns the library.")

public:
    explicit LibraryTasks(std::shared_ptr<Library> library, QObject *parent = nullptr);

    Q_INVOKABLE QCoro::QmlTask scan(bool refresh = false);
    Q_INVOKABLE QCoro::QmlTask addFolder(const QString &path);
    Q_INVOKABLE QCoro::QmlTask removeFolder(const QString &path);
    Q_INVOKABLE QCoro::QmlTask setFolderStrict(const QString &path, bool strict);
    // A rating of 0 or less, undefined or null clears it.
    Q_INVOKABLE QCoro::QmlTask setMyRating(const QString &id, const QVariant &rating);
    Q_INVOKABLE QCoro::QmlTask setTmdbKey(const QString &key);
    // Undefined or null keeps the stored key.
    Q_INVOKABLE QCoro::QmlTask completeSetup(const QVariant &tmdbKey = {});
    // value: the hits, each { id, imdbId, title, year, kind ("movie"/"series"), posterUrl, hint },
    // absent fields null.
    Q_INVOKABLE QCoro::QmlTask search(const QString &query);
    // value: path -> failure text for the files that could not be moved; a path that is no file
    // of the library is not touched and answered as a failure.
    Q_INVOKABLE QCoro::QmlTask trashFiles(const QStringList &paths);
    // The item by its keys, the candidate as search answered it.
    Q_INVOKABLE QCoro::QmlTask fixMatch(const QStringList &keys, const QVariantMap &candidate);

    // The discovery dialog's: the folders it proposes, each { path, strict }, added in one step.
    Q_INVOKABLE QCoro::QmlTask addFolders(const QVariantList &folders);

private:
    std::shared_ptr<Library> m_library;
};

} // namespace vidarium
