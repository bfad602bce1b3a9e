// Listens on the instance channel at the path given and answers every asker that its window came
// to the front, as a running Vidarium does; prints "listening" once it does. Run as another user,
// it is the squatter a start must not believe.
#include "startup/instance_channel.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    vidarium::InstanceServer server;
    if (!server.listen(QString::fromLocal8Bit(argv[1])))
        return 1;
    std::puts("listening");
    std::fflush(stdout);
    return QCoreApplication::exec();
}
