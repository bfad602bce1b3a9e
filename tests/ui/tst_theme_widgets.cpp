// Each widget drawn offscreen in its resting state: the colours on screen are the theme roles it is
// meant to use (and the blends of neighbouring ones that edges and text produce), nothing else.
#include "gui_test_main.h"
#include "ui/brand/theme.h"

#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSGRendererInterface>
#include <QTemporaryDir>

#include <cmath>

using namespace vidarium;
using namespace Qt::Literals::StringLiterals;

namespace {

// Doubles, because differences between channels can be negative and positions along a blend are
// fractions. Alpha is left out.
struct Vec {
    double r, g, b;
};

Vec vec(QRgb c)
{
    return {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
}

// How far `p` lies from the line between `a` and `b`: antialiased edges and text are such blends.
double distanceToBlend(QRgb p, QRgb a, QRgb b)
{
    const Vec P = vec(p), A = vec(a), B = vec(b);
    const Vec AB{B.r - A.r, B.g - A.g, B.b - A.b};
    const double length = AB.r * AB.r + AB.g * AB.g + AB.b * AB.b;
    // Projects p onto the line: 0 is a, 1 is b. With a = (0,0,0), b = (100,0,0) and p = (50,10,0)
    // this gives 5000 / 10000 = 0.5, and the distance is 10. When a equals b the length is 0, so
    // the division is avoided and the result is the plain distance to a.
    double t = length == 0 ? 0 : ((P.r - A.r) * AB.r + (P.g - A.g) * AB.g + (P.b - A.b) * AB.b) / length;
    // Keeps the nearest point between the two colours. Without it (150,0,0) would count as a
    // perfect blend of (0,0,0) and (100,0,0); with it the distance is 50.
    t = std::clamp(t, 0.0, 1.0);
    const Vec Q{A.r + t * AB.r - P.r, A.g + t * AB.g - P.g, A.b + t * AB.b - P.b};
    return std::sqrt(Q.r * Q.r + Q.g * Q.g + Q.b * Q.b);
}

// Passing the same colour twice turns the blend into a single point. A colour off by (2,2,1) is 3
// away and still near; one off by (2,2,2) is about 3.5 away and is not.
bool near(QRgb p, QRgb colour)
{
    return distanceToBlend(p, colour, colour) <= 3;
}

// Stops the run on an unknown name, since a misspelt role would otherwise turn into some colour
// and make the comparison meaningless.
QRgb role(const QString &name)
{
    const Theme theme;
    const QVariant value = theme.property(name.toLatin1().constData());
    if (!value.isValid())
        qFatal("no theme role %s", qPrintable(name));
    return value.value<QColor>().rgba();
}

} // namespace

// Every row is checked in both directions: each role in `shown` must cover enough pixels, and
// every pixel must be explained by the surface and the row's roles. The first catches a part that
// is not drawn, the second a colour that does not belong.
class TestThemeWidgets : public QObject {
    Q_OBJECT

private slots:
    // The graphics API has to be chosen before the first window is made. The software renderer
    // needs no GPU.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The QML of a row is placed inside a larger scene by the test. A popup carries the object
    // name "open", which is how the test finds it and opens it.
    void drawsThemeRoles_data()
    {
        QTest::addColumn<QString>("qml");
        // Roles that must cover a visible area, then the others the widget may draw.
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("allowed");

        QTest::newRow("filled button") << u"FilledButton { text: \"Scan now\"; symbol: \"refresh\" }"_s
                                       << QStringList{u"primary"_s, u"onPrimary"_s} << QStringList{};
        QTest::newRow("outlined button") << u"OutlinedButton { text: \"Add folder\" }"_s
                                         << QStringList{u"outline"_s, u"primary"_s} << QStringList{};
        QTest::newRow("text button") << u"TextButton { text: \"Cancel\"; symbol: \"close\" }"_s
                                     << QStringList{u"primary"_s} << QStringList{};
        QTest::newRow("symbol button") << u"SymbolButton { symbol: \"settings\"; text: \"Settings\" }"_s
                                       << QStringList{u"onSurfaceVariant"_s} << QStringList{};
        QTest::newRow("segmented buttons")
            << u"SegmentedButtons { model: [\"All\", \"Movies\", \"Series\"]; currentIndex: 1 }"_s
            << QStringList{u"secondaryContainer"_s, u"onSecondaryContainer"_s, u"onSurface"_s, u"outline"_s}
            << QStringList{};
        QTest::newRow("chip") << u"Chip { text: \"/media/films\"; symbol: \"folder\"; removable: true }"_s
                              << QStringList{u"outlineVariant"_s, u"onSurfaceVariant"_s, u"primary"_s} << QStringList{};
        QTest::newRow("chip selected") << u"Chip { text: \"Strict\"; selected: true }"_s
                                       << QStringList{u"secondaryContainer"_s, u"onSecondaryContainer"_s}
                                       << QStringList{};
        QTest::newRow("search field") << u"SearchField { text: \"matrix\" }"_s
                                      << QStringList{u"outline"_s, u"onSurface"_s, u"onSurfaceVariant"_s}
                                      << QStringList{};
        QTest::newRow("search field placeholder") << u"SearchField { placeholderText: \"Search titles\" }"_s
                                                  << QStringList{u"outline"_s, u"onSurfaceVariant"_s} << QStringList{};
        // onSurface is only allowed here, so the row passes whether or not that colour is on
        // screen when the picture is taken.
        QTest::newRow("search field focused")
            << u"SearchField { placeholderText: \"Search\"; Component.onCompleted: forceActiveFocus() }"_s
            << QStringList{u"primary"_s, u"onSurfaceVariant"_s} << QStringList{u"onSurface"_s};
        QTest::newRow("poster placeholder")
            << u"Poster { width: 100; height: 150; title: \"Heat\"; radius: 10; backdrop: Theme.surface }"_s
            << QStringList{u"surfaceContainerHighest"_s, u"onSurfaceVariant"_s} << QStringList{};
        QTest::newRow("switch off") << u"M3Switch {}"_s << QStringList{u"surfaceContainerHighest"_s, u"outline"_s}
                                    << QStringList{};
        QTest::newRow("switch on") << u"M3Switch { checked: true; text: \"Strict\" }"_s
                                   << QStringList{u"primary"_s, u"onPrimary"_s, u"onSurface"_s} << QStringList{};
        QTest::newRow("menu")
            << u"M3Menu { objectName: \"open\"; M3MenuItem { text: \"Open folder\"; symbol: \"folder_open\" } "
               "M3MenuItem { text: \"Move to Trash\"; symbol: \"delete\"; destructive: true } }"_s
            << QStringList{u"surfaceContainer"_s, u"onSurface"_s, u"onSurfaceVariant"_s, u"error"_s} << QStringList{};
        // Without a delay the tooltip has nothing to wait out before the picture is taken, shortly
        // after it opens.
        QTest::newRow("tooltip")
            << u"M3ToolTip { text: \"Refresh the library\"; delay: 0; y: 40; objectName: \"open\" }"_s
            << QStringList{u"inverseSurface"_s, u"inverseOnSurface"_s} << QStringList{};
        QTest::newRow("dialog") << u"M3Dialog { title: \"Remove folder?\"; width: 280; objectName: \"open\"; "
                                   "actions: [TextButton { text: \"Cancel\" }, FilledButton { text: \"Remove\" }] }"_s
                                << QStringList{u"surfaceContainerHigh"_s, u"onSurface"_s, u"primary"_s, u"onPrimary"_s}
                                << QStringList{u"scrim"_s};
    }

