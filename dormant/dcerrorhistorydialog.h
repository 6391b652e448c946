#pragma once

#include "devmodel/modelinfo.h"

#include <QDialog>
#include <QStringList>

class QHBoxLayout;
class QFrame;
class QPushButton;
class QStandardItemModel;
class QTreeView;
class QVBoxLayout;
class WaitingSpinnerWidget;

// The error history of a motor-controller drive as a table of number, code and description
// (from the description's error codes). The dialog does not talk to the bus: its opener starts
// the fetch and hands the result to onGetErrorHistoryCompleted; until then a spinner covers it.
class DcErrorHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    // model must outlive the dialog; without one no row is ever shown
    explicit DcErrorHistoryDialog(const kes::ModelInfo *model, QWidget *parent = nullptr);
    ~DcErrorHistoryDialog() override;

    // the code text an entry of the fetched list is looked up by: its low 16 bits as four
    // upper-case hexadecimal digits ("8976" gives "2310"; not a number gives "0000")
    static QString codeText(const QString &entry);

signals:
    // the user asks the opener to clear the drive's history
    void clear();

public slots:
    // result 0 appends one row per entry with a known code; anything else only ends the wait
    void onGetErrorHistoryCompleted(int result, const QStringList &error_list);

private slots:
    void on_clearButton_clicked();

private:
    void buildWidgets();
    void startSpinner();

    QVBoxLayout *m_verticalLayout = nullptr;
    QTreeView *m_treeView = nullptr;
    QFrame *m_line = nullptr;
    QHBoxLayout *m_horizontalLayout = nullptr;
    QPushButton *m_clearButton = nullptr;

    QStandardItemModel *m_model = nullptr;
    const kes::ModelInfo *m_description = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
};
