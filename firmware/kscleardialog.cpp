/*
 * Runs a three-page wizard for changing the encoder battery: precautions, the battery change with
 * its picture, and the finish page with the result. On the change page, Next dims the picture,
 * starts the spinner and the single-shot wait, then emits clear(). The opener must route the
 * transport's answer into onClearCompleted. Whichever comes first, the answer or the 10 s
 * time-out, calls finishWait. finishWait moves to the finish page and turns Next into OK. Prev
 * only goes from the change page back to the start page.
 */
#include "firmware/kscleardialog.h"

#include "firmware/cancelquestion.h"
#include "widgets/waitingspinnerwidget.h"

#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Both pictures are resources. If one fails to load, showPicture returns early and the view keeps
// whatever scene it already had.
const char *const kPicture = ":image/image/ks_battery.png";
const char *const kDimmedPicture = ":image/image/ks_battery_2.png";

QLabel *banner(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setMinimumHeight(40);
    label->setMargin(5);
    label->setIndent(5);
    label->setStyleSheet(QStringLiteral("QLabel { font: bold 20px; color: white; "
                                        "background-color: #1565C0; border-radius: 5px; }"));
    return label;
}

// Pages enter the stack in call order, so the start page sits at index 0. The new page's layout
// goes back through the out-parameter, so the caller adds its widgets below the banner.
QWidget *page(QStackedWidget *stack, const char *name, const QString &title, QVBoxLayout **layout)
{
    auto *widget = new QWidget(stack);
    widget->setObjectName(QLatin1String(name));
    *layout = new QVBoxLayout(widget);
    (*layout)->addWidget(banner(title, widget));
    stack->addWidget(widget);
    return widget;
}

QLabel *wrapped(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

KsClearDialog::KsClearDialog(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    // Needs buildForm to have run first, since m_batteryImage is created there; the picture lands
    // on the change page, not the start page.
    showPicture(QLatin1String(kPicture));
    m_stack->setCurrentWidget(m_startPage);
    // The dialog opens on the start page, which has nothing before it.
    m_prev->setEnabled(false);

    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->setRoundness(70.0);
    m_spinner->setMinimumTrailOpacity(15.0);
    m_spinner->setTrailFadePercentage(70.0);
    m_spinner->setNumberOfLines(12);
    m_spinner->setLineLength(10);
    m_spinner->setLineWidth(5);
    m_spinner->setInnerRadius(10);
    m_spinner->setRevolutionsPerSecond(1.0);
    m_spinner->setColor(QColor(15, 76, 129, 255));

    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    m_wait->setInterval(clearWaitMs);
    // A time-out ends the wait as a failure, whatever the device later answers.
    connect(m_wait, &QTimer::timeout, this, [this] { finishWait(true); });
}

void KsClearDialog::buildForm()
{
    setWindowTitle(tr("Encoder Battery Change"));
    resize(650, 550);
    setStyleSheet(QStringLiteral("QWidget { font: 14px; }"));
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("clearStack"));

    QVBoxLayout *layout = nullptr;
    m_startPage = page(m_stack, "startPage", tr("Start Encoder Battery Change"), &layout);
    layout->addSpacing(10);
    layout->addWidget(new QLabel(tr("<b>[Precautions]</b>"), m_startPage));
    layout->addWidget(
        wrapped(tr("- When this operation is performed, the number of multi-turn becomes '0'."),
                m_startPage));
    layout->addWidget(wrapped(tr("<b>- For reducer system, move to the <font color=\"red\">zero "
                                 "position (Home Position)</font> before proceeding.</b>"),
                              m_startPage));
    layout->addWidget(
        wrapped(tr("<b><font color=\"red\">※ The zero position can be misaligned.</font></b>"),
                m_startPage));
    layout->addStretch();
    layout->addWidget(wrapped(tr("Ready to start Encoder Battery Change?"), m_startPage));

    m_changePage = page(m_stack, "changePage", tr("Change Battery"), &layout);
    layout->addWidget(wrapped(
        tr("Replace the used battery with a new one and click the Next button."), m_changePage));
    m_batteryImage = new QGraphicsView(m_changePage);
    m_batteryImage->setObjectName(QStringLiteral("batteryImage"));
    m_batteryImage->setStyleSheet(QStringLiteral("background: transparent;"));
    m_batteryImage->setFrameShape(QFrame::NoFrame);
    m_batteryImage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_batteryImage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_batteryImage, 1);

    m_finishPage = page(m_stack, "finishPage", tr("Finish"), &layout);
    m_finishText = wrapped(tr("Encoder Battery Change is successfully completed."), m_finishPage);
    m_finishText->setObjectName(QStringLiteral("finishText"));
    layout->addSpacing(10);
    layout->addWidget(m_finishText);
    layout->addStretch();

    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_prev = new QPushButton(tr("Prev"), this);
    // This object name must match on_prevButton_clicked for connectSlotsByName to wire the button.
    // Renaming only one of the two leaves Prev dead.
    m_prev->setObjectName(QStringLiteral("prevButton"));
    m_next = new QPushButton(tr("Next"), this);
    // Same pairing as Prev: this name must match on_nextButton_clicked.
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_prev->setAutoDefault(false);
    m_next->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    auto *main = new QVBoxLayout(this);
    main->addWidget(m_stack);
    main->addWidget(line);
    main->addLayout(buttons);
    // Must follow the creation and naming of both buttons. Objects named after this call are not
    // connected.
    QMetaObject::connectSlotsByName(this);
}

