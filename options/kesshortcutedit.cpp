/*
 * Turns each non-modifier key press into a key sequence made of the key code plus the Control, Alt
 * and Meta flags. It shows the sequence's native text and emits keyChanged with that text.
 */
#include "options/kesshortcutedit.h"

#include <QKeyEvent>
#include <QKeySequence>

KesShortcutEdit::KesShortcutEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void KesShortcutEdit::keyPressEvent(QKeyEvent *event)
{
    // The event is accepted and never passed to QLineEdit, so no key press types into the field.
    event->accept();
    int key = event->key();
    if (key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control ||
        key == Qt::Key_Meta || key == Qt::Key_Alt)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift is never added, so Ctrl+Shift+F1 gives the same text as Ctrl+F1.
    if (modifiers & Qt::ControlModifier)
        key += Qt::CTRL;
    if (modifiers & Qt::AltModifier)
        key += Qt::ALT;
    if (modifiers & Qt::MetaModifier)
        key += Qt::META;
    const QString text = QKeySequence(key).toString(QKeySequence::NativeText);
    setText(text);
    emit keyChanged(text);
}
