#pragma once

#include "dormant/easysavesequence.h"

#include <QObject>

class EasyWidgetForm;
class QWidget;
namespace kes {
struct Item;
struct ModelInfo;
} // namespace kes

// The settings column of the simplified device panel: the baud-rate and protocol entries of
// the bound model, the values the device reports, and the Save sequence that reads the column
// as each step runs, with the questions and messages it shows over the panel. The panel keeps
// the slots the owner calls and forwards the sequence's changes.
class EasySettingsPage : public QObject
{
    Q_OBJECT

public:
    // the form's settings column; `panel` is the parent of this object and of every box shown
    EasySettingsPage(EasyWidgetForm *form, QWidget *panel);
    ~EasySettingsPage() override;

    EasySaveSequence *sequence() const { return m_save; }

    // binding; the model must outlive it
    void setModel(const kes::ModelInfo *model) { m_model = model; }
    // the entries of the model's baud-rate and protocol items
    void fillChoices();

    // what the device reports
    void showBaudRate(int value);
    void showProtocol(int value);
    void showDriveMode(int drive);
    void showStartup(int startup);
    void showReturnDelay(int raw);

    // A message of the Save sequence, modal over the panel.
    void showMessage(const QString &text);

private:
    EasySaveSequence::Form form() const;
    bool askExperimentalProtocol(int protocol);
    double returnDelayScale() const;
    const kes::Item *modelItem(const QString &name) const;

    EasyWidgetForm *m_ui = nullptr;
    QWidget *m_panel = nullptr;
    const kes::ModelInfo *m_model = nullptr;
    EasySaveSequence *m_save = nullptr;
};
