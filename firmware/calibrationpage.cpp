/*
 * Helpers shared by the assistant's pages: a common look with a title banner, a picture shown in a
 * graphics view, and a filter that orders serial port names by their number.
 */
#include "firmware/calibrationpage.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace kes::calibrationpage {

QVBoxLayout *setUp(QWidget *page, QLabel *title, int titlePx)
{
    page->setWindowTitle(QStringLiteral("Form"));
    page->resize(500, 300);
    page->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font = page->font();
    font.setPixelSize(14);
    page->setFont(font);
    title->setMinimumHeight(40);
    title->setMargin(5);
    title->setIndent(5);
    // titlePx fills %1, so the default 18 gives a bold 18-pixel white title on a rounded blue
    // banner.
    title->setStyleSheet(QStringLiteral("QLabel { font: bold %1px; color: white; "
                                        "background-color: #1565C0; border-radius: 5px; }")
                             .arg(titlePx));
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(title);
    return layout;
}

bool showPicture(QGraphicsView *view, QWidget *page, const QString &path, QSize fit,
                 const QString &fallback)
{
    QPixmap picture(path);
    // The fallback is tried only when the main picture fails and a fallback was given. If both
    // fail, the view keeps its old scene.
    if (picture.isNull() && !fallback.isEmpty())
        picture.load(fallback);
    if (picture.isNull())
        return false;
    // With KeepAspectRatio, a 480 x 320 picture fitted into 240 x 240 becomes 240 x 160.
    picture = picture.scaled(fit, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Scenes stay with the page: the view may still paint the one it had.
    auto *scene = new QGraphicsScene(page);
    scene->addPixmap(picture);
    scene->setSceneRect(picture.rect());
    view->setScene(scene);
    return true;
}

QStringList numberedPorts(const QStringList &ports)
{
    QVector<QPair<qlonglong, QString>> numbered;
    for (const QString &name : ports) {
        int first = -1;
        // The loop stops at the first digit, ASCII or any other Unicode decimal digit; a name with
        // no digit is dropped.
        for (int i = 0; i < name.size() && first < 0; ++i) {
            const QChar c = name.at(i);
            if ((c.unicode() < 128 && c.isDigit()) ||
                (c.unicode() >= 128 && c.category() == QChar::Number_DecimalDigit))
                first = i;
        }
        if (first < 0)
            continue;
        bool ok = false;
        // The name is read from its first digit to its end: "COM12" gives 12, while "tty1a" fails
        // to convert and sorts as 0.
        const qlonglong number = name.mid(first).toLongLong(&ok, 10);
        numbered.append({ok ? number : 0, name});
    }
    // stable_sort keeps entries with equal numbers, such as failed conversions, in their input
    // order.
    std::stable_sort(numbered.begin(), numbered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList sorted;
    for (const auto &entry : qAsConst(numbered))
        sorted << entry.second;
    return sorted;
}

} // namespace kes::calibrationpage
