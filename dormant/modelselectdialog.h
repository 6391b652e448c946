#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

namespace Ui {
class ModelSelectDialog;
}
class QGraphicsScene;

// Lets the user pick one model from the model catalogue, shown as series with their models,
// with the product picture of the chosen model. The opener reads modelName after the dialog
// was accepted; it is empty when no model (or a series) is selected.
class ModelSelectDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ModelSelectDialog(QWidget *parent = nullptr);
    ~ModelSelectDialog() override;

    QString modelName;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_treeWidget_itemSelectionChanged();
    void on_selectButton_clicked();

private:
    // Reloads the picture each time, so repeated resizing never scales a scaled copy.
    void updatePicture();

    std::unique_ptr<Ui::ModelSelectDialog> ui;
    QPixmap m_pixmap;
    QGraphicsScene *m_scene;
};
