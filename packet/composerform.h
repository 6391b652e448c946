#pragma once

#include <QString>

class QLabel;
class QSpacerItem;
class QSpinBox;
class QSize;
class QWidget;

// The look every composer page shares: bold 14-pixel texts, English number formats and
// uniform field sizes, so the pages line up when the window switches between them.
namespace kes {

void setComposerPageLook(QWidget *page, const QSize &size);
QLabel *composerLabel(const QString &objectName, QWidget *parent);
QSpinBox *composerSpinBox(const QString &objectName, int minimum, int maximum, int value,
                          QWidget *parent);
QSpacerItem *composerHSpacer();

} // namespace kes

class QGridLayout;
namespace kes {

// The ID / Address / third-field grid of the read and single-register pages.
struct IdAddressForm
{
    QLabel *idLabel;
    QSpinBox *idSpinBox;
    QLabel *addressLabel;
    QSpinBox *addressSpinBox;
    QLabel *thirdLabel;
    QSpinBox *thirdSpinBox;
};
IdAddressForm buildIdAddressForm(QWidget *page, int addressValue, const QString &thirdName,
                                 int thirdMinimum, int thirdMaximum, int thirdValue);

} // namespace kes
