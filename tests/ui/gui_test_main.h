#pragma once

#include "support/temp_home.h"

#include <QGuiApplication>
#include <QTest>

// VIDARIUM_TEST_MAIN with a GUI application, for tests that draw or load fonts.
#define VIDARIUM_GUI_TEST_MAIN(TestObject)                                                                             \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        vidarium::test::TempHome home;                                                                                 \
        QGuiApplication app(argc, argv);                                                                               \
        TestObject test;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return QTest::qExec(&test, argc, argv);                                                                        \
    }
