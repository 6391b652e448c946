/*
 * Stacks one composer page per kind of instruction and maps instruction texts to pages through
 * pageFor. fields and load also use pageFor to pick the page of the ID-only instructions and of
 * the read variants. fields copies a page's values into ComposerFields for buildPacket, and load
 * writes an ImportedPacket's fields back through each page's setParameters. The change signals of
 * all pages but the default page are relayed as packetChanged, so the window hears one signal
 * whichever page is edited.
 */
#include "packet/packetcomposer.h"

#include "packet/packetbulkreadwidget.h"
#include "packet/packetbulkwritewidget.h"
#include "packet/packetdefaultwidget.h"
#include "packet/packetfc03widget.h"
#include "packet/packetfc06widget.h"
#include "packet/packetfc16widget.h"
#include "packet/packetidwidget.h"
#include "packet/packetrawwidget.h"
#include "packet/packetreadwidget.h"
#include "packet/packetsyncreadwidget.h"
#include "packet/packetsyncwritewidget.h"
#include "packet/packetwritewidget.h"

#include <QMap>

namespace {
// Shared by pageFor and fields, so the raw page's instruction text is spelled once.
const QString rawInstruction = QStringLiteral("RAW");
} // namespace

PacketComposer::PacketComposer(QWidget *parent)
    : QStackedWidget(parent)
{
    // All pages are children of the composer, which owns and deletes them.
    m_defaultPage = new PacketDefaultWidget(this);
    m_idPage = new PacketIdWidget(this);
    m_readPage = new PacketReadWidget(this);
    m_writePage = new PacketWriteWidget(this);
    m_syncWritePage = new PacketSyncWriteWidget(this);
    m_bulkReadPage = new PacketBulkReadWidget(this);
    m_syncReadPage = new PacketSyncReadWidget(this);
    m_bulkWritePage = new PacketBulkWriteWidget(this);
    m_fc03Page = new PacketFc03Widget(this);
    m_fc06Page = new PacketFc06Widget(this);
    m_fc16Page = new PacketFc16Widget(this);
    m_rawPage = new PacketRawWidget(this);
    // The stack order is the order of this list; pages are shown by widget, not by index.
    for (QWidget *page :
         {static_cast<QWidget *>(m_defaultPage), static_cast<QWidget *>(m_idPage),
          static_cast<QWidget *>(m_readPage), static_cast<QWidget *>(m_writePage),
          static_cast<QWidget *>(m_syncWritePage), static_cast<QWidget *>(m_bulkReadPage),
          static_cast<QWidget *>(m_syncReadPage), static_cast<QWidget *>(m_bulkWritePage),
          static_cast<QWidget *>(m_fc03Page), static_cast<QWidget *>(m_fc06Page),
          static_cast<QWidget *>(m_fc16Page), static_cast<QWidget *>(m_rawPage)})
        addWidget(page);
    // The default page shows until an instruction is chosen.
    setCurrentWidget(m_defaultPage);
    // The default page has no signal to relay, and the sync read page signals through updatePacket
    // rather than packetChanged.
    const auto changed = &PacketComposer::packetChanged;
    connect(m_idPage, &PacketIdWidget::packetChanged, this, changed);
    connect(m_readPage, &PacketReadWidget::packetChanged, this, changed);
    connect(m_writePage, &PacketWriteWidget::packetChanged, this, changed);
    connect(m_syncWritePage, &PacketSyncWriteWidget::packetChanged, this, changed);
    connect(m_bulkReadPage, &PacketBulkReadWidget::packetChanged, this, changed);
    connect(m_syncReadPage, &PacketSyncReadWidget::updatePacket, this, changed);
    connect(m_bulkWritePage, &PacketBulkWriteWidget::packetChanged, this, changed);
    connect(m_fc03Page, &PacketFc03Widget::packetChanged, this, changed);
    connect(m_fc06Page, &PacketFc06Widget::packetChanged, this, changed);
    connect(m_fc16Page, &PacketFc16Widget::packetChanged, this, changed);
    connect(m_rawPage, &PacketRawWidget::packetChanged, this, changed);
}

QWidget *PacketComposer::pageFor(const QString &instruction) const
{
    // The map is built on each call. The ID-only instructions share one page, as do Write and Reg
    // Write and the normal and fast variants of bulk and sync read.
    const QMap<QString, QWidget *> pages{
        {"Ping", m_idPage},
        {"Action", m_idPage},
        {"Factory Reset", m_idPage},
        {"Reboot", m_idPage},
        {"Clear", m_idPage},
        {"Read", m_readPage},
        {"Write", m_writePage},
        {"Reg Write", m_writePage},
        {"Sync Write", m_syncWritePage},
        {"Bulk Read", m_bulkReadPage},
        {"Fast Bulk Read", m_bulkReadPage},
        {"Sync Read", m_syncReadPage},
        {"Fast Sync Read", m_syncReadPage},
        {"Bulk Write", m_bulkWritePage},
        {"03", m_fc03Page},
        {"06", m_fc06Page},
        {"16", m_fc16Page},
        {rawInstruction, m_rawPage},
    };
    // Any text not in the map gives the default page.
    return pages.value(instruction, m_defaultPage);
}

