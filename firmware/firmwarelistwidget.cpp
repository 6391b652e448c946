/*
 * Lists the enabled releases of one model, newest first, for recovery. setDeviceName resets the
 * page and fills the list from the registry, storing each release's version, date, resource path
 * and note in the item's roles. Selecting an item renders its version, date and note as rich text
 * and records its file path and version for the assistant to read. While nothing is selected,
 * filePath is empty and version is 0.
 */
#include "firmware/firmwarelistwidget.h"

#include "devmodel/modelnames.h"
#include "firmware/calibrationpage.h"
#include "firmware/firmwarepage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QVBoxLayout>

FirmwareListWidget::FirmwareListWidget(const kes::ModelRegistry *registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_list(new QListWidget(this))
    , m_text(new QTextEdit(this))
{
    auto *title = new QLabel(tr("Select Firmware Version to Recover"), this);
    title->setObjectName(QStringLiteral("label"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, title);
    setStyleSheet(QStringLiteral("QWidget { font: 14px; }"
                                 "QListWidget { font: bold 14px; }"
                                 "QListWidget::item { padding-top: 6px; padding-bottom: 6px; }"
                                 "QListWidget::item:selected, QListWidget::item:selected:!active"
                                 " { background: #1E88E5; color: white; }"));
    m_device =
        kes::firmwarepage::addBadges(layout, this, {{QStringLiteral("device"), tr("Device")}})
            .first();
    kes::firmwarepage::addModelWarning(layout, this);
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setMaximumWidth(100);
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setReadOnly(true);
    m_text->setPlaceholderText(tr("Select Model"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_list);
    row->addWidget(m_text);
    layout->addLayout(row);
    // Wires on_listWidget_itemSelectionChanged through the list's object name, so that name must
    // stay listWidget.
    QMetaObject::connectSlotsByName(this);
}

void FirmwareListWidget::setDeviceName(const QString &modelName)
{
    m_list->clear();
    m_text->clear();
    m_html.clear();
    m_device->setText(modelName);
    m_filePath.clear();
    // Everything is reset first, so an unknown model, or one with no enabled release, leaves an
    // empty list, no path and version 0.
    m_version = 0;
    if (!m_registry)
        return;
    const auto model = m_registry->constFind(kes::modelNumberOf(*m_registry, modelName));
    if (model == m_registry->constEnd())
        return;
    // The descriptions list releases oldest first.
    for (int i = model->releases.size() - 1; i >= 0; --i) {
        const kes::Release &release = model->releases.at(i);
        if (!release.enable)
            continue;
        // Each release becomes one item labelled "V" plus its version, such as V12, carrying its
        // data in custom roles.
        auto *item = new QListWidgetItem(QStringLiteral("V%1").arg(release.version), m_list);
        item->setData(VersionRole, release.version);
        item->setData(DateRole, release.date);
        // Encrypted releases point at the .ecp resource and plain ones at .bin: an encrypted
        // release with fileName X gives :fw/fw/X.ecp.
        item->setData(PathRole, (release.encrypt ? QStringLiteral(":fw/fw/%1.ecp")
                                                 : QStringLiteral(":fw/fw/%1.bin"))
                                    .arg(release.fileName));
        item->setData(NoteRole, release.note);
    }
    // Selecting row 0, the newest release, fires the selection slot, so path and version are set
    // without a click.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
}

void FirmwareListWidget::on_listWidget_itemSelectionChanged()
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    // An empty selection keeps the last shown release and its path.
    if (selected.isEmpty())
        return;
    const QListWidgetItem *item = selected.first();
    const int version = item->data(VersionRole).toInt();
    const QString date = item->data(DateRole).toString();
    QString note = item->data(NoteRole).toString();
    note.replace(QLatin1String("***"), QLatin1String("<br>"));
    QString text =
        date.isEmpty()
            ? tr("<b>●&nbsp;Version&nbsp;:&nbsp;%1</b>").arg(version)
            : tr("<b>●&nbsp;Version&nbsp;:&nbsp;%1&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date&nbsp;:&nbsp;"
                 "%2</b>")
                  .arg(QString::number(version), date);
    text += QStringLiteral("<br><br>%3<br><br>").arg(note);
    m_html = text;
    m_text->setHtml(text);
    // Path and version change only here, so they always describe the item last shown.
    m_filePath = item->data(PathRole).toString();
    m_version = version;
}
