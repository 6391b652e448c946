#pragma once

#include <QWidget>

class QGraphicsView;
class QListWidget;

// A page of the calibration assistant that lists the calibratable models with a picture of the
// chosen one. It is stacked with the others, but the assistant never shows it.
class CalibrationSelectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit CalibrationSelectWidget(QWidget *parent = nullptr);

    QString deviceName() const;

private slots:
    void on_listWidget_currentTextChanged(const QString &currentText);

private:
    QListWidget *m_list;
    QGraphicsView *m_view;
};
