#include "widgets/backingstore.h"

#include <QBackingStore>
#include <QImage>
#include <QPainter>
#include <QShowEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <vector>

namespace {

// How many of the whole pages inside `image`'s pixels the system has committed.
int committedPages(const QImage &image, int *pages)
{
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<quintptr>(image.constBits());
    const quintptr first = (start + page - 1) & ~(page - 1);
    const quintptr end = (start + quintptr(image.sizeInBytes())) & ~(page - 1);
    std::vector<unsigned char> resident((end - first) / page);
    *pages = int(resident.size());
    if (mincore(reinterpret_cast<void *>(first), end - first, resident.data()) != 0)
        return -1;
    int committed = 0;
    for (unsigned char flags : resident)
        committed += flags & 1;
    return committed;
}

// Which image this is: the key's upper half names the pixels' allocation, the lower half
// counts changes to them.
qint64 serial(const QImage &image)
{
    return image.cacheKey() >> 32;
}

// Whether the system takes a request to commit memory at once (Linux 5.14 and later).
bool systemCommitsAtOnce()
{
    const auto page = size_t(sysconf(_SC_PAGESIZE));
    void *memory = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return false;
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    const bool taken = madvise(memory, page, MADV_POPULATE_WRITE) == 0;
    munmap(memory, page);
    return taken;
}

const QImage *storeImage(QWidget *window)
{
    const QPaintDevice *device = window->backingStore()->paintDevice();
    return device && device->devType() == QInternal::Image ? static_cast<const QImage *>(device)
                                                           : nullptr;
}

// Calls `step` when the window it watches is first exposed, before the window handles it.
class ExposureProbe : public QObject
{
public:
    ExposureProbe(QWindow *window, std::function<void()> step)
        : QObject(window)
        , m_step(std::move(step))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            m_step();
        }
        return false;
    }

private:
    std::function<void()> m_step;
};

// A window that has its store committed at its exposure, as the main window does, and notes
// what the store was just before and just after the commit, before the first paint.
class CommittingWindow : public QWidget
{
public:
    // its window made and destroyed at will, as a widget moved between parents has it
    using QWidget::create;
    using QWidget::destroy;

    // sized before the commit, to see the fresh store's pages; else the commit sizes it
    bool sizeFirst = false;
    int pages = 0;
    int before = -1;
    int after = -1;
    qint64 imageAtCommit = 0;
    bool painted = false;
    bool paintedBeforeCommit = false;

protected:
    void showEvent(QShowEvent *event) override
    {
        // as the main window: the show it asks for, not the platform's news of it
        if (event->spontaneous())
            return;
        // The last filter installed sees the exposure first: this one after the commit's.
        new ExposureProbe(windowHandle(), [this] {
            if (const QImage *image = storeImage(this)) {
                after = committedPages(*image, &pages);
                imageAtCommit = serial(*image);
            }
        });
        kes::commitBackingStoreWhenExposed(this);
        new ExposureProbe(windowHandle(), [this] {
            paintedBeforeCommit = painted;
            if (!sizeFirst)
                return;
            backingStore()->resize(size());
            if (const QImage *image = storeImage(this))
                before = committedPages(*image, &pages);
        });
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Qt::darkCyan);
        painted = true;
    }
};

} // namespace

class tst_BackingStore : public QObject
{
    Q_OBJECT

private slots:
    void commitsTheStoreTheFirstPaintWrites_data();
    void commitsTheStoreTheFirstPaintWrites();
    void leavesAloneWhatIsNoWindowOfItsOwn();
};

void tst_BackingStore::commitsTheStoreTheFirstPaintWrites_data()
{
    QTest::addColumn<bool>("sizeFirst");
    QTest::addColumn<bool>("madeAnew");
    QTest::newRow("store sized by the commit") << false << false;
    QTest::newRow("store sized before") << true << false;
    // a commit was asked for the window's first making, which went before it was exposed
    QTest::newRow("window made anew") << false << true;
}

// The store's pages are all committed before anything is painted, and the first paint draws
// into that same store: sized as the commit sized it, it is not made again.
void tst_BackingStore::commitsTheStoreTheFirstPaintWrites()
{
    QFETCH(bool, sizeFirst);
    QFETCH(bool, madeAnew);
    CommittingWindow window;
    window.sizeFirst = sizeFirst;
    // large enough that its pixels get memory of their own, fresh from the system
    window.resize(1600, 1200);
    if (madeAnew) {
        window.create();
        kes::commitBackingStoreWhenExposed(&window);
        window.destroy();
    }
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY_WITH_TIMEOUT(window.painted, 30000);
    if (window.devicePixelRatioF() != 1)
        QSKIP("a window drawn at a scale is left to commit its store as it paints");
    if (!systemCommitsAtOnce())
        QSKIP("this system has no request to commit memory at once");

    QVERIFY(!window.paintedBeforeCommit);
    if (sizeFirst)
        QVERIFY2(window.before < window.pages / 2,
                 qPrintable(QStringLiteral("%1 of %2 pages committed before")
                                .arg(window.before)
                                .arg(window.pages)));
    QCOMPARE(window.after, window.pages);
    const QImage *image = storeImage(&window);
    QVERIFY(image);
    QCOMPARE(serial(*image), window.imageAtCommit);
    QCOMPARE(image->size(), QSize(1600, 1200));
    QCOMPARE(QColor(image->pixel(800, 600)), QColor(Qt::darkCyan));
}

void tst_BackingStore::leavesAloneWhatIsNoWindowOfItsOwn()
{
    QVERIFY(!kes::commitBackingStore(nullptr));

    QWidget notMade;
    notMade.resize(300, 200);
    QVERIFY(!kes::commitBackingStore(&notMade));

    // a child answers with its window's store, which it must not size to itself
    QWidget window;
    window.resize(400, 300);
    auto *child = new QWidget(&window);
    child->setGeometry(10, 10, 50, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!kes::commitBackingStore(child));
    QCOMPARE(window.backingStore()->size(), QSize(400, 300));

    QWidget empty;
    empty.resize(0, 0);
    empty.show();
    QVERIFY(!kes::commitBackingStore(&empty));

    // nor is a commit left waiting for an exposure of what is no window, or not yet one
    kes::commitBackingStoreWhenExposed(nullptr);
    kes::commitBackingStoreWhenExposed(&notMade);
    QVERIFY(!notMade.windowHandle());
    kes::commitBackingStoreWhenExposed(child);
    QVERIFY(child->children().isEmpty());
}

QTEST_MAIN(tst_BackingStore)
#include "tst_backingstore.moc"
