#pragma once

#include "devmodel/deviceinfo.h"
#include "devmodel/modelinfo.h"

#include <QDialog>
#include <QItemSelection>
#include <QPersistentModelIndex>
#include <QStringList>
#include <QVector>

#include <memory>

class QComboBox;
class QSpinBox;
class QStandardItem;
class QStandardItemModel;

namespace Ui {
class DCSettingsDialog;
}

// The motor set-up assistant of a motor-controller drive: motor (from the motor list or by
// hand), position feedback and commutation, gear, overload and outputs, page by page. Its
// controls start from the drive description's initial values; Load takes the values last read
// from the drive. It writes nothing to the drive: after exec() returned Accepted the opener
// reads one integer per control and the edited motor list.
class DCSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // model may be null and must outlive the dialog; the dialog keeps a copy of motors.
    DCSettingsDialog(const kes::ModelInfo *model, const QVector<kes::MotorItem> &motors,
                     QWidget *parent = nullptr);
    ~DCSettingsDialog() override;

    // results, in the order of resultItemNames(): a box gives its entry index (-1 when
    // empty), a spin box its value
    static constexpr int resultCount = 46;
    const QVector<qint32> &results() const { return m_results; }
    // the control-table item that each result stands for
    static const QStringList &resultItemNames();
    // catalogue and user motors in the order of the motor tree after OK, else as given
    const QVector<kes::MotorItem> &motorList() const { return m_motors; }

    // rows of the motor tree: the kind of row and, on motor rows, the kes::MotorItem
    static constexpr int kindRole = Qt::UserRole + 1;
    static constexpr int motorRole = Qt::UserRole + 2;
    enum RowKind { MakerRow = 0, CatalogueMotorRow = 1, UserMotorRow = 2 };

public slots:
    // asks before it gives up the assistant
    void reject() override;

private slots:
    // motor tree (dcsettingsdialogmotors.cpp)
    void onMotorSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onItemChanged(QStandardItem *item);
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_typeCombo_currentIndexChanged(const QString &text);
    void on_maxSpeedSpin_valueChanged(int value);
    void on_ratedCurrentSpin_valueChanged(int value);
    void on_inductanceSpin_valueChanged(int value);
    void on_resistanceSpin_valueChanged(int value);
    void on_inertiaSpin_valueChanged(int value);
    void on_torqueConstantSpin_valueChanged(int value);
    void on_polePairSpin_valueChanged(int value);

    // dependent detail pages
    void on_type1Combo_currentIndexChanged(int index);
    void on_type2Combo_currentIndexChanged(int index);
    void on_mode1Combo_currentIndexChanged(int index);
    void on_digitalOutput1ModeCombo_currentIndexChanged(int index);

    // page sequence and Load
    void on_prevButton_clicked();
    void on_nextButton_clicked();
    void on_loadButton_clicked();

private:
    enum class Fill { Names, Range, Commutation };
    struct DescribedControl
    {
        QString itemName;
        QWidget *control;
        Fill fill;
    };

    void fillFromDescription();
    void fillCommutationModes(int encoderType);
    void loadMotorValues();
    void selectMatchingMotor(const QString &typeName);
    void collectResults();

    // motor tree
    void buildMotorTree();
    void storeMotorPage();
    void rebuildMotorList();
    QList<QWidget *> motorControls() const;
    void blockMotorControls(bool block);
    QStandardItem *makerNode(const QString &maker, bool create);

    const kes::Item *item(const QString &name) const;

    std::unique_ptr<Ui::DCSettingsDialog> m_ui;
    const kes::ModelInfo *m_model = nullptr;
    QVector<kes::MotorItem> m_motors;
    QVector<qint32> m_results;
    QVector<DescribedControl> m_described; // the 26 controls the description fills
    QVector<QWidget *> m_resultControls;   // one per result, in result order
    QStandardItemModel *m_motorModel = nullptr;
    QPersistentModelIndex m_currentRow;
    kes::MotorItem m_currentMotor;
};
