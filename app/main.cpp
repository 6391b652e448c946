#include "app/mainwindow.h"
#include "resources/kesresources.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGamepadManager>
#include <QIcon>
#include <QStyleFactory>

int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    kes::initResources();
    // A font that is not embedded is simply not registered.
    for (const char *font :
         {":/font/font/Roboto-Regular.ttf", ":/font/font/Roboto-Bold.ttf",
          ":/font/font/RobotoMono-Regular.ttf", ":/font/font/RobotoMono-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_256.png")));
    QGamepadManager::instance();

    MainWindow window;
    window.show();
    return app.exec();
}