void PacketComposer::setVersion(kes::Protocol version)
{
    // Only these three pages take a version; the write page also gets it in load.
    m_readPage->setVersion(version);
    m_writePage->setVersion(version);
    m_syncReadPage->setVersion(version);
}

kes::ComposerFields PacketComposer::fields(kes::Protocol version, const QString &instruction) const
{
    kes::ComposerFields f;
    // The raw page's automatic header and check flags are read for every instruction, not only
    // RAW.
    f.autoCrc = m_rawPage->autoCrc();
    f.autoHeader = m_rawPage->autoHeader();
    const QString &i = instruction;
    // pageFor groups Ping, Action, Factory Reset, Reboot and Clear, which carry only an ID.
    if (pageFor(i) == m_idPage) {
        f.id = m_idPage->id();
    } else if (i == QLatin1String("Read")) {
        f.id = m_readPage->id();
        f.address = m_readPage->address();
        f.length = m_readPage->length();
    } else if (i == QLatin1String("Write") || i == QLatin1String("Reg Write")) {
        f.id = m_writePage->id();
        f.address = m_writePage->address();
        f.data = m_writePage->data();
    } else if (i == QLatin1String("Sync Write")) {
        // Sync Write fills no ID field.
        f.address = m_syncWritePage->address();
        f.dataLength = m_syncWritePage->dataLength();
        f.data = m_syncWritePage->parameters();
    } else if (i == QLatin1String("Sync Read") || i == QLatin1String("Fast Sync Read")) {
        f.data = m_syncReadPage->parameters();
    } else if (i == QLatin1String("Bulk Read") || i == QLatin1String("Fast Bulk Read")) {
        // Only this page needs the version, as the 1.0 and 2.0 blocks are laid out differently;
        // other versions get an empty block.
        f.data = m_bulkReadPage->parameters(version);
    } else if (i == QLatin1String("Bulk Write")) {
        f.data = m_bulkWritePage->parameters();
    } else if (i == QLatin1String("03")) {
        f.id = m_fc03Page->id();
        f.address = m_fc03Page->address();
        f.length = m_fc03Page->length();
    } else if (i == QLatin1String("06")) {
        f.id = m_fc06Page->id();
        f.address = m_fc06Page->address();
        f.value = m_fc06Page->value();
    } else if (i == QLatin1String("16")) {
        f.id = m_fc16Page->id();
        f.address = m_fc16Page->address();
        f.data = m_fc16Page->data();
    } else if (i == rawInstruction) {
        f.data = m_rawPage->data();
    }
    return f;
}

void PacketComposer::load(kes::Protocol version, const kes::ImportedPacket &imported)
{
    const QString &i = imported.instruction;
    const kes::ComposerFields &f = imported.fields;
    // Only the matching page changes; RAW and the texts of the default page leave every page as it
    // is.
    if (pageFor(i) == m_idPage) {
        m_idPage->setParameters(f.id);
    } else if (i == QLatin1String("Read")) {
        m_readPage->setParameters(f.id, f.address, f.length);
    } else if (i == QLatin1String("Write") || i == QLatin1String("Reg Write")) {
        // The write page takes the imported packet's version before its values are set.
        m_writePage->setVersion(version);
        m_writePage->setParameters(f.id, f.address, f.data);
    } else if (i == QLatin1String("Sync Write")) {
        m_syncWritePage->setParameters(f.address, f.dataLength, f.data);
    } else if (pageFor(i) == m_syncReadPage) {
        m_syncReadPage->setParameters(f.data);
    } else if (pageFor(i) == m_bulkReadPage) {
        m_bulkReadPage->setParameters(version, f.data);
    } else if (i == QLatin1String("Bulk Write")) {
        m_bulkWritePage->setParameters(f.data);
    } else if (i == QLatin1String("03")) {
        m_fc03Page->setParameters(f.id, f.address, f.length);
    } else if (i == QLatin1String("06")) {
        m_fc06Page->setParameters(f.id, f.address, f.value);
    } else if (i == QLatin1String("16")) {
        m_fc16Page->setParameters(f.id, f.address, f.data);
    }
}
