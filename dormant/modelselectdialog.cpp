/*
 * Fills a tree from kes::modelCatalogue, placing consecutive entries of the same series under one
 * top-level item. The selected model's product picture is shown in a graphics scene, redrawn on
 * selection, resize and show at the view's current size.
 */
#include "dormant/modelselectdialog.h"

#include "devmodel/constants.h"
#include "ui_modelselectdialog.h"

#include <QGraphicsScene>

ModelSelectDialog::ModelSelectDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ModelSelectDialog>())
    , m_scene(nullptr)
{
    ui->setupUi(this);
    QString series;
    QTreeWidgetItem *seriesItem = nullptr;
    for (const auto &entry : kes::modelCatalogue) {
        // A new series item starts whenever the series text changes, so a series split by other
        // entries appears twice.
        if (!seriesItem || entry.first != series) {
            series = entry.first;
            seriesItem = new QTreeWidgetItem(ui->treeWidget, {series});
        }
        new QTreeWidgetItem(seriesItem, {entry.second});
    }
    m_scene = new QGraphicsScene(this);
    ui->graphicsView->setScene(m_scene);
    updatePicture();
}

ModelSelectDialog::~ModelSelectDialog() = default;

void ModelSelectDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updatePicture();
}

void ModelSelectDialog::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePicture();
}

void ModelSelectDialog::on_treeWidget_itemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = ui->treeWidget->selectedItems();
    // Only leaves are models. Selecting a series or nothing clears modelName but leaves the
    // previous picture on screen.
    if (!selected.isEmpty() && selected.first()->childCount() == 0) {
        modelName = selected.first()->text(0);
        updatePicture();
    } else {
        modelName.clear();
    }
}

void ModelSelectDialog::on_selectButton_clicked()
{
    accept();
}

void ModelSelectDialog::updatePicture()
{
    // Events that arrive before the constructor creates the scene do nothing.
    if (!m_scene)
        return;
    QPixmap picture;
    // With no model, or no picture for it, the default image is used; if that fails too, the null
    // pixmap is shown unscaled.
    if (modelName.isEmpty() ||
        !picture.load(QStringLiteral(":product/product/%1.png").arg(modelName)))
        picture.load(QStringLiteral(":image/image/Kestrix.PNG"));
    const int side = qMin(ui->graphicsView->width(), ui->graphicsView->height());
    m_pixmap = picture.isNull()
                   ? picture
                   : picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_scene->clear();
    m_scene->addPixmap(m_pixmap);
    m_scene->setSceneRect(m_pixmap.rect());
}
