// The shared widgets and the promo banner on screen, offscreen and drawn in software: what they
// show, what they report, and posters loaded from the local HTTP server through the disk cache.
#include "support/local_http_server.h"
#include "support/temp_home.h"
#include "ui/brand/theme.h"
#include "ui/poster_cache/poster_cache.h"
#include "ui/widgets/format_size.h"

#include "platform/platform_access.h"
#include "settings/settings.h"
#include "support/recording_opener.h"

#include <QAccessible>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <memory>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Written out as a number, so the filled stars are compared with a fixed colour, while the outline
// colour is read from Theme.
const QColor accentStar = QColor::fromRgba(0xFFFD6F10);

// The first item at or below `item`, depth first, that Tab stops at.
QQuickItem *firstTabStop(QQuickItem *item)
{
    // The item itself is tested before its children, so a control that takes Tab wins over the
    // parts inside it. The result is null when nothing below takes Tab.
    if (item->activeFocusOnTab())
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = firstTabStop(child))
            return found;
    }
    return nullptr;
}

// One scene: an engine as start-up sets it up and a window showing `qml`'s root item.
class Scene {
public:
    // Loads the QML, hangs its root item into the window and waits until the window is exposed. On
    // a QML error it prints the reason and leaves ready() false and root() null, so a test must
    // check ready() before it uses anything else.
    explicit Scene(const QByteArray &qml, QSize size = {300, 200})
    {
        // The import path and the poster cache are set up before the component is created, since
        // creating it resolves the Vidarium import and may start loading images at once.
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        usePosterCache(m_engine);
        QQmlComponent component(&m_engine);
        // Three import lines go in front of the given text, so line numbers in an error message
        // are three higher than in the test's own QML. The address only names the document and
        // serves as the base for relative addresses.
        component.setData(
            "import QtQuick\nimport QtQuick.Controls\nimport Vidarium\n" + qml, QUrl(u"qrc:/tests/Scene.qml"_s));
        // The cast gives null both when creation failed and when the root object is not an Item,
        // and both count as a scene that is not ready.
        m_root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!m_root) {
            qWarning() << component.errorString();
            return;
        }
        // This sets only the visual parent. The item still belongs to m_root, which deletes it.
        m_root->setParentItem(m_window.contentItem());
        m_window.resize(size);
        m_window.show();
        m_ready = QTest::qWaitForWindowExposed(&m_window);
    }

    bool ready() const { return m_ready; }
    QQuickWindow &window() { return m_window; }
    QQuickItem *root() const { return m_root.get(); }

    // By the item tree, which also holds what a Repeater made.
    QQuickItem *find(const QString &name) const { return findItem(m_root.get(), name); }

    // Searches depth first and starts with the item itself, so the first match in tree order wins
    // when a name occurs twice. A null item gives null, which lets the result of one search be
    // passed straight into another.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item == nullptr || item->objectName() == name)
            return item;
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findItem(child, name))
                return found;
        }
        return nullptr;
    }

    // Each call renders and grabs the whole window again, so it sees the current state. Where many
    // points of one state are needed, a single grab can be reused, as posterCorners does.
    QColor pixel(QPoint at) { return m_window.grabWindow().pixelColor(at); }

    // The middle of a named item, in the window.
    QPoint centreOf(const QString &name) const
    {
        // An unknown name gives the point (0, 0), the window's corner, rather than a failure, so a
        // misspelt name shows up only in the checks that follow.
        const QQuickItem *item = find(name);
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }

private:
    // Members are destroyed in reverse order: the root item first, then the window it is shown in,
    // and the engine last, as the QML objects need it while they exist. Keep this order of
    // declaration.
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    bool m_ready = false;
};

