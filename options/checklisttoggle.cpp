#include "options/checklisttoggle.h"

#include <QListWidgetItem>
#include <QTimer>

CheckListToggle::CheckListToggle(QObject *owner)
    : m_owner(owner)
{
}

bool CheckListToggle::changed(QListWidgetItem *item)
{
    if (!(item->flags() & Qt::ItemIsEnabled))
        return false;
    if (m_set) {
        m_set = false;
        return false;
    }
    set();
    return true;
}

bool CheckListToggle::clicked(QListWidgetItem *item)
{
    if (!(item->flags() & Qt::ItemIsEnabled))
        return false;
    if (m_set) {
        m_set = false;
        return false;
    }
    set();
    // The change this raises comes back through changed() and clears the guard.
    item->setCheckState(item->checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    m_set = false;
    return true;
}

void CheckListToggle::set()
{
    m_set = true;
    // A check box click reports its click within the same mouse event; anything later is a
    // new gesture.
    QTimer::singleShot(0, m_owner, [this] { m_set = false; });
}
