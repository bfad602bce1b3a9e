// Holds the lock of the data folder named by its argument until it is killed, as an editing
// Vidarium would. Prints "locked" once it holds it.
#include "async/blocking_wait.h"
#include "store/data_folder_lock.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    auto lock = vidarium::blockingWait(
        vidarium::DataFolderLock::acquire(QString::fromLocal8Bit(argv[1]), std::chrono::milliseconds(0)));
    std::puts("locked");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
