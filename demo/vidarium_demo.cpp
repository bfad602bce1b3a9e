// vidarium-demo: a sample library and a local stand-in of the metadata services, so the app can
// be seen with a full wall without network or key.
//   vidarium-demo library DIR   write the sample files below DIR (sparse: sized like real
//                               releases, they take no disk space)
//   vidarium-demo serve [--delay-ms N]
//                               answer as IMDb suggestions, Cinemeta and TVmaze on 127.0.0.1, each
//                               answer N ms late (a slow network); prints the base address on the
//                               first line of standard output
#include "demo/demo_catalogue.h"
#include "support/local_http_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

using namespace vidarium;
using namespace vidarium::demo;

namespace {

// A size like a real release's, the same for the same name on every run: films of 1.4 to 4.6 GB,
// episodes of 250 to 890 MB.
qint64 releaseSize(const DemoTitle &title, const QString &name)
{
    quint32 hash = 2166136261u; // FNV-1a: stable across runs, unlike qHash
    for (const char byte : name.toUtf8()) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 16777619u;
    }
    const qint64 megabyte = 1000 * 1000;
    return title.kind == MediaKind::movie ? (1400 + hash % 3200) * megabyte : (250 + hash % 640) * megabyte;
}

int writeLibrary(const QString &root)
{
    int written = 0;
    for (const DemoTitle &title : catalogue()) {
        for (const QString &name : fileNames(title)) {
            const QString path = QDir(root).filePath(name);
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(releaseSize(title, name))) {
                std::fprintf(stderr, "vidarium-demo: could not write %s: %s\n", qPrintable(path),
                    qPrintable(file.errorString()));
                return 1;
            }
            ++written;
        }
    }
    std::printf("%d sample files in %s\n", written, qPrintable(QDir::toNativeSeparators(root)));
    return 0;
}

int serve(int delayMs)
{
    test::LocalHttpServer server;
    if (!server.isListening()) {
        std::fprintf(stderr, "vidarium-demo: could not listen on 127.0.0.1\n");
        return 1;
    }
    const QString base = server.baseUrl().toString();
    const QString posters = base + QStringLiteral("/posters");
    for (const DemoTitle &title : catalogue()) {
        const QString query = title.title.toLower();
        test::ScriptedResponse suggestion = test::ScriptedResponse::json(suggestionDocument(title, posters));
        suggestion.delayMs = delayMs;
        server.route(QStringLiteral("/suggestion/%1/%2.json").arg(query.at(0), query), {suggestion});
        const QString kind = title.kind == MediaKind::movie ? QStringLiteral("movie") : QStringLiteral("series");
        test::ScriptedResponse meta = test::ScriptedResponse::json(metaDocument(title, posters));
        meta.delayMs = delayMs;
        server.route(QStringLiteral("/meta/%1/%2.json").arg(kind, title.id), {meta});
        test::ScriptedResponse poster;
        poster.body = posterImage(title);
        poster.headers = {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=31536000"}};
        server.route(QStringLiteral("/posters/%1.png").arg(title.id), {poster});
    }
    std::printf("%s\n", qPrintable(base));
    std::fflush(stdout);
    return QGuiApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Posters are drawn without a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == u"library")
        return writeLibrary(args[1]);
    if (args.size() == 1 && args[0] == u"serve")
        return serve(0);
    bool number = false;
    if (args.size() == 3 && args[0] == u"serve" && args[1] == u"--delay-ms") {
        const int delay = args[2].toInt(&number);
        if (number && delay >= 0)
            return serve(delay);
    }
    std::fprintf(stderr, "Usage: vidarium-demo library DIR | vidarium-demo serve [--delay-ms N]\n");
    return 2;
}
