#pragma once

#include "packet/datatable.h"

#include <QWidget>

#include <memory>

class LengthDelegate;
class NumDelegate;
class NumDelegate1;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;
class QTableView;

// A composer page of one device ID and a table of consecutive items (Address, Length, Data)
// written from one start address. The write and the Modbus write-registers pages differ only
// in their length choices and how a value becomes bytes.
class PacketDataTablePage : public QWidget
{
    Q_OBJECT
public:
    ~PacketDataTablePage() override;

    // values the window reads
    int id() const;
    int address() const;
    QByteArray data() const;
    // import: one row per byte or register from `address` on; emits nothing
    void setParameters(int id, int address, const QByteArray &data);

signals:
    void packetChanged();

protected:
    explicit PacketDataTablePage(QWidget *parent);
    // Takes over the form's ID field and table once the page's form is set up.
    void setUpTable(QSpinBox *idSpinBox, QTableView *tableView);

    virtual DataTable::Encoding encoding() const = 0;
    virtual QStringList lengthChoices() const = 0;
    virtual QStringList headerLabels() const = 0;
    virtual void retranslateUi() = 0;

    // Starts the table over: headers, length choices and the initial rows.
    void resetTable();
    void setHeaders();
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_idSpinBox_valueChanged(int);
    void itemChanged(QStandardItem *item);

private:
    void installLengthDelegate();
    void updateRows();
    void removeSelectedRows();

    QSpinBox *m_idSpinBox = nullptr;
    QTableView *m_tableView = nullptr;
    QStandardItemModel *m_model;
    DataTable m_table;
    std::unique_ptr<NumDelegate> m_addressDelegate;
    std::unique_ptr<LengthDelegate> m_lengthDelegate;
    std::unique_ptr<NumDelegate1> m_dataDelegate;
};
