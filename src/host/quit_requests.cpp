#include "host/quit_requests.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWindow>

#if defined(Q_OS_UNIX)
#include <QSocketNotifier>

#include <array>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vidarium::host {
namespace {

// Exits too: a window that is not shown yet, or one with a dialog window open beside it, would
// not end the event loop by closing.
void closeAndQuit(const QPointer<QWindow> &window)
{
    if (window)
        window->close();
    QCoreApplication::exit(0);
}

#if defined(Q_OS_UNIX)
int signalPipe[2] = {-1, -1};

extern "C" void noteSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe calls here; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

void closeOnSignals(QWindow &window)
{
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &window);
    const QPointer<QWindow> target(&window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [target] {
        std::array<char, 16> bytes{};
        while (::read(signalPipe[0], bytes.data(), bytes.size()) > 0) {}
        closeAndQuit(target);
    });
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}
#endif

} // namespace

void closeOnQuitRequests(QWindow &window)
{
    // Windows' platform has no key for the standard Quit: Ctrl+Q is bound wherever it is missing.
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Quit);
    const QKeySequence controlQ(Qt::CTRL | Qt::Key_Q);
    if (!keys.contains(controlQ))
        keys.append(controlQ);
    auto *quit = new QShortcut(&window);
    quit->setKeys(keys);
    const QPointer<QWindow> target(&window);
    QObject::connect(quit, &QShortcut::activated, &window, [target] { closeAndQuit(target); });
#if defined(Q_OS_UNIX)
    closeOnSignals(window);
#endif
}

} // namespace vidarium::host
