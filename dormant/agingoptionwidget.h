#pragma once

#include "devmodel/options.h"

#include <QPointF>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QStandardItem;
class QStandardItemModel;
class QwtPlot;
class QwtPlotCurve;

namespace Ui {
class AgingOptionWidget;
}

// Edits a single-device aging sequence in place: mode, interval, repeat count and the steps
// (value, play time, delay time), with a preview of one pass. Every change is written into the
// record at once; whoever owns the record decides what becomes of it.
class AgingOptionWidget : public QWidget
{
    Q_OBJECT

public:
    // option must outlive the page
    explicit AgingOptionWidget(kes::AgingOption *option, QWidget *parent = nullptr);
    ~AgingOptionWidget() override;

    // the points of the preview curve: one pass, time against value
    QVector<QPointF> previewPoints() const { return m_previewPoints; }
    // the folder the next file dialog starts in (empty until the first one)
    QString lastFolder() const { return m_lastFolder; }

private slots:
    void on_addWriteButton_clicked();
    void on_removeWriteButton_clicked();
    void on_upWriteButton_clicked();
    void on_downWriteButton_clicked();
    void on_exportButton_clicked();
    void on_importButton_clicked();
    void on_modeComboBox_currentTextChanged(const QString &text);
    void on_intervalSpinBox_valueChanged(int value);
    void on_repeatSpinBox_valueChanged(int value);
    void onItemChanged(QStandardItem *item);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initPreview();
    void updatePreview();
    void updateOption();
    void resetWriteItems();
    void removeWriteItems();
    void moveWriteItem(int step);
    void showRecord(Qt::Alignment alignment);

    Ui::AgingOptionWidget *ui;
    kes::AgingOption *m_option;
    QString m_lastFolder;
    QStringList m_headerLabels;
    QStandardItemModel *m_writeModel = nullptr;
    QwtPlot *m_previewPlot = nullptr;
    QwtPlotCurve *m_previewCurve = nullptr;
    QVector<QPointF> m_previewPoints;
};
