#include "firmware/kscleardialog.h"

KsClearDialog::KsClearDialog(QWidget *parent)
    : QDialog(parent)
{
}

void KsClearDialog::onClearCompleted(int, uchar, uchar) {}
