#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class IntView;
}

// The read-out page of the control table: a number in the middle of the page.
class IntView : public QWidget
{
    Q_OBJECT

public:
    explicit IntView(QWidget *parent = nullptr);
    ~IntView() override;

    void setValue(int value);
    int value() const;

private:
    std::unique_ptr<Ui::IntView> ui;
};
