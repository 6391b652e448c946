#pragma once

#include <QItemSelection>
#include <QWidget>

#include <memory>

class QStandardItemModel;
namespace Ui {
class StateEditor;
}
namespace kes {
struct DeviceInfo;
struct Item;
} // namespace kes

// The page for an item whose values are named states: a list of value and name to pick from.
// The items that decide how the tool reaches the device (ID, bus baud rate, protocol type) are
// not written here: the page asks for the change and the connection follows the device. It
// guards them: only free IDs are offered, a baud rate at which another device has the same ID
// is refused, Modbus on ID 0 is refused, and risky choices ask first.
class StateEditor : public QWidget
{
    Q_OBJECT

public:
    explicit StateEditor(QWidget *parent = nullptr);
    ~StateEditor() override;

    // page contract of the control-table view
    void setItem(kes::DeviceInfo *device, const kes::Item *item, int minimum, int maximum,
                 bool readOnly, bool live);
    void updateValue(int value);
    void setWritable(bool writable);
    // The device record is about to be deleted: the page lets go of it.
    void clearDevice();

    // what the page holds
    kes::DeviceInfo *device() const { return m_device; }
    const kes::Item *item() const { return m_item; }
    QStandardItemModel *listModel() const { return m_model; }

public slots:
    void onIdChanged(int new_id);
    void on_saveButton_clicked();
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void on_applyButton_clicked();

signals:
    void changeId(int new_id);
    void changeBaudrate(int new_baudrate);
    void changeProtocolVersion(int data);
    void changeProtocolType(int data);
    void vantrel_changeBaudrate(int new_baudrate);
    void writeData(const kes::Item *item, int data);

protected:
    void changeEvent(QEvent *event) override;

private:
    void fillIdList();
    // the value of the picked row; false when no row is picked
    bool pickedValue(int &value) const;
    void saveProtocolType(int value);
    void saveReturnLevel(int value);
    void saveBaudRate(int value);
    // Another device at the new rate already answers at the ID the device would bring there.
    bool baudConflict(int baudRate) const;
    void selectRow(int row);

    std::unique_ptr<Ui::StateEditor> ui;
    QStandardItemModel *m_model = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    const kes::Item *m_item = nullptr;
    bool m_live = false;
    bool m_writable = false;
    int m_minimum = 0;
    int m_maximum = 0;
};
