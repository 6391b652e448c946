#pragma once

#include <QWidget>

class IPCtrl;
class QPushButton;
namespace kes {
struct Item;
}

// The page for a four-byte item that holds an IPv4 address, first octet in the low byte.
class IpEditor : public QWidget
{
    Q_OBJECT

public:
    explicit IpEditor(QWidget *parent = nullptr);

    void setItem(const kes::Item *item);
    void updateValue(int value);

    const kes::Item *item() const { return m_item; }
    IPCtrl *ipCtrl() const { return m_ipCtrl; }

signals:
    void writeData(const kes::Item *item, int data);

public slots:
    void on_saveButton_clicked();

protected:
    void changeEvent(QEvent *event) override;

private:
    IPCtrl *m_ipCtrl = nullptr;
    QPushButton *m_saveButton = nullptr;
    const kes::Item *m_item = nullptr;
};
