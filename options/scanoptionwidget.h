#pragma once

#include "options/checklisttoggle.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ScanOptionWidget;
}
namespace kes {
struct ScanOption;
}
class QListWidget;
class QListWidgetItem;
class RangeSlider;

// The "Scan" page of the options dialog: which protocols, serial ports and baud rates a scan
// sweeps, and its ID range. Every change goes straight into the record the page was given.
// Filling the lists rewrites the record's three lists from what they can show, so protocols,
// ports and rates the page does not offer drop out of the record at once.
class ScanOptionWidget : public QWidget
{
    Q_OBJECT

public:
    ScanOptionWidget(kes::ScanOption *scan, QWidget *parent = nullptr);
    ~ScanOptionWidget() override;

    // the first data role of a list row: -1 on "Select All", the port name or the rate
    static constexpr int RowDataRole = Qt::UserRole + 1;

private slots:
    void onProtocolItemClicked(QListWidgetItem *item);
    void onProtocolItemChanged(QListWidgetItem *item);
    void onPortItemClicked(QListWidgetItem *item);
    void onPortItemChanged(QListWidgetItem *item);
    void onBaudrateItemClicked(QListWidgetItem *item);
    void onBaudrateItemChanged(QListWidgetItem *item);
    void onStartValueChanged(int value);
    void onEndValueChanged(int value);
    void onMinValueChanged(int value);
    void onMaxValueChanged(int value);

private:
    void initProtocolList();
    void initPortList();
    void initBaudrateList();
    void initIdRange();
    void updateProtocols();
    void updatePorts();
    void updateBaudrates();
    void portsToggled(QListWidgetItem *item);
    void baudratesToggled(QListWidgetItem *item);
    static void updateSelectAll(QListWidget *list);
    static void applySelectAll(QListWidget *list, QListWidgetItem *item);

    std::unique_ptr<Ui::ScanOptionWidget> ui;
    kes::ScanOption *m_scan;
    RangeSlider *m_rangeSlider = nullptr;
    CheckListToggle m_toggling{this};
};
