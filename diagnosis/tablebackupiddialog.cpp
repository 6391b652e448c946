/*
 * Shows the IDs it is given in a list beside a picture and keeps m_selectedId in step with the
 * current row, so the caller can read the chosen ID once the dialog is accepted. OK accepts and
 * Cancel rejects.
 */
#include "diagnosis/tablebackupiddialog.h"

#include "ui_tablebackupiddialog.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

namespace {
constexpr int pictureSide = 80;
} // namespace

TableBackupIdDialog::TableBackupIdDialog(const QList<int> &ids, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TableBackupIdDialog>())
{
    ui->setupUi(this);
    const QPixmap picture =
        QPixmap(QStringLiteral(":image/image/velmora.png"))
            .scaled(pictureSide, pictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *scene = new QGraphicsScene(ui->graphicsView);
    scene->addPixmap(picture);
    scene->setSceneRect(picture.rect());
    ui->graphicsView->setScene(scene);
    for (int id : ids)
        ui->idList->addItem(QString::asprintf("%5d", id));
    // Making row 0 current sets m_selectedId at once, so OK works without a click; with no IDs
    // there is no row and the ID stays -1.
    ui->idList->setCurrentRow(0);
    ui->idList->setFocus();
}

TableBackupIdDialog::~TableBackupIdDialog() = default;

void TableBackupIdDialog::on_okButton_clicked()
{
    accept();
}

void TableBackupIdDialog::on_cancelButton_clicked()
{
    reject();
}

// The rows are right-aligned numbers: the blanks in front are no part of the ID.
void TableBackupIdDialog::on_idList_currentTextChanged(const QString &currentText)
{
    bool ok = false;
    const int id = currentText.trimmed().toInt(&ok);
    // A row text that is not a number gives -1, the same value as no selection.
    m_selectedId = ok ? id : -1;
}
