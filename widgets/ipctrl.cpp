/*
 * Builds one address box from four validated line edits, with dot labels between them, and moves
 * the focus between the fields as the user types. The frame filters each field's events: handleKey
 * acts on navigation keys at once, and for digits posts the field through the queued
 * signalTextChanged. slotTextChanged can then judge the text after the key is applied and advance
 * past a completed octet. m_advancedInto marks a field reached that way until the next key or a
 * loss of focus.
 */
#include "widgets/ipctrl.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// Exactly the numbers 0 to 255, without leading zeros.
const char OctetPattern[] = "^(0|[1-9]|[1-9][0-9]|1[0-9][0-9]|2([0-4][0-9]|5[0-5]))$";

} // namespace

IPCtrl::IPCtrl(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setStyleSheet("background: white");

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // One regular expression serves all four validators; each validator is owned by its field.
    const QRegularExpression octet(QString::fromLatin1(OctetPattern));
    for (int i = 0; i < FieldCount; ++i) {
        auto *field = new QLineEdit(this);
        field->installEventFilter(this);
        layout->addWidget(field, 1);
        field->setFrame(false);
        field->setAlignment(Qt::AlignCenter);
        // A style hint alone keeps the default family where one is configured, so the
        // generic family is named as well.
        QFont font = field->font();
        font.setFamily("monospace");
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
        field->setFont(font);
        // However narrow the page, a full octet stays readable (text margins and cursor
        // included).
        field->setMinimumWidth(QFontMetrics(font).horizontalAdvance("255") + 8);
        field->setValidator(new QRegularExpressionValidator(octet, field));
        m_fields[i] = field;

        // Three dot labels, one between each pair of fields; with stretch 0 they take no extra
        // width from the fields.
        if (i + 1 < FieldCount) {
            auto *dot = new QLabel(".", this);
            dot->setStyleSheet("background: white");
            layout->addWidget(dot, 0);
        }
    }
    connect(this, &IPCtrl::signalTextChanged, this, &IPCtrl::slotTextChanged, Qt::QueuedConnection);
}

QString IPCtrl::text() const
{
    // Fields 192, 168, empty and 1 give "192.168..1".
    return QString("%1.%2.%3.%4")
        .arg(m_fields[0]->text(), m_fields[1]->text(), m_fields[2]->text(), m_fields[3]->text());
}

void IPCtrl::setText(const QString &text)
{
    // Parts missing from a short text leave their fields empty.
    const QStringList parts = text.split('.', Qt::KeepEmptyParts);
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setText(i < parts.size() ? parts.at(i) : QString());
}

quint32 IPCtrl::value() const
{
    quint32 result = 0;
    for (int i = 0; i < FieldCount; ++i) {
        // toUInt gives 0 for an empty field; fields 192, 168, 0 and 1 give 0x0100A8C0.
        const quint32 octet = m_fields[i]->text().toUInt() & 0xFFu;
        result |= octet << (8 * i);
    }
    return result;
}

void IPCtrl::setValue(quint32 value)
{
    // The inverse of value: 0x0100A8C0 gives the fields 192, 168, 0 and 1.
    for (int i = 0; i < FieldCount; ++i)
        m_fields[i]->setText(QString::number((value >> (8 * i)) & 0xFFu));
}

// Returns -1 for any object that is not one of the fields, so eventFilter leaves such objects
// alone.
int IPCtrl::indexOf(const QObject *field) const
{
    for (int i = 0; i < FieldCount; ++i) {
        if (m_fields[i] == field)
            return i;
    }
    return -1;
}

// Nothing happens after the last field. The whole next octet is selected so that typing replaces
// it.
void IPCtrl::nextField(int index)
{
    if (index + 1 >= FieldCount)
        return;
    QLineEdit *next = m_fields[index + 1];
    next->setFocus(Qt::OtherFocusReason);
    next->setCursorPosition(0);
    next->selectAll();
}

void IPCtrl::advanceFrom(int index)
{
    if (index + 1 >= FieldCount)
        return;
    nextField(index);
    // Marked only after the focus move, so a FocusOut raised by that move cannot clear the new
    // mark.
    m_advancedInto = m_fields[index + 1];
}

void IPCtrl::previousField(int index)
{
    if (index <= 0)
        return;
    QLineEdit *previous = m_fields[index - 1];
    previous->setFocus();
    previous->setCursorPosition(previous->text().size());
}

bool IPCtrl::eventFilter(QObject *watched, QEvent *event)
{
    const int index = indexOf(watched);
    // Key presses go to handleKey. A FocusOut of the marked field, for instance after a click
    // elsewhere, ends its just-advanced state.
    if (index >= 0 && event->type() == QEvent::KeyPress)
        handleKey(index, static_cast<QKeyEvent *>(event)->key());
    else if (index >= 0 && event->type() == QEvent::FocusOut && watched == m_advancedInto)
        m_advancedInto = nullptr;
    // Never consumed: the key still reaches the field, whose validator has the last word.
    return QFrame::eventFilter(watched, event);
}

void IPCtrl::handleKey(int index, int key)
{
    QLineEdit *field = m_fields[index];
    // Read before the reset below, so only the key straight after an auto-advance sees it.
    const bool justAdvanced = field == m_advancedInto;
    // A modifier alone (Shift for the separator on some layouts) is not the next key.
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
                          key == Qt::Key_AltGr || key == Qt::Key_Meta;
    if (!modifier)
        m_advancedInto = nullptr;
    switch (key) {
    case Qt::Key_0:
        // 0 alone is a complete octet, since leading zeros are not allowed. In an empty field it
        // is written at once and the focus moves on. The key itself still reaches the field, where
        // the validator rejects a second 0.
        if (field->text().isEmpty() || field->text() == "0") {
            field->setText("0");
            advanceFrom(index);
        }
        emit signalTextChanged(field);
        break;
    case Qt::Key_Period:
    case Qt::Key_Comma:
        // Typing "192.168.0.1" must not skip a field: the dot after an octet that already
        // carried the cursor on only ends that octet.
        if (!justAdvanced)
            nextField(index);
        break;
    // Left at the start of an octet, and Backspace at its start or in an empty field, continue at
    // the end of the previous octet; Right at the end moves on.
    case Qt::Key_Left:
        if (field->cursorPosition() == 0)
            previousField(index);
        break;
    case Qt::Key_Right:
        if (field->text().isEmpty() || field->cursorPosition() == field->text().size())
            nextField(index);
        break;
    case Qt::Key_Backspace:
        if (field->text().isEmpty() || field->cursorPosition() == 0)
            previousField(index);
        break;
    default:
        // For digits and other keys, the queued signal lets slotTextChanged see the text with this
        // key already applied.
        emit signalTextChanged(field);
        break;
    }
}

void IPCtrl::slotTextChanged(QLineEdit *pEdit)
{
    const int index = indexOf(pEdit);
    if (index < 0)
        return;
    const QString text = pEdit->text();
    // An octet is complete when it has three digits and the cursor is at the end. "25" plus "5"
    // gives "255" and moves on; editing inside an existing three-digit octet does not.
    const bool full = text.size() == 3 && pEdit->cursorPosition() == text.size();
    if ((full || text == "0") && index + 1 < FieldCount) {
        m_fields[index + 1]->setFocus();
        m_fields[index + 1]->selectAll();
        m_advancedInto = m_fields[index + 1];
    }
}
