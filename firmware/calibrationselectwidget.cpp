/*
 * The model choice page: a warning, and a list of calibratable models beside a picture of the
 * current one. Each change of the current text loads that model's picture, falling back to a
 * generic one. deviceName returns the current item's text, or an empty string when there is none.
 */
#include "firmware/calibrationselectwidget.h"

#include "devmodel/constants.h"
#include "firmware/calibrationpage.h"

#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

CalibrationSelectWidget::CalibrationSelectWidget(QWidget *parent)
    : QWidget(parent)
    , m_list(new QListWidget(this))
    , m_view(new QGraphicsView(this))
{
    QVBoxLayout *layout =
        kes::calibrationpage::setUp(this, new QLabel(tr("Select Kestrix to Calibrate"), this));
    auto *warning =
        new QLabel(tr("Selecting incorrect model may cause malfunction or hardware damage"), this);
    warning->setWordWrap(true);
    layout->addWidget(warning);
    auto *row = new QHBoxLayout;
    m_list->setObjectName(QStringLiteral("listWidget"));
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setStyleSheet(QStringLiteral("QListWidget { font: bold 14px; } "
                                         "QListWidget::item { padding: 5px; }"));
    m_view->setObjectName(QStringLiteral("graphicsView"));
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    row->addWidget(m_list);
    row->addWidget(m_view);
    layout->addLayout(row);
    m_list->addItems(kes::calibrationModels);
    // Connected before setCurrentRow(0), so selecting the first row already shows its picture.
    connect(m_list, &QListWidget::currentTextChanged, this,
            &CalibrationSelectWidget::on_listWidget_currentTextChanged);
    // With an empty model list no row gets selected, and deviceName returns an empty string.
    m_list->setCurrentRow(0);
}

QString CalibrationSelectWidget::deviceName() const
{
    return m_list->currentItem() ? m_list->currentItem()->text() : QString();
}

void CalibrationSelectWidget::on_listWidget_currentTextChanged(const QString &currentText)
{
    // The path is built from the model name, so a model "X" reads ":product/product/X.png". The
    // result is ignored, so when neither picture loads the view keeps the previous one.
    kes::calibrationpage::showPicture(
        m_view, this, QStringLiteral(":product/product/") + currentText + QStringLiteral(".png"),
        QSize(240, 240), QStringLiteral(":image/image/Kestrix.PNG"));
}
