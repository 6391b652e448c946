#pragma once

class QListWidgetItem;
class QObject;

// The click guard of the option pages' check lists. A click on a row's check box changes the
// check mark and then reports the click; a click on the row's text reports only the click. The
// guard makes both toggle the row exactly once: the list's work runs when changed() or
// clicked() returns true. A change that no click follows (the space key) does not leave the
// guard set: it lasts only until control returns to the event loop.
class CheckListToggle
{
public:
    explicit CheckListToggle(QObject *owner);

    // the list's itemChanged: true when this change is the toggle to act on
    bool changed(QListWidgetItem *item);
    // the list's itemClicked: toggles a row whose check box the click missed; true when the
    // toggle is to be acted on
    bool clicked(QListWidgetItem *item);

    bool isSet() const { return m_set; }

private:
    void set();

    QObject *m_owner;
    bool m_set = false;
};
