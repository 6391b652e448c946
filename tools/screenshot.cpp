// Starts the main window as the program does, optionally in Korean and with a toast, and saves
// a picture of it taken from the display server. Run it under Xvfb through screenshot.sh.
// Usage: kes_screenshot <output.png> [en|ko] [toast]
#include "app/mainwindow.h"
#include "resources/kesresources.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kes_screenshot <output.png> [en|ko] [toast]\n");
        return 2;
    }
    kes::initResources();
    for (const char *font :
         {":/font/font/Roboto-Regular.ttf", ":/font/font/Roboto-Bold.ttf",
          ":/font/font/RobotoMono-Regular.ttf", ":/font/font/RobotoMono-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_256.png")));

    MainWindow window;
    if (args.size() > 2)
        window.setLanguage(args.at(2), true);
    window.move(0, 0);
    window.show();
    if (args.size() > 3 && args.at(3) == QLatin1String("toast"))
        QTimer::singleShot(300, &window, [&window] { window.showMessage("[ID:001] TIME OUT"); });
    int rc = 1;
    QTimer::singleShot(1500, &window, [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap shot =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        rc = shot.save(args.at(1)) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
