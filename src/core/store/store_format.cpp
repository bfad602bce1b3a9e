#include "store/store_format.h"

#include "json/json_read.h"
#include "json/json_writer.h"
#include <QThreadPool>

#include <QFuture>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <boost/json/value.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vidarium {
namespace {

using namespace Qt::Literals::StringLiterals;

using boost::json::value;

// Each reader returns false at a value of the wrong type; whatever it stored before stays.

// A whole list: one element of the wrong type leaves the field at its default.
bool readTextList(const value *json, QStringList &out)
{
    if (!json || json->is_null())
        return true;
    const boost::json::array *array = json->if_array();
    if (!array)
        return false;
    QStringList list;
    list.reserve(static_cast<qsizetype>(array->size()));
    for (const value &element : *array) {
        if (!element.is_string())
            return false;
        list.append(json::toQString(element.get_string()));
    }
    out = std::move(list);
    return true;
}

template <typename Store>
bool readTextSet(const value *json, Store &&store)
{
    if (!json || json->is_null())
        return true;
    const boost::json::array *array = json->if_array();
    if (!array)
        return false;
    return std::all_of(array->begin(), array->end(), [&](const value &element) {
        if (!element.is_string())
            return false;
        store(json::toQString(element.get_string()));
        return true;
    });
}

// Entries one by one: an entry of the wrong type stops there, those before it stay.
template <typename Convert, typename V>
bool readEntries(const value *json, OrderedMap<V> &out, Convert &&convert)
{
    if (!json || json->is_null())
        return true;
    const boost::json::object *object = json->if_object();
    if (!object)
        return false;
    out.reserve(static_cast<qsizetype>(object->size()));
    for (const auto &member : *object) {
        std::optional<V> converted = convert(member.value());
        if (!converted)
            return false;
        out.insert(json::toQString(member.key()), std::move(*converted));
    }
    return true;
}

void writeTexts(json::Writer &writer, const auto &texts)
{
    writer.beginArray();
    for (const QString &text : texts)
        writer.value(text);
    writer.endArray();
}

QByteArray toBytes(const std::string &text)
{
    return {text.data(), static_cast<qsizetype>(text.size())};
}

// The "tmdbKey" text of a document that is not valid JSON as a whole, when the key and its string
// are whole: the first such member, as JSON would read it.
QString plainKeyIn(const QByteArray &bytes)
{
    static const QRegularExpression member(QStringLiteral(R"re("tmdbKey"\s*:\s*("(?:[^"\\]|\\.)*"))re"));
    const QRegularExpressionMatch found = member.match(QString::fromUtf8(bytes));
    if (!found.hasMatch())
        return {};
    const std::optional<value> text = json::parse(found.captured(1).toUtf8());
    return text && text->is_string() ? json::toQString(text->get_string()).trimmed() : QString();
}

// The first setting the document gives twice, in words; keys nothing reads are left alone.
std::optional<QString> firstDuplicateSetting(const QByteArray &bytes)
{
    static const QStringList read{u"folders"_s, u"strictFolders"_s, u"bookmarks"_s, u"tmdbKey"_s, u"setupDone"_s};
    for (const json::DuplicateKey &twice : json::duplicateKeys(bytes, 2)) {
        if (twice.depth == 1 && read.contains(twice.key))
            return u"the key \"%1\" appears more than once"_s.arg(twice.key);
        if (twice.depth == 2 && twice.parent == u"bookmarks")
            return u"the entry \"%1\" of \"bookmarks\" appears more than once"_s.arg(twice.key);
    }
    return std::nullopt;
}

} // namespace

Parsed<StoredSettings> parseSettings(const QByteArray &bytes)
{
    Parsed<StoredSettings> parsed;
    parsed.state = ReadState::partial;
    StoredSettings &settings = parsed.data;
    const std::optional<value> document = json::parse(bytes);
    if (!document) {
        const std::optional<json::SyntaxError> error = json::syntaxError(bytes);
        parsed.problem = error ? json::describe(*error) : QStringLiteral("not valid JSON");
        settings.tmdbKey = plainKeyIn(bytes);
        return parsed;
    }
    parsed.isJson = true;
    if (!document->is_object()) {
        parsed.problem = QStringLiteral("the document is not a JSON object");
        return parsed;
    }
    const boost::json::object &object = document->get_object();
    // A plain key of an earlier version is read before anything else can stop the reading: it
    // must reach the protected storage, not stay behind in the backup of a file read in part.
    if (const value *key = object.if_contains("tmdbKey"); key && key->is_string())
        settings.tmdbKey = json::toQString(key->get_string()).trimmed();
    const auto stopAt = [&](const char *key) {
        parsed.problem = QStringLiteral("the value of \"%1\" has the wrong type").arg(QLatin1StringView(key));
        return parsed;
    };

    if (!readTextList(object.if_contains("folders"), settings.folders))
        return stopAt("folders");
    {
        OrderedSet strict;
        if (!readTextSet(object.if_contains("strictFolders"), [&](const QString &folder) { strict.insert(folder); }))
            return stopAt("strictFolders");
        settings.strictFolders = std::move(strict);
    }
    {
        OrderedMap<QString> bookmarks;
        const bool read = readEntries(object.if_contains("bookmarks"), bookmarks, [](const value &v) {
            return v.is_string() ? std::optional<QString>(json::toQString(v.get_string())) : std::nullopt;
        });
        if (!read)
            return stopAt("bookmarks");
        settings.bookmarks = std::move(bookmarks);
    }
    if (const value *key = object.if_contains("tmdbKey"); key && !key->is_null() && !key->is_string())
        return stopAt("tmdbKey");
    if (const value *done = object.if_contains("setupDone"); done && !done->is_null()) {
        if (!done->is_bool())
            return stopAt("setupDone");
        settings.setupDone = done->get_bool();
    }
    // Read to the end, but the earlier value of a key given twice was not taken: the next save
    // keeps the original.
    if (const std::optional<QString> twice = firstDuplicateSetting(bytes)) {
        parsed.problem = *twice + u"; the last one is kept"_s;
        return parsed;
    }
    parsed.state = ReadState::whole;
    return parsed;
}

QByteArray settingsText(const StoredSettings &settings, bool keepPlainKey)
{
    json::Writer writer(json::Style::pretty);
    writer.beginObject();
    writer.key("folders");
    writeTexts(writer, settings.folders);
    writer.key("strictFolders");
    writeTexts(writer, settings.strictFolders);
    writer.key("bookmarks");
    writer.beginObject();
    for (const auto &entry : settings.bookmarks) {
        writer.key(entry.key);
        writer.value(entry.value);
    }
    writer.endObject();
    if (keepPlainKey && !settings.tmdbKey.isEmpty()) {
        writer.key("tmdbKey");
        writer.value(settings.tmdbKey);
    }
    writer.key("setupDone");
    writer.value(settings.setupDone);
    writer.endObject();
    return toBytes(writer.text());
}

bool writeLibraryText(const StoredLibrary &library, const std::function<bool(std::string_view)> &sink)
{
    json::Writer head(json::Style::pretty);
    head.beginObject();
    head.key("matches");
    head.beginObject();
    if (!sink(head.text()))
        return false;

    // The matches are most of the document: their text is made in pieces on all cores, each piece
    // written as a continuation inside the "matches" object. Pieces are made ahead of the one
    // being written, each into a buffer used again for a later piece, so the text held
    // stays small whatever the size of the library; the sink sees every piece on this thread.
    std::vector<const OrderedMap<MediaInfoPtr>::Entry *> entries;
    entries.reserve(static_cast<std::size_t>(library.matches.size()));
    for (const auto &entry : library.matches)
        entries.push_back(&entry);
    // A piece per core made ahead, the pieces together an eighth of the file or less.
    const auto cores = static_cast<std::size_t>(std::max(1, QThreadPool::globalInstance()->maxThreadCount()));
    const std::size_t entriesPerPiece = std::clamp<std::size_t>(entries.size() / (cores * 8), 32, 256);
    const std::size_t pieceCount = (entries.size() + entriesPerPiece - 1) / entriesPerPiece;
    const std::size_t ahead = std::min(pieceCount, cores);
    std::vector<std::string> buffers(ahead);
    std::vector<QFuture<void>> making(ahead);
    const auto make = [&entries, &buffers, ahead, entriesPerPiece](std::size_t piece) {
        std::string &buffer = buffers[piece % ahead];
        const std::size_t begin = piece * entriesPerPiece;
        const std::size_t end = std::min(begin + entriesPerPiece, entries.size());
        json::Writer writer(json::Style::pretty, 2);
        buffer.clear(); // its room is used again
        writer.text().swap(buffer);
        for (std::size_t i = begin; i < end; ++i) {
            writer.key(entries[i]->key);
            if (entries[i]->value)
                entries[i]->value->writeJson(writer);
            else
                writer.null();
        }
        writer.text().swap(buffer);
    };
    for (std::size_t piece = 0; piece < ahead; ++piece)
        making[piece] = QtConcurrent::run(make, piece);
    bool taken = true;
    for (std::size_t piece = 0; taken && piece < pieceCount; ++piece) {
        making[piece % ahead].waitForFinished();
        std::string_view text = buffers[piece % ahead];
        if (piece == 0)
            text.remove_prefix(1); // the first member has no separator
        taken = sink(text);
        if (taken && piece + ahead < pieceCount)
            making[piece % ahead] = QtConcurrent::run(make, piece + ahead);
    }
    // What is still being made works on this frame's data.
    for (QFuture<void> &future : making)
        future.waitForFinished();
    if (!taken)
        return false;

    // The rest goes to the sink as it grows, so that it too is never held whole.
    json::Writer tail(json::Style::pretty, 1);
    tail.text() = entries.empty() ? "}" : "\n }";
    constexpr std::size_t tailPiece = std::size_t(64) * 1024;
    const auto pass = [&] {
        if (taken && tail.text().size() >= tailPiece) {
            taken = sink(tail.text());
            tail.text().clear();
        }
        return taken;
    };
    tail.key("pinned");
    writeTexts(tail, library.pinned);
    tail.key("scores");
    tail.beginObject();
    for (const auto &entry : library.scores) {
        if (std::isfinite(entry.value)) { // JSON cannot carry the others
            tail.key(entry.key);
            tail.value(entry.value);
            if (!pass())
                return false;
        }
    }
    tail.endObject();
    tail.key("myRatings");
    tail.beginObject();
    for (const auto &entry : library.myRatings) {
        tail.key(entry.key);
        tail.value(entry.value);
        if (!pass())
            return false;
    }
    tail.endObject();
    tail.text().append("\n}");
    return sink(tail.text());
}

QByteArray libraryText(const StoredLibrary &library)
{
    QByteArray text;
    writeLibraryText(library, [&text](std::string_view piece) {
        text.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    });
    return text;
}

} // namespace vidarium
