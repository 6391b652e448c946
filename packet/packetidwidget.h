#pragma once

#include <QWidget>

class QLabel;
class QSpinBox;

// Composer page of the instructions that carry only the device ID (ping, action, resets).
class PacketIdWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PacketIdWidget(QWidget *parent = nullptr);

    // values the window reads
    int id() const;
    // import: sets the field without emitting packetChanged
    void setParameters(int id);

signals:
    void packetChanged();

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_idSpinBox_valueChanged(int);

private:
    void retranslateUi();

    QLabel *m_label;
    QSpinBox *m_idSpinBox;
};
