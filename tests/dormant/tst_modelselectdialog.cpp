// The model chooser: series nodes from runs of the catalogue, the chosen model's name, and
// the picture drawn to the view's smaller side.
#include "devmodel/constants.h"
#include "dormant/modelselectdialog.h"
#include "resources/kesresources.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class tst_ModelSelectDialog : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test function, so resources are set up before any dialog below is
    // built.
    void initTestCase() { kes::initResources(); }
    void treeHoldsOneNodePerRunOfASeries();
    void selectAtOnceAcceptsWithAnEmptyName();
    void selectingAModelNamesItAndASeriesEmptiesTheName();
    void pictureFitsTheSmallerSideOfTheView();

private:
    // Returns the size of the one pixmap in the view's scene, or the null QSize when the scene
    // holds zero or several items or its one item is no pixmap item, so callers can test for
    // emptiness.
    static QSize pictureSize(ModelSelectDialog &dialog)
    {
        const QList<QGraphicsItem *> items =
            dialog.findChild<QGraphicsView *>("graphicsView")->scene()->items();
        if (items.size() != 1)
            return {};
        auto *pixmap = dynamic_cast<QGraphicsPixmapItem *>(items.first());
        return pixmap ? pixmap->pixmap().size() : QSize();
    }
};

// Each run of equal series names in the catalogue counts as its own node. For example, entries in
// series A, A, B, A give the three nodes A, B, A, with A appearing twice.
void tst_ModelSelectDialog::treeHoldsOneNodePerRunOfASeries()
{
    ModelSelectDialog dialog;
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    // Expected nodes walked from the catalogue's runs.
    QStringList expected;
    QString last;
    int models = 0;
    for (const auto &entry : kes::modelCatalogue) {
        // The isEmpty guard makes the first entry open a node even if its series name equals the
        // empty initial value of last.
        if (expected.isEmpty() || entry.first != last)
            expected << entry.first;
        last = entry.first;
        ++models;
    }
    QCOMPARE(tree->topLevelItemCount(), expected.size());
    int children = 0;
    // catalogueIndex keeps counting across series, so the children of all nodes, read in order,
    // must match the catalogue entries in order, each under its own series.
    int catalogueIndex = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *series = tree->topLevelItem(i);
        QCOMPARE(series->text(0), expected.at(i));
        for (int c = 0; c < series->childCount(); ++c, ++catalogueIndex) {
            QCOMPARE(series->child(c)->text(0), kes::modelCatalogue.at(catalogueIndex).second);
            QCOMPARE(kes::modelCatalogue.at(catalogueIndex).first, series->text(0));
        }
        children += series->childCount();
    }
    // The child total equals the catalogue size, so no entry is dropped or shown twice.
    QCOMPARE(children, models);
}

void tst_ModelSelectDialog::selectAtOnceAcceptsWithAnEmptyName()
{
    ModelSelectDialog dialog;
    // The zero-delay timer fires only once exec has started its event loop, so the click lands
    // while the dialog is modal and before any item is chosen. Without it, exec would block.
    QTimer::singleShot(0, &dialog,
                       [&] { dialog.findChild<QPushButton *>("selectButton")->click(); });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.modelName.isEmpty());
    QVERIFY(!pictureSize(dialog).isEmpty()); // the default picture
}

void tst_ModelSelectDialog::selectingAModelNamesItAndASeriesEmptiesTheName()
{
    ModelSelectDialog dialog;
    auto *tree = dialog.findChild<QTreeWidget *>("treeWidget");
    // Since nodes follow catalogue order, the first child of the first node is the catalogue's
    // first entry.
    QTreeWidgetItem *series = tree->topLevelItem(0);
    tree->setCurrentItem(series->child(0));
    QCOMPARE(dialog.modelName, kes::modelCatalogue.first().second);
    tree->setCurrentItem(series);
    QVERIFY(dialog.modelName.isEmpty());
    // Clearing the selection afterwards must not bring a name back.
    tree->clearSelection();
    QVERIFY(dialog.modelName.isEmpty());
}

void tst_ModelSelectDialog::pictureFitsTheSmallerSideOfTheView()
{
    ModelSelectDialog dialog;
    dialog.resize(600, 450);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = dialog.findChild<QGraphicsView *>("graphicsView");
    // The picture's longer edge must equal the view's shorter side, and the scene rect must be
    // exactly the picture at the origin. For example, a view 580 by 400 calls for a longer edge of
    // 400.
    auto fits = [&] {
        const int side = qMin(view->width(), view->height());
        const QSize size = pictureSize(dialog);
        return !size.isEmpty() && qMax(size.width(), size.height()) == side &&
               view->scene()->sceneRect() == QRectF(QPointF(0, 0), QSizeF(size));
    };
    QVERIFY(fits());
    const QSize before = pictureSize(dialog);
    dialog.resize(900, 800);
    // The resize reaches the view through later layout and resize events, so the test polls until
    // the picture changes and then checks the fit again.
    QTRY_VERIFY(pictureSize(dialog) != before);
    QVERIFY(fits());
}

QTEST_MAIN(tst_ModelSelectDialog)
#include "tst_modelselectdialog.moc"
