#pragma once

#include "packet/datatable.h"

#include <QWidget>

#include <memory>
#include <vector>

class LengthDelegate;
class NumDelegate;
class NumDelegate1;
class QCheckBox;
class QSpinBox;
class QStandardItemModel;
class QTabWidget;
class QTableView;

// The seven-device form shared by the sync and bulk write pages: one tab per device with its
// ID and its item table. Device 1 is always sent; devices 2 to 7 while their box is ticked.
class PacketMultiIdPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int DeviceRows = 7;
    // Largest number of entry rows an import gives one table: a packet may declare up to
    // 65,535 bytes per device, and seven tables of that many rows would stall the window.
    static constexpr int ImportRowLimit = 1024;

    ~PacketMultiIdPage() override;

    bool isIncluded(int row) const;
    int deviceId(int row) const;

signals:
    void packetChanged();

protected:
    explicit PacketMultiIdPage(QWidget *parent);
    // Takes over the form's seven rows (tab, caption, ID box, table) once the form is set up.
    void setUpRows();

    virtual QStringList headerLabels() const = 0;
    virtual void retranslateUi() = 0;

    // Holds back the page's change signal and the cell-change passes while the page writes.
    void setQuiet(bool quiet);
    bool isQuiet() const { return m_quiet; }
    // Import start: row r has ID r, rows 2..7 untick, tab 1 is shown.
    void resetDeviceRows();
    // Import: row `row` takes an ID byte (the spin box clamps, the title shows the byte).
    void fillDeviceRow(int row, int idByte);
    void resetTable(int row);
    void setHeaders(int row);
    void setTabColour(int row, bool included);
    int focusedTable() const;
    QList<int> selectedRows(int row) const;
    void changeEvent(QEvent *event) override;

    QTabWidget *m_tabWidget = nullptr;
    std::vector<QSpinBox *> m_idSpinBoxes;
    std::vector<QCheckBox *> m_checkBoxes;
    std::vector<QTableView *> m_tableViews;
    std::vector<QStandardItemModel *> m_models;
    std::vector<DataTable> m_tables;
    std::unique_ptr<NumDelegate> m_addressDelegate;
    std::unique_ptr<LengthDelegate> m_lengthDelegate;
    std::unique_ptr<NumDelegate1> m_dataDelegate;

private:
    bool m_quiet = false;
};
