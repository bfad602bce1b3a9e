// The theme: Vidarium's own colours over the generated scheme, every role reachable from QML, and
// the symbol font.
#include "gui_test_main.h"
#include "ui/brand/symbol_font.h"
#include "ui/brand/theme.h"
#include "ui/brand/type_scale.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMetaProperty>
#include <QSet>
#include <QTemporaryDir>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// The colours Vidarium sets over the generated scheme, as the product defines them.
const QList<std::pair<const char *, QRgb>> overrides = {
    {"primary", 0xFFFD6F10},
    {"onPrimary", 0xFF1C0A00},
    {"surface", 0xFF15110F},
    {"surfaceContainerLowest", 0xFF0F0C0A},
    {"surfaceContainerLow", 0xFF1B1613},
    {"surfaceContainer", 0xFF221B17},
    {"surfaceContainerHigh", 0xFF2C241F},
    {"surfaceContainerHighest", 0xFF372D27},
    {"onSurface", 0xFFF3EAE4},
    {"onSurfaceVariant", 0xFFD8C4B8},
    {"outline", 0xFF9E8B80},
    {"outlineVariant", 0xFF4F423A},
};

// Reads the role by name through the property system, as QML does, so the checks cover the exposed
// property and not just the constant behind it.
QRgb themeColour(const Theme &theme, const char *role)
{
    return theme.property(role).value<QColor>().rgba();
}

} // namespace

