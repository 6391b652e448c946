#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QDialog>

#include <memory>

class QGraphicsScene;
class QTableWidget;

namespace Ui {
class ResultViewDialog;
}

// Viewer of self-diagnosis result files (.dat), reached only from the hidden Labs menu: the
// tested model, firmware and verdicts, the control table as it was before the test, and the
// sampled log with a column filter. It needs no device; it reads its own model registry.
class ResultViewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ResultViewDialog(kes::Options *options, QWidget *parent = nullptr);
    ~ResultViewDialog() override;

    // Shows the file; a file that cannot be read, lacks the magic or names an unknown model
    // leaves the last file's display (the first and the last with a message).
    void openFile(const QString &path);
    // The log table's selected cells as text: a tab between cells of one row, a line feed
    // between rows; nothing when no cell is selected.
    QString selectionText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void on_open_clicked();
    void on_filterButton_clicked();

private:
    void copySelection();
    void showControlTable(const QByteArray &dump);
    void showLog(const QByteArray &log, quint16 address, quint16 length);

    std::unique_ptr<Ui::ResultViewDialog> ui;
    kes::Options *m_options;
    kes::ModelRegistry m_registry;
    kes::ModelInfo *m_model = nullptr;
    // The record that owns the shown control-table model, replaced with each file.
    std::unique_ptr<kes::DeviceInfo> m_device;
    QGraphicsScene *m_scene;
};
