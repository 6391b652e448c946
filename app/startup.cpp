#include "app/startup.h"

#include "resources/kesresources.h"
#include "widgets/pictureicon.h"
#include "widgets/programstyle.h"

#include <QApplication>
#include <QFontDatabase>
#include <QGamepadManager>
#include <QIcon>
#include <QResource>
#include <QTimer>
#include <QWindow>

namespace {

// Watches the application's events for the first exposure of any window.
class FrameWatch : public QObject
{
public:
    FrameWatch(QObject *context, std::function<void()> step)
        : QObject(context)
        , m_step(std::move(step))
    {
        qApp->installEventFilter(this);
    }
    ~FrameWatch() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !watched->isWindowType() ||
            !static_cast<QWindow *>(watched)->isExposed())
            return false;
        qApp->removeEventFilter(this);
        // The exposure draws the window after the filters have seen it; the step comes on the
        // next turn of the loop.
        QTimer::singleShot(0, this, [this] {
            const std::function<void()> step = std::move(m_step);
            deleteLater();
            step();
        });
        return false;
    }

private:
    std::function<void()> m_step;
};

// An embedded font's bytes. Kept uncompressed, they are handed over where the program's image
// holds them: a font registered by its resource path is copied out on registration and once
// more when its first text is drawn, since the text engine reads it again by that path.
QByteArray embeddedFont(const QString &path)
{
    const QResource resource(path);
    if (!resource.isValid())
        return {};
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                   int(resource.size()));
}

} // namespace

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
    registerEmbeddedFonts();
    QApplication::setStyle(new ProgramStyle);
    QApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
    // Decoded only where the display shows window icons.
    QApplication::setWindowIcon(kes::pictureIcon(QStringLiteral(":/image/image/ico_256.png")));
    // Nothing uses the gamepad manager; its back end and device watch are started, but not
    // before the first window is drawn.
    afterFirstFrame(qApp, [] { QGamepadManager::instance(); });
}

void registerEmbeddedFonts()
{
    // The system's fonts are listed first (making a font database lists them): a font
    // registered before they are listed is registered once more when they are.
    const QFontDatabase systemFonts;
    // A font that is not embedded is simply not registered.
    for (const char *font :
         {":/font/font/Roboto-Regular.ttf", ":/font/font/Roboto-Bold.ttf",
          ":/font/font/RobotoMono-Regular.ttf", ":/font/font/RobotoMono-Bold.ttf"}) {
        const QByteArray bytes = embeddedFont(QString::fromLatin1(font));
        if (!bytes.isEmpty())
            QFontDatabase::addApplicationFontFromData(bytes);
    }
}

void afterFirstFrame(QObject *context, std::function<void()> step)
{
    new FrameWatch(context, std::move(step));
}

} // namespace kes
