#pragma once

#include <QWidget>

class QSpinBox;

// A composer page of three number fields from its form: the device (or slave) ID, the first
// address and a third field (a length, a count or a value). A user's change to any field
// changes the packet; an import does not.
class PacketFieldsPage : public QWidget
{
    Q_OBJECT
public:
    // values the window reads
    int id() const;
    int address() const;
    // import: sets the fields (clamped to their ranges) without emitting packetChanged
    void setParameters(int id, int address, int third);

signals:
    void packetChanged();

protected:
    using QWidget::QWidget;
    // The form's fields, once the form is set up.
    void bindFields(QSpinBox *id, QSpinBox *address, QSpinBox *third);
    int third() const;

private:
    QSpinBox *m_id = nullptr;
    QSpinBox *m_address = nullptr;
    QSpinBox *m_third = nullptr;
};
