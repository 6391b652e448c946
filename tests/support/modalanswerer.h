#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>

class QPushButton;
class QWidget;

namespace kestest {

// Answers modal dialogs while a test runs code that opens them: every few milliseconds it
// looks for QApplication::activeModalWidget() and hands it to the answer function, which
// typically records the text and clicks a button. Stops when destroyed.
class ModalAnswerer : public QObject
{
    Q_OBJECT
public:
    using Answer = std::function<void(QWidget *modal)>;

    explicit ModalAnswerer(Answer answer, int intervalMs = 20);
    ~ModalAnswerer() override;

    // Answers a QMessageBox by clicking the button with this text (or its first button when
    // the text is empty) and remembers the box's text.
    static ModalAnswerer *clickButton(const QString &buttonText = QString());

    int answered() const { return m_answered; }
    QString lastText() const { return m_lastText; }

private:
    void poll();

    Answer m_answer;
    QTimer m_timer;
    int m_answered = 0;
    QString m_lastText;
};

// A message box is noted and closed with its first button (or the preferred one, where it has
// that), as none is expected. True when the modal was one.
bool answerMessageBox(QWidget *modal, QStringList &boxes,
                      QMessageBox::StandardButton preferred = QMessageBox::NoButton);
// The scan dialog's skip button once it reads "Completed"; null for any other modal and while
// the scan runs.
QPushButton *completedScanSkip(QWidget *modal);
// The user of a scan: notes and closes message boxes and skips the finished scan dialog.
// True when the modal was one of those.
bool answerScan(QWidget *modal, QStringList &boxes);

} // namespace kestest
