#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QHash>
#include <QItemSelection>
#include <QWidget>

#include <functional>

class AngleEditor;
class DefaultView;
class DeviceOperations;
class DeviceHeader;
class FlagEditor;
class GaugeEditor;
class IntView;
class IpEditor;
class ItemDetail;
class ItemProxyModel;
class KesDial;
class KesJoypad;
class ProductView;
class QComboBox;
class QFrame;
class QLabel;
class QStackedWidget;
class QTreeView;
class SpeedEditor;
class StateEditor;
namespace kes {
enum class EditorPage;
}

// The control-table page of the device panel: the selected device's items as a tree on the
// left; on the right the device title and its header (quick controls and live state), and
// below them the selected item's name, read-outs and editor page. Writes leave as writeData;
// results come back through refresh and the write completions. Which page shows an item, what
// the pages allow and where a result goes are decided in editorchoice.h; the page shows them.
// GUI thread only.
class TableWidget : public QWidget
{
    Q_OBJECT

public:
    TableWidget(kes::ControlOption *control, kes::GroupOption *groups, int writeInterval,
                QWidget *parent = nullptr);
    ~TableWidget() override;

    // the shown device
    void setDevice(const kes::ModelInfo *model, kes::DeviceInfo *device);
    void clearDevice();
    const kes::ModelInfo *model() const { return m_model; }
    kes::DeviceInfo *device() const { return m_device; }

    // Whether the graph window runs; factory reset and reboot wait for it to stop.
    void setGraphRunning(std::function<bool()> running);
    // The operations that the header (reset, reboot) and the state and gauge pages (ID, rates,
    // protocol, the bridge's address) start; the state page follows the ID they change.
    void setOperations(DeviceOperations *operations);

    // view state
    void updateView();
    void updateEnabled();
    // the header's live values: dial limits and position, status rows
    void updateStatus();
    // The connection changed: the dial follows the device again.
    void endHoldOff();
    void updateRowColors();
    void shadeLockedRows();
    void restoreSelection();
    // after the first refresh and every accepted refresh block
    void refresh();
    // after a successful write of the item at `address`
    void onWriteCompleted1(ushort address, const kes::Item *item);
    void onWriteCompleted2(ushort address, const kes::Item *item);
    void onWriteCompleted4(ushort address, const kes::Item *item);
    // after a graph read block: the graphed items take their bytes from it
    void onGraphReadCompleted(ushort address, const QByteArray &block,
                              const kes::GraphReadDatas &graphed);

    // error code and error status of the header
    void setErrorCodeItem(const kes::Item *item);
    void showErrorCode(const kes::Item *item);
    void setErrorStatusItem(const kes::Item *item);
    void showErrorStatus(const kes::Item *item);
    // shortcuts and the gamepad
    void rotateDial(double degrees);
    void driveJoypad(double value);
    // Sets the torque switch, shades the rows a set torque locks and works out what is usable.
    void setTorqueSwitch(bool on);

    // row groups
    void groupItems();
    void ungroupItems();

    // what the page shows
    int selectedAddress() const { return m_selectedAddress; }
    QTreeView *view() const { return m_view; }
    QStackedWidget *editorStack() const { return m_stack; }
    ItemDetail *detail() const { return m_detail; }
    DeviceHeader *header() const { return m_header; }
    KesDial *dial() const;
    KesJoypad *joypad() const;
    QLabel *nameLabel() const { return m_name; }
    QLabel *titleLabel() const { return m_title; }
    // Selects the row of the item at the address, as a click would; false without such a row.
    bool selectAddress(int address);

public slots:
    // The device's torque, mate torque or lock flag has been set from the device.
    void onTorqueChanged(bool torque);
    void onMateTorqueChanged(bool mateTorque);
    void onLockChanged(bool lock);
    void onGearRatioChanged(int numerator, int denominator);
    void onLedChanged(bool led);
    void onLedColorChanged(QColor color);
    void onModeChanged(QString mode_name);
    void onShutdownChanged(int shutdown);
    void onType3Changed(int type3);

signals:
    void writeData(const kes::Item *item, int data);
    void joypadPosChanged(QString mode_name, float value);
    // header actions
    void torqueToggleChanged(bool on);
    void ledToggleChanged(bool on);
    void changeColor(QColor color);
    void dialPosChanged(int value);
    void changeMode(QString mode_name);
    void clearErrorCode();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildLayout();
    void buildPages();
    void connectHeader();
    void onTableSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onCustomMenuRequested(const QPoint &pos);
    void showEditor();
    void updateDetail();
    void clearDetail();
    void updateEditorEnabled();
    void showValueOn(kes::EditorPage page, qint64 value);
    void onWriteCompleted(ushort address, const kes::Item *item, int length);
    void setDialRange();
    bool isMultiturn() const;
    kes::Item *selectedItem() const;
    void saveGroups();
    void retranslate();

    kes::ControlOption *m_control;
    kes::GroupOption *m_groups;
    int m_writeInterval;
    kes::DeviceInfo *m_device = nullptr;
    const kes::ModelInfo *m_model = nullptr;
    int m_selectedAddress = -1;
    // the last selected address per model number, so a re-selected device keeps its row
    QHash<quint16, int> m_remembered;
    bool m_selectionConnected = false;
    DeviceOperations *m_operations = nullptr;

    QTreeView *m_view;
    ItemProxyModel *m_proxy;
    QFrame *m_kesFrame;
    QLabel *m_title;
    DeviceHeader *m_header;
    QLabel *m_name;
    ItemDetail *m_detail;
    QStackedWidget *m_stack;
    DefaultView *m_defaultView;
    IntView *m_intView;
    StateEditor *m_stateEditor;
    GaugeEditor *m_gaugeEditor;
    AngleEditor *m_angleEditor;
    FlagEditor *m_flagEditor;
    SpeedEditor *m_speedEditor;
    IpEditor *m_ipEditor;
    ProductView *m_productView;
};
