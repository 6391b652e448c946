#pragma once

#include <QPixmap>
#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class QTreeWidget;

// The recovery assistant's model page: the model catalogue as a tree of series and models, and
// under "External" the image files the user put into the external firmware folder, with a
// picture of the chosen model.
class FirmwareSelectWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FirmwareSelectWidget(QWidget *parent = nullptr);

    // Empty, a model name, or "E:" and the name of an external image.
    QString deviceName() const { return m_name; }
    // The file of the chosen external image; empty for a catalogue model.
    QString filePath() const { return m_filePath; }
    void updatePicture();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on_treeWidget_itemSelectionChanged();

private:
    void addExternalImages();

    QTreeWidget *m_tree;
    QGraphicsView *m_view;
    QGraphicsScene *m_scene;
    QPixmap m_picture;
    QString m_name;
    QString m_filePath;
};
