#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class TableOptionWidget;
}
namespace kes {
struct ControlOption;
}
class QListWidget;
class QListWidgetItem;

// The item visibility page: the control-table item names split into hidden and visible
// lists, both sorted. Moving names rewrites the control options' hidden list at once; the
// list of all names is only read.
class TableOptionWidget : public QWidget
{
    Q_OBJECT

public:
    TableOptionWidget(kes::ControlOption *option, QWidget *parent = nullptr);
    ~TableOptionWidget() override;

private slots:
    void on_showButton_clicked();
    void on_hideButton_clicked();
    void on_showAllButton_clicked();
    void on_hideAllButton_clicked();
    void on_showList_itemDoubleClicked(QListWidgetItem *item);
    void on_hideList_itemDoubleClicked(QListWidgetItem *item);

private:
    static void move(QListWidget *from, QListWidget *to, const QList<QListWidgetItem *> &items);
    static void moveAll(QListWidget *from, QListWidget *to);
    void updateOption();

    std::unique_ptr<Ui::TableOptionWidget> ui;
    kes::ControlOption *m_option;
};
