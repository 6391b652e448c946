/*
 * Declares the result page, whose title and text the assistant sets when a run ends.
 */
#pragma once

#include <QWidget>

class QLabel;

// The calibration assistant's result page.
class CalibrationFinishWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationFinishWidget(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setText(const QString &text);

private:
    QLabel *m_title;
    QLabel *m_text;
};
