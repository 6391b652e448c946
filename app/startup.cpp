#include "app/startup.h"

#include "resources/kesresources.h"
#include "widgets/pictureicon.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGamepadManager>
#include <QIcon>
#include <QStyleFactory>

namespace kes {

void prepareApplication()
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    // Top-level widget windows are plain raster windows. Qt would otherwise make every one of
    // them able to compose OpenGL children, which initialises OpenGL with the first window (a
    // third of the start-up on a software-rendered display) for content no window here
    // composes. The plotting library's GL canvas is a native GL child window, which works in a
    // raster window and initialises OpenGL itself when it is created.
    QApplication::setAttribute(Qt::AA_ForceRasterWidgets);
}

void setUpApplication()
{
    QApplication::setQuitOnLastWindowClosed(true);
    kes::initResources();
    // A font that is not embedded is simply not registered.
    for (const char *font :
         {":/font/font/Roboto-Regular.ttf", ":/font/font/Roboto-Bold.ttf",
          ":/font/font/RobotoMono-Regular.ttf", ":/font/font/RobotoMono-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    // Decoded only where the display shows window icons.
    QApplication::setWindowIcon(kes::pictureIcon(QStringLiteral(":/image/image/ico_256.png")));
    QGamepadManager::instance();
}

} // namespace kes
