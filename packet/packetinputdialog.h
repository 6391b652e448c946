#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the title of a new preset. OK is always enabled; the caller ignores an empty title.
class PacketInputDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PacketInputDialog(QWidget *parent = nullptr);

    // the line edit's text as last edited by the user
    QString title;

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_lineEdit_textEdited(const QString &text);
    void on_okButton_clicked();
    void on_cancelButton_clicked();

private:
    void retranslateUi();

    QLineEdit *m_lineEdit;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
};
