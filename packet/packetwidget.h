#pragma once

#include "comm/kesprotocol.h"
#include "devmodel/options.h"

#include <QItemSelection>
#include <QPointer>
#include <QWidget>

class KesPort;
class LastColumnFill;
class PacketComposer;
class PacketFilterDialog;
class PacketListDialog;
class PacketLog;
class PacketPlayDialog;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QThread;
class QTimer;
class QTreeView;

// The packet tool: a top-level window with a serial port of its own, independent of the main
// connection. The user picks a packet version and instruction, fills the composer page, and
// sends the packet the window assembles; every packet sent or received is listed in the log.
// The rows, packet files and the log file belong to its PacketLog, the pages to its
// PacketComposer. Closing the window only hides it and closes its port.
class PacketWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketWidget(kes::Options *options, QWidget *parent = nullptr);
    ~PacketWidget() override;

    // called by the main window
    void applyOption();
    void clearLog();
    void saveLog();
    void loadLog();
    void showPresetDialog();
    void showFilterDialog();

    // log and files
    void addLogRow(const KesProtocol::PacketItem &item);
    // Writes every log row to path in version 4; false (after a warning naming the file) when
    // the file cannot be written.
    bool saveLogFile(const QString &path);
    // Replaces the log with the last 200 entries of the window's version in the file at path.
    void loadLogFile(const QString &path);
    // Starts a log file of every packet in the packet folder (while the port is open).
    void startLogging();
    // The packet folder in the application data folder, made when missing.
    static QString packetFolder();
    // A warning box over parent about a file the user chose.
    static void warnAbout(QWidget *parent, const QString &text);
    // The replay dialog; the window offers no control that shows it.
    PacketPlayDialog *playDialog() const { return m_playDialog; }

    // the tool's last folder, kept in the settings store by the main window
    QString lastDir() const { return m_lastDir; }
    void setLastDir(const QString &dir) { m_lastDir = dir; }

    // the assembled packet and the composer's current choice
    QByteArray packet() const { return m_packet; }
    kes::Protocol version() const { return m_version; }
    QString instruction() const { return m_instruction; }

signals:
    // to the tool's own port (queued)
    void kes_open(QString port_name, int baudrate);
    void kes_close();
    void kes_write(QByteArray write_data);
    // what the log sends to its logging worker (queued)
    void log_start(QString path);
    void log_stop();
    void log_log(QString text);

public slots:
    void onSend(QString packet, bool auto_crc = false);
    void outputPacket(KesProtocol::PacketItem packet_item);
    void onOpenFailed(QString port_name, int baudrate);
    void onOpenSucceed(QString port_name, int baudrate);
    void onClosed();
    void onTimer();
    void onSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onApplyFilter(QString id, QString instruction);
    void updatePacket();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_openButton_clicked();
    void on_sendButton_clicked();
    void on_versionComboBox_currentTextChanged(const QString &text);
    void on_instructionComboBox_currentTextChanged(const QString &text);
    void on_clearButton_clicked();
    void on_presetButton_clicked();
    void on_addButton_clicked();
    void on_saveButton_clicked();
    void on_loadButton_clicked();
    void on_filterButton_clicked();
    void on_playButton_clicked();
    void on_importButton_clicked();
    void on_treeView_doubleClicked(const QModelIndex &index);

private:
    // construction
    void buildForm();
    void startPort();
    void retranslateUi();
    void fillPortList();
    void setPortState(bool open);
    void setLogHeaders();
    void toast(const QString &text);
    void updateTitle();
    void onLogOpenFailed(const QString &path, const QString &reason);
    void spanRawRows();
    void spanIfRaw(const QModelIndex &row);
    void useFolder();

    // composer
    void setVersion(kes::Protocol version);
    void showComposer(const QString &instruction);
    void importPacket(const KesProtocol::PacketItem &item);

    // the log is drained every logDrainMs
    static constexpr int logDrainMs = 200;

    kes::Options *m_options;
    QString m_lastDir;
    kes::Protocol m_version = kes::Protocol::Unknown;
    QString m_instruction;
    QByteArray m_packet;
    KesProtocol::PacketItem m_selectedItem;
    // The window follows the port's open/closed reports instead of asking the port's thread.
    bool m_portOpen = false;

    // form
    QComboBox *m_portComboBox = nullptr;
    QComboBox *m_baudComboBox = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_filterButton = nullptr;
    QPushButton *m_presetButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_loadButton = nullptr;
    QPushButton *m_playButton = nullptr;
    QTreeView *m_treeView = nullptr;
    LastColumnFill *m_lastColumnFill = nullptr;
    QLabel *m_typeLabel = nullptr;
    QComboBox *m_versionComboBox = nullptr;
    QLabel *m_instLabel = nullptr;
    QComboBox *m_instructionComboBox = nullptr;
    QLabel *m_title = nullptr;
    PacketComposer *m_stack = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_sendButton = nullptr;
    QTableWidget *m_tableWidget = nullptr;

    PacketListDialog *m_presetDialog = nullptr;
    PacketFilterDialog *m_filterDialog = nullptr;
    PacketPlayDialog *m_playDialog = nullptr;

    // log
    PacketLog *m_log = nullptr;
    QTimer *m_timer = nullptr;

    // the tool's own port, living in m_portThread
    KesPort *m_port = nullptr;
    QThread *m_portThread = nullptr;
};
