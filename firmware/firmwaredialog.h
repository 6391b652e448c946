#pragma once

#include "devmodel/modelinfo.h"
#include "devmodel/options.h"
#include "firmware/kesfirmware.h"

#include <QDialog>

class FirmwareFinishWidget;
class FirmwareInfoWidget;
class FirmwareListWidget;
class FirmwarePortWidget;
class FirmwareProgressWidget;
class FirmwareSelectWidget;
class FirmwareStartWidget;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QThread;

// The firmware assistant, page by page. In recovery mode the user names the model (or an
// external image), its release and the port, and the device is caught in its bootloader while
// it is switched off and on; in update mode (setUpdateParam) the selected device gets its
// newest release through its own port. The progress page runs the firmware engine.
class FirmwareDialog : public QDialog
{
    Q_OBJECT

public:
    // The pages, in the order of the stack.
    enum Page { Start, Info, Select, List, Port, Progress, Finish };

    FirmwareDialog(const kes::ModelRegistry *registry, kes::Options *options, bool restore,
                   int firmwareVersion, QWidget *parent = nullptr);
    ~FirmwareDialog() override;

    // Chooses update mode for the device the request describes; call once before exec().
    void setUpdateParam(const KesFirmware::UpdateParam &param);

    // read by the caller after exec()
    bool restoreChecked() const { return m_restore; }
    bool succeeded() const { return m_succeeded; }
    // Whether the engine's result reached the assistant before it closed.
    bool resultShown() const { return m_resultShown; }
    // The engine of the progress page and its thread, for a caller that follows the run
    // beyond the assistant (FirmwareOutcome); valid until the assistant is destroyed.
    KesFirmware *engine() const;
    QThread *engineThread() const;

    // Asks whether to give up; on Yes a running installation is cancelled, and what the engine
    // reports afterwards is no longer taken.
    void reject() override;

public slots:
    void onFirmwareSucceed();
    void onFirmwareFailed();
    void onOutputDebug(const QString &msg);

private slots:
    void on_prevButton_clicked();
    void on_nextButton_clicked();
    void on_restoreCheck_stateChanged(int state);

private:
    Page page() const;
    void showPage(Page page, bool prevOn, bool nextOn);
    void nextInRecovery();
    void nextInUpdate();
    void toFinish(const QString &deviceName, int version, const QString &portName);
    // the Select page's name without a leading "E:", and whether it had one
    QString bareName() const;
    bool externalImage() const;
    // the release version the recovery pages show; none for an external image
    int recoveryVersion() const;

    kes::Options *m_options;
    QStackedWidget *m_stack;
    QGroupBox *m_restoreBox;
    QCheckBox *m_restoreCheck;
    QFrame *m_debugFrame;
    QLabel *m_debugLabel;
    QPushButton *m_prev;
    QPushButton *m_next;
    FirmwareStartWidget *m_start;
    FirmwareInfoWidget *m_info;
    FirmwareSelectWidget *m_select;
    FirmwareListWidget *m_list;
    FirmwarePortWidget *m_port;
    FirmwareProgressWidget *m_progress;
    FirmwareFinishWidget *m_finish;
    KesFirmware::UpdateParam m_request;
    bool m_updateMode = false;
    bool m_restore;
    int m_firmwareVersion;
    bool m_succeeded = false;
    bool m_resultShown = false;
    bool m_cancelled = false; // the user gave the installation up
};
