#pragma once

// Clicks on the rows of a check list as a user makes them: on the row's text, or on its check
// box (which the list turns into a check change followed by a click).

#include <QListWidget>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace kestest {

inline QPoint checkBoxCentre(QListWidget *list, QListWidgetItem *item)
{
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = item->text();
    option.checkState = item->checkState();
    return list->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
        .center();
}

inline QPoint textPoint(QListWidget *list, QListWidgetItem *item)
{
    const QRect row = list->visualItemRect(item);
    return QPoint(row.left() + row.width() / 2, row.center().y());
}

// Clicks the row's check box (onCheckBox) or its text.
inline void clickRow(QListWidget *list, QListWidgetItem *item, bool onCheckBox)
{
    list->scrollToItem(item);
    const QPoint at = onCheckBox ? checkBoxCentre(list, item) : textPoint(list, item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// The check marks of the rows, as "x" for checked and "-" for unchecked.
inline QString checkMarks(const QListWidget *list)
{
    QString marks;
    for (int row = 0; row < list->count(); ++row)
        marks += list->item(row)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
    return marks;
}

} // namespace kestest
