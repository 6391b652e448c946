#include "packet/packetsyncreadwidget.h"

#include "packet/composerform.h"
#include "packet/numdelegate.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

PacketSyncReadWidget::PacketSyncReadWidget(QWidget *parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(0, 1, this))
    , m_delegate(std::make_unique<NumDelegate>())
{
    setObjectName(QStringLiteral("PacketSyncReadWidget"));
    kes::setComposerPageLook(this, QSize(500, 500));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    m_addressLabel = kes::composerLabel(QStringLiteral("label_17"), this);
    m_addressSpinBox = kes::composerSpinBox(QStringLiteral("addressSpinBox"), 0, 1024, 1, this);
    horizontalLayout->addWidget(m_addressLabel);
    horizontalLayout->addWidget(m_addressSpinBox);
    horizontalLayout->addItem(kes::composerHSpacer());
    auto *horizontalLayout2 = new QHBoxLayout();
    horizontalLayout2->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_lengthLabel = kes::composerLabel(QStringLiteral("label_19"), this);
    m_lengthSpinBox = kes::composerSpinBox(QStringLiteral("lengthSpinBox"), 0, 1024, 1, this);
    horizontalLayout2->addWidget(m_lengthLabel);
    horizontalLayout2->addWidget(m_lengthSpinBox);
    horizontalLayout2->addItem(kes::composerHSpacer());
    verticalLayout->addLayout(horizontalLayout);
    verticalLayout->addLayout(horizontalLayout2);
    m_tableView = new QTableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setModel(m_model);
    m_tableView->setItemDelegate(m_delegate.get());
    verticalLayout->addWidget(m_tableView);
    m_model->setHorizontalHeaderLabels(m_header);
    initRows();
    retranslateUi();
    connect(m_model, &QStandardItemModel::itemChanged, this, &PacketSyncReadWidget::itemChanged);
    QMetaObject::connectSlotsByName(this);
}

PacketSyncReadWidget::~PacketSyncReadWidget() = default;

QString PacketSyncReadWidget::cell(int row) const
{
    const QStandardItem *item = m_model->item(row, 0);
    return item ? item->text() : QString();
}

QByteArray PacketSyncReadWidget::parameters() const
{
    QByteArray out;
    const int address = m_addressSpinBox->value();
    const int length = m_lengthSpinBox->value();
    out.append(char(address & 0xFF));
    out.append(char((address >> 8) & 0xFF));
    out.append(char(length & 0xFF));
    out.append(char((length >> 8) & 0xFF));
    for (int row = 0; row + 1 < m_model->rowCount(); ++row)
        out.append(char(cell(row).toInt() & 0xFF));
    return out;
}

// A block too short to hold the address and length reads the missing bytes as 0.
void PacketSyncReadWidget::setParameters(const QByteArray &parameters)
{
    const QSignalBlocker blocker(this);
    m_quiet = true;
    const auto byte = [&](int i) {
        return i < parameters.size() ? int(quint8(parameters.at(i))) : 0;
    };
    m_model->clear();
    m_model->setColumnCount(1);
    m_model->setHorizontalHeaderLabels(m_header);
    m_addressSpinBox->setValue(byte(0) | (byte(1) << 8));
    m_lengthSpinBox->setValue(byte(2) | (byte(3) << 8));
    for (int i = 4; i < parameters.size(); ++i)
        m_model->appendRow(new QStandardItem(QString::number(byte(i))));
    m_model->appendRow(new QStandardItem());
    m_quiet = false;
}

void PacketSyncReadWidget::setVersion(const QString &version)
{
    m_lengthSpinBox->setMaximum(version == QLatin1String("1.0") ? 248 : 1024);
}

void PacketSyncReadWidget::initRows()
{
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    m_model->appendRow(new QStandardItem(QStringLiteral("1")));
    m_model->appendRow(new QStandardItem());
    m_quiet = wasQuiet;
}

void PacketSyncReadWidget::on_addressSpinBox_valueChanged(int)
{
    emit updatePacket();
}

void PacketSyncReadWidget::on_lengthSpinBox_valueChanged(int)
{
    emit updatePacket();
}

void PacketSyncReadWidget::itemChanged(QStandardItem *)
{
    if (!m_quiet)
        updateRows();
}

void PacketSyncReadWidget::updateRows()
{
    m_quiet = true;
    if (m_model->rowCount() == 0)
        initRows();
    if (!cell(m_model->rowCount() - 1).isEmpty())
        m_model->appendRow(new QStandardItem());
    m_quiet = false;
    emit updatePacket();
}

void PacketSyncReadWidget::removeSelectedRows()
{
    if (m_model->rowCount() <= 2)
        return;
    QList<int> rows;
    for (const QModelIndex &index : m_tableView->selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_quiet = true;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_model->removeRow(*it);
    if (m_model->rowCount() == 0)
        initRows();
    m_quiet = false;
}

void PacketSyncReadWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        removeSelectedRows();
        updateRows();
    }
}

void PacketSyncReadWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        retranslateUi();
        return;
    }
    QWidget::changeEvent(event);
}

void PacketSyncReadWidget::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_addressLabel->setText(tr("Address :"));
    m_lengthLabel->setText(tr("Length :"));
}
