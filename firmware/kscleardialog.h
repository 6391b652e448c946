#pragma once

#include <QDialog>

class QGraphicsView;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class WaitingSpinnerWidget;

// The encoder-battery change assistant: precautions, the battery change with its picture, and
// the clear of the device's multi-turn state with its result. It talks to no port itself: it
// asks for the clear by clear() and waits up to 10 s for the opener to bring the transport's
// result to onClearCompleted.
class KsClearDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int clearWaitMs = 10000;

    explicit KsClearDialog(QWidget *parent = nullptr);

    // Asks whether to give up; Yes closes the dialog as rejected.
    void reject() override;

signals:
    // asks for the Clear instruction to the current device
    void clear();
    // the clear's result has arrived
    void clearCompleted();

public slots:
    void onClearCompleted(int result, uchar id, uchar error);

private slots:
    void on_prevButton_clicked();
    void on_nextButton_clicked();

private:
    void showPicture(const QString &path);
    void buildForm();
    void finishWait(bool timedOut);

    QStackedWidget *m_stack = nullptr;
    QWidget *m_startPage = nullptr;
    QWidget *m_changePage = nullptr;
    QWidget *m_finishPage = nullptr;
    QGraphicsView *m_batteryImage = nullptr;
    QLabel *m_finishText = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    WaitingSpinnerWidget *m_spinner = nullptr;
    QTimer *m_wait = nullptr;
};
