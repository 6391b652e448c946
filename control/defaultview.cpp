/*
 * Builds the generated form's widgets into itself; the form object is freed with the view.
 */
#include "control/defaultview.h"

#include "ui_defaultview.h"

DefaultView::DefaultView(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::DefaultView>())
{
    ui->setupUi(this);
}

DefaultView::~DefaultView() = default;
