#pragma once

#include "comm/kesprotocol.h"

#include <QDialog>

#include <array>
#include <memory>

class KesPort;
class PlayListModel;

namespace Ui {
class PacketPlayDialog;
}

// Loads a packet file into the packet tool port's play list, lists its protocol 1.0 and 2.0
// packets, starts and stops the replay and follows it by selecting the row being sent. The
// port is only given a new list while it is not replaying: a load during a replay stops it and
// reads the file once the port reports that it stopped.
class PacketPlayDialog : public QDialog
{
    Q_OBJECT
public:
    PacketPlayDialog(KesPort *port, QString *lastDir, QWidget *parent = nullptr);
    ~PacketPlayDialog() override;

    // Reads the file at path into the play list and the table (after the replay has stopped).
    void loadFile(const QString &path);
    // The protocol whose column titles the table shows.
    kes::Protocol protocolVersion() const { return m_version; }

signals:
    // to the port (queued)
    void startPlay();
    void stopPlay();

public slots:
    void onPlayStopped();
    void onPlayIndexChanged(int index);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_loadButton_clicked();
    void on_startButton_clicked();

private:
    void readFile(const QString &path);
    void applyHeaders();
    void stop();
    bool playing() const;
    void retranslateUi();

    std::unique_ptr<Ui::PacketPlayDialog> ui;
    KesPort *m_port; // not owned; outlives the dialog except during the window's teardown
    // The port's reports to this dialog, cut before the dialog goes.
    std::array<QMetaObject::Connection, 2> m_fromPort;
    QString *m_lastDir;
    kes::Protocol m_version = kes::Protocol::Unknown;
    PlayListModel *m_model = nullptr;
    // A start was asked for and the port has not yet reported the replay's end.
    bool m_started = false;
    // A file chosen during a replay, read when the port reports that the replay stopped.
    QString m_pendingPath;
};
