#pragma once

#include <QTest>

namespace vidarium::test {

// Tests that store secrets run only against the throwaway keyring that scripts/test starts in a
// private session bus; anywhere else the test home points the bus nowhere (see TempHome), so no
// test can reach a real user's keyring.
inline bool privateKeyring()
{
    return qEnvironmentVariable("VIDARIUM_TEST_KEYRING") == QStringLiteral("private");
}

} // namespace vidarium::test

#define VIDARIUM_REQUIRE_PRIVATE_KEYRING()                                                                             \
    do {                                                                                                               \
        if (!vidarium::test::privateKeyring())                                                                         \
            QSKIP("needs the private test keyring: run the suite with scripts/test");                                  \
    } while (false)
