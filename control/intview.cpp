/*
 * Wraps a designer-built LCD number: setValue displays an integer and value reads it back from the
 * display.
 */
#include "control/intview.h"

#include "ui_intview.h"

IntView::IntView(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::IntView>())
{
    ui->setupUi(this);
}

IntView::~IntView() = default;

void IntView::setValue(int value)
{
    ui->lcdNumber->display(value);
}

int IntView::value() const
{
    return ui->lcdNumber->intValue();
}
