#include "control/startwidget.h"

#include "widgets/weblink.h"

#include "ui_startwidget.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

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
}

namespace {

const QString titleStyle = QStringLiteral(
    "QLabel { font: bold 18px; color: white; background-color: #1565C0; border-radius: 5px; "
    "padding: 4px; }");

QLabel *makeTitle(QWidget *parent, const QString &name)
{
    auto *title = new QLabel(parent);
    title->setObjectName(name);
    title->setStyleSheet(titleStyle);
    return title;
}

} // namespace

// The tutorial rows come in a frame between the link buttons and the spacer. Nothing shows it
// before the server's list arrives, if ever: it is made then, which keeps its widgets out of
// the first window's polish and layout.
void StartWidget::buildTutorialFrame()
{
    if (m_tutorialFrame)
        return;
    m_tutorialFrame = new QFrame(ui->centerFrame);
    m_tutorialFrame->setObjectName(QStringLiteral("tutorialFrame"));
    auto *layout = new QVBoxLayout(m_tutorialFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tutorialTitle = makeTitle(m_tutorialFrame, QStringLiteral("title_3"));
    m_tutorialTitle->setText(tr("Tutorials"));
    layout->addWidget(m_tutorialTitle);
    auto *rows = new QFrame(m_tutorialFrame);
    rows->setObjectName(QStringLiteral("frame_5"));
    // one sheet for the five buttons, parsed once
    rows->setStyleSheet(
        QStringLiteral("QPushButton { border: none; background-color: transparent; color: black; "
                       "text-align: left; }\n"
                       "QPushButton:hover { color: #FF4081; }\n"
                       "QPushButton:pressed { color: #FF91B7; }"));
    auto *grid = new QGridLayout(rows);
    for (int row = 0; row < tutorialRows; ++row) {
        auto *icon = new QLabel(rows);
        icon->setObjectName(QStringLiteral("tutorialIcon%1").arg(row + 1));
        icon->setMaximumSize(QSize(20, 20));
        grid->addWidget(icon, row, 0);
        auto *button = new QPushButton(rows);
        button->setObjectName(QStringLiteral("tutorialButton%1").arg(row + 1));
        button->setCursor(QCursor(Qt::PointingHandCursor));
        grid->addWidget(button, row, 1);
        connect(button, &QPushButton::clicked, this, [this, row] { openTutorial(row); });
        m_tutorialIcons[size_t(row)] = icon;
        m_tutorialButtons[size_t(row)] = button;
    }
    layout->addWidget(rows);
    ui->centerLayout->insertWidget(ui->centerLayout->indexOf(ui->linkLayout) + 1, m_tutorialFrame);
    // the keyboard reaches the rows right after the link buttons, as their place on the page
    QWidget *previous = ui->linkButton4;
    for (QPushButton *button : m_tutorialButtons) {
        setTabOrder(previous, button);
        previous = button;
    }
}

// The news frame comes right above the centre picture, which it replaces; made with the first
// news.
void StartWidget::buildNewsFrame()
{
    if (m_newsFrame)
        return;
    m_newsFrame = new QFrame(ui->centerFrame);
    m_newsFrame->setObjectName(QStringLiteral("newsFrame"));
    auto *layout = new QVBoxLayout(m_newsFrame);
    layout->setContentsMargins(0, 0, 0, 0);
    m_newsTitle = makeTitle(m_newsFrame, QStringLiteral("title_2"));
    m_newsTitle->setText(tr("News"));
    layout->addWidget(m_newsTitle);
    auto *area = new QScrollArea(m_newsFrame);
    area->setObjectName(QStringLiteral("scrollArea"));
    area->setWidgetResizable(true);
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *textLayout = new QVBoxLayout(contents);
    m_newsText = new QLabel(contents);
    m_newsText->setObjectName(QStringLiteral("text"));
    m_newsText->setTextFormat(Qt::RichText);
    m_newsText->setWordWrap(true);
    m_newsText->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_newsText->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::TextSelectableByMouse);
    // Links in downloaded news are checked before anything opens them.
    m_newsText->setOpenExternalLinks(false);
    connect(m_newsText, &QLabel::linkActivated, this, &StartWidget::onNewsLinkActivated);
    textLayout->addWidget(m_newsText);
    area->setWidget(contents);
    layout->addWidget(area);
    ui->centerLayout->insertWidget(ui->centerLayout->indexOf(ui->defaultFrame), m_newsFrame);
    setTabOrder(
        m_tutorialFrame ? static_cast<QWidget *>(m_tutorialButtons.back()) : ui->linkButton4, area);
}

StartWidget::~StartWidget() = default;

void StartWidget::setNews(const kes::NewsItem &news)
{
    buildNewsFrame();
    m_newsText->setText(news.text);
    m_newsFrame->show();
    ui->defaultFrame->hide();
}

void StartWidget::setTutorials(const kes::TutorialList &tutorials)
{
    buildTutorialFrame();
    const auto &icons = m_tutorialIcons;
    const auto &buttons = m_tutorialButtons;
    for (int row = 0; row < tutorialRows; ++row) {
        m_tutorialLinks[size_t(row)].clear();
        icons[size_t(row)]->setPixmap(QPixmap());
        icons[size_t(row)]->hide();
        buttons[size_t(row)]->hide();
    }
    const int n = std::min(int(tutorials.size()), int(tutorialRows));
    for (int row = 0; row < n; ++row) {
        const kes::TutorialItem &entry = tutorials[row];
        const kes::TutorialHalf &half = m_language == korean ? entry.korean : entry.english;
        m_tutorialLinks[size_t(row)] = half.link;
        buttons[size_t(row)]->setText(half.title);
        buttons[size_t(row)]->show();
        if (half.icon == 1)
            icons[size_t(row)]->setPixmap(QPixmap(QStringLiteral(":image/image/youtube20.png")));
        icons[size_t(row)]->show();
    }
    m_tutorialFrame->show();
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

// Only the form's own texts change; the tutorial and news contents stay as they are.
void StartWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->linkButton1->setText(tr("Velmora"));
        ui->linkButton2->setText(tr("Kestrix"));
        ui->linkButton3->setText(tr("Knowbase"));
        ui->linkButton4->setText(tr("Forum"));
        if (m_tutorialTitle)
            m_tutorialTitle->setText(tr("Tutorials"));
        if (m_newsTitle)
            m_newsTitle->setText(tr("News"));
        return;
    }
    QWidget::changeEvent(event);
}
