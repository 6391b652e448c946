#pragma once

#include <QObject>

class QHeaderView;

// Gives the last column of a header the width the other columns leave, but never less than a
// least width, so a narrow window scrolls rather than squeezes it. The user may still drag the
// column wider; that width stays until the view has more room than it.
class LastColumnFill : public QObject
{
    Q_OBJECT

public:
    LastColumnFill(QHeaderView *header, int leastWidth);

    // The header's columns were set anew: forget the width the user chose and fit again.
    void reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();
    void onSectionResized(int logicalIndex, int oldSize, int newSize);
    int lastColumn() const;

    QHeaderView *m_header;
    QObject *m_viewport;
    int m_leastWidth;
    int m_chosenWidth = 0;
    bool m_fitting = false;
};
