#pragma once

#include "models/media_file.h"
#include "platform/folder_entries.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Listing one library folder for a scan: the video files below it with their sizes, times and
// parsed names, and what was left out and why, worked out on a pool thread.
namespace vidarium {

// Below this size a file whose path names a sample is a trailer or sample clip, not the film.
inline constexpr qint64 sampleSizeLimit = 400ll * 1024 * 1024;

// Video files left out because their paths are not valid UTF-8 (old network shares): no text names
// them, so they could be neither played nor moved. Counted, so that the user hears of them.
struct SkippedNames {
    int count = 0;
    QString first; // readable: the bytes that do not decode shown as \xNN
    // Videos and folders whose paths are longer than the system lets a program open.
    int tooLong = 0;
    QString firstTooLong;
    // Library folders that are not there (an unplugged drive, a renamed folder).
    QStringList missingFolders;
    // Folders left out with everything below them: they hold a ".nomedia" or ".ignore" file.
    int marked = 0;
    QString firstMarked;

    // Ids found beside the files (in .nfo files, file and folder names) that identify titles;
    // ids that disagree and so were not used; .nfo files that gave nothing; ids that could not
    // be looked up, so that their titles were searched.
    int idsUsed = 0;
    QString firstIdUsed;
    int idConflicts = 0;
    QString firstIdConflict;
    int badNfos = 0;
    QString firstBadNfo;
    int idsSearched = 0;
    QString firstIdSearched;

    void add(const QString &readable);
    void addIdUsed(const QString &text);
    void addIdConflict(const QString &text);
    void addBadNfo(const QString &text);
    void addIdSearched(const QString &text);
    void addTooLong(const QString &readable);
    void addMarked(const QString &readable);
    // What the user is told; empty when nothing was skipped.
    QString message() const;
    friend bool operator==(const SkippedNames &, const SkippedNames &) = default;
};

// What the listings of one scan share. Folders are listed one after another, never at once.
struct ListingMemo {
    // A file met again keeps the path it was first listed under, so that it is one file of the
    // library, not two. Met again through a link to a folder already walked: the folder's first
    // path (nothing when it had no text) gives the file's. Files of several names (hard links) are
    // remembered on their own.
    QHash<std::pair<quint64, quint64>, std::optional<QString>> folders;
    QHash<std::pair<quint64, quint64>, QString> seen;
    SkippedNames skipped;
    QSet<std::pair<quint64, quint64>> seenSkipped; // so that a skipped file counts once
    // The .nfo files met on the way, by the folder part of their paths: what says which title a
    // folder holds, found without walking the folders again.
    QHash<QString, QStringList> nfoNames;
    int bracketFolders = 0; // folders whose names may hold an id token
};

// Every video file below `folder`, parsed: links are neither entered nor listed, unreadable
// subfolders are skipped, names beginning with "." and small samples are left out, and only video
// files are asked for size and time. For a pool thread; `memo` carries over from folder to folder.
QList<MediaFile> listVideos(const QString &folder, bool strict, const std::shared_ptr<ListingMemo> &memo);

// Whether a folder's entries hold a file that asks media programs to leave the folder out
// (".nomedia", ".ignore"; letters in either case).
bool marksFolderSkipped(const std::vector<platform::FolderEntry> &entries);
bool marksFolderSkipped(const std::vector<platform::ListedEntry> &entries);

// Whether a lower-cased path names a sample: the word "sample" not inside another word.
bool namesSample(const QString &path);

// A folder as the library keeps it: absolute against the working folder, without "." or ".."
// parts and without a trailing separator, so that every spelling of one folder is one text.
QString cleanFolderPath(const QString &path);

} // namespace vidarium
