#pragma once

#include "options/checklisttoggle.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ControlOptionWidget;
}
namespace kes {
struct ControlOption;
}
class QListWidget;
class QListWidgetItem;

// The "Control" page of the options dialog: three check lists whose check marks are the
// control panel's display flags (value columns, torque and LED controls, status rows), written
// into the record the page was given at every change. The easy dial's limits are kept as they
// are: their group is built but stays hidden.
class ControlOptionWidget : public QWidget
{
    Q_OBJECT

public:
    ControlOptionWidget(kes::ControlOption *control, QWidget *parent = nullptr);
    ~ControlOptionWidget() override;

private slots:
    void onTypeItemClicked(QListWidgetItem *item);
    void onTypeItemChanged(QListWidgetItem *item);
    void onControlItemClicked(QListWidgetItem *item);
    void onControlItemChanged(QListWidgetItem *item);
    void onViewItemClicked(QListWidgetItem *item);
    void onViewItemChanged(QListWidgetItem *item);
    void on_ccwSpin_valueChanged(int value);
    void on_cwSpin_valueChanged(int value);

private:
    // the record's flags in the order of a list's rows
    QVector<bool *> typeFlags() const;
    QVector<bool *> controlFlags() const;
    QVector<bool *> viewFlags() const;
    static void fillList(QListWidget *list, const QStringList &rows, const QVector<bool *> &flags);
    static void copyChecks(const QListWidget *list, const QVector<bool *> &flags);

    std::unique_ptr<Ui::ControlOptionWidget> ui;
    kes::ControlOption *m_control;
    CheckListToggle m_toggling{this};
};
