#pragma once

#include "packet/packetbuilder.h"

#include <QStackedWidget>

class PacketBulkReadWidget;
class PacketBulkWriteWidget;
class PacketDefaultWidget;
class PacketFc03Widget;
class PacketFc06Widget;
class PacketFc16Widget;
class PacketIdWidget;
class PacketRawWidget;
class PacketReadWidget;
class PacketSyncReadWidget;
class PacketSyncWriteWidget;
class PacketWriteWidget;

// The packet tool's composer pages, one per kind of instruction, stacked so that the page of
// the chosen instruction shows. It gathers a page's values into the fields the packet is built
// from, and puts the values of an imported packet back on its page.
class PacketComposer : public QStackedWidget
{
    Q_OBJECT
public:
    explicit PacketComposer(QWidget *parent = nullptr);

    // The page of an instruction text; the default page for one without parameters.
    QWidget *pageFor(const QString &instruction) const;
    void showPage(const QString &instruction) { setCurrentWidget(pageFor(instruction)); }
    // The packet version the read, write and sync read pages prepare.
    void setVersion(kes::Protocol version);
    // What the page of an instruction holds, with the raw page's automatic header and check.
    kes::ComposerFields fields(kes::Protocol version, const QString &instruction) const;
    // Puts the values of an imported packet of a version on the page of its instruction.
    void load(kes::Protocol version, const kes::ImportedPacket &imported);
    PacketRawWidget *rawPage() const { return m_rawPage; }

signals:
    // a page's values changed
    void packetChanged();

private:
    PacketDefaultWidget *m_defaultPage = nullptr;
    PacketIdWidget *m_idPage = nullptr;
    PacketReadWidget *m_readPage = nullptr;
    PacketWriteWidget *m_writePage = nullptr;
    PacketSyncWriteWidget *m_syncWritePage = nullptr;
    PacketBulkReadWidget *m_bulkReadPage = nullptr;
    PacketSyncReadWidget *m_syncReadPage = nullptr;
    PacketBulkWriteWidget *m_bulkWritePage = nullptr;
    PacketFc03Widget *m_fc03Page = nullptr;
    PacketFc06Widget *m_fc06Page = nullptr;
    PacketFc16Widget *m_fc16Page = nullptr;
    PacketRawWidget *m_rawPage = nullptr;
};
