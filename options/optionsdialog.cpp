/*
 * Builds the dialog's page list and stacked pages, with each page widget pointed at its part of
 * the dialog's own options copy. The list's current-item signal and setPage keep the title, the
 * stack and the list's selection on the same entry, found by page number among the entries in the
 * order they were added.
 */
#include "options/optionsdialog.h"

#include "options/controloptionwidget.h"
#include "options/graphoptionwidget.h"
#include "options/loggingoptionwidget.h"
#include "options/scanoptionwidget.h"
#include "options/shortcutoptionwidget.h"
#include "ui_optionsdialog.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// The page icons draw their highlights in the same blue as a selected row, where they would
// vanish: a selected row shows its icon in white, as it shows its text.
QIcon pageIcon(const QString &path)
{
    QIcon icon(path);
    // SourceIn keeps each pixel's alpha and replaces its colour with white, giving a white
    // silhouette of the icon for the Selected mode.
    QImage white = QImage(path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&white);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(white.rect(), Qt::white);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(white), QIcon::Selected);
    return icon;
}

} // namespace

OptionsDialog::OptionsDialog(const kes::Options &options, int page, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::OptionsDialog>())
    , m_options(options)
{
    ui->setupUi(this);
    ui->listWidget->setIconSize(QSize(24, 24));
    addPage(Scan, tr("Scan"), QStringLiteral(":image/image/ico_scan.png"),
            new ScanOptionWidget(&m_options.scan, this));
    addPage(Control, tr("Control"), QStringLiteral(":image/image/ico_control.png"),
            new ControlOptionWidget(&m_options.control, this));
    addPage(Graph, tr("Graph"), QStringLiteral(":image/image/ico_graph.png"),
            new GraphOptionWidget(&m_options.graph, this));
    addPage(Shortcuts, tr("Shortcuts"),
            QStringLiteral(":image/image/baseline_keyboard_black_24dp.png"),
            new ShortcutOptionWidget(&m_options.shortcut, this));
    addPage(Logging, tr("Logging"),
            QStringLiteral(":image/image/baseline_edit_note_black_24dp.png"),
            new LoggingOptionWidget(&m_options.logging, this));
    // All pages must be added first, because setPage reads the entries and falls back to the first
    // one.
    setPage(page);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::addPage(int number, const QString &text, const QString &icon, QWidget *page)
{
    ui->optionStack->addWidget(page);
    auto *item = new QListWidgetItem(pageIcon(icon), text, ui->listWidget);
    m_entries.append({number, page, item});
}

void OptionsDialog::setPage(int page)
{
    // Starts at the first entry, Scan, so an unknown number such as 3 still shows a page. The list
    // is not empty once the constructor has added its five pages.
    const Entry *shown = &m_entries.first();
    for (const Entry &entry : qAsConst(m_entries))
        if (entry.number == page)
            shown = &entry;
    ui->title->setText(shown->item->text());
    ui->optionStack->setCurrentWidget(shown->page);
    // When this is reached from the list's own change signal, the item is already current, so
    // setting it again raises no further change.
    ui->listWidget->setCurrentItem(shown->item);
    m_page = shown->number;
}

void OptionsDialog::on_listWidget_currentItemChanged(QListWidgetItem *current, QListWidgetItem *)
{
    // Maps the new current item back to its page number; an item not found among the entries
    // leaves the page as it was.
    for (const Entry &entry : qAsConst(m_entries))
        if (entry.item == current) {
            setPage(entry.number);
            return;
        }
}

void OptionsDialog::on_okButton_clicked()
{
    accept();
}

void OptionsDialog::on_cancelButton_clicked()
{
    reject();
}

void OptionsDialog::keyPressEvent(QKeyEvent *event)
{
    // A typed value is taken with Return; that must not close the dialog as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}
