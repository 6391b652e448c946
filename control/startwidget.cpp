#include "control/startwidget.h"

#include "widgets/weblink.h"

#include "ui_startwidget.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const QString linkQuery = QStringLiteral("?utm_source=kes_quillon2&utm_medium=link");
const QString korean = QStringLiteral("ko");

} // namespace

namespace kes {

// Stand-ins until the program is given the maker's real hosts: names under the reserved
// "example" domain never resolve.
StartLinkHosts::StartLinkHosts()
    : makerKorean(QStringLiteral("http://www.velmora.example.kr"))
    , makerEnglish(QStringLiteral("http://www.velmora.example"))
    , productFamily(QStringLiteral("http://www.kestrix.example"))
    , manual(QStringLiteral("http://docs.kestrix.example"))
    , forumKorean(QStringLiteral("http://forum.velmora.example.kr"))
    , communityEnglish(QStringLiteral("http://community.velmora.example"))
{
}

QString startLinkAddress(const StartLinkHosts &hosts, int button, const QString &language)
{
    const bool ko = language == korean;
    QUrl host;
    QString path = QStringLiteral("/");
    switch (button) {
    case 1:
        host = ko ? hosts.makerKorean : hosts.makerEnglish;
        break;
    case 2:
        host = hosts.productFamily;
        break;
    case 3:
        host = hosts.manual;
        if (ko)
            path = QStringLiteral("/docs/kr/");
        break;
    case 4:
        host = ko ? hosts.forumKorean : hosts.communityEnglish;
        if (ko)
            path = QStringLiteral("/service/forum.php");
        break;
    default:
        return QString();
    }
    QString base = host.toString();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path + linkQuery;
}

} // namespace kes

StartWidget::StartWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::StartWidget>())
{
    ui->setupUi(this);
    ui->tutorialFrame->hide();
    ui->newsFrame->hide();
    // Links in downloaded news are checked before anything opens them.
    ui->text->setOpenExternalLinks(false);
    connect(ui->text, &QLabel::linkActivated, this, &StartWidget::onNewsLinkActivated);
}

StartWidget::~StartWidget() = default;

void StartWidget::setNews(const kes::NewsItem &news)
{
    ui->text->setText(news.text);
    ui->newsFrame->show();
    ui->defaultFrame->hide();
}

void StartWidget::setTutorials(const kes::TutorialList &tutorials)
{
    QLabel *icons[] = {ui->tutorialIcon1, ui->tutorialIcon2, ui->tutorialIcon3, ui->tutorialIcon4,
                       ui->tutorialIcon5};
    QPushButton *buttons[] = {ui->tutorialButton1, ui->tutorialButton2, ui->tutorialButton3,
                              ui->tutorialButton4, ui->tutorialButton5};
    for (int row = 0; row < tutorialRows; ++row) {
        m_tutorialLinks[size_t(row)].clear();
        icons[row]->setPixmap(QPixmap());
        icons[row]->hide();
        buttons[row]->hide();
    }
    const int n = std::min(int(tutorials.size()), int(tutorialRows));
    for (int row = 0; row < n; ++row) {
        const kes::TutorialItem &entry = tutorials[row];
        const kes::TutorialHalf &half = m_language == korean ? entry.korean : entry.english;
        m_tutorialLinks[size_t(row)] = half.link;
        buttons[row]->setText(half.title);
        buttons[row]->show();
        if (half.icon == 1)
            icons[row]->setPixmap(QPixmap(QStringLiteral(":image/image/youtube20.png")));
        icons[row]->show();
    }
    ui->tutorialFrame->show();
}

void StartWidget::openLink(int button)
{
    kes::openUrl(QUrl(kes::startLinkAddress(m_hosts, button, m_language), QUrl::TolerantMode));
}

void StartWidget::openTutorial(int row)
{
    const QString &link = m_tutorialLinks[size_t(row)];
    if (!link.isEmpty())
        kes::openWebLink(QUrl(link, QUrl::TolerantMode));
}

void StartWidget::onNewsLinkActivated(const QString &link)
{
    kes::openWebLink(QUrl(link, QUrl::TolerantMode));
}

void StartWidget::on_linkButton1_clicked()
{
    openLink(1);
}

void StartWidget::on_linkButton2_clicked()
{
    openLink(2);
}

void StartWidget::on_linkButton3_clicked()
{
    openLink(3);
}

void StartWidget::on_linkButton4_clicked()
{
    openLink(4);
}

void StartWidget::on_tutorialButton1_clicked()
{
    openTutorial(0);
}

void StartWidget::on_tutorialButton2_clicked()
{
    openTutorial(1);
}

void StartWidget::on_tutorialButton3_clicked()
{
    openTutorial(2);
}

void StartWidget::on_tutorialButton4_clicked()
{
    openTutorial(3);
}

void StartWidget::on_tutorialButton5_clicked()
{
    openTutorial(4);
}

// Only the form's own texts change; the tutorial and news contents stay as they are.
void StartWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->linkButton1->setText(tr("Velmora"));
        ui->linkButton2->setText(tr("Kestrix"));
        ui->linkButton3->setText(tr("Knowbase"));
        ui->linkButton4->setText(tr("Forum"));
        ui->title_3->setText(tr("Tutorials"));
        ui->title_2->setText(tr("News"));
        return;
    }
    QWidget::changeEvent(event);
}
