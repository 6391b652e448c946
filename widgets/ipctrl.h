#pragma once

#include <QFrame>
#include <QString>

#include <array>

class QLineEdit;

// Edits an IPv4 address as four octet fields that behave like one address box: a full octet,
// a dot or comma, or an arrow key at a field's edge moves on to the neighbouring field.
// The 32-bit value holds the first octet in its least significant byte, as the device's
// 4-byte control-table items do.
class IPCtrl : public QFrame
{
    Q_OBJECT
public:
    explicit IPCtrl(QWidget *parent = nullptr);

    // the address as dotted text ("192.168.0.1"; an empty field gives an empty part)
    QString text() const;
    void setText(const QString &text);
    // the address as a 32-bit value, first octet in bits 0-7
    quint32 value() const;
    void setValue(quint32 value);

    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // Hands a field over from the key filter to the auto-advance rule, queued so that the
    // rule sees the field after the key has reached it.
    void signalTextChanged(QLineEdit *pEdit);

public slots:
    void slotTextChanged(QLineEdit *pEdit);

private:
    static constexpr int FieldCount = 4;

    int indexOf(const QObject *field) const;
    void nextField(int index);
    // Moves on after a completed octet, remembering that the user did not ask for it.
    void advanceFrom(int index);
    void previousField(int index);
    void handleKey(int index, int key);

    std::array<QLineEdit *, FieldCount> m_fields{};
    // The field the focus was carried into after a completed octet, until the next key.
    QLineEdit *m_advancedInto = nullptr;
};
