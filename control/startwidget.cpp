/*
 * Fills the start page's four fixed link buttons and, on demand, inserts a tutorial frame and a
 * news frame into the centre layout. startLinkAddress maps a button number and language to a host
 * and path plus a fixed query, and openLink hands that to openUrl, while tutorial and news links
 * go through openWebLink. Each extra frame is made the first time setTutorials or setNews runs;
 * its form object is held by a unique pointer and the frame is parented to centerFrame.
 * tutorialButton and tutorialIcon need the tutorial form, so they must only run after
 * buildTutorialFrame.
 */
#include "control/startwidget.h"

#include "widgets/pictureicon.h"
#include "widgets/weblink.h"

#include "ui_startnews.h"
#include "ui_starttutorials.h"
#include "ui_startwidget.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

// Appended unchanged to every link-button address, after the path.
const QString linkQuery = QStringLiteral("?utm_source=kes_quillon2&utm_medium=link");
// The only language code that picks the Korean targets; any other value, the empty one included,
// picks the English ones.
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
    // Every target opens at the root except the Korean manual and the Korean forum.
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
        // A number outside 1 to 4 gives an empty string, which openLink passes on as an empty URL.
        return QString();
    }
    QString base = host.toString();
    // Trailing slashes are stripped so the path's leading slash is never doubled when a host is
    // given with one.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + path + linkQuery;
}

} // namespace kes

StartWidget::StartWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::StartWidget>())
{
    // The page's style sheets draw these pictures behind the frames; read now by their format,
    // they are found read when the style sheets are applied.
    for (const char *picture : {":image/image/bg_all.png", ":image/image/img_main.png"})
        kes::cachePicture(QString::fromLatin1(picture));
    ui->setupUi(this);
    // Button n gets the n-th picture through pictureIcon.
    const std::array<std::pair<QPushButton *, const char *>, 4> links = {
        {{ui->linkButton1, ":/image/image/ico_velmora.png"},
         {ui->linkButton2, ":/image/image/ico_kestrix.png"},
         {ui->linkButton3, ":/image/image/ico_knowbase.png"},
         {ui->linkButton4, ":/image/image/ico_forum.png"}}};
    for (const auto &[button, picture] : links)
        button->setIcon(kes::pictureIcon(QString::fromLatin1(picture)));
}

