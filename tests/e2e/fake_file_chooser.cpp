// A stand-in for the desktop portal's file chooser on a private session bus: every OpenFile call
// is answered, shortly after, with the folder given on the command line, as a person picking it
// in the portal's dialog would. Each call is logged on standard output as one line of JSON.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

class FileChooser final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    // Version 3 is the first that picks folders.
    Q_PROPERTY(uint version READ version CONSTANT)

public:
    FileChooser(QObject *parent, QString answer) : QDBusAbstractAdaptor(parent), m_answer(std::move(answer)) {}

    uint version() const { return 3; }

public slots:
    QDBusObjectPath OpenFile(const QString &parentWindow, const QString &title, const QVariantMap &options)
    {
        const QString token = options.value(u"handle_token"_s).toString();
        const QDBusObjectPath handle(u"/org/freedesktop/portal/desktop/request/vidarium_e2e/"_s
            + (token.isEmpty() ? u"request%1"_s.arg(++m_requests) : token));
        const QJsonObject call{{u"call"_s, u"OpenFile"_s}, {u"parentWindow"_s, parentWindow}, {u"title"_s, title},
            {u"directory"_s, options.value(u"directory"_s).toBool()}};
        std::printf("%s\n", QJsonDocument(call).toJson(QJsonDocument::Compact).constData());
        std::fflush(stdout);
        // The caller subscribes to the request's Response once this reply reached it.
        QTimer::singleShot(500, this, [this, handle] {
            QDBusMessage response =
                QDBusMessage::createSignal(handle.path(), u"org.freedesktop.portal.Request"_s, u"Response"_s);
            const QStringList uris{QUrl::fromLocalFile(m_answer).toString()};
            response << 0u << QVariantMap{{u"uris"_s, uris}};
            QDBusConnection::sessionBus().send(response);
        });
        return handle;
    }

private:
    QString m_answer;
    int m_requests = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: fake_file_chooser FOLDER\n");
        return 2;
    }
    QObject desktop;
    new FileChooser(&desktop, QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(u"/org/freedesktop/portal/desktop"_s, &desktop, QDBusConnection::ExportAdaptors)
        || !bus.registerService(u"org.freedesktop.portal.Desktop"_s)) {
        std::fprintf(
            stderr, "fake_file_chooser: cannot take the portal's name: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("{\"ready\":true}\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "fake_file_chooser.moc"
