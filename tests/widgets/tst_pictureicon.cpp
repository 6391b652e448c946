#include "resources/kesresources.h"
#include "widgets/pictureicon.h"

#include <QAction>
#include <QDateTime>
#include <QFrame>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

// An icon whose picture is decoded only when it is drawn must answer every question exactly as
// the toolkit's icon of the same file does: the tool bar's and the menus' layout and pixels
// depend on it.
class tst_PictureIcon : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAsTheToolkitIconOfTheFile_data();
    void answersAsTheToolkitIconOfTheFile();
    void readsPicturesAsTheToolkit_data();
    void readsPicturesAsTheToolkit();
    void embeddedPixelsStayAsTheyAreWhenDrawnOn();
    void refusesDamagedPixels_data();
    void refusesDamagedPixels();
    void styleSheetFindsACachedPicture_data();
    void styleSheetFindsACachedPicture();
    void actionsShowThePictureTheyName();

private:
    QString picture(const QSize &size);

    QTemporaryDir m_dir;
};

void tst_PictureIcon::initTestCase()
{
    kes::initResources();
    QVERIFY(m_dir.isValid());
}

// A picture with distinct quarters, so that a scaled or shifted drawing shows.
QString tst_PictureIcon::picture(const QSize &size)
{
    const QString path =
        m_dir.filePath(QStringLiteral("%1x%2.png").arg(size.width()).arg(size.height()));
    if (QFile::exists(path))
        return path;
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, QColor(0, 0, 255, 128));
    painter.end();
    image.save(path, "PNG");
    return path;
}

void tst_PictureIcon::answersAsTheToolkitIconOfTheFile_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("missing");
    QTest::newRow("square, scaled down")
        << QSize(48, 48) << QSize(24, 24) << int(QIcon::Normal) << false;
    QTest::newRow("wide, keeps its aspect")
        << QSize(48, 32) << QSize(24, 24) << int(QIcon::Normal) << false;
    QTest::newRow("smaller than asked, not enlarged")
        << QSize(16, 16) << QSize(24, 24) << int(QIcon::Normal) << false;
    QTest::newRow("window icon size")
        << QSize(256, 256) << QSize(64, 64) << int(QIcon::Normal) << false;
    QTest::newRow("disabled") << QSize(48, 48) << QSize(24, 24) << int(QIcon::Disabled) << false;
    QTest::newRow("active") << QSize(48, 48) << QSize(16, 16) << int(QIcon::Active) << false;
    QTest::newRow("missing file") << QSize(48, 48) << QSize(24, 24) << int(QIcon::Normal) << true;
}

void tst_PictureIcon::answersAsTheToolkitIconOfTheFile()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, asked);
    QFETCH(int, mode);
    QFETCH(bool, missing);
    const QString path =
        missing ? m_dir.filePath(QStringLiteral("no such picture.png")) : picture(pictureSize);
    const auto iconMode = QIcon::Mode(mode);
    const QIcon toolkit(path);
    // the size is asked before anything is drawn, as a tool bar lays out its buttons
    const QIcon lazy = kes::pictureIcon(path);
    QCOMPARE(lazy.isNull(), toolkit.isNull());
    QCOMPARE(lazy.actualSize(asked, iconMode), toolkit.actualSize(asked, iconMode));
    QCOMPARE(lazy.pixmap(asked, iconMode).toImage(), toolkit.pixmap(asked, iconMode).toImage());
    QCOMPARE(lazy.availableSizes(iconMode), toolkit.availableSizes(iconMode));

    // drawn into a larger rectangle, both centre the same pixels
    QImage drawnLazy(asked * 2, QImage::Format_ARGB32);
    QImage drawnToolkit(asked * 2, QImage::Format_ARGB32);
    for (auto [icon, image] : {std::pair(&lazy, &drawnLazy), std::pair(&toolkit, &drawnToolkit)}) {
        image->fill(Qt::white);
        QPainter painter(image);
        icon->paint(&painter, image->rect(), Qt::AlignCenter, iconMode);
    }
    QCOMPARE(drawnLazy, drawnToolkit);
}

void tst_PictureIcon::readsPicturesAsTheToolkit_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("decoded");
    QTest::newRow("file") << picture(QSize(48, 32)) << false;
    // the first window's pictures, embedded decoded as well
    QTest::newRow("centre picture") << QStringLiteral(":/image/image/img_main.png") << true;
    QTest::newRow("background") << QStringLiteral(":/image/image/bg_all.png") << true;
    QTest::newRow("tool bar") << QStringLiteral(":/image/image/ico_scan.png") << true;
    QTest::newRow("window icon") << QStringLiteral(":/image/image/ico_256.png") << true;
    QTest::newRow("embedded, not decoded") << QStringLiteral(":/image/image/ico_push_on.png")
                                           << false;
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("no such picture.png")) << false;
}

