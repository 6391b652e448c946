// Renders the position dial and the IPv4 editor at their usual sizes into one PNG, so their
// look can be checked without a desktop:
//     QT_QPA_PLATFORM=offscreen shot_widgets /tmp/kes_widgets.png

#include "widgets/ipctrl.h"
#include "widgets/kesdial.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>

#include <cstdio>

namespace {

KesDial *makeDial(QWidget *parent, int mode, bool enabled)
{
    auto *dial = new KesDial(parent);
    dial->setFixedSize(200, 200);
    dial->setRange(0, 4095);
    dial->setMinLimit(1000);
    dial->setMaxLimit(3000);
    dial->setValue(2500);
    dial->setPresentPosition(1800);
    dial->setMarkerMode(mode);
    dial->setEnabled(enabled);
    return dial;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "/tmp/kes_widgets.png";

    QWidget window;
    auto *grid = new QGridLayout(&window);

    // As the angle editor and the self-diagnosis assistant show it.
    KesDial *dark = makeDial(&window, 0, true);
    dark->setStyleSheet("background-color: #27272B; color: #FFFFFF;");
    grid->addWidget(new QLabel("dial, marker mode 0, dark"), 0, 0);
    grid->addWidget(dark, 1, 0);
    grid->addWidget(new QLabel("dial, marker mode 1"), 0, 1);
    grid->addWidget(makeDial(&window, 1, true), 1, 1);
    grid->addWidget(new QLabel("dial, disabled, mode 3"), 0, 2);
    grid->addWidget(makeDial(&window, 3, false), 1, 2);

    auto *address = new IPCtrl(&window);
    address->setValue(192u | 168u << 8 | 0u << 16 | 1u << 24);
    auto *empty = new IPCtrl(&window);
    empty->setText("10..0.255");
    grid->addWidget(new QLabel("IPv4 address"), 2, 0);
    grid->addWidget(address, 3, 0);
    grid->addWidget(new QLabel("IPv4, one empty field"), 2, 1);
    grid->addWidget(empty, 3, 1);
    // At its narrowest the widest address must still fit.
    auto *narrow = new IPCtrl(&window);
    narrow->setText("255.255.255.255");
    narrow->setFixedWidth(narrow->minimumSizeHint().width());
    grid->addWidget(new QLabel("IPv4, narrowest"), 2, 2);
    grid->addWidget(narrow, 3, 2, Qt::AlignLeft);

    window.show();
    app.processEvents();
    if (!window.grab().save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%s\n", qPrintable(out));
    return 0;
}
