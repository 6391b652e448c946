#pragma once

#include <QMetaType>
#include <QString>
#include <QVector>

// Records of the lists the program downloads at start-up: the latest news and the tutorial
// links. They live with the shared widgets because both the main window and the control
// panel's start page hold them.
namespace kes {

struct NewsItem
{
    QString date;
    QString number;
    QString title;
    QString text; // may hold rich text with links
    QString link;
};

// One half of a tutorial entry, in one language.
struct TutorialHalf
{
    int icon = 0; // 1 marks a video link
    QString title;
    QString link;
};

struct TutorialItem
{
    TutorialHalf english;
    TutorialHalf korean;
};

using TutorialList = QVector<TutorialItem>;

} // namespace kes

Q_DECLARE_METATYPE(kes::NewsItem)
