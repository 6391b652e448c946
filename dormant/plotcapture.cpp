/*
 * Picks a starting folder, proposes a file name from the current time, asks where to save, and
 * then writes the plot with saveImage.
 */
#include "dormant/plotcapture.h"

#include "devmodel/constants.h"
#include "graph/kesplot.h"
#include "widgets/filenames.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QMessageBox>

namespace kes {

QString capturePlot(QWidget *parent, KesPlot *plot, QString *folder)
{
    if (folder->isEmpty()) {
        *folder = appDataPath + QStringLiteral("/fft");
        QDir().mkpath(*folder);
    }
    const QString proposed =
        QStringLiteral("%1/%2.png")
            .arg(*folder, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    const QString path =
        kes::askSaveFileName(parent, QCoreApplication::translate("FftDialog", "Save PNG File"),
                             proposed, QCoreApplication::translate("FftDialog", "PNG (*.png)"));
    if (path.isEmpty())
        return QString();
    *folder = QFileInfo(path).absolutePath();
    if (plot->saveImage(path, true))
        return path;
    QMessageBox::warning(
        parent, QCoreApplication::translate("FftDialog", "Kestrix Quillon 2.0"),
        QCoreApplication::translate("FftDialog", "The picture could not be saved to %1.")
            .arg(QDir::toNativeSeparators(path)));
    return QString();
}

} // namespace kes
