#pragma once

// The bodies of the packet log fuzz targets, shared with the regression test that replays kept
// inputs: the window's Load and the replay dialog's Load of arbitrary file bytes, and the log
// row and field table of arbitrary packets. A broken rule aborts, so libFuzzer keeps the input.
#include "comm/kesport.h"
#include "devmodel/constants.h"
#include "packet/packetcsv.h"
#include "packet/packetdecoder.h"
#include "packet/packetlogrows.h"
#include "packet/packetplaydialog.h"
#include "packet/packetwidget.h"

#include <QApplication>
#include <QComboBox>
#include <QSortFilterProxyModel>
#include <QStandardItem>
#include <QTableWidget>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTreeView>

#include <cstdint>
#include <cstdlib>

namespace packetlogfuzz {

// One headless application for the whole run. It is never deleted: at exit Qt's own globals are
// already gone and destroying it there crashes.
inline void application()
{
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// No event loop runs between inputs: deliver what the widgets posted (layout and update
// requests, deferred deletes), so it neither piles up from input to input nor counts, in
// libFuzzer's leak check, as memory each input keeps.
inline void deliverPostedEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline kes::Protocol versionOf(uint8_t choice)
{
    switch (choice % 4) {
    case 0:
        return kes::Protocol::Version1;
    case 1:
        return kes::Protocol::Version2;
    case 2:
        return kes::Protocol::Modbus;
    default:
        return kes::Protocol::Unknown;
    }
}

// The input after its first byte, as the file a Load reads; the file is removed when the run
// ends.
inline QString asFile(const uint8_t *data, size_t size)
{
    static QTemporaryFile file;
    if (!file.isOpen() && !file.open())
        abort();
    file.resize(0);
    file.seek(0);
    file.write(reinterpret_cast<const char *>(data) + 1, qint64(size) - 1);
    file.flush();
    return file.fileName();
}

// Every packet the reader gives, written and read again, reads back the same (a note is read
// back up to its first comma).
inline void checkRoundTrip(const uint8_t *data, size_t size)
{
    QString text = QString::fromLocal8Bit(reinterpret_cast<const char *>(data), int(size));
    QTextStream in(&text);
    kes::PacketFileReader reader(in);
    QString written = kes::packetFileHeading().join(QLatin1Char('\n')) + QLatin1Char('\n');
    QList<KesProtocol::PacketItem> items;
    KesProtocol::PacketItem item;
    while (reader.next(item)) {
        items << item;
        written += kes::packetFileLine(item) + QLatin1Char('\n');
    }
    QTextStream again(&written);
    kes::PacketFileReader second(again);
    for (const KesProtocol::PacketItem &first : qAsConst(items)) {
        if (!second.next(item) || item.tick != first.tick || item.direction != first.direction ||
            item.version != first.version || item.packet != first.packet ||
            item.note !=
                first.note.section(QLatin1Char(','), 0, 0).section(QLatin1Char('\n'), 0, 0))
            abort();
    }
}

inline int fuzzPacketLoad(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    application();
    static kes::Options options;
    static PacketWidget *window = new PacketWidget(&options);
    auto *versions = window->findChild<QComboBox *>(QStringLiteral("versionComboBox"));
    const QString version = kes::protocolText(versionOf(data[0]));
    if (!version.isEmpty() && versions->currentText() != version)
        versions->setCurrentText(version);
    window->loadLogFile(asFile(data, size));
    auto *view = window->findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemModel *shown = view->model();
    if (shown->rowCount() > 200)
        abort();
    for (int r = 0; r < shown->rowCount(); ++r)
        if (!shown->index(r, 0).data(kes::packetItemRole).isValid())
            abort();
    checkRoundTrip(data + 1, size - 1);
    deliverPostedEvents();
    return 0;
}

inline int fuzzPacketPlay(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    application();
    static KesPort *port = new KesPort;
    static QString lastDir;
    static PacketPlayDialog *dialog = new PacketPlayDialog(port, &lastDir);
    dialog->loadFile(asFile(data, size));
    const auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
    if (view->model()->rowCount() > port->playList().size())
        abort();
    deliverPostedEvents();
    return 0;
}

inline int fuzzPacketDecode(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    application();
    static QTableWidget *table = new QTableWidget(2, 0);
    KesProtocol::PacketItem item;
    item.version = versionOf(data[0]);
    item.direction = (data[0] >> 2) % 3;
    item.note = data[0] & 0x80 ? QStringLiteral("RX Corrupt") : QString();
    item.packet = QByteArray(reinterpret_cast<const char *>(data) + 1, int(size) - 1);
    const QList<QStandardItem *> row = kes::packetLogRow(item);
    if (row.size() > 7 || (!row.isEmpty() && !row.first()->data(kes::packetItemRole).isValid()))
        abort();
    qDeleteAll(row);
    // Every decode clears the table first anyway; clearing it after each input as well frees
    // the input's items within it, so libFuzzer's leak check does not take them for memory kept
    // by each input that decodes more bytes than the one before, and scan the heap for it.
    const auto done = [] {
        table->clearSpans();
        table->clear();
        table->setColumnCount(0);
        deliverPostedEvents();
        return 0;
    };
    switch (data[0] % 4) {
    case 0:
        kes::decodeProtocol1(item.packet, table);
        break;
    case 1:
        kes::decodeProtocol2(item.packet, table);
        break;
    case 2:
        kes::decodeModbus(item.packet, table);
        break;
    default:
        kes::showPacketNote(item, table);
        return done();
    }
    if (!item.packet.isEmpty() && table->columnCount() != item.packet.size())
        abort();
    for (int c = 0; c < table->columnCount(); ++c)
        if (table->item(0, c) && c + table->columnSpan(0, c) > table->columnCount())
            abort();
    return done();
}

} // namespace packetlogfuzz
