#pragma once

#include "widgets/newsitem.h"

#include <QByteArray>
#include <QString>

// The lists the program downloads from the maker's application server: the program updates,
// the tutorials and the news. A list that is not what it should be reads as nothing; nothing
// downloaded is ever run.
namespace kes {

// A real list is a few kilobytes and four levels deep; a download past this size is cut off and
// a list past these limits is no list.
constexpr qint64 maxServerListBytes = 1024 * 1024;
constexpr int maxServerListDepth = 32;

// The version a program update list offers; empty when the list holds none.
QString offeredVersion(const QByteArray &updates);
// True when `offered` is newer than `own`: four dotted numbers, a missing or non-numeric part
// reading as 0.
bool isNewerVersion(const QString &offered, const QString &own);
// The tutorials of a tutorial list; false when it is not one (the list is left alone).
bool readTutorials(const QByteArray &list, TutorialList *tutorials);
// The last news item of each language of a news list; false when it holds no item.
bool readNews(const QByteArray &list, NewsItem *english, NewsItem *korean, NewsItem **last);

} // namespace kes
