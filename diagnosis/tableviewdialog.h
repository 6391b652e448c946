#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QDialog>

#include <memory>

class QGraphicsScene;
class QTreeView;

namespace Ui {
class TableViewDialog;
}

// Viewer of control-table files (.ctd), reached only from the hidden Labs menu: shows a
// file's values in the control-table view the device panel uses and exports them as CSV. It
// needs no device; it reads its own model registry, whose items hold the loaded values.
class TableViewDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TableViewDialog(kes::Options *options, QWidget *parent = nullptr);
    ~TableViewDialog() override;

    // Shows the file. One that cannot be read, lacks the header or belongs to a model without
    // a description changes nothing; one that does not decipher shows the previous file's
    // model with empty value cells.
    void loadFile(const QString &path);
    // Writes one line per item of the loaded file's model; false with the reason in *error
    // when the file could not be written (an earlier file then stays as it was), true without
    // writing when no model is known.
    bool saveCsv(const QString &path, QString *error);

    QTreeView *view() const;
    quint16 modelNumber() const { return m_modelNumber; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_open_clicked();
    void on_save_clicked();

private:
    std::unique_ptr<Ui::TableViewDialog> ui;
    kes::Options *m_options;
    kes::ModelRegistry m_registry;
    kes::ModelInfo *m_model = nullptr;
    // The record that owns the shown control-table model, replaced with each file.
    std::unique_ptr<kes::DeviceInfo> m_device;
    quint16 m_modelNumber = 0;
    QString m_lastDir;
    QString m_fileName;
    QGraphicsScene *m_scene;
};
