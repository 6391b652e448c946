/*
 * Shows the current model's picture in a graphics view. The picture is loaded from resources by
 * model name, with a preliminary picture as fallback. Each name change, resize and show reloads
 * it, scales it to the view's shorter side and replaces the scene's content.
 */
#include "control/productview.h"

#include "control/editorstyles.h"

#include <QFrame>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QLocale>
#include <QVBoxLayout>

namespace {
const QString preliminaryPicture = QStringLiteral(":product/product/Preliminary.png");
}

ProductView::ProductView(QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *verticalLayout =
        kes::setUpEditorPage(this, QStringLiteral("ProductView"), QSize(300, 300));
    setWindowTitle(tr("Form"));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral("background: white;"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_view = new QGraphicsView(frame);
    m_view->setObjectName(QStringLiteral("graphicsView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setFrameShadow(QFrame::Plain);
    m_view->setLineWidth(0);
    // Without scroll bars, the picture fitted to the view's shorter side is all the view shows.
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gridLayout->addWidget(m_view, 0, 0);
    verticalLayout->addWidget(frame);

    m_scene = new QGraphicsScene(this);
    m_view->setScene(m_scene);
}

void ProductView::setModelName(const QString &name)
{
    m_modelName = name;
    fitPicture();
}

void ProductView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPicture();
}

void ProductView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitPicture();
}

void ProductView::fitPicture()
{
    // Reloading from the file each time keeps repeated rescaling from wearing down a scaled copy.
    m_picturePath = QStringLiteral(":product/product/") + m_modelName + QStringLiteral(".png");
    // An empty name or a failed load falls back to the preliminary picture; if that fails too, the
    // picture is null and the scene is left empty.
    if (m_modelName.isEmpty() || !m_picture.load(m_picturePath)) {
        m_picturePath = preliminaryPicture;
        if (!m_picture.load(m_picturePath))
            m_picture = QPixmap();
    }
    const int side = qMin(m_view->width(), m_view->height());
    // Before layout the view can have no size; the picture then stays at its file size.
    if (!m_picture.isNull() && side > 0)
        m_picture = m_picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // clear() deletes the previous pixmap item, so items do not pile up over repeated calls.
    m_scene->clear();
    m_scene->addPixmap(m_picture);
    // The scene rect follows the picture, so the view centres on it rather than on older bounds.
    m_scene->setSceneRect(m_picture.rect());
}
