#pragma once

#include "devmodel/options.h"

#include <QWidget>

// The packet tool window, a top-level window of its own with its own port. Closing it only
// hides it and closes the tool's port.
class PacketWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PacketWidget(kes::Options *options, QWidget *parent = nullptr);

    void applyOption();
    void clearLog();
    void saveLog();
    void loadLog();
    void showPresetDialog();
    void showFilterDialog();

    // the tool's last folder, kept in the settings store by the main window
    QString lastDir() const { return m_lastDir; }
    void setLastDir(const QString &dir) { m_lastDir = dir; }

signals:
    void kes_close();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    kes::Options *m_options;
    QString m_lastDir;
};
