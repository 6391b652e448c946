/*
 * Builds the status bar's connection indicators and keeps them up to date. The constructor makes
 * every widget inside the bar. These are the T and R lights, each switched off by its own
 * single-shot timer, and one ErrorButton per Version 2 error name. Next come a clear button whose
 * click is passed on as clearRequested, a stretching spacer, the status label and the two cycle
 * labels. showProtocol labels the error buttons by the current protocol's names and remembers that
 * protocol, so retranslate can label them again after a language change.
 */
#include "app/statusindicators.h"

#include "devmodel/constants.h"
#include "widgets/errorbutton.h"
#include "widgets/pictureicon.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace {

// The receive light stays on 20 ms after the last receive report, the transmit light 50 ms after
// the last transmit report.
constexpr int rxLightMs = 20;
constexpr int txLightMs = 50;

// The error names that label the buttons for a protocol; none for an unknown one.
const QStringList *errorNamesOf(kes::Protocol version)
{
    switch (version) {
    case kes::Protocol::Version1:
        return &kes::protocol1ErrorNames;
    case kes::Protocol::Version2:
        return &kes::protocol2ErrorNames;
    case kes::Protocol::Modbus:
        return &kes::modbusErrorNames;
    // An unknown protocol has no names, so every error button is hidden.
    case kes::Protocol::Unknown:
        break;
    }
    return nullptr;
}

} // namespace

StatusIndicators::StatusIndicators(QStatusBar *bar, QObject *parent)
    : QObject(parent)
{
    // Every indicator is made inside the status bar: a widget made on its own and moved there
    // would be styled once for itself and again in its place.
    auto makeFrame = [bar] {
        auto *frame = new QFrame(bar);
        auto *layout = new QHBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(1);
        return frame;
    };
    auto makeLight = [](const QString &text, const QString &name, QWidget *frame) {
        auto *button = new QPushButton(text, frame);
        button->setObjectName(name);
        button->setFixedSize(24, 24);
        button->setCheckable(true);
        button->setEnabled(false);
        return button;
    };
    // The order of adding sets the order on screen: T, then R.
    QFrame *lights = makeFrame();
    m_txButton = makeLight(QStringLiteral("T"), QStringLiteral("txButton"), lights);
    m_rxButton = makeLight(QStringLiteral("R"), QStringLiteral("rxButton"), lights);
    lights->layout()->addWidget(m_txButton);
    lights->layout()->addWidget(m_rxButton);
    bar->addPermanentWidget(lights, 0);

    m_txTimer = new QTimer(this);
    m_txTimer->setObjectName(QStringLiteral("txTimer"));
    m_txTimer->setSingleShot(true);
    connect(m_txTimer, &QTimer::timeout, m_txButton, [this] { m_txButton->setChecked(false); });
    m_rxTimer = new QTimer(this);
    m_rxTimer->setObjectName(QStringLiteral("rxTimer"));
    m_rxTimer->setSingleShot(true);
    connect(m_rxTimer, &QTimer::timeout, m_rxButton, [this] { m_rxButton->setChecked(false); });

    QFrame *errors = makeFrame();
    // The number of buttons is fixed here by the Version 2 list. A protocol with fewer names hides
    // the rest, and one with more shows only as many names as there are buttons.
    for (int i = 0; i < kes::protocol2ErrorNames.size(); ++i) {
        auto *button = new ErrorButton(QString(), errors);
        button->setFixedSize(80, 24);
        button->setCheckable(true);
        button->setEnabled(false);
        errors->layout()->addWidget(button);
        m_errorButtons.append(button);
    }
    // Called before the clear button exists; showProtocol touches only the error buttons. This
    // also sets m_version to Version 2 from the start.
    showProtocol(kes::Protocol::Version2);
    m_clearErrorButton = new QPushButton(errors);
    m_clearErrorButton->setObjectName(QStringLiteral("clearErrorButton"));
    m_clearErrorButton->setToolTip(QCoreApplication::translate("MainWindow", "Clear error count"));
    m_clearErrorButton->setIcon(
        kes::pictureIcon(QStringLiteral(":image/image/ic_refresh_24px.png")));
    m_clearErrorButton->setFixedSize(24, 24);
    connect(m_clearErrorButton, &QPushButton::clicked, this, &StatusIndicators::clearRequested);
    errors->layout()->addWidget(m_clearErrorButton);
    bar->addPermanentWidget(errors, 0);

    // The empty label is the only widget with stretch 1, so it takes the spare width and pushes
    // the labels after it to the right end.
    bar->addPermanentWidget(new QLabel(bar), 1);
    m_statusLabel = new QLabel(bar);
    m_statusLabel->setMinimumWidth(150);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(m_statusLabel, 0);
    m_readCycleLabel = new QLabel(bar);
    m_readCycleLabel->setObjectName(QStringLiteral("readCycleLabel"));
    m_readCycleLabel->setMinimumWidth(80);
    m_readCycleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addPermanentWidget(m_readCycleLabel, 0);
    m_writeCycleLabel = new QLabel(bar);
    m_writeCycleLabel->setObjectName(QStringLiteral("writeCycleLabel"));
    m_writeCycleLabel->setMinimumWidth(80);
    m_writeCycleLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->addPermanentWidget(m_writeCycleLabel, 0);
    // Starts hidden; showCycleTimes sets its text but does not show it.
    m_writeCycleLabel->hide();
}

