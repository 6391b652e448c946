#pragma once

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui {
class DumpOptionWidget;
}
namespace kes {
struct DumpOption;
}
class QItemSelection;
class QStandardItemModel;

// The dump page: the dump, step and interval times and the five dump items (PWM, Current,
// Velocity, Position, Goal), each switched on or off, coloured, on a Y axis and in a place
// of the table's order. Items cannot be added or removed; every change is written into the
// record's items at once.
class DumpOptionWidget : public QWidget
{
    Q_OBJECT

public:
    DumpOptionWidget(kes::DumpOption *option, QWidget *parent = nullptr);
    ~DumpOptionWidget() override;

    static constexpr int DataRole = Qt::UserRole + 1;

private slots:
    void on_dumpSpin_valueChanged(int value);
    void on_stepSpin_valueChanged(int value);
    void on_intervalSpin_valueChanged(int value);
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onCheckStateChanged(int state);
    void on_upButton_clicked();
    void on_downButton_clicked();
    void on_applyButton_clicked();
    void on_colorButton_clicked();

private:
    void setRowWidgets(int row, bool checked, const QColor &color);
    void setColorLabel(int row, const QColor &color);
    bool isRowChecked(int row) const;
    int selectedRow() const;
    void moveSelectedRow(int offset);
    void storeDump();
    void setColor(const QColor &color);

    std::unique_ptr<Ui::DumpOptionWidget> ui;
    kes::DumpOption *m_option;
    std::unique_ptr<QStandardItemModel> m_model;
    QColor m_color;
};
