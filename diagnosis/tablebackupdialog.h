#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"

#include <QDialog>

// The control-table restore assistant. It works on its own copy of the options; after exec
// the main window takes the backup choices back from that copy.
class TableBackupDialog : public QDialog
{
    Q_OBJECT

public:
    TableBackupDialog(kes::Options *options, const kes::ModelRegistry *registry,
                      QWidget *parent = nullptr);

    const kes::Options &options() const { return m_options; }
    QString lastDir() const { return m_lastDir; }
    void setLastDir(const QString &dir) { m_lastDir = dir; }

private:
    kes::Options m_options;
    const kes::ModelRegistry *m_registry;
    QString m_lastDir;
};
