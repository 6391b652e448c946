#pragma once

#include "devmodel/modelinfo.h"

#include <QColor>
#include <QWidget>

#include <memory>

namespace Ui {
class PacketMonitorOptionWidget;
}
namespace kes {
struct Options;
}
class QItemSelection;
class QStandardItemModel;

// The packet-monitor page: up to ten rows of device ID, model, item, curve colour and Y
// axis for the passive packet monitor to watch. A row's model is picked from the registered
// names or found in the model chooser. Every change rebuilds the record's list at once.
class PacketMonitorOptionWidget : public QWidget
{
    Q_OBJECT

public:
    PacketMonitorOptionWidget(kes::Options *options, const kes::ModelRegistry *registry,
                              QWidget *parent = nullptr);
    ~PacketMonitorOptionWidget() override;

    static constexpr int DataRole = Qt::UserRole + 1;
    static constexpr int maxItems = 10;

private slots:
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_upButton_clicked();
    void on_downButton_clicked();
    void on_colorButton_clicked();
    void on_modelButton_clicked();
    void on_applyButton_clicked();

private:
    void appendRow(const QColor &color, int id, const QString &modelName, int modelNumber,
                   const QString &name, int yAxis);
    void setColorLabel(int row, const QColor &color);
    int selectedRow() const;
    void moveSelectedRow(int offset);
    void setColor(const QColor &color);
    void storeItems();

    std::unique_ptr<Ui::PacketMonitorOptionWidget> ui;
    const kes::ModelRegistry *m_registry;
    kes::Options *m_options;
    std::unique_ptr<QStandardItemModel> m_model;
    QColor m_color;
};