    void drawsThemeRoles()
    {
        QFETCH(QString, qml);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, allowed);

        QTemporaryDir dir;
        QFile file(dir.filePath(u"scene.qml"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The widget's area keeps clear of the window's edges: 24 + 352 leaves 24 of the 400
        // pixels on the right, and 60 + 180 leaves 20 of the 260 at the bottom.
        file.write(u"import QtQuick\nimport Vidarium\nItem { Item { x: 24; y: 60; width: 352; height: 180\n%1\n} }\n"_s
                       .arg(qml)
                       .toUtf8());
        // Closing writes out what is buffered, so the view below reads the complete scene.
        file.close();

        QQuickView view;
        // Must come before setSource(), which resolves the scene's import of Vidarium.
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        // The bare window then shows the surface role, the colour that starts the palette below.
        view.setColor(QColor::fromRgba(role(u"surface"_s)));
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(400, 260);
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        // The message may be built even when the check passes, and then there are no errors to
        // take the first of, hence the test for an empty list.
        QVERIFY2(view.status() == QQuickView::Ready,
            qPrintable(view.errors().isEmpty() ? QString() : view.errors().constFirst().toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Popups open once their window exists.
        if (QObject *popup = view.rootObject()->findChild<QObject *>(u"open"_s))
            QVERIFY(QMetaObject::invokeMethod(popup, "open"));
        // Gives an opened popup time to be drawn before the window is grabbed.
        QTest::qWait(50);
        // The conversion guarantees 32 bits per pixel in QRgb's layout, which reading the scan
        // lines as QRgb depends on.
        const QImage image = view.grabWindow().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!image.isNull());
        // Set to a folder, this variable saves each picture under its row's name for looking at. A
        // save that fails does not fail the test.
        if (qEnvironmentVariableIsSet("VIDARIUM_SAVE_SHOTS"))
            image.save(u"%1/%2.png"_s.arg(
                qEnvironmentVariable("VIDARIUM_SAVE_SHOTS"), QString::fromLatin1(QTest::currentDataTag())));

        // The surface must stay first, because the scrim's colour is worked out from palette[0].
        QList<QRgb> palette{role(u"surface"_s)};
        for (const QString &name : shown + allowed) {
            // The scrim dims the surface: its blend over it is what shows.
            const QRgb colour = role(name);
            // For the surface #15110F the channels 21, 17 and 15 become 14, 11 and 10, with
            // fractions dropped.
            palette.append(name == u"scrim"
                    ? qRgb(int(qRed(palette[0]) * 0.68), int(qGreen(palette[0]) * 0.68), int(qBlue(palette[0]) * 0.68))
                    : colour);
        }

        // Counts pixels by colour, so the distance work below runs once for each distinct colour
        // and not for each of the picture's pixels.
        QHash<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            // Alpha is forced to opaque so that pixels differing only in alpha share one count.
            for (int x = 0; x < image.width(); ++x)
                ++counts[line[x] | 0xFF000000];
        }
        // Only the roles in `shown` have to be there; those in `allowed` may be missing.
        for (const QString &name : shown) {
            const QRgb colour = role(name);
            int covered = 0;
            for (auto it = counts.cbegin(); it != counts.cend(); ++it)
                covered += near(it.key(), colour) ? it.value() : 0;
            // Twelve pixels are asked for so that a few stray ones along an edge do not pass for a
            // drawn role.
            QVERIFY2(covered >= 12, qPrintable(u"%1 covers %2 pixels"_s.arg(name).arg(covered)));
        }
        // A single pixel is enough to fail here, since every colour is judged however rarely it
        // occurs.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            // Starts above any possible distance. The pairs include each colour with itself, so
            // plain palette colours are covered along with the blends.
            double best = 1e9;
            for (QRgb a : palette)
                for (QRgb b : palette)
                    best = std::min(best, distanceToBlend(it.key(), a, b));
            // The limit of 12 is looser than the 3 in near(), which leaves room for edge pixels
            // that are not exact blends of two roles.
            QVERIFY2(best <= 12,
                qPrintable(u"%1 pixels of #%2 are no theme role"_s.arg(it.value())
                               .arg(QString::number(it.key() & 0xFFFFFF, 16))));
        }
    }
};

VIDARIUM_GUI_TEST_MAIN(TestThemeWidgets)
#include "tst_theme_widgets.moc"
