/*
 * Fills the update information page. setFirmwareInfo finds the model in the registry by its model
 * number and takes the installed release's date and the new release's date and note. It writes
 * them as rich text into a read-only box, showing each date only when its release has one.
 */
#include "firmware/firmwareinfowidget.h"

#include "devmodel/modelnames.h"
#include "firmware/calibrationpage.h"
#include "firmware/firmwarepage.h"

#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

FirmwareInfoWidget::FirmwareInfoWidget(const kes::ModelRegistry *registry, QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_text(new QTextEdit(this))
{
    auto *title = new QLabel(tr("Firmware Information"), this);
    title->setObjectName(QStringLiteral("label"));
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, title);
    resize(500, 400);
    m_device =
        kes::firmwarepage::addBadges(layout, this, {{QStringLiteral("device"), tr("Device")}})
            .first();
    m_text->setObjectName(QStringLiteral("textEdit"));
    m_text->setReadOnly(true);
    layout->addWidget(m_text);
}

void FirmwareInfoWidget::setFirmwareInfo(const QString &modelName, int installedVersion,
                                         int newVersion)
{
    m_device->setText(modelName);
    if (!m_registry)
        return;
    const auto model = m_registry->constFind(kes::modelNumberOf(*m_registry, modelName));
    if (model == m_registry->constEnd() || model->releases.isEmpty())
        return;
    QString installedDate;
    // The first enabled release with the installed version supplies the date; if there is no such
    // match, the date is left out and the text is still built.
    for (const kes::Release &release : model->releases) {
        if (release.enable && release.version == installedVersion) {
            installedDate = release.date;
            break;
        }
    }
    const kes::Release *next = nullptr;
    // Searched from the end, so if two enabled releases share the new version, the one listed last
    // wins.
    for (int i = model->releases.size() - 1; i >= 0 && !next; --i) {
        const kes::Release &release = model->releases.at(i);
        if (release.enable && release.version == newVersion)
            next = &release;
    }
    // Without an enabled release of the new version, the box keeps its old text, although the
    // device badge already shows the new name.
    if (!next)
        return;
    QString note = next->note;
    // Notes mark line breaks with ***; "Fix A***Fix B" shows on two lines.
    note.replace(QLatin1String("***"), QLatin1String("<br>"));

    QString text =
        installedDate.isEmpty()
            ? tr("<b>●&nbsp;Current Version&nbsp;:&nbsp;%1</b><br><br><br>").arg(installedVersion)
            : tr("<b>●&nbsp;Current Version&nbsp;:&nbsp;%1&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date&nbsp;"
                 ":&nbsp;%2</b><br><br><br>")
                  .arg(QString::number(installedVersion), installedDate);
    text +=
        next->date.isEmpty()
            ? tr("<b>●&nbsp;Version&nbsp;:&nbsp;%1</b>").arg(newVersion)
            : tr("<b>●&nbsp;Version&nbsp;:&nbsp;%1&nbsp;&nbsp;&nbsp;&nbsp;●&nbsp;Date&nbsp;:&nbsp;"
                 "%2</b>")
                  .arg(QString::number(newVersion), next->date);
    // %3 is the only placeholder in the string, so arg puts the note there.
    text += QStringLiteral("<br><br>%3<br><br>").arg(note);
    m_html = text;
    m_text->setHtml(text);
}
