/*
 * Gives the packet composer pages a common style and builds their shared widgets: labels, spin
 * boxes, a horizontal spacer and a ready-made ID/address/third-field grid. Every widget is made
 * with the page as parent, so the page owns it. buildIdAddressForm also installs a new vertical
 * layout on the page, so it suits a page that has no layout yet.
 */
#include "packet/composerform.h"

#include <QLabel>
#include <QLocale>
#include <QSpacerItem>
#include <QSpinBox>
#include <QWidget>

namespace kes {

void setComposerPageLook(QWidget *page, const QSize &size)
{
    page->setStyleSheet(QStringLiteral("QWidget {\n\tfont: bold 14px;\n}\n"));
    // Fixes the number format of the page's spin boxes whatever the system locale is.
    page->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    page->resize(size);
}

QLabel *composerLabel(const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setMinimumSize(80, 30);
    return label;
}

QSpinBox *composerSpinBox(const QString &objectName, int minimum, int maximum, int value,
                          QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(objectName);
    box->setMinimumSize(100, 30);
    box->setAlignment(Qt::AlignCenter);
    // Holding an arrow makes the steps grow, which helps across wide ranges such as 0 to 9999.
    box->setAccelerated(true);
    // The range is set before the value so the value is not clipped by QSpinBox's default 0 to 99
    // range; an address of 1000 would otherwise become 99.
    box->setRange(minimum, maximum);
    box->setValue(value);
    return box;
}

QSpacerItem *composerHSpacer()
{
    // Expands sideways, so it takes the spare width and keeps the fields at their least size on
    // the left.
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace kes

#include <QGridLayout>
#include <QVBoxLayout>

namespace kes {

IdAddressForm buildIdAddressForm(QWidget *page, int addressValue, const QString &thirdName,
                                 int thirdMinimum, int thirdMaximum, int thirdValue)
{
    IdAddressForm form;
    auto *verticalLayout = new QVBoxLayout(page);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *grid = new QGridLayout();
    grid->setObjectName(QStringLiteral("gridLayout"));
    form.idLabel = composerLabel(QStringLiteral("label_14"), page);
    // IDs run from 0 to 254 and start at 1.
    form.idSpinBox = composerSpinBox(QStringLiteral("idSpinBox"), 0, 254, 1, page);
    form.addressLabel = composerLabel(QStringLiteral("label_6"), page);
    form.addressSpinBox =
        composerSpinBox(QStringLiteral("addressSpinBox"), 0, 9999, addressValue, page);
    form.thirdLabel = composerLabel(QStringLiteral("label_7"), page);
    form.thirdSpinBox = composerSpinBox(thirdName, thirdMinimum, thirdMaximum, thirdValue, page);
    // Labels go in column 1 and boxes in column 2; column 0 is left empty, and the spacer in
    // column 3 of row 0 takes the extra width.
    grid->addWidget(form.idLabel, 0, 1);
    grid->addWidget(form.idSpinBox, 0, 2);
    grid->addItem(composerHSpacer(), 0, 3);
    grid->addWidget(form.addressLabel, 1, 1);
    grid->addWidget(form.addressSpinBox, 1, 2);
    grid->addWidget(form.thirdLabel, 2, 1);
    grid->addWidget(form.thirdSpinBox, 2, 2);
    verticalLayout->addLayout(grid);
    // The expanding vertical spacer pushes the grid to the top of the page.
    verticalLayout->addItem(new QSpacerItem(20, 169, QSizePolicy::Minimum, QSizePolicy::Expanding));
    return form;
}

} // namespace kes
