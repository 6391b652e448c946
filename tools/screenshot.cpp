// Starts the main window as the program does, optionally in Korean and with a toast or the
// scan dialog, and saves a picture of it taken from the display server. Run it under Xvfb
// through screenshot.sh.
// Usage: kes_screenshot <output.png> [en|ko] [toast|scan]
#include "app/mainwindow.h"
#include "app/startup.h"
#include "devmodel/deviceinfo.h"
#include "discovery/scandialog.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    kes::prepareApplication();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: kes_screenshot <output.png> [en|ko] [toast|scan]\n");
        return 2;
    }
    // Started as the program starts, so the pictures show what a user sees.
    kes::setUpApplication();

    MainWindow window;
    if (args.size() > 2)
        window.setLanguage(args.at(2), true);
    window.move(0, 0);
    window.show();
    const QString extra = args.value(3);
    if (extra == QLatin1String("toast")) {
        // the longest toast: a device line as the connection shows it
        QTimer::singleShot(300, &window, [&window] {
            window.showMessage(QStringLiteral("/dev/ttyUSB0, 57600bps, [ID:001] Brisk B20 ") +
                               QCoreApplication::translate("MainWindow", "Connection failed"));
        });
    }
    if (extra == QLatin1String("scan")) {
        // A port that does not exist gives a failed-port line and the countdown; a found device
        // and the stage being scanned are shown as the scan would report them.
        kes::ScanOption option;
        option.protocols = {kes::Protocol::Version2};
        option.ports = QStringList{QStringLiteral("/dev/kes-no-such-port")};
        option.baudrates = {57600};
        auto *scan = new ScanDialog(option, 0, false, &window);
        scan->show();
        kes::DeviceInfo found;
        found.portName = QStringLiteral("/dev/ttyUSB0");
        found.baudRate = 1000000;
        found.protocolVersion = kes::Protocol::Version2;
        found.id = 1;
        QMetaObject::invokeMethod(scan, "onDeviceFound", Q_ARG(kes::DeviceInfo, found));
        QMetaObject::invokeMethod(
            scan, "onProgress",
            Q_ARG(QString, QCoreApplication::translate("ScanPort", "Protocol %1").arg("2.0")),
            Q_ARG(QString, QStringLiteral("/dev/ttyUSB0")), Q_ARG(int, 1000000),
            Q_ARG(uchar, uchar(7)), Q_ARG(int, 40));
    }
    int rc = 1;
    QTimer::singleShot(1500, &window, [&] {
        const QRect frame = window.frameGeometry();
        const QPixmap shot =
            window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        rc = shot.save(args.at(1)) ? 0 : 1;
        app.quit();
    });
    app.exec();
    return rc;
}
