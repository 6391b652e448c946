#pragma once

// The bodies of the composer-page fuzz targets, shared with the regression test that replays
// kept inputs. A broken rule aborts, so libFuzzer keeps the input.
#include "packet/hexstringvalidator.h"
#include "packet/packetbulkreadwidget.h"
#include "packet/packetbulkwritewidget.h"
#include "packet/packetfc16widget.h"
#include "packet/packetsyncreadwidget.h"
#include "packet/packetsyncwritewidget.h"
#include "packet/packetwritewidget.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

// One headless application for the whole run; the pages need it. It is never deleted: at exit
// Qt's own globals are already gone and destroying it there crashes.
inline void fuzzComposerApplication()
{
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

inline void fuzzCheck(bool ok)
{
    if (!ok)
        std::abort();
}

// The text after fixup is upper-case digit pairs separated by single spaces, and fixing it
// again changes nothing; validate keeps the cursor within the text and never rejects.
inline int fuzzHexValidator(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const int pos = data[0];
    const QString input =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));
    HexStringValidator validator;
    QString fixed = input;
    validator.fixup(fixed);
    for (int i = 0; i < fixed.size(); ++i) {
        const QChar c = fixed.at(i);
        const bool separator = i % 3 == 2;
        fuzzCheck(separator ? c == QLatin1Char(' ')
                            : (c.isDigit() && c.unicode() < 128) ||
                                  (c >= QLatin1Char('A') && c <= QLatin1Char('F')));
    }
    fuzzCheck(!fixed.endsWith(QLatin1Char(' ')));
    QString again = fixed;
    validator.fixup(again);
    fuzzCheck(again == fixed);
    QString text = input;
    int cursor = qMin(pos, text.size());
    fuzzCheck(validator.validate(text, cursor) == QValidator::Acceptable);
    fuzzCheck(text == fixed);
    fuzzCheck(cursor >= 0 && cursor <= text.size());
    return 0;
}

// The first byte picks the page and its protocol, the next four give address and length
// where the import takes them, the rest is the logged parameter block.
inline int fuzzComposerImport(const uint8_t *data, size_t size)
{
    if (size < 5)
        return 0;
    fuzzComposerApplication();
    const int address = data[1] | data[2] << 8;
    const int length = data[3] | data[4] << 8;
    const QByteArray block(reinterpret_cast<const char *>(data + 5), int(size - 5));
    switch (data[0] % 7) {
    case 0: {
        PacketWriteWidget page;
        page.setVersion(data[0] & 0x80 ? kes::Protocol::Modbus : kes::Protocol::Version2);
        page.setParameters(data[1], address, block);
        const QByteArray back = page.data();
        fuzzCheck(back == block.left(data[0] & 0x80 ? block.size() & ~1 : block.size()));
        break;
    }
    case 1: {
        PacketFc16Widget page;
        page.setParameters(data[1], address, block);
        fuzzCheck(page.data() == block.left(block.size() & ~1));
        break;
    }
    case 2:
    case 3: {
        const kes::Protocol version =
            data[0] % 7 == 2 ? kes::Protocol::Version1 : kes::Protocol::Version2;
        const int group = version == kes::Protocol::Version1 ? 3 : 5;
        PacketBulkReadWidget page;
        page.setParameters(version, block);
        const QByteArray back = page.parameters(version);
        const QByteArray whole = block.left(block.size() - block.size() % group);
        fuzzCheck(back == (group == 3 ? QByteArray(1, '\0') + whole : whole));
        break;
    }
    case 4: {
        PacketSyncReadWidget page;
        page.setParameters(block);
        fuzzCheck(page.parameters().size() == qMax(4, block.size()));
        break;
    }
    case 5: {
        PacketSyncWriteWidget page;
        page.setParameters(address, length, block);
        const QByteArray back = page.parameters();
        const int devices = qMin(block.size() / (length + 1), int(PacketMultiIdPage::DeviceRows));
        // Device 1 is always sent; IDs above 253 are clamped, so only the size is compared.
        if (length <= PacketMultiIdPage::ImportRowLimit)
            fuzzCheck(back.size() == qMax(1, devices) * (length + 1));
        break;
    }
    default: {
        PacketBulkWriteWidget page;
        page.setParameters(block);
        fuzzCheck(page.parameters().size() <= qMax(block.size(), 6) + 7 * 5);
        break;
    }
    }
    // No event loop runs between inputs: deliver what the pages posted, so it does not pile up.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
