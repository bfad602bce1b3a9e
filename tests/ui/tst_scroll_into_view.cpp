// Where a scrolling page or dialog stands to show a control the keyboard moved to, or a form that
// opened: the least movement that shows it, within the content.
#include "support/test_main.h"
#include "ui/view_models/scroll_into_view.h"

using namespace vidarium;

class TestScrollIntoView : public QObject {
    Q_OBJECT

private slots:
    // A view 200 high over content 1000 high, standing at 300 unless said otherwise; margin 8.
    void contentY_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("bottom");
        QTest::addColumn<double>("standing");
        QTest::addColumn<double>("expected");
        QTest::newRow("in view: unmoved") << 350.0 << 400.0 << 300.0 << 300.0;
        QTest::newRow("just in view with its margin") << 308.0 << 492.0 << 300.0 << 300.0;
        QTest::newRow("below: its bottom at the view's bottom") << 600.0 << 650.0 << 300.0 << 458.0;
        QTest::newRow("partly below") << 450.0 << 520.0 << 300.0 << 328.0;
        QTest::newRow("above: its top at the view's top") << 100.0 << 150.0 << 300.0 << 92.0;
        QTest::newRow("partly above") << 280.0 << 320.0 << 300.0 << 272.0;
        QTest::newRow("taller than the view: its top") << 500.0 << 900.0 << 300.0 << 492.0;
        QTest::newRow("at the content's start") << 0.0 << 40.0 << 300.0 << 0.0;
        QTest::newRow("at the content's end") << 960.0 << 1000.0 << 300.0 << 800.0;
    }
    void contentY()
    {
        QFETCH(double, top);
        QFETCH(double, bottom);
        QFETCH(double, standing);
        QFETCH(double, expected);
        QCOMPARE(contentYToShow(top, bottom, standing, 200, 1000, 8), expected);
    }

    void contentShorterThanTheViewNeverMoves()
    {
        QCOMPARE(contentYToShow(100, 150, 0, 200, 180, 8), 0.0);
        QCOMPARE(contentYToShow(100, 150, 40, 200, 180, 8), 0.0);
    }
};

VIDARIUM_TEST_MAIN(TestScrollIntoView)
#include "tst_scroll_into_view.moc"
