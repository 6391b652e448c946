#pragma once

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class ShortcutOptionWidget;
}
namespace kes {
struct ShortcutOption;
}
class KesShortcutEdit;
class QItemSelection;
class QStandardItemModel;

// The "Shortcuts" page of the options dialog: keys for the ten tool commands of the main
// window, and "write" shortcuts that write a fixed value to a named item of the connected
// device. The table holds one row per shortcut, tool rows first; the record's list is rebuilt
// from the table after every change. A key is taken only from the key-capture edit, and a key
// that any shortcut already has is refused.
class ShortcutOptionWidget : public QWidget
{
    Q_OBJECT

public:
    ShortcutOptionWidget(kes::ShortcutOption *option, QWidget *parent = nullptr);
    ~ShortcutOptionWidget() override;

    static constexpr int CommandRole = Qt::UserRole + 1;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void on_addButton_clicked();
    void on_removeButton_clicked();
    void on_itemComboBox_currentTextChanged(const QString &text);
    void on_valueSpinBox_valueChanged(int value);
    void onListSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void onKeyChanged(const QString &key);

private:
    void addToolRow(const QString &command);
    void appendWriteRow(const QString &item, int value, const QString &key);
    void updateOption();
    void removeSelected();
    void showInitialLook();
    bool isToolRow(int row) const;

    std::unique_ptr<Ui::ShortcutOptionWidget> ui;
    QStringList m_columnTitles;
    QMap<QString, QString> m_commandNames; // tool command -> display name
    QStandardItemModel *m_model;
    kes::ShortcutOption *m_option;
    KesShortcutEdit *m_keyEdit;
    int m_currentRow = -1; // the row the setting group shows
};
