#pragma once

#include "widgets/newsitem.h"

#include <QDialog>
#include <QPixmap>

#include <memory>

class QGraphicsScene;
namespace Ui {
class NewsDialog;
}

// The current news text under the news banner. The text comes from the maker's server, so
// its links open only when they are web addresses.
class NewsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit NewsDialog(QWidget *parent = nullptr);
    ~NewsDialog() override;

    void setNews(const kes::NewsItem &news);

private slots:
    void on_okButton_clicked();

private:
    std::unique_ptr<Ui::NewsDialog> ui;
    QPixmap m_banner;
    QGraphicsScene *m_bannerScene = nullptr;
};
