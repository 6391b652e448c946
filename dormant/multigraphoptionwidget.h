#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui {
class MultiGraphOptionWidget;
}
namespace kes {
struct Options;
}
class QItemSelection;
class QStandardItemModel;

// The multi-device graph page: up to ten rows of device ID, item, curve colour and Y axis,
// the communication interval and two flags. Every change rebuilds the record's item list
// from the table at once.
class MultiGraphOptionWidget : public QWidget
{
    Q_OBJECT

public:
    MultiGraphOptionWidget(kes::Options *options, QWidget *parent = nullptr);
    ~MultiGraphOptionWidget() override;

    static constexpr int ColorRole = Qt::UserRole + 1;
    static constexpr int maxReadItems = 10;

private slots:
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_upButton_clicked();
    void on_downButton_clicked();
    void on_readIntervalSpinBox_valueChanged(int value);
    void on_withAgingCheckBox_stateChanged(int state);
    void on_fastCheckBox_stateChanged(int state);
    void on_colorButton_clicked();
    void on_applyButton_clicked();

private:
    void appendRow(const QColor &color, int id, const QString &name, int yAxis);
    void setColorLabel(int row, const QColor &color);
    int selectedRow() const;
    void moveSelectedRow(int offset);
    void storeItems();
    void setColor(const QColor &color);

    std::unique_ptr<Ui::MultiGraphOptionWidget> ui;
    kes::Options *m_options;
    std::unique_ptr<QStandardItemModel> m_model;
    QColor m_color;
};
