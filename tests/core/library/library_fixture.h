/*
 * Shared setup for library tests: real files in temporary folders, a store with its vault in
 * memory, and a provider that answers searches from a script. A test fills in the provider's
 * titles, makes files and folders through the fixture, runs a scan and reads the groups back by
 * key. The library's factory hands out the one shared provider, so a script changed between scans
 * applies to later lookups, and its record of searches covers every library made by the fixture.
 */
#pragma once

#include "async/blocking_wait.h"
#include "library/library.h"
#include "models/errors.h"
#include "support/memory_vault.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

namespace vidarium::test {

// Answers searches from a script: a title found, not found, or failing; counts every lookup.
class ScriptedProvider final : public MetadataProvider {
public:
    QMap<QString, MediaInfo> titles; // query -> the title it finds
    QStringList failing; // queries that fail
    QStringList searches;
    int delayMs = 0; // keeps lookups in flight, for tests of overlapping scans

    QCoro::Task<QList<Candidate>> search(QString query, std::optional<int>, std::optional<MediaKind> kind) override
    {
        // Recorded before the wait and the failure, so searches in flight and failed ones count
        // too.
        searches << query;
        if (delayMs > 0) {
            auto waiting = QCoro::sleepFor(std::chrono::milliseconds(delayMs));
            co_await std::move(waiting);
        }
        // Checked before the titles, so a query listed in both fails.
        if (failing.contains(query))
            throw Error(QStringLiteral("HTTP 503 for the search of %1").arg(query));
        QList<Candidate> hits;
        if (const auto it = titles.constFind(query); it != titles.cend()) {
            Candidate candidate;
            candidate.id = it->id;
            candidate.title = it->title;
            candidate.year = it->year;
            // The kind asked for wins over the scripted one.
            candidate.kind = kind.value_or(it->kind);
            candidate.rank = 1;
            hits << candidate;
        }
        co_return hits;
    }

    QCoro::Task<MediaInfo> details(Candidate candidate) override
    {
        // The script is keyed by query, so its other fields come back only when the title equals
        // the query; otherwise the result holds just the candidate's id, title and kind.
        MediaInfo info = titles.value(candidate.title);
        info.id = candidate.id;
        info.title = candidate.title;
        info.kind = candidate.kind;
        co_return info;
    }

    int searchesFor(const QString &query) const { return static_cast<int>(searches.count(query)); }
};

inline MediaInfo title(
    const QString &id, const QString &name, std::optional<int> year = std::nullopt, MediaKind kind = MediaKind::movie)
{
    MediaInfo info;
    info.id = id;
    info.title = name;
    info.year = year;
    info.kind = kind;
    return info;
}

constexpr qint64 MiB = 1024 * 1024;

// A library on a fresh data folder, with folders of files made by the test (sparse, so sizes are free).
struct LibraryFixture {
    // The order of these members matters: the store needs the data path, and makeLibrary needs the
    // store and the provider. Destruction runs in reverse, so the library goes before its folders
    // are removed.
    QTemporaryDir data;
    QTemporaryDir media;
    std::shared_ptr<Store> store = blockingWait(Store::at(data.path(), std::make_shared<MemoryVault>()));
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::unique_ptr<Library> library = makeLibrary();

    std::unique_ptr<Library> makeLibrary()
    {
        auto made = std::make_unique<Library>(store);
        // The factory keeps its own reference to the provider. Calling makeLibrary again gives a
        // second library on the same store.
        made->setProviderFactory([provider = provider](const QString &, net::Session) { return provider; });
        return made;
    }

    QString path(const QString &relative) const { return media.filePath(relative); }

    QString file(const QString &relative, qint64 size = 700 * MiB)
    {
        const QString full = path(relative);
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile out(full);
        if (out.open(QIODevice::WriteOnly))
            out.resize(size);
        return full;
    }

    QString folder(const QString &relative, bool strict = false)
    {
        const QString full = path(relative);
        QDir().mkpath(full);
        // The list is set as a whole, so the folders added earlier are passed along with the new
        // one.
        store->setFolders(store->settings().folders + QStringList{full});
        if (strict)
            store->setFolderStrict(full, true);
        return full;
    }

    void scan(bool refresh = false) { blockingWait(library->scan(refresh)); }

    GroupPtr group(const QString &key) const { return library->groups().value(key); }

    QStringList keys() const { return library->groups().keys(); }
};

} // namespace vidarium::test
