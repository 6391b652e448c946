/*
 * Answers modal dialogs from a timer. Each tick looks up the active modal widget, notes a message
 * box's text, counts the modal and passes it to the answer function. The free functions are answer
 * helpers that note and close message boxes or press a finished scan's skip button.
 */
#include "modalanswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kestest {

ModalAnswerer::ModalAnswerer(Answer answer, int intervalMs)
    : m_answer(std::move(answer))
{
    // The timer starts in the constructor and is a member, so polling lasts exactly as long as the
    // object.
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return;
    if (auto *box = qobject_cast<QMessageBox *>(modal))
        m_lastText = box->text();
    // The count grows on every tick that finds a modal, so a dialog that stays open is counted
    // again.
    ++m_answered;
    m_answer(modal);
}

ModalAnswerer *ModalAnswerer::clickButton(const QString &buttonText)
{
    return new ModalAnswerer([buttonText](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            modal->close();
            return;
        }
        const auto buttons = box->buttons();
        for (QAbstractButton *button : buttons) {
            // Mnemonic ampersands are stripped before comparing, so "&Yes" matches "Yes". An empty
            // text clicks the first button.
            if (buttonText.isEmpty() || button->text().remove('&') == buttonText) {
                button->click();
                return;
            }
        }
        // When no button matches, the box is rejected, so polling is not stuck on it.
        box->reject();
    });
}

bool answerMessageBox(QWidget *modal, QStringList &boxes, QMessageBox::StandardButton preferred)
{
    auto *box = qobject_cast<QMessageBox *>(modal);
    if (!box)
        return false;
    boxes << box->text();
    // With the default NoButton, or a button the box lacks, this is null and the first button is
    // clicked.
    QAbstractButton *button = box->button(preferred);
    (button ? button : box->buttons().first())->click();
    return true;
}

QPushButton *completedScanSkip(QWidget *modal)
{
    auto *skip = modal->findChild<QPushButton *>(QStringLiteral("skipButton"));
    return skip && skip->text().startsWith(QStringLiteral("Completed")) ? skip : nullptr;
}

bool answerScan(QWidget *modal, QStringList &boxes)
{
    // Message boxes are tried first; only other modals are checked for the scan dialog's skip
    // button.
    if (answerMessageBox(modal, boxes))
        return true;
    QPushButton *skip = completedScanSkip(modal);
    if (skip)
        skip->click();
    return skip != nullptr;
}

} // namespace kestest
