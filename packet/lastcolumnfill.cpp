/*
 * Keeps the last visual column of a QHeaderView filling the viewport. fit runs on viewport
 * resizes, on section count changes and after section resizes. It makes the last section the
 * largest of the least width, the width the user dragged it to, and the room the other sections
 * leave. m_fitting marks resizes made by fit itself, so onSectionResized does not take them as the
 * user's choice.
 */
#include "packet/lastcolumnfill.h"

#include <QEvent>
#include <QHeaderView>

#include <algorithm>

LastColumnFill::LastColumnFill(QHeaderView *header, int leastWidth)
    : QObject(header)
    , m_header(header)
    , m_viewport(header->viewport())
    , m_leastWidth(leastWidth)
{
    // The header's own stretching would shrink the column to nothing and keep the user from
    // resizing it; the fitting here takes its place.
    m_header->setStretchLastSection(false);
    // Resize events come to the viewport, not to the header.
    m_viewport->installEventFilter(this);
    connect(m_header, &QHeaderView::sectionResized, this, &LastColumnFill::onSectionResized);
    connect(m_header, &QHeaderView::sectionCountChanged, this, &LastColumnFill::fit);
}

void LastColumnFill::reset()
{
    m_chosenWidth = 0;
    fit();
}

bool LastColumnFill::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport && event->type() == QEvent::Resize)
        fit();
    return QObject::eventFilter(watched, event);
}

int LastColumnFill::lastColumn() const
{
    // The last visual position is mapped to its logical index, so a moved column counts by where
    // it is shown.
    return m_header->count() > 0 ? m_header->logicalIndex(m_header->count() - 1) : -1;
}

void LastColumnFill::fit()
{
    const int last = lastColumn();
    if (last < 0)
        return;
    // With a viewport 500 wide, a total length of 400 and a last section of 100, others is 300, so
    // the last section gets 200 unless a larger minimum applies.
    const int others = m_header->length() - m_header->sectionSize(last);
    const int width =
        std::max({m_leastWidth, m_chosenWidth, m_header->viewport()->width() - others});
    if (width == m_header->sectionSize(last))
        return;
    m_fitting = true;
    m_header->resizeSection(last, width);
    m_fitting = false;
}

void LastColumnFill::onSectionResized(int logicalIndex, int, int newSize)
{
    if (m_fitting)
        return;
    if (logicalIndex == lastColumn())
        m_chosenWidth = newSize;
    fit();
}
