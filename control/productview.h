#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QGraphicsScene;
class QGraphicsView;

// The page of the "Model Number" item: the picture of the shown model, fitted into the page.
// Models without a picture of their own show the preliminary picture.
class ProductView : public QWidget
{
    Q_OBJECT

public:
    explicit ProductView(QWidget *parent = nullptr);

    void setModelName(const QString &name);
    QString modelName() const { return m_modelName; }
    // what the page shows now
    QPixmap picture() const { return m_picture; }
    QString picturePath() const { return m_picturePath; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Reloads the picture from the resources each time, so that it is drawn at the view's size.
    void fitPicture();

    QGraphicsView *m_view = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QPixmap m_picture;
    QString m_picturePath;
    QString m_modelName;
};
