/*
 * Starts the program: set-up around QApplication, then the main window's event loop.
 */
#include "app/mainwindow.h"
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    kes::prepareApplication();
    QApplication app(argc, argv);
    kes::setUpApplication();
    MainWindow window;
    window.show();
    return app.exec();
}
