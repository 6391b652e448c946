#pragma once

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class TableBackupIdDialog;
}

// Offered when no device answers at the restore's ID but devices of the file's model answered
// the broadcast ping: the user picks one of their IDs, and the restore runs again on it.
class TableBackupIdDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TableBackupIdDialog(const QList<int> &ids, QWidget *parent = nullptr);
    ~TableBackupIdDialog() override;

    // the ID of the current row; -1 while none is
    int selectedId() const { return m_selectedId; }

private slots:
    void on_okButton_clicked();
    void on_cancelButton_clicked();
    void on_idList_currentTextChanged(const QString &currentText);

private:
    std::unique_ptr<Ui::TableBackupIdDialog> ui;
    int m_selectedId = -1;
};
