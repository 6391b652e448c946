// Takes a picture of every page of the options dialog from the display server, so anyone can
// look for clipped text or overlapping controls. Run it under Xvfb.
// Usage: shot_options <output folder> [translation catalogue .qm]
#include "app/configfile.h"
#include "app/startup.h"
#include "comm/serialports.h"
#include "devmodel/constants.h"
#include "options/optionsdialog.h"
#include "resources/kesresources.h"
#include "widgets/programstyle.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QTranslator>

#include <cstdio>

namespace {

// Builds options for every page: both protocols, one port, two baud rates, IDs 1 to 30, three
// graph items, and the default shortcuts plus one extra write shortcut.
kes::Options sampleOptions()
{
    kes::Options o;
    o.scan.protocols = {kes::Protocol::Version1, kes::Protocol::Version2};
    o.scan.ports = QStringList{QStringLiteral("ttyUSB0")};
    o.scan.baudrates = {57600, 1000000};
    o.scan.idStart = 1;
    o.scan.idEnd = 30;
    const char *colors[] = {"#FF0000", "#00FF00", "#0000FF"};
    const QString names[] = {kes::itemGoalPosition, kes::itemPresentPosition,
                             kes::itemPresentCurrent};
    // The loop index picks the colour and the name, and also becomes the y axis, so the items use
    // axes 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        kes::GraphItem item;
        item.color = QColor(QLatin1String(colors[i]));
        item.name = names[i];
        item.yAxis = i;
        o.graph.items << item;
    }
    o.graph.itemNames = kes::graphItemNames;
    o.shortcut.shortcuts = ConfigFile::defaultShortcuts();
    kes::ShortcutItem write;
    write.command = kes::commandWrite;
    write.item = kes::itemGoalPosition;
    write.value = 2048;
    write.key = QStringLiteral("Ctrl+1");
    o.shortcut.shortcuts << write;
    o.shortcut.itemNames = kes::shortcutItemNames;
    return o;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Without an output folder the tool prints its usage and exits with 2.
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: shot_options <output folder> [catalogue.qm]\n");
        return 2;
    }
    kes::initResources();
    kes::registerEmbeddedFonts();
    QApplication::setStyle(new ProgramStyle);
    QTranslator translator;
    // The translator is installed only when a third argument is given and it loads; otherwise the
    // texts stay untranslated, with no message.
    if (args.size() > 2 && translator.load(args.at(2)))
        QApplication::installTranslator(&translator);
    // The port lister returns four fixed names, unsorted, one of them the option's ttyUSB0, so the
    // scan page shows the same ports on every machine.
    kes::setSerialPortLister([] { return QStringList{"ttyUSB1", "ttyS0", "ttyUSB0", "ttyACM0"}; });

    const QString folder = args.at(1);
    QDir().mkpath(folder);
    // The dialog opens on the Scan page, which is the first entry of the page list.
    OptionsDialog dialog(sampleOptions(), OptionsDialog::Scan);
    dialog.resize(800, 650);
    dialog.move(20, 20);
    dialog.show();
    const QVector<QPair<int, QString>> pages = {{OptionsDialog::Scan, "scan"},
                                                {OptionsDialog::Control, "control"},
                                                {OptionsDialog::Graph, "graph"},
                                                {OptionsDialog::Shortcuts, "shortcuts"},
                                                {OptionsDialog::Logging, "logging"}};
    // next is the index of the page to show on the coming tick; rc becomes 1 if any picture cannot
    // be saved.
    int next = 0;
    int rc = 0;
    QTimer timer;
    // One page per tick, so each is laid out and painted before its picture is taken.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // On tick k the page shown on the tick before, pages[k-1], is pictured, then page k is
        // shown. The first tick only shows a page. With five pages the sixth tick takes the
        // Logging picture and then quits, so the run takes about 4.2 s.
        if (next > 0) {
            const QRect frame = dialog.frameGeometry();
            // Grabs window 0, which is the whole screen, clipped to the frame, so the title bar is
            // in the picture.
            const QPixmap shot =
                dialog.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
            const QString file = QStringLiteral("%1/%2.png").arg(folder, pages.at(next - 1).second);
            if (!shot.save(file))
                rc = 1;
        }
        if (next == pages.size()) {
            app.quit();
            return;
        }
        dialog.setPage(pages.at(next++).first);
    });
    timer.start(700);
    // The exit status comes from rc, not from exec.
    app.exec();
    return rc;
}
