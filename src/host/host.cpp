// The `vidarium` program: process set-up and the main window; the application module does the rest.
#include "async/task_failure.h"
#include "host/main_window.h"
#include "net/net.h"
#include "platform/platform.h"
#include "platform/qt_runtime.h"
#include "settings/settings.h"
#include "ui/shell/start_application.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#if defined(Q_OS_WIN)
#include "host/windows/windows_host.h"
#elif defined(Q_OS_LINUX)
#include "host/desktop_portal.h"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Other arguments are accepted and ignored; these two answer on standard output and end.
std::optional<int> answerInformationalArguments(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (argument == "--version") {
            const QByteArray line = (vidarium::settings::productName() + u' ' + vidarium::settings::version()).toUtf8();
            std::printf("%s\n", line.constData());
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            std::printf(
                "Usage: vidarium [--version] [--help]\n\n"
                "  Opens the Vidarium window: the poster wall of the movies and series in your library folders.\n"
                "  Every other argument is ignored. vidarium-cli drives the same library from the command line.\n");
            return 0;
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    // The environment is set here, before any thread can read it: the portal check below starts
    // GLib's D-Bus thread, and a variable set while another thread reads the environment can crash it.
    vidarium::platform::prepareQtRuntime();
    vidarium::prepareApplicationEnvironment();
    vidarium::platform::disableCoreDumps();
#if defined(Q_OS_WIN)
    vidarium::host::windows::prepareProcess();
    const std::vector<std::string> arguments = vidarium::host::windows::arguments();
#else
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
#endif
    if (const std::optional<int> answered = answerInformationalArguments(arguments))
        return *answered;
#ifdef Q_OS_LINUX
    // The folder picker is the desktop portal's only under this platform theme, which keeps the
    // desktop's own theme beneath it. The theme claims the picker even where no portal answers, and
    // then cancels it unseen: without a portal that picks folders, Qt's own picker shows instead.
    // Given as an argument: the check has started a thread, so the environment stays as it is.
    std::vector<char *> qtArguments(argv, argv + argc);
    char platformThemeOption[] = "-platformtheme";
    char portalTheme[] = "xdgdesktopportal";
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORMTHEME") && vidarium::host::portalPicksFolders()) {
        qtArguments.push_back(platformThemeOption);
        qtArguments.push_back(portalTheme);
    }
    int qtArgumentCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    argc = qtArgumentCount;
    argv = qtArguments.data();
#endif
    QGuiApplication app(argc, argv);
    vidarium::net::silenceDoubleErrorWarning();
    QGuiApplication::setApplicationName(vidarium::settings::productName());
    QGuiApplication::setOrganizationName(vidarium::settings::companyName());
    QGuiApplication::setApplicationVersion(vidarium::settings::version());
    // Ties the window to the installed desktop entry (its icon and name in docks and switchers).
    QGuiApplication::setDesktopFileName(u"app.vidarium.Vidarium"_s);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
#if defined(Q_OS_WIN)
    vidarium::host::windows::loadBundledFonts();
#endif
    QQuickStyle::setStyle(u"Material"_s); // before any QML is loaded

    QQuickView view;
    if (!vidarium::host::prepareMainWindow(view)) {
        vidarium::host::reportMainViewFailure();
        return 1;
    }
    // Started from the running loop: start-up can finish without waiting, and an exit(1) issued
    // before exec() would be lost.
    QTimer::singleShot(0, &view, [&view] {
        vidarium::runUnawaited(vidarium::host::runMainWindow(&view), [](const QString &failure) {
            vidarium::host::reportMainViewFailure(failure);
            QCoreApplication::exit(1);
        });
    });
    return QGuiApplication::exec();
}
