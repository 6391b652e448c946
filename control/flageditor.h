#pragma once

#include <QWidget>

class QListWidget;
class QListWidgetItem;
class QPushButton;
namespace kes {
struct DeviceInfo;
struct Item;
} // namespace kes

// The page for a one-byte item made of named bits: one check row per bit, the highest bit on
// top. Unassigned bits ("-") are grey and cannot be changed.
class FlagEditor : public QWidget
{
    Q_OBJECT

public:
    explicit FlagEditor(QWidget *parent = nullptr);

    // page contract of the control-table view
    void setItem(kes::DeviceInfo *device, const kes::Item *item, bool readOnly, bool live);
    // only the low eight bits count
    void updateValue(int value);
    void setWritable(bool writable);
    // The device record is about to be deleted: the page lets go of it.
    void clearDevice();

    // what the page holds
    kes::DeviceInfo *device() const { return m_device; }
    const kes::Item *item() const { return m_item; }
    // the value the checked rows make
    int shownValue() const;

signals:
    void writeData(const kes::Item *item, int data);

public slots:
    void on_saveButton_clicked();
    void onItemClicked(QListWidgetItem *item);
    void onItemChanged(QListWidgetItem *item);
    void on_applyButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();

    QListWidget *m_list = nullptr;
    QPushButton *m_applyButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    kes::DeviceInfo *m_device = nullptr;
    const kes::Item *m_item = nullptr;
    bool m_writable = false;
    bool m_live = false;
    // A click on a row's box reports both a change and a click; the guard lets the pair count
    // as one toggle.
    bool m_clickGuard = false;
};
