/*
 * Shows one news item: a banner picture scaled into a graphics view above a rich-text label whose
 * links are handed to kes::openWebLink instead of being opened by the label.
 */
#include "app/newsdialog.h"

#include "ui_newsdialog.h"
#include "widgets/weblink.h"

#include <QGraphicsScene>
#include <QUrl>

NewsDialog::NewsDialog(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::NewsDialog>())
{
    ui->setupUi(this);
    m_banner = QPixmap(QStringLiteral(":image/image/bn_news.png"))
                   .scaled(458, 153, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_bannerScene = new QGraphicsScene(this);
    m_bannerScene->addPixmap(m_banner);
    m_bannerScene->setSceneRect(m_banner.rect());
    ui->bannerView->setScene(m_bannerScene);

    ui->textLabel->setTextFormat(Qt::RichText);
    // With this off, every clicked link reaches the linkActivated handler below instead of the
    // label's own opener.
    ui->textLabel->setOpenExternalLinks(false);
    ui->textLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(ui->textLabel, &QLabel::linkActivated, this,
            [](const QString &link) { kes::openWebLink(QUrl(link)); });
}

NewsDialog::~NewsDialog() = default;

void NewsDialog::setNews(const kes::NewsItem &news)
{
    ui->textLabel->setText(news.text);
}

void NewsDialog::on_okButton_clicked()
{
    accept();
}
