// Build-time helper: draws each SVG picture source into a PNG of the size the source declares.
// Usage: svgtopng <output folder> [--palette=name,name...] [--decoded=name,name...] <file.svg>...
// The pictures named after --palette are stored with a colour table when they have no more than
// 256 colours: a quarter of the bytes to inflate when the program reads them, the same pixels.
// The pictures named after --decoded are written once more as the pixels their PNG decodes to
// (<name>.argb, see widgets/pictureicon.h), for the program to draw from rather than decode.
#include "widgets/pictureicon.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

// `image` (straight alpha, as a PNG keeps it) with a colour table of exactly its colours, or a
// null image when it has more than a table holds.
QImage withPalette(const QImage &image)
{
    QVector<QRgb> table;
    QHash<QRgb, int> index;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            auto found = index.constFind(row[x]);
            if (found == index.constEnd()) {
                if (table.size() == 256)
                    return QImage();
                found = index.insert(row[x], table.size());
                table.append(row[x]);
            }
            out[x] = uchar(*found);
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

// Writes the picture with a colour table when it can, and only when reading it back gives
// every pixel as it was; otherwise as it is.
bool save(const QImage &drawn, const QString &target, bool palette)
{
    if (palette) {
        const QImage straight = drawn.convertToFormat(QImage::Format_ARGB32);
        const QImage indexed = withPalette(straight);
        if (!indexed.isNull() && indexed.save(target, "PNG") &&
            QImage(target).convertToFormat(QImage::Format_ARGB32) == straight)
            return true;
    }
    return drawn.save(target, "PNG");
}

// Writes the pixels the PNG at source decodes to, in the layout the program reads them in
// (kes::pictureFromPixels).
bool saveDecoded(const QString &source, const QString &target)
{
    const QImage decoded =
        QImage(source, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (decoded.isNull() || decoded.bytesPerLine() != decoded.width() * 4)
        return false;
    const quint32 header[3] = {kes::decodedPixelsMagic, quint32(decoded.width()),
                               quint32(decoded.height())};
    static_assert(sizeof header == kes::decodedPixelsHeaderSize, "the header the program reads");
    QFile file(target);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char *>(header), sizeof header) == sizeof header &&
           file.write(reinterpret_cast<const char *>(decoded.constBits()), decoded.sizeInBytes()) ==
               decoded.sizeInBytes() &&
           file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: svgtopng <output folder> <file.svg>...\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.mkpath(QStringLiteral(".")))
        return 1;
    int first = 2;
    QStringList palette;
    QStringList decoded;
    const QString paletteOption = QStringLiteral("--palette=");
    const QString decodedOption = QStringLiteral("--decoded=");
    for (; first < args.size() && args.at(first).startsWith(QLatin1String("--")); ++first) {
        if (args.at(first).startsWith(paletteOption))
            palette = args.at(first).mid(paletteOption.size()).split(QLatin1Char(','));
        else if (args.at(first).startsWith(decodedOption))
            decoded = args.at(first).mid(decodedOption.size()).split(QLatin1Char(','));
    }
    for (int i = first; i < args.size(); ++i) {
        QSvgRenderer renderer(args.at(i));
        if (!renderer.isValid()) {
            std::fprintf(stderr, "svgtopng: cannot read %s\n", qPrintable(args.at(i)));
            return 1;
        }
        QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        renderer.render(&painter);
        painter.end();
        const QString name = QFileInfo(args.at(i)).completeBaseName();
        const QString target = out.filePath(name + ".png");
        if (!save(image, target, palette.contains(name))) {
            std::fprintf(stderr, "svgtopng: cannot write %s\n", qPrintable(target));
            return 1;
        }
        const QString decodedTarget = out.filePath(name + ".argb");
        if (decoded.contains(name) && !saveDecoded(target, decodedTarget)) {
            std::fprintf(stderr, "svgtopng: cannot write %s\n", qPrintable(decodedTarget));
            return 1;
        }
    }
    return 0;
}