// The colour tests split the roles in two: those in `overrides` must have exactly the listed
// values, and the rest must equal the generated scheme. A third test ties the role table to the
// properties of Theme, so a role added to one and not the other fails.
class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void overridesAreExact_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<QRgb>("argb");
        for (const auto &[role, argb] : overrides)
            QTest::newRow(role) << QByteArray(role) << argb;
    }

    void overridesAreExact()
    {
        QFETCH(QByteArray, role);
        QFETCH(QRgb, argb);
        const Theme theme;
        // Compared as hexadecimal text so that a failure prints fffd6f10 and not a long decimal
        // number.
        QCOMPARE(QString::number(themeColour(theme, role.constData()), 16), QString::number(argb, 16));
    }

    // The roles Vidarium does not set are the generated ones, untouched.
    void otherRolesAreGenerated()
    {
        // Holds QByteArray and not const char *, so that names from the two tables match by their
        // letters and not by their addresses.
        QSet<QByteArray> overridden;
        for (const auto &[role, argb] : overrides)
            overridden.insert(role);
        const Theme theme;
        // Counts the roles really compared; if every one were skipped, the loop would pass without
        // checking anything.
        int generated = 0;
        for (const brand::ColourRole &role : brand::colourRoles) {
            if (overridden.contains(role.name))
                continue;
            ++generated;
            QCOMPARE(QString::number(themeColour(theme, role.name), 16),
                QString::number(brand::generatedScheme.*role.value, 16));
        }
        QVERIFY(generated > 0);
        // A fixed value from outside the table: comparing only with generatedScheme would accept
        // whatever scheme was generated.
        QCOMPARE(themeColour(theme, "error"), QRgb(0xFFFFB4AB)); // the seed's error tone, as dark schemes have it
    }

    // Every role of the scheme is an opaque colour property of the singleton, and the singleton
    // has no colour that is not a role.
    void everyRoleIsAThemeProperty()
    {
        QSet<QString> roles;
        for (const brand::ColourRole &role : brand::colourRoles) {
            // A set hides duplicates, so a role listed twice has to be caught before it is
            // inserted.
            QVERIFY2(!roles.contains(QString::fromLatin1(role.name)), role.name);
            roles.insert(QString::fromLatin1(role.name));
            QVERIFY2(qAlpha(brand::generatedScheme.*role.value) == 0xFF, role.name);
        }
        // Names written out by hand, because a role missing from both the table and Theme would
        // still leave the two sets equal below.
        for (const char *role :
            {"primaryContainer", "onSecondaryContainer", "tertiary", "errorContainer", "inverseSurface",
                "inverseOnSurface", "inversePrimary", "scrim", "shadow", "surfaceTint", "surfaceVariant"})
            QVERIFY2(roles.contains(QString::fromLatin1(role)), role);

        const QMetaObject &meta = Theme::staticMetaObject;
        QSet<QString> colourProperties;
        // Starts at propertyOffset() to leave out what Theme inherits, such as objectName.
        for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
            // Properties of other types, such as the symbol font's family, are not roles and are
            // passed over.
            if (meta.property(i).metaType() == QMetaType::fromType<QColor>())
                colourProperties.insert(QString::fromLatin1(meta.property(i).name()));
        }
        // Equality of the sets checks both directions: no role without a property, and no colour
        // property without a role.
        QCOMPARE(colourProperties, roles);
        const Theme theme;
        // brand::theme holds the final colours, overrides included, whereas generatedScheme holds
        // them before.
        for (const brand::ColourRole &role : brand::colourRoles)
            QCOMPARE(themeColour(theme, role.name), brand::theme.*role.value);
    }

    void symbolFontFile_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("family");
        const QString missing = u"/nonexistent/MaterialIcons-Regular.ttf"_s;
        // The rows that expect a family need this file on the machine that runs the test; the
        // first candidate is taken without looking further.
        const QString installed = brand::symbolFontFiles().constFirst();
        QTest::newRow("missing") << QStringList{missing} << QString();
        QTest::newRow("not a font") << QStringList{notAFont()} << QString();
        QTest::newRow("installed") << QStringList{installed} << u"Material Icons"_s;
        // The missing file and the false font must both be passed over without ending the search,
        // so the third entry gives the family.
        QTest::newRow("first loadable wins") << QStringList{missing, notAFont(), installed} << u"Material Icons"_s;
    }

    // An empty family is how loadSymbolFontFile() tells that none of the files could be used.
    void symbolFontFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, family);
        QCOMPARE(brand::loadSymbolFontFile(files), family);
    }

    // The theme names the family that draws the ligatures, and the font has them: "search" is
    // one glyph, not six letters.
    void symbolsDrawAsLigatures()
    {
        const Theme theme;
        QVERIFY(theme.symbolsAvailable());
        QCOMPARE(theme.symbolFont(), u"Material Icons"_s);
        QFont font(theme.symbolFont());
        font.setPixelSize(24);
        const QFontMetricsF metrics(font);
        // The symbol is as wide as the pixel size, 24, and half a pixel is left for rounding. Six
        // separate letters would take more room.
        QVERIFY2(metrics.horizontalAdvance(u"search"_s) <= 24.5, "ligature not applied");
    }

    // Sizes are in pixels, and the weights 400 and 500 are QFont's Normal and Medium.
    void typeScale_data()
    {
        QTest::addColumn<QByteArray>("role");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("lineHeight");
        QTest::newRow("displaySmall") << "displaySmall"_ba << 36 << 400 << 44;
        QTest::newRow("headlineSmall") << "headlineSmall"_ba << 24 << 400 << 32;
        QTest::newRow("titleMedium") << "titleMedium"_ba << 16 << 500 << 24;
        QTest::newRow("bodyLarge") << "bodyLarge"_ba << 16 << 400 << 24;
        QTest::newRow("bodySmall") << "bodySmall"_ba << 12 << 400 << 16;
        QTest::newRow("labelLarge") << "labelLarge"_ba << 14 << 500 << 20;
        QTest::newRow("labelSmall") << "labelSmall"_ba << 11 << 500 << 16;
    }

    void typeScale()
    {
        QFETCH(QByteArray, role);
        QFETCH(int, size);
        QFETCH(int, weight);
        QFETCH(int, lineHeight);
        const TypeScale scale;
        const auto shown = scale.property(role.constData()).value<TypeRole>();
        QCOMPARE(shown.size, size);
        QCOMPARE(shown.weight, weight);
        QCOMPARE(shown.lineHeight, lineHeight);
        // A QFont carries size and weight but no line height, which is why that value is checked
        // only on the role.
        const QFont font = shown.font();
        QCOMPARE(font.pixelSize(), size);
        QCOMPARE(int(font.weight()), weight);
        QCOMPARE(font.family(), QGuiApplication::font().family()); // the platform's own
    }

private:
    // Gives the path of a file named like a font whose content is plain text, so a loader has to
    // judge by content. Each call rewrites the same file, so both rows that use it share one path.
    // The path is empty if the temporary folder could not be made.
    QString notAFont()
    {
        if (!m_dir.isValid())
            return {};
        const QString path = m_dir.filePath(u"MaterialIcons-Regular.ttf"_s);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("not a font\n");
        return path;
    }

    // A member and not a local, because the file is written while the rows are built and read
    // later, and the folder is deleted along with this object.
    QTemporaryDir m_dir;
};

VIDARIUM_GUI_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
