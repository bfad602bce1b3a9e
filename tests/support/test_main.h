#pragma once

#include "platform/qt_runtime.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QTest>

// Like QTEST_GUILESS_MAIN, with a temporary home set and the runtime prepared as in the programs
// before the application object exists.
#define VIDARIUM_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        vidarium::platform::prepareQtRuntime();                                                                        \
        vidarium::test::TempHome home;                                                                                 \
        QCoreApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
