// The `vidarium` program: process set-up and the main window; the application module does the rest.
#include "host/main_window.h"
#include "settings/settings.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQuickStyle>
#include <QQuickView>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(vidarium::settings::productName());
    QGuiApplication::setOrganizationName(vidarium::settings::companyName());
    QGuiApplication::setApplicationVersion(vidarium::settings::version());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(u"Material"_s); // before any QML is loaded

    QQuickView view;
    if (!vidarium::host::prepareMainWindow(view)) {
        vidarium::host::reportMainViewFailure();
        return 1;
    }
    // Started from the running loop: start-up can finish without waiting, and an exit(1) issued
    // before exec() would be lost.
    QTimer::singleShot(0, &view, [&view] { vidarium::host::runMainWindow(&view); });
    return QGuiApplication::exec();
}