// A plain image of one colour, as a poster service sends one.
QByteArray pngOf(QColor colour, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save needs a device that is already open for writing. The buffer writes straight
    // into `bytes`, which therefore has to outlive it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// With a delay the answer is held back for that many milliseconds, which gives a test time to look
// at the poster before its image arrives.
ScriptedResponse imageResponse(const QByteArray &png, int delayMs = 0)
{
    ScriptedResponse response;
    response.body = png;
    response.headers = {{"Content-Type", "image/png"}};
    response.delayMs = delayMs;
    return response;
}

// The address is filled in last, so no later arg() can mistake a percent escape inside it for a
// placeholder. An empty string gives a poster with url ''.
QByteArray posterScene(const QString &url, QSize size)
{
    return u"Poster { objectName: 'poster'; x: 0; y: 0; width: %1; height: %2; url: '%3'; title: 'Heat' }"_s
        .arg(size.width())
        .arg(size.height())
        .arg(url)
        .toUtf8();
}

// Allows a difference of 2 in each channel for rounding while drawing, so 255 matches 253 but not
// 252. Alpha is not compared.
bool sameColour(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
}

// The status is read as a plain number through the property system. The result of find() is used
// unchecked, so this is only for a ready scene that contains a Poster.
int imageStatus(const Scene &scene)
{
    return scene.find(u"posterImage"_s)->property("status").toInt();
}

constexpr int imageReady = 1; // Image.Ready
constexpr int imageError = 3; // Image.Error

// The poster shows its placeholder, fully: its colour in the corners, the title and the symbol.
void verifyPlaceholder(Scene &scene, QSize size)
{
    // A failed check returns from this helper only. The test is marked as failed, but the caller
    // carries on with its next line.
    QVERIFY(scene.find(u"posterPlaceholder"_s)->isVisible());
    QVERIFY(!scene.find(u"posterImage"_s)->isVisible());
    QCOMPARE(scene.find(u"posterTitle"_s)->property("text").toString(), u"Heat"_s);
    QCOMPARE(scene.find(u"posterIcon"_s)->property("text").toString(), u"movie"_s);
    const QColor placeholder = Theme().surfaceContainerHighest();
    // The points lie one pixel in from two opposite corners of the box, which has to start at (0,
    // 0) as it does in posterScene.
    QVERIFY(sameColour(scene.pixel({1, 1}), placeholder));
    QVERIFY(sameColour(scene.pixel({size.width() - 2, size.height() - 2}), placeholder));
}

// The poster shows the image in the whole box, its corners included (covered, not fitted).
void verifyImage(Scene &scene, QSize size, QColor colour)
{
    QVERIFY(scene.find(u"posterImage"_s)->isVisible());
    QVERIFY(!scene.find(u"posterPlaceholder"_s)->isVisible());
    // The corners tell covering from fitting: a square image fitted into a 100 × 150 box would
    // leave bands above and below it, and these two points would not have its colour.
    QVERIFY(sameColour(scene.pixel({1, 1}), colour));
    QVERIFY(sameColour(scene.pixel({size.width() - 2, size.height() - 2}), colour));
    QVERIFY(sameColour(scene.pixel({size.width() / 2, size.height() / 2}), colour));
}

// The buttons at or below `item`, depth first: a control before the buttons inside it.
QList<QQuickItem *> buttonsIn(QQuickItem *item)
{
    // The search goes on below a button it has found, so a removable chip yields the chip at index
    // 0 and its remove button at index 1. The rows of stateLayer_data count on this order. The
    // class is matched by name because Qt does not offer it in a public header.
    QList<QQuickItem *> found;
    if (item->inherits("QQuickAbstractButton"))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        found += buttonsIn(child);
    return found;
}

// Collects the layers in tree order. That order has no fixed relation to the one from buttonsIn,
// which is why ownerOf is used to pair a layer with its button.
QList<QQuickItem *> stateLayersIn(QQuickItem *item)
{
    QList<QQuickItem *> found;
    if (item->objectName() == u"stateLayer")
        found.append(item);
    for (QQuickItem *child : item->childItems())
        found += stateLayersIn(child);
    return found;
}

// The button a state layer belongs to: the nearest one above it.
QQuickItem *ownerOf(QQuickItem *layer)
{
    // Stops at the nearest button, so the layer of a chip's remove button is given to that button
    // and not to the chip around it. Null means that no button lies above the layer.
    for (QQuickItem *item = layer->parentItem(); item != nullptr; item = item->parentItem()) {
        if (item->inherits("QQuickAbstractButton"))
            return item;
    }
    return nullptr;
}

// Every node of the accessibility tree below `node`, as screen readers walk it.
void collectAccessible(QAccessibleInterface *node, QList<QObject *> &found, int depth = 0)
{
    // A window may have no accessible interface, so null is accepted and adds nothing. The depth
    // limit bounds the recursion however deep the tree turns out to be.
    if (node == nullptr || depth > 64)
        return;
    found.append(node->object());
    for (int i = 0; i < node->childCount(); ++i)
        collectAccessible(node->child(i), found, depth + 1);
}

// The object names of the named items that accessible nodes lie in (at or above each node).
QSet<QString> listedAmong(const QList<QObject *> &nodes, const QSet<QString> &names)
{
    QSet<QString> listed;
    // Nodes that are not items, such as the window or a node without an object, become null in the
    // cast and are skipped.
    for (QObject *node : nodes) {
        for (auto *item = qobject_cast<QQuickItem *>(node); item != nullptr; item = item->parentItem()) {
            if (names.contains(item->objectName())) {
                listed.insert(item->objectName());
                // Only the nearest named item counts for a node. A node for a button inside the
                // chip named 'shown' is credited to 'shown', as the climb passes through its
                // unnamed parents.
                break;
            }
        }
    }
    return listed;
}

} // namespace

