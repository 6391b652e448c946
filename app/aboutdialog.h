#pragma once

#include <QDialog>
#include <QPixmap>

#include <memory>

class QGraphicsScene;
namespace Ui {
class AboutDialog;
}

// The program's version, its release notes and the notices of the open-source parts it is
// built from, with links to their licence texts in the folder "license" next to the
// executable.
class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    // the three licence files, absolute paths below the executable's folder
    static QStringList licenseFiles();
    static QString openSourceText();

private:
    std::unique_ptr<Ui::AboutDialog> ui;
    QPixmap m_logo;
    QPixmap m_banner;
    QGraphicsScene *m_logoScene = nullptr;
    QGraphicsScene *m_bannerScene = nullptr;
};
