#include "options/optionsdialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const int pageNumbers[] = {OptionsDialog::Scan, OptionsDialog::Control, OptionsDialog::Graph,
                           OptionsDialog::Shortcuts, OptionsDialog::Logging};
constexpr int pageCount = 5;

int rowOfPage(int page)
{
    for (int row = 0; row < pageCount; ++row)
        if (pageNumbers[row] == page)
            return row;
    return -1;
}
} // namespace

OptionsDialog::OptionsDialog(const kes::Options &options, const kes::ModelRegistry &registry,
                             int page, QWidget *parent)
    : QDialog(parent)
    , m_options(options)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(tr("Options"));
    m_pageList = new QListWidget(this);
    m_pageList->addItems({tr("Scan"), tr("Control"), tr("Graph"), tr("Shortcuts"), tr("Logging")});
    m_pageList->setFixedWidth(160);
    m_pages = new QStackedWidget(this);
    for (int row = 0; row < pageCount; ++row)
        m_pages->addWidget(new QWidget(m_pages));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0)
            return;
        m_pages->setCurrentIndex(row);
        m_page = pageNumbers[row];
    });

    auto *body = new QHBoxLayout;
    body->addWidget(m_pageList);
    body->addWidget(m_pages, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    setPage(page);
}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::setPage(int page)
{
    const int row = rowOfPage(page);
    m_pageList->setCurrentRow(row < 0 ? 0 : row);
}
