#pragma once

#include "support/temp_home.h"

#include <QCoreApplication>
#include <QTest>

// Like QTEST_GUILESS_MAIN, with a temporary home set before the application object exists.
#define VIDARIUM_TEST_MAIN(TestObject)                                                                                 \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        vidarium::test::TempHome home;                                                                                 \
        QCoreApplication app(argc, argv);                                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                                       \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
