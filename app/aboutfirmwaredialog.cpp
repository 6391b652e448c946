/*
 * Shows a tree of device series and their models, taken from the catalogue. Only models the
 * registry knows and that have at least one release are listed. Selecting a model fills the text
 * view with its release history. The registry pointer is kept and read again on every selection,
 * so the registry must outlive the dialog. Model rows carry their model number in a custom item
 * role; series rows carry none.
 */
#include "app/aboutfirmwaredialog.h"

#include "devmodel/constants.h"
#include "ui_aboutfirmwaredialog.h"

namespace {
// Stored on model rows only. A series row reads back as 0 through toInt(), and the selection
// handler treats 0 as nothing to show.
constexpr int modelNumberRole = Qt::UserRole + 1;
} // namespace

AboutFirmwareDialog::AboutFirmwareDialog(const kes::ModelRegistry *registry, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::AboutFirmwareDialog>())
    , m_registry(registry)
{
    ui->setupUi(this);
    fillTree();
    ui->textEdit->setText(tr(""));
}

AboutFirmwareDialog::~AboutFirmwareDialog() = default;

void AboutFirmwareDialog::fillTree()
{
    QTreeWidgetItem *series = nullptr;
    for (const auto &entry : kes::modelCatalogue) {
        quint16 number = 0;
        // Finds the model number by name with a linear scan over the registry; a name it lacks
        // leaves number at 0.
        for (auto it = m_registry->cbegin(); it != m_registry->cend(); ++it) {
            if (it->name == entry.second) {
                number = it.key();
                break;
            }
        }
        const auto found = m_registry->constFind(number);
        if (found == m_registry->cend() || found->releases.isEmpty())
            continue;
        // A new series node is opened whenever the series text differs from the previous row's.
        // Models of one series therefore share a node only where the catalogue lists them one
        // after another.
        if (!series || series->text(0) != entry.first) {
            series = new QTreeWidgetItem(ui->treeWidget, QStringList(entry.first));
        }
        auto *row = new QTreeWidgetItem(series, QStringList(entry.second));
        row->setData(0, modelNumberRole, int(number));
    }
}

QString AboutFirmwareDialog::releaseText(const kes::ModelInfo &model)
{
    QString text;
    // Walks the list from its last entry to its first, so the entry stored last appears at the
    // top.
    for (int i = model.releases.size() - 1; i >= 0; --i) {
        const kes::Release &release = model.releases.at(i);
        if (!release.date.isEmpty())
            text += tr("<b>●&nbsp;Version&nbsp;:&nbsp;%1&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date&nbsp;:&"
                       "nbsp;"
                       "%2</b>")
                        .arg(release.version)
                        .arg(release.date);
        else
            text += tr("<b>●&nbsp;Version&nbsp;:&nbsp;%1</b>").arg(release.version);
        QString note = release.note;
        // Three asterisks in a note mark a line break, so "A***B" becomes "A<br>B".
        note.replace(QLatin1String("***"), QLatin1String("<br>"));
        text += QStringLiteral("<br><br>%1<br><br>").arg(note);
    }
    return text;
}

void AboutFirmwareDialog::on_treeWidget_itemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = ui->treeWidget->selectedItems();
    if (selected.isEmpty())
        return;
    // Only the first selected item is shown.
    QTreeWidgetItem *row = selected.first();
    const int number = row->data(0, modelNumberRole).toInt();
    if (number == 0)
        return;
    const auto found = m_registry->constFind(quint16(number));
    if (found == m_registry->cend())
        return;
    ui->headerLabel->setText(row->text(0));
    ui->textEdit->setText(releaseText(*found));
}
