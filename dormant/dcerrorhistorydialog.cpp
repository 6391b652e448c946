/*
 * Shows a drive's error history as a three-column table that stays covered by a running spinner
 * until the opener delivers the fetched list. The constructor builds the widgets by hand, wires
 * the Clear button by object name, sets up the model and starts the spinner.
 * onGetErrorHistoryCompleted then stops the spinner. On success it turns each entry into a code
 * with codeText and adds a row only when the description lists that code. Clearing the history is
 * left to the opener through the clear signal.
 */
#include "dormant/dcerrorhistorydialog.h"

#include "widgets/waitingspinnerwidget.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const char *const viewStyle =
    "QTreeView { border: 1px solid #bdbdbd; background: #E8EAF6; font: 14px \"Roboto\";"
    " alternate-background-color: #BACBDB; }\n"
    "QTreeView::item:selected:!active { color: white; background: #1E88E5; }\n"
    "QTreeView::branch:selected:!active { background: #1E88E5; }\n";

// Centred cell for the No and Code columns; the model takes ownership once the row is appended.
QStandardItem *centred(const QString &text)
{
    auto *cell = new QStandardItem(text);
    cell->setTextAlignment(Qt::AlignCenter);
    return cell;
}

} // namespace

DcErrorHistoryDialog::DcErrorHistoryDialog(const kes::ModelInfo *model, QWidget *parent)
    : QDialog(parent)
    , m_description(model)
{
    buildWidgets();
    // Runs after buildWidgets because it connects on_clearButton_clicked by finding a child named
    // clearButton, which must already exist.
    QMetaObject::connectSlotsByName(this);

    m_model = new QStandardItemModel(this);
    m_model->setHorizontalHeaderLabels(
        {QStringLiteral("No"), QStringLiteral("Code"), QStringLiteral("Detail")});
    m_treeView->setModel(m_model);
    for (int column = 0; column < 3; ++column)
        m_model->horizontalHeaderItem(column)->setTextAlignment(Qt::AlignCenter);
    m_treeView->header()->setDefaultAlignment(Qt::AlignCenter);
    m_treeView->setColumnWidth(0, 50);
    m_treeView->setColumnWidth(1, 100);

    startSpinner();
}

DcErrorHistoryDialog::~DcErrorHistoryDialog() = default;

void DcErrorHistoryDialog::buildWidgets()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DcErrorHistoryDialog"));
    resize(600, 500);
    setStyleSheet(QStringLiteral("QWidget {\n\tfont: 14px;\n}\n"));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setWindowTitle(tr("DC Error History"));

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_treeView = new QTreeView(this);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    m_treeView->setFocusPolicy(Qt::NoFocus);
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setAlternatingRowColors(true);
    m_treeView->setRootIsDecorated(false);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setAnimated(true);
    m_treeView->setAllColumnsShowFocus(true);
    m_treeView->setStyleSheet(QString::fromLatin1(viewStyle));
    m_verticalLayout->addWidget(m_treeView);

    m_line = new QFrame(this);
    m_line->setObjectName(QStringLiteral("line"));
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_verticalLayout->addWidget(m_line);

    m_horizontalLayout = new QHBoxLayout();
    m_horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_horizontalLayout->addStretch();
    m_clearButton = new QPushButton(tr("Clear"), this);
    m_clearButton->setObjectName(QStringLiteral("clearButton"));
    m_clearButton->setMinimumSize(80, 20);
    m_horizontalLayout->addWidget(m_clearButton);
    m_verticalLayout->addLayout(m_horizontalLayout);
}

void DcErrorHistoryDialog::startSpinner()
{
    m_spinner = new WaitingSpinnerWidget(this, true, true);
    m_spinner->useProgramLook();
    m_spinner->start();
}

QString DcErrorHistoryDialog::codeText(const QString &entry)
{
    bool ok = false;
    const qlonglong value = entry.toLongLong(&ok);
    // A failed parse gives code 0. A negative number wraps through quint64 before masking, so -1
    // gives FFFF, and 70000 keeps only its low 16 bits and gives 1170.
    const quint16 code = ok ? quint16(quint64(value) & 0xFFFFu) : 0;
    // Field width 4 with '0' fill pads short codes, so 255 gives 00FF after toUpper.
    return QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper();
}

void DcErrorHistoryDialog::onGetErrorHistoryCompleted(int result, const QStringList &error_list)
{
    // Stopped before the checks so the wait also ends on failure or without a description.
    m_spinner->stop();
    if (result != 0 || !m_description)
        return;
    const QVector<kes::ErrorCode> &codes = m_description->errorCodes;
    // The No column shows the entry's position in the fetched list, so skipped unknown codes leave
    // gaps. Rows are only ever appended, so a second call adds to the rows of the first.
    for (int i = 0; i < error_list.size(); ++i) {
        const QString code = codeText(error_list.at(i));
        for (const kes::ErrorCode &known : codes) {
            // Plain string comparison, so a description code matches only when written as four
            // upper-case hexadecimal digits; the first match wins and later duplicates are never
            // reached.
            if (known.code == code) {
                m_model->appendRow({centred(QString::number(i)), centred(known.code),
                                    new QStandardItem(known.name)});
                break;
            }
        }
    }
}

void DcErrorHistoryDialog::on_clearButton_clicked()
{
    emit clear();
}
