#pragma once

#include <QDialog>

// The encoder-battery change assistant.
class KsClearDialog : public QDialog
{
    Q_OBJECT

public:
    explicit KsClearDialog(QWidget *parent = nullptr);

public slots:
    void onClearCompleted(int result, uchar id, uchar error);

signals:
    // asks for the Clear instruction to the current device
    void clear();
};
