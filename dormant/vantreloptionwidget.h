#pragma once

#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class VantrelOptionWidget;
}
namespace kes {
struct BridgeEndpoint;
}
class QModelIndex;
class QStandardItemModel;

// The bridge endpoint page: the scan options' Ethernet bridges, one row per address and
// port, added and edited through VantrelDialog and removed one at a time. The list is
// rewritten from the table after every change, in the table's order.
class VantrelOptionWidget : public QWidget
{
    Q_OBJECT

public:
    VantrelOptionWidget(QVector<kes::BridgeEndpoint> *list, QWidget *parent = nullptr);
    ~VantrelOptionWidget() override;

    // offered when the user adds a bridge
    static const QString defaultVantrelAddress;
    static constexpr quint16 defaultVantrelPort = 11000;

private slots:
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_vantrelView_doubleClicked(const QModelIndex &index);

private:
    void updateOption();

    std::unique_ptr<Ui::VantrelOptionWidget> ui;
    QVector<kes::BridgeEndpoint> *m_list;
    QStandardItemModel *m_model;
};