void StatusIndicators::flashReceive()
{
    // Restarting the timer on each report keeps the light on while reports come faster than 20 ms
    // apart; it goes out 20 ms after the last one.
    m_rxTimer->start(rxLightMs);
    m_rxButton->setChecked(true);
}

void StatusIndicators::flashTransmit()
{
    m_txTimer->start(txLightMs);
    m_txButton->setChecked(true);
}

void StatusIndicators::retranslate()
{
    m_clearErrorButton->setToolTip(QCoreApplication::translate("MainWindow", "Clear error count"));
    showProtocol(m_version);
}

void StatusIndicators::showProtocol(kes::Protocol version)
{
    m_version = version;
    const QStringList *names = errorNamesOf(version);
    for (int i = 0; i < m_errorButtons.size(); ++i) {
        ErrorButton *button = m_errorButtons.at(i);
        // value(i) gives an empty string past the end of the list, so buttons beyond the
        // protocol's names are hidden.
        const QString name = names ? names->value(i) : QString();
        if (name.isEmpty()) {
            button->hide();
            continue;
        }
        // Translated in ErrorButton's context at display time, which is why retranslate() only
        // needs to call showProtocol again.
        button->setText(ErrorButton::tr(name.toUtf8().constData()));
        button->show();
    }
}

void StatusIndicators::showCounts(const std::array<qint32, 8> &counts)
{
    // Stops at the shorter of the button list and the eight counts.
    for (int i = 0; i < m_errorButtons.size() && i < int(counts.size()); ++i)
        m_errorButtons.at(i)->setCount(counts[size_t(i)]);
}

void StatusIndicators::countError(int index)
{
    // value() gives null for an index out of range, so an unknown index is ignored.
    if (ErrorButton *button = m_errorButtons.value(index)) {
        button->setCount(button->count() + 1);
        button->blink();
    }
}

void StatusIndicators::clearCounts()
{
    for (ErrorButton *button : qAsConst(m_errorButtons)) {
        button->setCount(0);
        // Unchecking also turns off any lit state of the button along with its count.
        button->setChecked(false);
    }
}

void StatusIndicators::showCycleTimes(double read, bool testRunning, double write)
{
    // One decimal place, so 12.345 shows as "12.3".
    const QString readText = QString::asprintf("%.01f", read);
    if (testRunning) {
        m_readCycleLabel->setText(QStringLiteral("%1 [ms](R)").arg(readText));
        m_writeCycleLabel->setText(
            QStringLiteral("%1 [ms](W)").arg(QString::asprintf("%.01f", write)));
        return;
    }
    // Outside a timed test only the read label changes; the write label keeps its last text.
    m_readCycleLabel->setText(QStringLiteral("%1 [ms]").arg(readText));
}