// The tutorial rows come in a frame between the link buttons and the spacer. Nothing shows it
// before the server's list arrives, if ever: it is made then, which keeps its widgets out of
// the first window's polish and layout.
void StartWidget::buildTutorialFrame()
{
    // Repeated setTutorials calls reuse the one frame, so each row is connected only once.
    if (m_tutorialFrame)
        return;
    m_tutorialFrame = new QFrame(ui->centerFrame);
    m_tutorials = std::make_unique<Ui::StartTutorials>();
    m_tutorials->setupUi(m_tutorialFrame);
    // The frame goes right after the link layout, above what used to follow it.
    ui->centerLayout->insertWidget(ui->centerLayout->indexOf(ui->linkLayout) + 1, m_tutorialFrame);
    // Slots in row order, connected by hand because the rows do not exist when the form connects
    // by name.
    const std::array<void (StartWidget::*)(), tutorialRows> rowSlots = {
        &StartWidget::on_tutorialButton1_clicked, &StartWidget::on_tutorialButton2_clicked,
        &StartWidget::on_tutorialButton3_clicked, &StartWidget::on_tutorialButton4_clicked,
        &StartWidget::on_tutorialButton5_clicked};
    // the keyboard reaches the rows right after the link buttons, as their place on the page
    QWidget *previous = ui->linkButton4;
    for (int row = 0; row < tutorialRows; ++row) {
        QPushButton *button = tutorialButton(row);
        connect(button, &QPushButton::clicked, this, rowSlots[size_t(row)]);
        // Chains linkButton4 to row 0 and each row to the next, ending at row 4.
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
    m_news = std::make_unique<Ui::StartNews>();
    m_news->setupUi(m_newsFrame);
    // Links in downloaded news are checked before anything opens them.
    m_news->text->setOpenExternalLinks(false);
    connect(m_news->text, &QLabel::linkActivated, this, &StartWidget::onNewsLinkActivated);
    // Inserted at the default frame's index, the news frame sits just above it; setNews then hides
    // the default frame.
    ui->centerLayout->insertWidget(ui->centerLayout->indexOf(ui->defaultFrame), m_newsFrame);
    // The scroll area follows the last tutorial row if the tutorial frame exists at this moment,
    // otherwise the last link button.
    setTabOrder(m_tutorialFrame ? static_cast<QWidget *>(tutorialButton(tutorialRows - 1))
                                : ui->linkButton4,
                m_news->scrollArea);
}

QPushButton *StartWidget::tutorialButton(int row) const
{
    // Built from the form on each call; row must be 0 to 4, which is not checked.
    const std::array<QPushButton *, tutorialRows> buttons = {
        m_tutorials->tutorialButton1, m_tutorials->tutorialButton2, m_tutorials->tutorialButton3,
        m_tutorials->tutorialButton4, m_tutorials->tutorialButton5};
    return buttons[size_t(row)];
}

QLabel *StartWidget::tutorialIcon(int row) const
{
    const std::array<QLabel *, tutorialRows> icons = {
        m_tutorials->tutorialIcon1, m_tutorials->tutorialIcon2, m_tutorials->tutorialIcon3,
        m_tutorials->tutorialIcon4, m_tutorials->tutorialIcon5};
    return icons[size_t(row)];
}

StartWidget::~StartWidget() = default;

void StartWidget::setNews(const kes::NewsItem &news)
{
    buildNewsFrame();
    m_news->text->setText(news.text);
    m_newsFrame->show();
    // Once news is shown, nothing in this code shows the default frame again.
    ui->defaultFrame->hide();
}

void StartWidget::setTutorials(const kes::TutorialList &tutorials)
{
    buildTutorialFrame();
    // All five rows are reset first, so rows beyond the new list stay hidden with empty links and
    // a click on them opens nothing.
    for (int row = 0; row < tutorialRows; ++row) {
        m_tutorialLinks[size_t(row)].clear();
        tutorialIcon(row)->setPixmap(QPixmap());
        tutorialIcon(row)->hide();
        tutorialButton(row)->hide();
    }
    // Entries beyond five are ignored; an empty list leaves the frame shown with every row hidden.
    const int n = std::min(int(tutorials.size()), int(tutorialRows));
    for (int row = 0; row < n; ++row) {
        const kes::TutorialItem &entry = tutorials[row];
        // The language is read now; a later setLanguage changes the titles and links only at the
        // next setTutorials.
        const kes::TutorialHalf &half = m_language == korean ? entry.korean : entry.english;
        m_tutorialLinks[size_t(row)] = half.link;
        tutorialButton(row)->setText(half.title);
        tutorialButton(row)->show();
        // Only icon code 1 sets a picture; for any other code the icon label is still shown,
        // empty.
        if (half.icon == 1)
            tutorialIcon(row)->setPixmap(QPixmap(QStringLiteral(":image/image/youtube20.png")));
        tutorialIcon(row)->show();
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
    // An empty link marks an unused row, so nothing opens.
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
    // The link texts are set here rather than by the main form's retranslation; the event is not
    // passed on to QWidget.
    if (event->type() == QEvent::LanguageChange) {
        ui->linkButton1->setText(tr("Velmora"));
        ui->linkButton2->setText(tr("Kestrix"));
        ui->linkButton3->setText(tr("Knowbase"));
        ui->linkButton4->setText(tr("Forum"));
        if (m_tutorials)
            m_tutorials->retranslateUi(m_tutorialFrame);
        if (m_news)
            m_news->retranslateUi(m_newsFrame);
        return;
    }
    QWidget::changeEvent(event);
}
