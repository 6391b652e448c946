/*
 * Checks that ProgramStyle hands out the same standard icons as Qt's Fusion style, and that
 * windows under it draw the same pixels. The tool bar extension arrows are compared in both layout
 * directions. This includes the case with no style option, where the application's direction at
 * request time must carry over to drawing. A cramped main window compares the arrows as its menu
 * bar and tool bar actually paint them, and four unrelated icons must come straight from Fusion.
 * Each test makes its own ProgramStyle and a Fusion instance from QStyleFactory, owned by a
 * unique_ptr.
 */
#include "widgets/programstyle.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>
#include <QToolBar>

#include <memory>

// The program's style reads the bars' extension arrows only when they are drawn; what it draws
// must be what the toolkit's Fusion style draws, in either layout direction.
class tst_ProgramStyle : public QObject
{
    Q_OBJECT

private slots:
    void extensionArrowsAsFusionDrawsThem_data();
    void extensionArrowsAsFusionDrawsThem();
    void overflowingBarsDrawAsUnderFusion_data();
    void overflowingBarsDrawAsUnderFusion();
    void otherIconsComeFromFusion();
};

void tst_ProgramStyle::extensionArrowsAsFusionDrawsThem_data()
{
    // Icon and direction travel as plain ints and are cast back in the test function; a direction
    // of -1 selects the null-option case.
    QTest::addColumn<int>("standardIcon");
    QTest::addColumn<int>("direction"); // -1: no option, the application's direction
    QTest::addColumn<int>("size");
    for (const auto &[name, icon] :
         {std::pair("horizontal", QStyle::SP_ToolBarHorizontalExtensionButton),
          std::pair("vertical", QStyle::SP_ToolBarVerticalExtensionButton)}) {
        QTest::addRow("%s, left to right", name) << int(icon) << int(Qt::LeftToRight) << 16;
        QTest::addRow("%s, right to left", name) << int(icon) << int(Qt::RightToLeft) << 16;
        // The null-option rows check 32 by 32 pixmaps and the others 16 by 16, so the arrows are
        // compared at two sizes.
        QTest::addRow("%s, application right to left", name) << int(icon) << -1 << 32;
    }
}

void tst_ProgramStyle::extensionArrowsAsFusionDrawsThem()
{
    QFETCH(int, standardIcon);
    QFETCH(int, direction);
    QFETCH(int, size);
    const auto icon = QStyle::StandardPixmap(standardIcon);
    ProgramStyle program;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    QStyleOption option;
    const QStyleOption *asked = nullptr;
    // With a direction, the option carries it and is passed on. Otherwise asked stays null and the
    // application is switched to right to left, so both styles see only the application direction.
    if (direction >= 0) {
        option.direction = Qt::LayoutDirection(direction);
        asked = &option;
    } else {
        QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    }
    const QIcon deferred = program.standardIcon(icon, asked);
    const QIcon expected = fusion->standardIcon(icon, asked);
    // the direction of the moment the icon was asked for holds when it is drawn
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(deferred.isNull(), expected.isNull());
    QCOMPARE(deferred.availableSizes(), expected.availableSizes());
    const QSize asize(size, size);
    QCOMPARE(deferred.actualSize(asize), expected.actualSize(asize));
    // Normal and Disabled pixmaps are both compared, so the deferred icon must match Fusion in
    // each mode, not only the default one.
    QCOMPARE(deferred.pixmap(asize).toImage(), expected.pixmap(asize).toImage());
    QCOMPARE(deferred.pixmap(asize, QIcon::Disabled).toImage(),
             expected.pixmap(asize, QIcon::Disabled).toImage());
}

void tst_ProgramStyle::overflowingBarsDrawAsUnderFusion_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("left to right") << int(Qt::LeftToRight);
    QTest::newRow("right to left") << int(Qt::RightToLeft);
}

// A window too narrow for its menus and tool bar buttons shows both arrows.
void tst_ProgramStyle::overflowingBarsDrawAsUnderFusion()
{
    QFETCH(int, direction);
    // Builds a fresh window for each style, so the style is the only difference between the two
    // images. A null image means the window was never exposed or an arrow did not show.
    auto draw = [direction](QStyle *style) {
        QMainWindow window;
        window.setLayoutDirection(Qt::LayoutDirection(direction));
        window.setStyle(style);
        QToolBar *bar = window.addToolBar(QStringLiteral("bar"));
        // Twelve menus and twelve actions in a 160 by 120 window leave both bars too short, so
        // each shows its extension arrow.
        for (int i = 0; i < 12; ++i) {
            window.menuBar()->addMenu(QStringLiteral("Menu %1").arg(i));
            bar->addAction(QStringLiteral("Action %1").arg(i));
        }
        window.resize(160, 120);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return QImage();
        // both bars show their arrow, or the comparison would not draw it
        for (const char *arrow : {"qt_menubar_ext_button", "qt_toolbar_ext_button"}) {
            // The extension buttons are found by these object names; a missing or hidden one ends
            // the draw with a null image.
            const auto *button = window.findChild<QWidget *>(QLatin1String(arrow));
            if (!button || !button->isVisible())
                return QImage();
        }
        return window.grab().toImage();
    };
    ProgramStyle program;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QImage underProgram = draw(&program);
    // Only the program's image is checked for null; a null image from Fusion would then fail the
    // comparison instead.
    QVERIFY(!underProgram.isNull());
    QCOMPARE(underProgram, draw(fusion.get()));
}

void tst_ProgramStyle::otherIconsComeFromFusion()
{
    ProgramStyle program;
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    // Icons other than the two extension arrows must match Fusion at 32 by 32, whatever their
    // kind: message box, dialog button, line edit or title bar.
    for (const auto icon : {QStyle::SP_MessageBoxWarning, QStyle::SP_DialogOkButton,
                            QStyle::SP_LineEditClearButton, QStyle::SP_TitleBarCloseButton}) {
        const QIcon ours = program.standardIcon(icon);
        const QIcon theirs = fusion->standardIcon(icon);
        QCOMPARE(ours.isNull(), theirs.isNull());
        QCOMPARE(ours.pixmap(QSize(32, 32)).toImage(), theirs.pixmap(QSize(32, 32)).toImage());
    }
}

QTEST_MAIN(tst_ProgramStyle)
#include "tst_programstyle.moc"