// Each test builds its own engine, so QML state does not pass from one to the next. What does
// carry over is process-wide: the home folder set up in main, the poster cache on disk, decoded
// images in memory and the accessibility switch.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void starRating_data()
    {
        QTest::addColumn<int>("value");
        // The star is counted from 1. Clicking the star that equals the rating reports 0, so 7
        // clicked at 7 gives 0, while any other star reports its own number.
        QTest::addColumn<int>("star"); // pointed at, then clicked
        QTest::addColumn<int>("reported");
        QTest::newRow("below the rating") << 7 << 3 << 3;
        QTest::newRow("the rating clears it") << 7 << 7 << 0;
        QTest::newRow("above the rating") << 2 << 9 << 9;
        QTest::newRow("without a rating") << 0 << 5 << 5;
        QTest::newRow("the first star") << 0 << 1 << 1;
        QTest::newRow("ten clears ten") << 10 << 10 << 0;
    }

    void starRating()
    {
        QFETCH(int, value);
        QFETCH(int, star);
        QFETCH(int, reported);
        // The handler appends every report to a list on the root item. Comparing the whole list
        // later also catches a report made on creation or sent twice, which keeping just the last
        // value would miss.
        Scene scene(u"Item { property var reports: []\n"
                    "StarRating { objectName: 'stars'; x: 10; y: 10; size: 26; value: %1\n"
                    "onChanged: rating => parent.reports = parent.reports.concat([rating]) } }"_s.arg(value)
                        .toUtf8());
        QVERIFY(scene.ready());
        // Filled stars in the accent up to the shown count, outlined in the outline colour after it.
        const auto verifyShown = [&](int count) {
            for (int i = 1; i <= 10; ++i) {
                // Each star is found by its number and its glyph is looked up inside it, since all
                // ten glyphs share one object name.
                const QQuickItem *glyph = Scene::findItem(scene.find(u"star%1"_s.arg(i)), u"glyph"_s);
                QVERIFY(glyph);
                const bool filled = i <= count;
                QCOMPARE(glyph->property("text").toString(), filled ? u"star"_s : u"star_border"_s);
                QCOMPARE(glyph->property("color").value<QColor>(), filled ? accentStar : Theme().outline());
            }
        };
        verifyShown(value);
        // Ten stars of 26 make 260 with no gaps between them, so the pointer cannot fall between
        // two stars along the row.
        QCOMPARE(scene.find(u"stars"_s)->width(), 10 * 26.0);

        QTest::mouseMove(&scene.window(), scene.centreOf(u"star%1"_s.arg(star)));
        // Hovering previews a rating: the filled stars follow `hover` while `value` stays as it
        // was. With value 7 and the pointer on star 3, three stars are filled.
        QTRY_COMPARE(scene.find(u"stars"_s)->property("hover").toInt(), star);
        verifyShown(star);

        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, scene.centreOf(u"star%1"_s.arg(star)));
        QCOMPARE(scene.root()->property("reports").toList(), QVariantList{reported});
        QCOMPARE(scene.find(u"stars"_s)->property("value").toInt(), value); // its owner sets it
        verifyShown(star); // the pointer is still on the star

        QTest::mouseMove(&scene.window(), QPoint(150, 150)); // off the row
        // 0 stands for no star under the pointer, and the row falls back to showing its value.
        // That value is still the initial one, because nothing in this scene assigns the reported
        // rating.
        QTRY_COMPARE(scene.find(u"stars"_s)->property("hover").toInt(), 0);
        verifyShown(value);
    }

    void starRatingKeys_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("key");
        // A list, so that silence and clearing can be told apart: Left at 1 reports 0 and gives
        // {0}, whereas Left at 0 has nothing to change and gives an empty list.
        QTest::addColumn<QVariantList>("reported");
        QTest::newRow("right raises") << 7 << int(Qt::Key_Right) << QVariantList{8};
        QTest::newRow("right stops at ten") << 10 << int(Qt::Key_Right) << QVariantList{};
        QTest::newRow("left lowers") << 7 << int(Qt::Key_Left) << QVariantList{6};
        QTest::newRow("left from one clears") << 1 << int(Qt::Key_Left) << QVariantList{0};
        QTest::newRow("left without a rating") << 0 << int(Qt::Key_Left) << QVariantList{};
        QTest::newRow("home") << 0 << int(Qt::Key_Home) << QVariantList{1};
        QTest::newRow("end") << 3 << int(Qt::Key_End) << QVariantList{10};
        QTest::newRow("delete clears") << 7 << int(Qt::Key_Delete) << QVariantList{0};
        QTest::newRow("backspace without a rating") << 0 << int(Qt::Key_Backspace) << QVariantList{};
    }

    void starRatingKeys()
    {
        QFETCH(int, value);
        QFETCH(int, key);
        QFETCH(QVariantList, reported);
        Scene scene(u"Item { property var reports: []\n"
                    "StarRating { objectName: 'stars'; x: 10; y: 10; value: %1\n"
                    "onChanged: rating => parent.reports = parent.reports.concat([rating]) } }"_s.arg(value)
                        .toUtf8());
        QVERIFY(scene.ready());
        QQuickItem *stars = scene.find(u"stars"_s);
        // Key events go to the item with active focus, so without this the key would never reach
        // the row.
        stars->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(stars->hasActiveFocus());
        QTest::keyClick(&scene.window(), Qt::Key(key));
        QCOMPARE(scene.root()->property("reports").toList(), reported);
        QCOMPARE(stars->property("value").toInt(), value); // its owner sets it
    }

    // Keyboard focus shows Material's focus ring; focus from a click does not.
    void focusRing_data()
    {
        // Each control is a direct child of the scene's root item, and the ring is looked up by
        // its object name inside it.
        QTest::addColumn<QByteArray>("control");
        QTest::newRow("filled button") << QByteArray("FilledButton { text: 'Add folder' }");
        QTest::newRow("symbol button") << QByteArray("SymbolButton { symbol: 'settings'; text: 'Settings' }");
        QTest::newRow("chip") << QByteArray("Chip { text: 'Sort: Title' }");
        QTest::newRow("segment") << QByteArray("SegmentedButtons { model: ['All', 'Movies'] }");
    }

    void focusRing()
    {
        QFETCH(QByteArray, control);
        Scene scene("Item { " + control + " }");
        QVERIFY(scene.ready());
        QQuickItem *ring = scene.find(u"focusRing"_s);
        QVERIFY(ring != nullptr);
        // The ring is only a part of the control's looks, so the climb goes up to the first item
        // that takes Tab, and that is the one to receive focus.
        QQuickItem *focusable = ring->parentItem();
        while (focusable != nullptr && !focusable->activeFocusOnTab())
            focusable = focusable->parentItem();
        QVERIFY(focusable != nullptr);
        QVERIFY(!ring->isVisible());
        focusable->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(ring->isVisible());
        // Focus is given up first, so that the next call is a new change of focus with the mouse
        // as its reason.
        focusable->setFocus(false);
        focusable->forceActiveFocus(Qt::MouseFocusReason);
        // Shows that the control really holds focus again. Without this check, a ring hidden
        // merely because focus was lost would pass the next line.
        QVERIFY(focusable->hasActiveFocus());
        QTRY_VERIFY(!ring->isVisible());
    }

    // A focused button answers Return, Enter and Space alike.
    void keysPressTheFocusedButton_data()
    {
        QTest::addColumn<QByteArray>("control");
        // The handlers count on `parent`, so each control has to sit directly in the root item
        // that declares `presses`.
        QTest::newRow("filled button") << QByteArray("FilledButton { text: 'Add'; onClicked: parent.presses++ }");
        QTest::newRow("outlined button") << QByteArray("OutlinedButton { text: 'Play'; onClicked: parent.presses++ }");
        QTest::newRow("text button") << QByteArray("TextButton { text: 'Close'; onClicked: parent.presses++ }");
        QTest::newRow("symbol button") << QByteArray(
            "SymbolButton { symbol: 'delete'; text: 'Delete'; onClicked: parent.presses++ }");
        QTest::newRow("chip") << QByteArray("Chip { text: 'Sort: Title'; onClicked: parent.presses++ }");
        QTest::newRow("segment") << QByteArray(
            "SegmentedButtons { model: ['All', 'Movies']; onActivated: parent.presses++ }");
    }

    void keysPressTheFocusedButton()
    {
        QFETCH(QByteArray, control);
        Scene scene("Item { property int presses: 0\n" + control + " }");
        QVERIFY(scene.ready());
        QQuickItem *focusable = firstTabStop(scene.root());
        QVERIFY(focusable != nullptr);
        focusable->forceActiveFocus(Qt::TabFocusReason);
        // keyClick sends a press and a release, and each key must count once. A key that acted on
        // both would bring the sum above 3.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(&scene.window(), key);
        QCOMPARE(scene.root()->property("presses").toInt(), 3);
    }

    // Material's state layer: the content colour at 8 % under the pointer (on buttons also under
    // keyboard focus) and at 10 % while pressed, over the whole control; only the control under
    // the pointer shows one.
    void stateLayer_data()
    {
        QTest::addColumn<QByteArray>("controls");
        // Counted in the order of buttonsIn. The same chip text serves two rows: 0 is the chip and
        // 1 its remove button. With currentIndex 1, segment 0 is the plain one and segment 1 the
        // chosen one.
        QTest::addColumn<int>("button"); // which of the scene's buttons, depth first
        QTest::addColumn<QString>("colour"); // the theme role the layer is drawn in
        QTest::addColumn<double>("focused"); // its opacity under keyboard focus

        const QByteArray chip = "Chip { text: 'Sort: Title, newest first'; symbol: 'sort'; removable: true }";
        const QByteArray segments = "SegmentedButtons { model: ['All', 'Movies']; currentIndex: 1 }";
        QTest::newRow("filled button") << QByteArray("FilledButton { text: 'Add folder' }") << 0 << u"onPrimary"_s
                                       << 0.08;
        QTest::newRow("outlined button") << QByteArray("OutlinedButton { text: 'Play' }") << 0 << u"primary"_s << 0.08;
        QTest::newRow("text button") << QByteArray("TextButton { text: 'Cancel'; symbol: 'close' }") << 0
                                     << u"primary"_s << 0.08;
        QTest::newRow("symbol button") << QByteArray("SymbolButton { symbol: 'settings'; text: 'Settings' }") << 0
                                       << u"onSurfaceVariant"_s << 0.08;
        // A chip and a segment show keyboard focus by their ring alone.
        QTest::newRow("chip") << chip << 0 << u"onSurfaceVariant"_s << 0.0;
        QTest::newRow("chip's remove button") << chip << 1 << u"onSurfaceVariant"_s << 0.0;
        QTest::newRow("selected chip") << QByteArray("Chip { text: 'Strict'; selected: true }") << 0
                                       << u"onSecondaryContainer"_s << 0.0;
        QTest::newRow("segment") << segments << 0 << u"onSurface"_s << 0.0;
        QTest::newRow("chosen segment") << segments << 1 << u"onSecondaryContainer"_s << 0.0;
        QTest::newRow("menu item") << QByteArray("M3MenuItem { text: 'Open folder'; symbol: 'folder_open' }") << 0
                                   << u"onSurface"_s << 0.0;
        QTest::newRow("destructive menu item")
            << QByteArray("M3MenuItem { text: 'Move to Trash'; symbol: 'delete'; destructive: true }") << 0
            << u"error"_s << 0.0;
    }

    void stateLayer()
    {
        QFETCH(QByteArray, controls);
        QFETCH(int, button);
        QFETCH(QString, colour);
        QFETCH(double, focused);
        Scene scene("Row { x: 20; y: 20; spacing: 20\n" + controls + " }", {480, 120});
        QVERIFY(scene.ready());
        const QList<QQuickItem *> buttons = buttonsIn(scene.root());
        QVERIFY(button < buttons.size());
        QQuickItem *target = buttons.at(button);
        const QList<QQuickItem *> layers = stateLayersIn(scene.root());
        // Pairs the button with its own layer by ownership, since a scene can hold several layers,
        // such as those of both segments.
        QQuickItem *layer = nullptr;
        for (QQuickItem *each : layers) {
            if (ownerOf(each) == target)
                layer = each;
        }
        QVERIFY(layer != nullptr);
        // The role's name is looked up as a property of Theme, so the row's text has to match a
        // property name exactly.
        QCOMPARE(layer->property("color").value<QColor>(), Theme().property(colour.toLatin1()).value<QColor>());
        // Compared in window coordinates, because the layer may be nested deeper in the control
        // and have another origin. Equal rectangles mean that the layer covers the control
        // exactly.
        QCOMPARE(layer->mapRectToScene(layer->boundingRect()), target->mapRectToScene(target->boundingRect()));

        // Reads the opacity of every layer in the scene, not just the target's, so a neighbour
        // that lights up as well fails the comparison.
        const auto opacities = [&] {
            QList<double> all;
            for (const QQuickItem *each : layers)
                all.append(each->opacity());
            return all;
        };
        // The expected list, in the same order: with two layers and the second as target, 0.08
        // gives {0, 0.08}.
        const auto onTargetAlone = [&](double opacity) {
            QList<double> all;
            for (const QQuickItem *each : layers)
                all.append(each == layer ? opacity : 0.0);
            return all;
        };
        QCOMPARE(opacities(), onTargetAlone(0));
        target->forceActiveFocus(Qt::TabFocusReason);
        // Opacities are polled because a layer may take some time to reach its value. For the
        // controls that show focus by their ring alone, the expected value is 0.
        QTRY_COMPARE(opacities(), onTargetAlone(focused));
        // Focus has to go before the pointer comes: on the plain buttons both give 0.08, so a
        // layer left over from focus would hide a missing hover.
        target->setFocus(false);
        QTRY_COMPARE(opacities(), onTargetAlone(0));

        const QPoint centre = target->mapToScene(target->boundingRect().center()).toPoint();
        QTest::mouseMove(&scene.window(), centre);
        QTRY_COMPARE(opacities(), onTargetAlone(0.08));
        // The button is held down while the layer is read, as the pressed opacity of 0.1 lasts
        // only until the release.
        QTest::mousePress(&scene.window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(opacities(), onTargetAlone(0.1));
        QTest::mouseRelease(&scene.window(), Qt::LeftButton, {}, centre);
        // The scene is 480 × 120, so this point still lies inside the window and the controls see
        // an ordinary move away from them.
        QTest::mouseMove(&scene.window(), QPoint(470, 110)); // beside every control
        QTRY_COMPARE(opacities(), onTargetAlone(0));
    }

    // Hidden widgets are out of the accessibility tree, also inside a hidden parent, and join it
    // when shown. A PlainText or a Symbol never does: what is beside it says what it says.
    void hiddenWidgetsAreNotListed_data()
    {
        QTest::addColumn<QString>("widget"); // %1: its object name
        QTest::addColumn<bool>("listed"); // while it shows
        QTest::newRow("plain label") << u"PlainLabel { objectName: '%1'; text: 'Heat' }"_s << true;
        QTest::newRow("plain text") << u"PlainText { objectName: '%1'; text: 'Heat' }"_s << false;
        QTest::newRow("symbol") << u"Symbol { objectName: '%1'; name: 'movie' }"_s << false;
        QTest::newRow("filled button") << u"FilledButton { objectName: '%1'; text: 'Add' }"_s << true;
        QTest::newRow("outlined button") << u"OutlinedButton { objectName: '%1'; text: 'Play' }"_s << true;
        QTest::newRow("text button") << u"TextButton { objectName: '%1'; text: 'Close' }"_s << true;
        QTest::newRow("symbol button") << u"SymbolButton { objectName: '%1'; symbol: 'settings'; text: 'Settings' }"_s
                                       << true;
        QTest::newRow("removable chip") << u"Chip { objectName: '%1'; text: 'Films'; removable: true }"_s << true;
        QTest::newRow("segments") << u"SegmentedButtons { objectName: '%1'; model: ['All', 'Movies'] }"_s << true;
        // Its clear button shows only once something is typed.
        QTest::newRow("search field") << u"SearchField { objectName: '%1'; placeholderText: 'Search' }"_s << true;
        QTest::newRow("switch") << u"M3Switch { objectName: '%1'; text: 'Strict' }"_s << true;
        QTest::newRow("menu item") << u"M3MenuItem { objectName: '%1'; text: 'Open folder' }"_s << true;
    }

    void hiddenWidgetsAreNotListed()
    {
        QFETCH(QString, widget);
        QFETCH(bool, listed);
        // Switched on before the scene is built, so that the widgets are created with
        // accessibility active. The guard switches it off on every way out, a failed check
        // included, so later tests do not run with it.
        QAccessible::setActive(true);
        const auto deactivate = qScopeGuard([] { QAccessible::setActive(false); });
        // The widget is made three times under different names: one that stays visible, one hidden
        // below after it was created, and one that starts out inside a hidden parent. The last two
        // are different ways of being hidden.
        Scene scene(
            u"Column { %1\n%2\nItem { objectName: 'hiddenParent'; visible: false; width: 200; height: 50\n%3 } }"_s
                .arg(widget.arg(u"shown"_s), widget.arg(u"hidden"_s), widget.arg(u"inHiddenParent"_s))
                .toUtf8(),
            {400, 300});
        QVERIFY(scene.ready());
        QQuickItem *hidden = scene.find(u"hidden"_s);
        QVERIFY(hidden);
        hidden->setVisible(false);
        const QSet<QString> names{u"shown"_s, u"hidden"_s, u"inHiddenParent"_s};
        // Walks the tree afresh on each call, which lets QTRY_COMPARE poll it. The warning names a
        // hidden item that is still listed but fails nothing by itself; the comparison of names
        // does that.
        const auto listedNow = [&] {
            QList<QObject *> nodes;
            collectAccessible(QAccessible::queryAccessibleInterface(&scene.window()), nodes);
            for (QObject *node : nodes) {
                const auto *item = qobject_cast<QQuickItem *>(node);
                // isVisible() is false also when only a parent is hidden, so this covers items
                // inside 'hiddenParent'.
                if (item != nullptr && !item->isVisible())
                    qWarning() << "listed while hidden:" << item;
            }
            return listedAmong(nodes, names);
        };
        QCOMPARE(listedNow(), listed ? QSet<QString>{u"shown"_s} : QSet<QString>{});

        hidden->setVisible(true);
        scene.find(u"hiddenParent"_s)->setVisible(true);
        // Once shown, all three names have to appear. For PlainText and Symbol the set stays
        // empty, as it was before.
        QTRY_COMPARE(listedNow(), listed ? names : QSet<QString>{});
    }

    // The symbols that stand in for pictures are the font's ligatures: each draws one glyph a square
    // of its size, not its name in letters.
    void symbolsAreGlyphs_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"check_circle_outline", "key", "arrow_forward", "movie", "star"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void symbolsAreGlyphs()
    {
        QFETCH(QString, name);
        // Without the font there are no ligatures to measure, so the row is skipped instead of
        // failing on a machine that lacks it.
        if (!Theme().symbolsAvailable())
            QSKIP("the Material Icons font is not installed");
        Scene scene(u"Symbol { name: '%1'; size: 24 }"_s.arg(name).toUtf8());
        QVERIFY(scene.ready());
        // A ligature of size 24 is 24 wide, while a name drawn letter by letter takes the width of
        // its letters. Rounding absorbs fractions in the font's measurements.
        QCOMPARE(qRound(scene.root()->implicitWidth()), 24);
    }

    void ratingBadge_data()
    {
        QTest::addColumn<QString>("properties");
        QTest::addColumn<QString>("text");
        QTest::newRow("value alone") << u"value: 7.8"_s << u"7.8"_s;
        QTest::newRow("with its source") << u"value: 7.8; label: 'IMDb'"_s << u"IMDb 7.8"_s;
        QTest::newRow("a tie rounds up") << u"value: 8.25; label: 'TVmaze'"_s << u"TVmaze 8.3"_s;
        // The QML value is the integer 7, and the text must still have one decimal.
        QTest::newRow("a whole number") << u"value: 7"_s << u"7.0"_s;
    }

    void ratingBadge()
    {
        QFETCH(QString, properties);
        QFETCH(QString, text);
        Scene scene(u"RatingBadge { %1 }"_s.arg(properties).toUtf8());
        QVERIFY(scene.ready());
        QCOMPARE(scene.find(u"ratingText"_s)->property("text").toString(), text);
        // As small as its content: the star, the text and the margins.
        QVERIFY(scene.root()->implicitWidth() > 15 + 3 + 2 * 7);
        // For "7.8" the width must lie between 32 and 71: 15 + 3 + 14 for the fixed parts, and
        // less than 13 for each of its three characters.
        QVERIFY(scene.root()->implicitWidth() < 15 + 3 + 2 * 7 + 13 * text.size());
    }

    void sizesFromQml()
    {
        // Sizes beyond 32 bits cross from JavaScript intact.
        QQmlEngine engine;
        // Nothing is drawn here, so a bare engine and a QtObject do without a Scene and its
        // window.
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        // 10995116277760 is 10240 × 2^30 and is exact as a JavaScript number. Its lower 32 bits
        // are all zero, so a conversion to 32 bits would leave 0 and give "0 KB".
        component.setData("import QtQml\nimport Vidarium\nQtObject { property string big: "
                          "SizeFormat.formatSize(10995116277760); property string small: SizeFormat.formatSize(500) }",
            QUrl(u"qrc:/tests/Sizes.qml"_s));
        // Declared after the engine and the component, and therefore destroyed before them.
        const std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("big").toString(), u"10240.0 GB"_s);
        QCOMPARE(object->property("small").toString(), u"0 KB"_s);
    }

    void posterWithoutAddress()
    {
        const QSize size(100, 150);
        // The empty address becomes url: '' in the QML.
        Scene scene(posterScene({}, size));
        QVERIFY(scene.ready());
        verifyPlaceholder(scene, size);
    }

    // An address of a local file is never loaded, whatever service gave it: the placeholder stays.
    void posterOfALocalFileIsNotLoaded()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(u"poster.png"_s);
        QFile png(file);
        QVERIFY(png.open(QIODevice::WriteOnly));
        // A real, readable image, so that the placeholder cannot be put down to a file that fails
        // to load.
        png.write(pngOf(Qt::red, {50, 50}));
        png.close();
        const QSize size(100, 150);
        Scene scene(posterScene(QUrl::fromLocalFile(file).toString(), size));
        QVERIFY(scene.ready());
        // That nothing happens can only be seen by waiting. A polling check would pass at once,
        // before a load that had been started could change the status.
        QTest::qWait(50);
        QCOMPARE(imageStatus(scene), 0); // Image.Null: nothing was asked for
        verifyPlaceholder(scene, size);
    }

    void posterThatCannotLoad_data()
    {
        QTest::addColumn<QList<ScriptedResponse>>("responses"); // empty: nothing listens
        QTest::newRow("not found") << QList<ScriptedResponse>{ScriptedResponse::status(404)};
        ScriptedResponse text;
        text.body = "<html>no poster here</html>";
        text.headers = {{"Content-Type", "text/html"}};
        QTest::newRow("not an image") << QList<ScriptedResponse>{text};
        // A PNG's signature and header chunk take 33 bytes, so the first 40 still identify the
        // format and the size but hold no usable pixels. The content type remains image/png, which
        // leaves the failure to the decoding.
        ScriptedResponse broken = imageResponse(pngOf(Qt::red, {50, 50}).left(40));
        QTest::newRow("a cut-off image") << QList<ScriptedResponse>{broken};
        QTest::newRow("no server") << QList<ScriptedResponse>{};
    }

    void posterThatCannotLoad()
    {
        QFETCH(QList<ScriptedResponse>, responses);
        // The server is started for every row, because the address comes from it. It is held by
        // pointer so that the row without responses can destroy it and keep the address.
        auto server = std::make_unique<LocalHttpServer>();
        const QUrl address = server->url(u"/failing.png"_s);
        if (responses.isEmpty())
            server.reset();
        else
            server->route(u"/failing.png"_s, responses);
        const QSize size(100, 150);
        Scene scene(posterScene(address.toString(), size));
        QVERIFY(scene.ready());
        // Waiting for the error first matters: while the image is loading the placeholder shows as
        // well, so checking it earlier would prove nothing about the failure.
        QTRY_COMPARE(imageStatus(scene), imageError);
        verifyPlaceholder(scene, size);
    }

    void posterLoadsAfterItsPlaceholder()
    {
        LocalHttpServer server;
        // Square, larger than the box: decoded at the box's size, cropped to cover it.
        server.route(u"/heat.png"_s, {imageResponse(pngOf(Qt::red, {300, 300}), 300)});
        const QSize size(100, 150);
        Scene scene(posterScene(server.url(u"/heat.png"_s).toString(), size));
        QVERIFY(scene.ready());
        // The answer is delayed by 300 ms, and these checks, two window grabs among them, have to
        // finish within that time.
        verifyPlaceholder(scene, size); // the answer is still on its way

        QTRY_COMPARE(imageStatus(scene), imageReady);
        verifyImage(scene, size, Qt::red);
        const QQuickItem *image = scene.find(u"posterImage"_s);
        // Covering 100 × 150 with a 300 × 300 image needs a scale of 150 / 300, which gives 150 ×
        // 150 with 50 of the width cut off. An image decoded at full size would report 300 × 300
        // here.
        QCOMPARE(QSizeF(image->implicitWidth(), image->implicitHeight()), QSizeF(150, 150));
    }

    void postersComeFromTheDiskCache()
    {
        const QString address = u"/cached.png"_s;
        auto server = std::make_unique<LocalHttpServer>();
        server->route(address, {imageResponse(pngOf(Qt::blue, {200, 300}))});
        const QString url = server->url(address).toString();
        {
            // The braces end this scene, and its engine with it, before the next one starts, so
            // the later scenes can share only what is on disk or held for the whole process.
            Scene first(posterScene(url, {100, 150}));
            QVERIFY(first.ready());
            QTRY_COMPARE(imageStatus(first), imageReady);
        }
        QVERIFY(!QDir(posterCacheFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
        // The slash makes sure that the folder lies inside the home folder: without it, /home/ab
        // would also match /home/abc.
        QVERIFY(posterCacheFolder().startsWith(QDir::homePath() + u'/'));
        QCOMPARE(QFile::permissions(posterCacheFolder())
                & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
            QFile::Permissions()); // the user's alone

        // Another size misses the decoded images kept in memory and goes to the network access.
        {
            Scene again(posterScene(url, {60, 90}));
            QVERIFY(again.ready());
            QTRY_COMPARE(imageStatus(again), imageReady);
            verifyImage(again, {60, 90}, Qt::blue);
        }
        QCOMPARE(server->requestsTo(address).size(), 1); // the stored copy, not asked again

        server.reset(); // offline
        // A third size, so neither of the two images decoded earlier fits, and with the server
        // gone only the copy on disk can supply the picture.
        Scene offline(posterScene(url, {80, 120}));
        QVERIFY(offline.ready());
        QTRY_COMPARE(imageStatus(offline), imageReady);
        verifyImage(offline, {80, 120}, Qt::blue);
    }

    // With a radius the poster's corners show the backdrop, over the placeholder and the image
    // alike, and its edges the poster; without one its corners are the poster's.
    void posterCorners_data()
    {
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("image");
        // 0 is the case without rounding. Each radius is run with the placeholder and with the
        // image, as both have to be clipped alike.
        for (const int radius : {0, 4, 10, 24}) {
            QTest::addRow("radius %d, placeholder", radius) << radius << false;
            QTest::addRow("radius %d, image", radius) << radius << true;
        }
    }

    void posterCorners()
    {
        QFETCH(int, radius);
        QFETCH(bool, image);
        LocalHttpServer server;
        server.route(u"/red.png"_s, {imageResponse(pngOf(Qt::red, {100, 150}))});
        const QColor backdrop(0x20, 0x80, 0x40);
        // The poster sits 20 in from the rectangle's edges, so the backdrop surrounds it on all
        // sides. For a placeholder row the address is empty.
        Scene scene(u"Rectangle { color: '%1'; width: 140; height: 190\n"
                    "Poster { objectName: 'poster'; x: 20; y: 20; width: 100; height: 150; title: 'Heat'\n"
                    "radius: %2; backdrop: parent.color; url: '%3' } }"_s.arg(backdrop.name())
                        .arg(radius)
                        .arg(image ? server.url(u"/red.png"_s).toString() : QString())
                        .toUtf8());
        QVERIFY(scene.ready());
        if (image)
            QTRY_COMPARE(imageStatus(scene), imageReady);
        const QColor poster = image ? QColor(Qt::red) : Theme().surfaceContainerHighest();
        // One grab serves all the points below, so they are judged on the same frame.
        const QImage shot = scene.window().grabWindow();
        const auto verifyAt = [&](QPoint at, QColor expected) {
            // A failure leaves only the lambda, so the remaining points are still checked, and the
            // message gives the colour found and its position.
            QVERIFY2(sameColour(shot.pixelColor(at), expected),
                qPrintable(u"%1 at %2, %3"_s.arg(shot.pixelColor(at).name()).arg(at.x()).arg(at.y())));
        };
        // The box is 20..119 by 20..169; a point inside the rounding lies 2 in from the curve.
        const int inside = radius > 0 ? radius - int((radius - 2) / M_SQRT2) : 0;
        for (const QPoint corner : {QPoint(20, 20), QPoint(119, 20), QPoint(20, 169), QPoint(119, 169)}) {
            verifyAt(corner, radius > 0 ? backdrop : poster);
            // For radius 24, int(22 / 1.414) is 15 and `inside` is 9, so the top left point is
            // (29, 29). It lies about 21 from the curve's centre at (44, 44), within the radius of
            // 24. For radius 0 the point is the corner itself.
            const QPoint inward(
                corner.x() == 20 ? 20 + inside : 119 - inside, corner.y() == 20 ? 20 + inside : 169 - inside);
            verifyAt(inward, poster);
        }
        // The middles of the four sides, well away from the largest rounding of 24, so the poster
        // has to reach the very edge of its box there.
        for (const QPoint edge : {QPoint(70, 20), QPoint(20, 95), QPoint(119, 95), QPoint(70, 169)})
            verifyAt(edge, poster);
    }

    // A later message replaces the one shown and has the whole time again; then the bar goes.
    void snackbarGoesByItself()
    {
        Scene scene("Snackbar { duration: 300 }", {400, 120});
        QVERIFY(scene.ready());
        QQuickItem *bar = scene.root();
        QVERIFY(!bar->isVisible());
        // The argument is wrapped in a QVariant because an untyped parameter of a QML function has
        // that type; a plain QString would not match the method.
        QMetaObject::invokeMethod(bar, "show", Q_ARG(QVariant, u"First"_s));
        QVERIFY(bar->isVisible());
        QTest::qWait(200);
        QMetaObject::invokeMethod(bar, "show", Q_ARG(QVariant, u"Second"_s));
        QElapsedTimer sinceSecond;
        // Started after the second call has returned, so it reads slightly less than the bar's own
        // time. The limit of 250 ms against a duration of 300 leaves room for that.
        sinceSecond.start();
        QCOMPARE(bar->property("text").toString(), u"Second"_s);
        QTRY_VERIFY(!bar->isVisible());
        // The first message's time would have ended about 100 ms after the second came; a timer
        // fires late under load but never much early, so only a restarted one lasts this long.
        QVERIFY2(sinceSecond.elapsed() >= 250, qPrintable(QString::number(sinceSecond.elapsed())));
        QCOMPARE(scene.pixel(QPoint(10, 10)), scene.window().color());
    }

    // Each message reaches screen readers as it comes, also one that replaces another: the bar is
    // an alert named with the message, and raises the alert as the message comes. (Offscreen, Qt
    // has no bridge to hand the events to, so what is raised is heard here.)
    void snackbarIsAnnounced()
    {
        // The handler reads the accessible name at the moment of the announcement. An alert raised
        // before the new message is in place would therefore record the previous text, and the
        // comparison of the list would show it.
        Scene scene("Item { id: root; property var heard: []\n"
                    "Snackbar { objectName: 'bar' }\n"
                    "Connections { target: Announcer\n"
                    "function onAnnounced(item) { root.heard = root.heard.concat([item.objectName + ': ' + "
                    "item.Accessible.name]) } } }",
            {400, 120});
        QVERIFY(scene.ready());
        QQuickItem *bar = scene.find(u"bar"_s);
        // The two messages follow each other without the event loop running in between, and the
        // list is compared straight afterwards, so each announcement has to happen within the call
        // to show.
        for (const QString &message : {u"Settings saved."_s, u"Could not save settings.json"_s})
            QMetaObject::invokeMethod(bar, "show", Q_ARG(QVariant, message));
        QCOMPARE(scene.root()->property("heard").toStringList(),
            (QStringList{u"bar: Settings saved."_s, u"bar: Could not save settings.json"_s}));
        QVERIFY(bar->isVisible());
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(bar);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::AlertMessage);
        QCOMPARE(node->text(QAccessible::Name), u"Could not save settings.json"_s);
    }

    void promoBanner()
    {
        // Has to exist before the click, as its list of opened addresses is what the last line
        // checks.
        RecordingOpener opener;
        Scene scene("PromoBanner { objectName: 'banner'; x: 0; y: 0; width: 280; height: 92 }", {300, 160});
        QVERIFY(scene.ready());
        // A tooltip is a popup and not an item, so Scene::find, which walks the item tree, cannot
        // reach it. The search goes through the QObject children instead.
        QObject *tip = scene.root()->findChild<QObject *>(u"bannerToolTip"_s);
        QVERIFY(tip);
        QCOMPARE(tip->property("text").toString(), u"Tavlo – multiplayer word game. Free to play, no ads."_s);
        QCOMPARE(scene.root()->property("url").toUrl(), QUrl(settings::tavloUrl()));
        // Starts from a known state: with the pointer off the banner the tooltip is hidden, so its
        // appearance below is the work of the next move.
        QTest::mouseMove(&scene.window(), QPoint(295, 155)); // beside it
        QTRY_VERIFY(!tip->property("visible").toBool());

        QTest::mouseMove(&scene.window(), QPoint(140, 46));
        QTRY_VERIFY(tip->property("visible").toBool());
        // The interface's one tooltip style, not the toolkit's own.
        const auto *background = tip->property("background").value<QQuickItem *>();
        QVERIFY(background);
        QCOMPARE(background->property("color").value<QColor>(), Theme().inverseSurface());
        QTest::mouseClick(&scene.window(), Qt::LeftButton, {}, QPoint(140, 46));
        // The list must hold exactly one address, so a click that opened the page twice would fail
        // too.
        QTRY_COMPARE(opener.opened(), QList<QUrl>{QUrl(settings::tavloUrl())});
    }

    // Tab reaches the banner, which shows its ring and its tooltip; each of the keys opens it.
    void promoBannerByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("return") << int(Qt::Key_Return);
        QTest::newRow("enter") << int(Qt::Key_Enter);
        QTest::newRow("space") << int(Qt::Key_Space);
    }
    void promoBannerByKeyboard()
    {
        QFETCH(int, key);
        RecordingOpener opener;
        // The button comes first in the tree, so Tab pressed on it moves on to the banner.
        Scene scene("Item { TextButton { objectName: 'before'; text: 'Before' }\n"
                    "PromoBanner { objectName: 'banner'; x: 0; y: 50; width: 280; height: 92 } }",
            {300, 200});
        QVERIFY(scene.ready());
        QQuickItem *banner = scene.find(u"banner"_s);
        QQuickItem *ring = Scene::findItem(banner, u"focusRing"_s);
        QVERIFY(ring);
        QVERIFY(!ring->isVisible());
        // Focus is put on the neighbour and moved by a real Tab key, which tests that the banner
        // is in the Tab order. Forcing focus onto the banner would skip that.
        scene.find(u"before"_s)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(&scene.window(), Qt::Key_Tab);
        QTRY_VERIFY(banner->hasActiveFocus());
        QVERIFY(ring->isVisible());
        // The pointer is not moved in this test, so the tooltip has to come from the keyboard
        // focus.
        QTRY_VERIFY(banner->findChild<QObject *>(u"bannerToolTip"_s)->property("visible").toBool());
        QTest::keyClick(&scene.window(), Qt::Key(key));
        QCOMPARE(opener.opened(), QList<QUrl>{QUrl(settings::tavloUrl())});
    }

    void promoBannerFitsItsPictureWithRoundedCorners()
    {
        QTemporaryDir folder;
        const QString picture = folder.filePath(u"banner.png"_s);
        // The picture is 4 : 1 and the box about 3 : 1, so the width decides the scale: 280 / 400
        // is 0.7, and the height becomes 70.
        QVERIFY(QImage::fromData(pngOf(Qt::red, {400, 100})).save(picture));
        // 280 × 92 fits it as 280 × 70, from 11 to 81 down.
        Scene scene(u"PromoBanner { x: 0; y: 0; width: 280; height: 92; source: '%1' }"_s
                        .arg(QUrl::fromLocalFile(picture).toString())
                        .toUtf8(),
            {300, 120});
        QVERIFY(scene.ready());
        // Polls until the picture has been loaded and drawn; after that the other points can be
        // read without waiting.
        QTRY_VERIFY(sameColour(scene.pixel({140, 46}), Qt::red));
        QVERIFY(sameColour(scene.pixel({1, 46}), Qt::red)); // the whole width
        QVERIFY(sameColour(scene.pixel({278, 46}), Qt::red));
        QVERIFY(sameColour(scene.pixel({140, 12}), Qt::red));
        // The picture starts (92 - 70) / 2 = 11 down, so 9 lies just above it and 83 just below
        // its end at 81.
        QVERIFY(!sameColour(scene.pixel({140, 9}), Qt::red)); // not the whole height
        QVERIFY(!sameColour(scene.pixel({140, 83}), Qt::red));
        // Both points lie inside the picture's rectangle, one pixel from its corner, so only the
        // rounding can keep them from being red.
        QVERIFY(!sameColour(scene.pixel({1, 12}), Qt::red)); // the rounded corners
        QVERIFY(!sameColour(scene.pixel({278, 80}), Qt::red));
    }
};

int main(int argc, char *argv[])
{
    // Made before the application and destroyed after it, so the whole run, its start and its end
    // included, falls within its lifetime.
    TempHome home;
    // The graphics API has to be chosen before the first window sets up its scene graph; a later
    // call would have no effect. Software drawing needs no graphics hardware.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    // Fixes the resolution that fonts are scaled by at 96 dpi, so text widths do not depend on the
    // screen of the machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestWidgets test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_widgets.moc"
