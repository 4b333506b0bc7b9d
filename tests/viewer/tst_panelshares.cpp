#include <QtTest>

#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QStyle>

#include "browselists.h"
#include "panelshares.h"

namespace {

// Gives window its page and, on the left, the "Groups" panel (at least 101 pixels wide).
QDockWidget *addPageAndGroups(QMainWindow &window)
{
    window.setCentralWidget(new QLabel(QStringLiteral("page"), &window));
    auto *groups = new QDockWidget(QStringLiteral("Groups"), &window);
    groups->setWidget(new QLabel(QStringLiteral("groups"), groups));
    groups->setMinimumWidth(101);
    window.addDockWidget(Qt::LeftDockWidgetArea, groups);
    return groups;
}

} // namespace

// Side panels keep their share of the window: a window made small and large again gets
// its panels back as they were, and no panel goes below its minimum width.
class TestPanelShares : public QObject
{
    Q_OBJECT
private slots:
    void sharesSurviveSmallAndLargeAgain_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::newRow("narrow panels") << 150 << 180;
        QTest::newRow("wide panels") << 260 << 300;
    }
    void sharesSurviveSmallAndLargeAgain()
    {
        QFETCH(int, left);
        QFETCH(int, right);
        QMainWindow window;
        QDockWidget *groups = addPageAndGroups(window);
        auto *sizes = new QDockWidget(QStringLiteral("Stock sizes"), &window);
        sizes->setWidget(new QLabel(QStringLiteral("sizes"), sizes));
        window.addDockWidget(Qt::RightDockWidgetArea, sizes);
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        PanelShares shares(&window);
        shares.setSizes({groups, sizes}, {left, right}, Qt::Horizontal);
        QTRY_VERIFY(qAbs(groups->width() - left) <= 6);
        QTRY_VERIFY(qAbs(sizes->width() - right) <= 6);
        QCOMPARE(shares.share(groups, Qt::Horizontal), left / 1000.0);

        window.resize(420, 300);
        QTRY_COMPARE(window.width(), 420);
        QCoreApplication::sendPostedEvents(); // the layout the resize asked for
        QVERIFY(groups->width() >= 101); // the left panel's 100-pixel rule holds

        window.resize(1000, 700);
        QTRY_VERIFY(qAbs(groups->width() - left) <= 6);
        QTRY_VERIFY(qAbs(sizes->width() - right) <= 6);
    }

    void minimumWidthWinsOverASmallShare()
    {
        QMainWindow window;
        QDockWidget *groups = addPageAndGroups(window);
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PanelShares shares(&window);
        shares.setSizes({groups}, {40}, Qt::Horizontal);
        QCOMPARE(shares.share(groups, Qt::Horizontal), 101 / 800.0);
        QTRY_VERIFY(groups->width() >= 101);
    }

    void listWidthHoldsTheTextAndAScrollBar()
    {
        QListWidget list;
        const int width = listWidthFor(&list, 200);
        QVERIFY(width >= 200 + list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * list.frameWidth());
    }
};

QTEST_MAIN(TestPanelShares)
#include "tst_panelshares.moc"
