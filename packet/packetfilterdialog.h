#pragma once

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;

// Chooses which IDs and instructions the packet log shows. Lives as long as the packet window,
// keeps its check states between showings and stays open after Apply.
class PacketFilterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PacketFilterDialog(QWidget *parent = nullptr);

signals:
    // Each text is empty for "everything", " " for "nothing", or the checked entries joined
    // by ",".
    void apply(QString id, QString instruction);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_idList_itemClicked(QListWidgetItem *item);
    void on_idList_itemChanged(QListWidgetItem *item);
    void on_instList_itemClicked(QListWidgetItem *item);
    void on_instList_itemChanged(QListWidgetItem *item);
    void on_resetButton_clicked();
    void on_applyButton_clicked();

private:
    void retranslateUi();
    void fill(QListWidget *list, const QStringList &texts);
    void clicked(QListWidget *list, QListWidgetItem *item);
    void changed(QListWidget *list, QListWidgetItem *item);
    void syncSelectAll(QListWidget *list, QListWidgetItem *item);
    static QString checkedText(QListWidget *list);

    QTabWidget *m_tabs;
    QListWidget *m_idList;
    QListWidget *m_instList;
    QPushButton *m_resetButton;
    QPushButton *m_applyButton;
    // One click on an entry and the check change it causes count as one toggle.
    bool m_clickGuard = false;
};