void KsClearDialog::showPicture(const QString &path)
{
    QPixmap picture(path);
    if (picture.isNull())
        return;
    // Fits the picture inside 612x363 with its aspect ratio kept. For example, 1224x600 scales by
    // min(0.5, 0.605) = 0.5, giving 612x300.
    picture = picture.scaled(612, 363, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto *scene = new QGraphicsScene(this);
    scene->addPixmap(picture);
    // The scene rect equals the scaled picture, so the view adds no margin around it.
    scene->setSceneRect(picture.rect());
    m_batteryImage->setScene(scene);
}

void KsClearDialog::on_prevButton_clicked()
{
    // On the finish page Prev is hidden, and on the start page it is disabled; this check also
    // guards direct calls.
    if (m_stack->currentWidget() != m_changePage)
        return;
    m_stack->setCurrentWidget(m_startPage);
    m_prev->setEnabled(false);
    m_next->setEnabled(true);
}

void KsClearDialog::on_nextButton_clicked()
{
    QWidget *shown = m_stack->currentWidget();
    if (shown == m_startPage) {
        m_stack->setCurrentWidget(m_changePage);
        m_prev->setEnabled(true);
        m_next->setEnabled(true);
    } else if (shown == m_changePage) {
        // The spinner keeps the user's hands off the dialog until the result or the time-out;
        // the wait is armed first, so that a result delivered at once still ends it.
        showPicture(QLatin1String(kDimmedPicture));
        m_spinner->start();
        m_wait->start();
        emit clear();
    } else if (shown == m_finishPage) {
        // OK closes the dialog as accepted, whether the clear succeeded or failed.
        accept();
    }
}

void KsClearDialog::onClearCompleted(int result, uchar, uchar error)
{
    // Emitted for every answer, including one that arrives after the time-out.
    emit clearCompleted();
    m_spinner->stop();
    // A result after the wait has ended still tells the truth on the finish page.
    m_finishText->setText(result == 0 && error == 0
                              ? tr("Encoder Battery Change is successfully completed.")
                              : tr("Encoder Battery Change is failed."));
    // The timer is only active while waiting. A late answer updates the text but does not call
    // finishWait a second time.
    if (m_wait->isActive()) {
        m_wait->stop();
        finishWait(false);
    }
}

// Ends the wait for the clear's result: with the result that came, or, after the time-out,
// with a failure.
void KsClearDialog::finishWait(bool timedOut)
{
    // Also stops the spinner on the time-out path, where onClearCompleted has not run.
    m_spinner->stop();
    if (timedOut)
        m_finishText->setText(tr("Encoder Battery Change is failed."));
    m_stack->setCurrentWidget(m_finishPage);
    m_prev->hide();
    m_next->setText(tr("OK"));
}

void KsClearDialog::reject()
{
    // The Escape key also goes through reject, so it asks the same question before closing.
    if (kes::askCancelProcess(this))
        QDialog::reject();
}
