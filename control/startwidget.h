#pragma once

#include "widgets/newsitem.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <array>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;

namespace Ui {
class StartWidget;
class StartTutorials;
class StartNews;
} // namespace Ui

namespace kes {

// The hosts of the start page's link buttons.
struct StartLinkHosts
{
    QUrl makerKorean;      // the maker's Korean website
    QUrl makerEnglish;     // the maker's English website
    QUrl productFamily;    // the product family's website
    QUrl manual;           // the online manual
    QUrl forumKorean;      // the maker's Korean forum
    QUrl communityEnglish; // the maker's English community site

    StartLinkHosts();
};

// The address a start-page link button opens in a language ("ko" picks the Korean targets),
// with the query that marks where the visit came from. Buttons are numbered 1 to 4.
QString startLinkAddress(const StartLinkHosts &hosts, int button, const QString &language);

} // namespace kes

// The page in front of the device panel while no device is selected: links to the maker's
// pages, up to five tutorials and the latest news, in the language last set. Links from the
// downloaded tutorials and news open only when they are web addresses.
class StartWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tutorialRows = 5;

    explicit StartWidget(QWidget *parent = nullptr);
    ~StartWidget() override;

    void setLinkHosts(const kes::StartLinkHosts &hosts) { m_hosts = hosts; }
    // takes effect at the next link click or setTutorials
    void setLanguage(const QString &language) { m_language = language; }
    QString language() const { return m_language; }
    void setNews(const kes::NewsItem &news);
    void setTutorials(const kes::TutorialList &tutorials);

protected:
    void changeEvent(QEvent *event) override;

private slots:
    void on_linkButton1_clicked();
    void on_linkButton2_clicked();
    void on_linkButton3_clicked();
    void on_linkButton4_clicked();

private:
    // The tutorial buttons' click handlers. They are connected when the rows are made: the
    // form's connection by name runs before that and would find no button for them.
    void on_tutorialButton1_clicked();
    void on_tutorialButton2_clicked();
    void on_tutorialButton3_clicked();
    void on_tutorialButton4_clicked();
    void on_tutorialButton5_clicked();
    void openLink(int button);
    void openTutorial(int row);
    void onNewsLinkActivated(const QString &link);
    // the tutorial and news frames, made when there is first something to show in them
    void buildTutorialFrame();
    void buildNewsFrame();
    QPushButton *tutorialButton(int row) const;
    QLabel *tutorialIcon(int row) const;

    std::unique_ptr<Ui::StartWidget> ui;
    kes::StartLinkHosts m_hosts;
    QString m_language;
    std::array<QString, tutorialRows> m_tutorialLinks;
    QFrame *m_tutorialFrame = nullptr;
    std::unique_ptr<Ui::StartTutorials> m_tutorials;
    QFrame *m_newsFrame = nullptr;
    std::unique_ptr<Ui::StartNews> m_news;
};
