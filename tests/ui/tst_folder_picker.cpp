// The folder picker Qt draws itself where no desktop portal picks folders (as on the offscreen
// platform), opened by the library page's "Add folder": it follows the window's dark scheme and
// its rows are readable, the current one too.
#include "core/library/library_fixture.h"
#include "quick_items.h"
#include "ui/gui_test_main.h"

#include <QCoro/QCoroQml>
#include <QDir>
#include <QImage>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>

#include <algorithm>
#include <cmath>

using namespace vidarium;
using namespace vidarium::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The contrast of two colours as the web's accessibility guidelines reckon it, from 1 to 21.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &colour) {
        const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QObject *pickerIn(QObject *window)
{
    for (QObject *child : window->findChildren<QObject *>()) {
        if (child->inherits("QQuickFolderDialogImpl"))
            return child;
    }
    return nullptr;
}

} // namespace

class TestFolderPicker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QCoro::Qml::registerTypes(); }

    void followsTheDarkWindowAndIsReadable()
    {
        LibraryFixture files;
        files.folder(u"Films"_s);
        files.folder(u"Shows"_s);
        auto library = files.makeLibrary();
        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setInitialProperties({{u"library"_s, QVariant::fromValue(library.get())}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1000, 800);
        view.setSource(QUrl(u"qrc:/qt/qml/Vidarium/ui/library_page/LibraryPage.qml"_s));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *dialog = view.rootObject()->findChild<QObject *>(u"folderPicker"_s);
        QVERIFY(dialog);
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(files.path(QString()))); // two folders

        QMetaObject::invokeMethod(view.rootObject(), "addFolder");
        QObject *picker = pickerIn(&view); // Qt makes it a child of the window
        QVERIFY(picker);
        QTRY_VERIFY(picker->property("opened").toBool());
        // Its rows, the first one current: the text of each against what is drawn behind it.
        auto *list = picker->property("contentItem").value<QQuickItem *>();
        QVERIFY(list);
        QTRY_VERIFY(list->property("count").toInt() == 2);
        QTRY_VERIFY(itemNamed(list, u"folderDialogDelegate1"_s));
        const QImage shot = view.grabWindow();
        const QRectF area = list->mapRectToScene(QRectF(QPointF(), list->size()));
        const QColor empty = shot.pixelColor(QPoint(int(area.left()) + 4, int(area.bottom()) - 4));
        QVERIFY2(contrast(empty, Qt::black) < 3, qPrintable(empty.name())); // dark, as the window
        // The path bar above: its folder buttons against its background.
        QObject *bar = nullptr;
        for (QObject *child : picker->findChildren<QObject *>()) {
            if (child->inherits("QQuickFolderBreadcrumbBar"))
                bar = child;
        }
        QVERIFY(bar);
        QQuickItem *crumb = buttonWithText(qobject_cast<QQuickItem *>(bar), QDir(files.path(QString())).dirName());
        QVERIFY(crumb);
        const QRectF crumbBox = crumb->mapRectToScene(QRectF(QPointF(), crumb->size()));
        const QColor barColour = shot.pixelColor(QPoint(int(crumbBox.right()) + 3, int(crumbBox.center().y())));
        // Its label: the drawn pixel that stands out most from the bar.
        double strongest = 1;
        for (int x = int(crumbBox.left()); x < int(crumbBox.right()); ++x) {
            for (int y = int(crumbBox.top()); y < int(crumbBox.bottom()); ++y)
                strongest = std::max(strongest, contrast(shot.pixelColor(x, y), barColour));
        }
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest) + u" on "_s + barColour.name()));
        for (const QString &name : {u"folderDialogDelegate0"_s, u"folderDialogDelegate1"_s}) {
            QQuickItem *row = itemNamed(list, name);
            QVERIFY2(row, qPrintable(name));
            // Beside its text, at the row's right end.
            const QRectF box = row->mapRectToScene(QRectF(QPointF(), row->size()));
            const QColor behind = shot.pixelColor(QPoint(int(box.right()) - 6, int(box.center().y())));
            // The row's name and symbol are drawn in its icon colour.
            const QColor text = QQmlProperty(row, u"icon.color"_s).read().value<QColor>();
            QVERIFY(text.isValid());
            QVERIFY2(
                contrast(text, behind) >= 4.5, qPrintable(name + u": "_s + text.name() + u" on "_s + behind.name()));
        }
    }
};

VIDARIUM_GUI_TEST_MAIN(TestFolderPicker)
#include "tst_folder_picker.moc"
