#pragma once

#include "devmodel/options.h"

#include <QWidget>

class QStandardItem;
class QStandardItemModel;

namespace Ui {
class MultiAgingOptionWidget;
}

// Edits a multi-device aging sequence in place: mode, interval, repeat count, the device IDs
// (one column each), the rows of play time, delay time and one value per device, and the bus
// watchdog. Every change is written into the record at once.
class MultiAgingOptionWidget : public QWidget
{
    Q_OBJECT

public:
    // option must outlive the page
    explicit MultiAgingOptionWidget(kes::MultiAgingOption *option, QWidget *parent = nullptr);
    ~MultiAgingOptionWidget() override;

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
    void on_watchdogSpinBox_valueChanged(int value);
    void on_watchdogCheckBox_stateChanged(int state);
    void onItemChanged(QStandardItem *item);
    void on_addIdButton_clicked();
    void on_removeIdButton_clicked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showTables(Qt::Alignment alignment);
    void setValueTitles(int count);
    void updateOption();
    void resetWriteItems();
    void removeWriteItems();

    Ui::MultiAgingOptionWidget *ui;
    kes::MultiAgingOption *m_option;
    QString m_lastFolder;
    QStandardItemModel *m_idModel = nullptr;
    QStandardItemModel *m_writeModel = nullptr;
};