// The same pixels as the toolkit reads from the picture, whichever way they were had.
void tst_PictureIcon::readsPicturesAsTheToolkit()
{
    QFETCH(QString, path);
    QFETCH(bool, decoded);
    const QImage read = kes::readPicture(path);
    QCOMPARE(read.isNull(), QByteArray(QTest::currentDataTag()) == "missing");
    QCOMPARE(read.format() == QImage::Format_ARGB32_Premultiplied, decoded);
    const auto premultiplied = [](const QImage &image) {
        return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    QCOMPARE(premultiplied(read), premultiplied(QImage(path)));
}

// A picture drawn from the pixels the program's image holds is copied before anything draws
// on it or changes it: those pixels are read-only, and every later reading gets them as built.
void tst_PictureIcon::embeddedPixelsStayAsTheyAreWhenDrawnOn()
{
    const QString path = QStringLiteral(":/image/image/ico_scan.png");
    const QImage built = kes::readPicture(path).copy();
    QVERIFY(!built.isNull());
    // the picture is those pixels, not a copy of them (the embedded data starts on a word
    // boundary, as the x86-64 calling convention places arrays of its size)
    const QResource pixels(QStringLiteral(":/image/image/ico_scan.argb"));
    QCOMPARE(kes::readPicture(path).constBits(), pixels.data() + 12);
    QImage changed = kes::readPicture(path);
    changed.setPixel(0, 0, qRgba(1, 2, 3, 255));
    QPixmap drawnOn = QPixmap::fromImage(kes::readPicture(path));
    {
        QPainter painter(&drawnOn);
        painter.fillRect(drawnOn.rect(), Qt::red);
    }
    QCOMPARE(drawnOn.toImage().pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(changed.pixel(0, 0), qRgba(1, 2, 3, 255));
    QCOMPARE(kes::readPicture(path), built);
}

void tst_PictureIcon::refusesDamagedPixels_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const auto stored = [](quint32 magic, quint32 width, quint32 height, int pixelBytes) {
        const quint32 header[3] = {magic, width, height};
        QByteArray bytes(reinterpret_cast<const char *>(header), sizeof header);
        return bytes + QByteArray(pixelBytes, char(0x7f));
    };
    const quint32 magic = 0x4b455350;
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("header cut short") << stored(magic, 2, 2, 16).left(10);
    QTest::newRow("other magic") << stored(0x89504e47, 2, 2, 16);
    QTest::newRow("a pixel short") << stored(magic, 2, 2, 12);
    QTest::newRow("a pixel over") << stored(magic, 2, 2, 20);
    QTest::newRow("no width") << stored(magic, 0, 2, 0);
    QTest::newRow("no height") << stored(magic, 2, 0, 0);
    // sizes whose product wraps in 32 bits
    QTest::newRow("wrapping size") << stored(magic, 0x10000, 0x10000, 0);
    QTest::newRow("too wide") << stored(magic, 0x100000, 1, 0);
}

void tst_PictureIcon::refusesDamagedPixels()
{
    QFETCH(QByteArray, bytes);
    QVERIFY(kes::pictureFromPixels(bytes.constData(), bytes.size()).isNull());
    // the same header with the size it announces is a picture
    if (bytes.size() >= 12) {
        quint32 header[3];
        std::memcpy(header, bytes.constData(), sizeof header);
        if (header[0] == 0x4b455350 && header[1] == 2 && header[2] == 2) {
            const QByteArray whole = bytes.left(12) + QByteArray(16, char(0x7f));
            const QImage image = kes::pictureFromPixels(whole.constData(), whole.size());
            QCOMPARE(image.size(), QSize(2, 2));
            QCOMPARE(image.pixel(1, 1), 0x7f7f7f7fu);
        }
    }
}

void tst_PictureIcon::styleSheetFindsACachedPicture_data()
{
    QTest::addColumn<bool>("cached");
    QTest::newRow("cached") << true;
    QTest::newRow("not cached") << false;
}

// A style sheet names a picture by its path; once cached, the picture is not read from the file
// again. Shown by changing the file's pixels behind the cache, keeping its size and time.
void tst_PictureIcon::styleSheetFindsACachedPicture()
{
    QFETCH(bool, cached);
    QPixmapCache::clear();
    const QString path = m_dir.filePath(QStringLiteral("background %1.bmp").arg(cached));
    QImage first(QSize(8, 8), QImage::Format_RGB32);
    first.fill(Qt::red);
    QVERIFY(first.save(path, "BMP"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    file.close();
    if (cached)
        kes::cachePicture(path);
    QImage second = first;
    second.fill(Qt::blue);
    QVERIFY(second.save(path, "BMP"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
    file.close();

    QFrame frame;
    frame.setObjectName(QStringLiteral("pictured"));
    frame.setStyleSheet(QStringLiteral("QFrame#pictured { background-image: url(%1); }").arg(path));
    frame.resize(8, 8);
    const QImage drawn = frame.grab().toImage();
    QCOMPARE(drawn.pixelColor(4, 4), QColor(cached ? Qt::red : Qt::blue));
}

// A form names its actions' pictures; those of nested widgets (a menu's) count too, and an
// action that names none keeps its own icon.
void tst_PictureIcon::actionsShowThePictureTheyName()
{
    const QString path = picture(QSize(48, 32));
    QWidget window;
    auto *named = new QAction(&window);
    auto *nested = new QAction(new QFrame(&window));
    for (QAction *action : {named, nested})
        action->setProperty("picture", path);
    auto *plain = new QAction(&window);
    const QIcon own(picture(QSize(16, 16)));
    plain->setIcon(own);

    kes::setActionPictures(&window);
    const QIcon toolkit(path);
    for (QAction *action : {named, nested})
        QCOMPARE(action->icon().pixmap(24, 24).toImage(), toolkit.pixmap(24, 24).toImage());
    QCOMPARE(plain->icon().cacheKey(), own.cacheKey());
}

QTEST_MAIN(tst_PictureIcon)
#include "tst_pictureicon.moc"
