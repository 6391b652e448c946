#pragma once

#include "devmodel/modelinfo.h"

#include <QDialog>

#include <memory>

namespace Ui {
class AboutFirmwareDialog;
}

// The device models grouped per series and, for the chosen model, its firmware releases
// from the device descriptions, newest first.
class AboutFirmwareDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutFirmwareDialog(const kes::ModelRegistry *registry, QWidget *parent = nullptr);
    ~AboutFirmwareDialog() override;

    // the release text of one model, as the dialog shows it
    static QString releaseText(const kes::ModelInfo &model);

private slots:
    void on_treeWidget_itemSelectionChanged();

private:
    void fillTree();

    std::unique_ptr<Ui::AboutFirmwareDialog> ui;
    const kes::ModelRegistry *m_registry;
};
