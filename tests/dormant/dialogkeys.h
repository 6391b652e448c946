#pragma once

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace kestest {

// Return and Enter, on the dialog and on its OK and Cancel buttons.
inline void pressEnterEverywhere(QDialog &d)
{
    for (QWidget *target : {static_cast<QWidget *>(&d),
                            static_cast<QWidget *>(d.findChild<QPushButton *>("okButton")),
                            static_cast<QWidget *>(d.findChild<QPushButton *>("cancelButton"))}) {
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
    }
}

} // namespace kestest
