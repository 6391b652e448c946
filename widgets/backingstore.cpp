#include "widgets/backingstore.h"

#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <QWindow>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#include <unistd.h>
// since Linux 5.14; older headers lack the name, older kernels refuse the request
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
#endif

namespace kes {

namespace {

// The platforms whose backing store makes its image when it is sized and hands it out from
// then on. Elsewhere the image may not exist before the first paint, and asking for it then
// is not safe (a Wayland store makes its buffer only when painting begins).
bool imageMadeWhenSized()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform == QLatin1String("offscreen");
}

// Commits a widget's store at its window's next exposure, then goes. It belongs to the window
// it watches and goes with it: a window made anew (a widget's window is, when it is destroyed
// and shown again) is watched by the next request, not by this one.
class ExposureCommit : public QObject
{
public:
    static constexpr const char *name = "kes_exposureCommit";

    explicit ExposureCommit(QWidget *widget)
        : QObject(widget->windowHandle())
        , m_widget(widget)
    {
        setObjectName(QLatin1String(name));
        parent()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Expose || !static_cast<QWindow *>(watched)->isExposed())
            return false;
        watched->removeEventFilter(this);
        commitBackingStore(m_widget);
        deleteLater();
        return false;
    }

private:
    QWidget *m_widget;
};

} // namespace

bool commitBackingStore(QWidget *window)
{
#ifdef Q_OS_LINUX
    // A child widget answers with its window's store, which is not its to size.
    if (!window || !window->isWindow() || window->size().isEmpty() || !imageMadeWhenSized())
        return false;
    QBackingStore *store = window->backingStore();
    if (!store)
        return false;
    // the size its first paint asks for, so the store is not made again then
    if (store->size() != window->size())
        store->resize(window->size());
    const QPaintDevice *device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    const auto *image = static_cast<const QImage *>(device);
    // constBits: bits() would copy an image that shares its pixels and commit the copy
    const auto start = reinterpret_cast<quintptr>(image->constBits());
    const qsizetype bytes = image->sizeInBytes();
    if (start == 0 || bytes <= 0)
        return false;
    // The whole pages inside the image: a page it shares at either end may lie beyond what its
    // allocation maps, and painting commits it as before.
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const quintptr first = (start + page - 1) & ~(page - 1);
    const quintptr end = (start + quintptr(bytes)) & ~(page - 1);
    if (end <= first)
        return false;
    // Committing leaves what the memory holds as it is, and pages already committed alone.
    return madvise(reinterpret_cast<void *>(first), end - first, MADV_POPULATE_WRITE) == 0;
#else
    Q_UNUSED(window)
    return false;
#endif
}

void commitBackingStoreWhenExposed(QWidget *window)
{
    if (!window || !window->isWindow() || !window->windowHandle())
        return;
    // one commit waits for the exposure, however often the window is shown before it
    if (window->windowHandle()->findChild<QObject *>(QLatin1String(ExposureCommit::name),
                                                     Qt::FindDirectChildrenOnly))
        return;
    new ExposureCommit(window);
}

} // namespace kes
