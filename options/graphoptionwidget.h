#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui {
class GraphOptionWidget;
}
namespace kes {
struct GraphOption;
}
class QItemSelection;
class QStandardItem;
class QStandardItemModel;

// The "Graph" page of the options dialog: the items the real-time graph reads (at most ten,
// each with a colour, an item name and a Y axis), the read interval and the graph's mode
// flags. Every change is written into the record the page was given; the table of items is
// the page's own copy, and the record's item list is rebuilt from it after every change.
class GraphOptionWidget : public QWidget
{
    Q_OBJECT

public:
    GraphOptionWidget(kes::GraphOption *option, QWidget *parent = nullptr);
    ~GraphOptionWidget() override;

    static constexpr int ColorRole = Qt::UserRole + 1;
    static constexpr int maxReadItems = 10;

private slots:
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_upButton_clicked();
    void on_downButton_clicked();
    void on_colorButton_clicked();
    void on_applyButton_clicked();
    void on_withAgingCheckBox_stateChanged(int state);
    void on_speedModeCheckBox_stateChanged(int state);
    void on_readIntervalSpinBox_valueChanged(int value);
    void on_printModeCheckBox_stateChanged(int state);
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);

private:
    void appendRow(const QColor &color, const QString &name, int yAxis);
    void setColorLabel(int row, const QColor &color);
    int selectedRow() const;
    void moveSelectedRow(int offset);
    void updateOption();
    void setColor(const QColor &color);

    std::unique_ptr<Ui::GraphOptionWidget> ui;
    QStandardItemModel *m_model;
    kes::GraphOption *m_option;
    QColor m_color; // shown on the colour button; invalid until the first choice
};
