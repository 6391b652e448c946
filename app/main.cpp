#include <QApplication>
#include <QMainWindow>

// Until the main window lands, the program opens an empty frame with the program's title.
int main(int argc, char *argv[])
{
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Kestrix Quillon 2.0"));
    window.resize(1280, 800);
    window.show();
    return app.exec();
}
