#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class DefaultView;
}

// The empty page below the control table while no item is selected.
class DefaultView : public QWidget
{
    Q_OBJECT

public:
    explicit DefaultView(QWidget *parent = nullptr);
    ~DefaultView() override;

private:
    std::unique_ptr<Ui::DefaultView> ui;
};
