#pragma once

#include "devmodel/options.h"

#include <QDialog>

class QListWidget;
class QListWidgetItem;
class QPushButton;

// The preset list: sends or deletes the selected preset. Row i of the list and entry i of the
// options' preset list are the same preset; the window appends to both, this dialog deletes
// from both.
class PacketListDialog : public QDialog
{
    Q_OBJECT
public:
    PacketListDialog(QVector<kes::PacketPreset> *presets, QWidget *parent = nullptr);

    // rows
    void addPreset(const QString &title);
    void clearPresets();

signals:
    // The preset's hexadecimal text, sent as it is (auto_crc is always false from here).
    void send(QString packet, bool auto_crc = false);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_sendButton_clicked();
    void on_deleteButton_clicked();
    void on_presetList_itemDoubleClicked(QListWidgetItem *item);

private:
    void retranslateUi();
    bool hasSelection() const;

    QVector<kes::PacketPreset> *m_presets;
    QListWidget *m_list;
    QPushButton *m_deleteButton;
    QPushButton *m_sendButton;
};
