// The packet window's widget tree: the tool bar with the port, the log beside the composer,
// and the decoder table below.

#include "packet/packetwidget.h"

#include "packet/lastcolumnfill.h"
#include "packet/packetcomposer.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The window's sheet cascades to all its children; the tool frame, tree view, instruction combo,
// title and composer buttons get sheets of their own, which take precedence for the properties
// they set.
const char *windowStyle =
    "QWidget { font: 14px; }"
    "QComboBox { font: bold 14px; } QComboBox QAbstractItemView::item { padding: 5px; }"
    "QLabel { font: bold 14px; color: #424242; }"
    "QTreeView { border: 1px solid #bdbdbd; background: #E8EAF6; }"
    "QTreeView::item:selected:!active { background: #1E88E5; color: white; }"
    "QTableWidget { font: bold 14px; }";

// Set only on the tool frame, so the flat buttons and normal-weight combo font reach the tool
// bar's children and not the composer, whose buttons get composerButtonStyle.
const char *toolStyle =
    "QFrame#toolFrame { background: white; }"
    "QComboBox { font: 14px; } QComboBox QAbstractItemView::item { padding: 5px; }"
    "QPushButton { border: none; background: transparent; padding: 6px; border-radius: 5px; }"
    "QPushButton:disabled { color: gray; }"
    "QPushButton:hover { background: #1E88E5; color: white; }"
    "QPushButton:pressed { background: #1976D2; color: white; }";

// The same flat look as the tool bar's buttons, but bold; each composer button gets it directly in
// buildForm.
const char *composerButtonStyle =
    "QPushButton { border: none; background: transparent; padding: 6px; border-radius: 5px;"
    " font: bold; }"
    "QPushButton:disabled { color: gray; }"
    "QPushButton:hover { background: #1E88E5; color: white; }"
    "QPushButton:pressed { background: #1976D2; color: white; }";

// The object name must match an on_<name>_clicked slot, because connectSlotsByName at the end of
// buildForm finds slots by name; "ico_clear.png" becomes ":/image/image/ico_clear.png".
QPushButton *toolButton(QWidget *parent, const char *name, const char *icon)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(QIcon(QStringLiteral(":/image/image/") + QLatin1String(icon)));
    b->setIconSize(QSize(24, 24));
    b->setMinimumHeight(30);
    return b;
}

// The names "versionComboBox" and "instructionComboBox" are what tie these boxes to their
// on_..._currentTextChanged slots.
QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setMinimumSize(100, 30);
    return c;
}

} // namespace

// Every m_ widget pointer starts null and is set here, so this must run before anything touches
// the form; it ends by setting the texts and connecting the named slots.
void PacketWidget::buildForm()
{
    setObjectName(QStringLiteral("PacketWidget"));
    resize(900, 600);
    setMinimumHeight(350);
    setWindowIcon(QIcon(QStringLiteral(":/image/image/ico_packet.png")));
    // Children inherit this locale, so number formatting in the window does not follow the system
    // locale.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setStyleSheet(QLatin1String(windowStyle));

    auto *toolFrame = new QFrame(this);
    toolFrame->setObjectName(QStringLiteral("toolFrame"));
    toolFrame->setStyleSheet(QLatin1String(toolStyle));
    auto *tools = new QHBoxLayout(toolFrame);
    tools->setSpacing(2);
    m_portComboBox = combo(toolFrame, "portComboBox");
    m_baudComboBox = combo(toolFrame, "baudComboBox");
    // a plain delegate, so the style sheet's item padding applies
    m_portComboBox->setItemDelegate(new QStyledItemDelegate(m_portComboBox));
    m_baudComboBox->setItemDelegate(new QStyledItemDelegate(m_baudComboBox));
    m_openButton = toolButton(toolFrame, "openButton", "ico_connect.png");
    m_clearButton = toolButton(toolFrame, "clearButton", "ico_clear.png");
    m_filterButton = toolButton(toolFrame, "filterButton", "ico_filter.png");
    m_presetButton = toolButton(toolFrame, "presetButton", "ico_preset.png");
    m_saveButton = toolButton(toolFrame, "saveButton", "ico_save.png");
    m_loadButton = toolButton(toolFrame, "loadButton", "ico_open.png");
    m_playButton = toolButton(toolFrame, "playButton", "baseline_playlist_play_black_24dp.png");
    tools->addWidget(m_portComboBox);
    tools->addWidget(m_baudComboBox);
    for (QPushButton *b : {m_openButton, m_clearButton, m_filterButton, m_presetButton,
                           m_saveButton, m_loadButton, m_playButton})
        tools->addWidget(b);
    tools->addStretch();

    // A sunken horizontal line between the tool bar and the main frame.
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *mainFrame = new QFrame(this);
    mainFrame->setObjectName(QStringLiteral("mainFrame"));
    auto *mainLayout = new QVBoxLayout(mainFrame);
    // upper has no parent yet; it becomes part of mainLayout when it is added further down.
    auto *upper = new QHBoxLayout;
    upper->setSpacing(6);
    upper->setContentsMargins(0, 0, 0, 0);

    m_treeView = new QTreeView(mainFrame);
    m_treeView->setObjectName(QStringLiteral("treeView"));
    m_treeView->setStyleSheet(QStringLiteral("font: bold 14px \"Roboto\";"));
    // Log rows can only be selected, never edited; the selection is what feeds the decoder table.
    m_treeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_treeView->setUniformRowHeights(true);
    m_treeView->setAllColumnsShowFocus(true);
    m_treeView->setRootIsDecorated(false);
    // The 80 px default matches the minimum given to LastColumnFill, so every column starts no
    // narrower than the last.
    m_treeView->header()->setDefaultSectionSize(80);
    m_treeView->header()->setDefaultAlignment(Qt::AlignCenter);
    // The last column takes the width the others leave, never less than the others' 80 px.
    m_lastColumnFill = new LastColumnFill(m_treeView->header(), 80);
    // The log takes the room the window gives; the composer keeps its width.
    upper->addWidget(m_treeView, 1);

    auto *scrollArea = new QScrollArea(mainFrame);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    // The scroll area never gets narrower than the 400 px its title and composer may take.
    scrollArea->setMinimumWidth(400);
    scrollArea->setWidgetResizable(true);
    // contents gets no parent here; setWidget further down hands it to the scroll area.
    auto *contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto *composer = new QVBoxLayout(contents);
    auto *choice = new QHBoxLayout;
    m_typeLabel = new QLabel(contents);
    m_typeLabel->setObjectName(QStringLiteral("label_4"));
    m_versionComboBox = combo(contents, "versionComboBox");
    m_instLabel = new QLabel(contents);
    m_instLabel->setObjectName(QStringLiteral("instLabel"));
    m_instructionComboBox = combo(contents, "instructionComboBox");
    m_instructionComboBox->setStyleSheet(QStringLiteral("font: bold 14px \"Roboto\";"));
    choice->addWidget(m_typeLabel);
    choice->addWidget(m_versionComboBox);
    choice->addWidget(m_instLabel);
    choice->addWidget(m_instructionComboBox);
    composer->addLayout(choice);
    m_title = new QLabel(contents);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setMinimumHeight(40);
    m_title->setMaximumWidth(400);
    m_title->setStyleSheet(QStringLiteral("font: bold 18px; color: white; background: #1565C0;"
                                          " border-radius: 5px; margin: 5px;"));
    m_title->setIndent(5);
    composer->addWidget(m_title);
    m_stack = new PacketComposer(contents);
    m_stack->setObjectName(QStringLiteral("stack"));
    m_stack->setMaximumWidth(400);
    m_stack->setFrameShape(QFrame::Box);
    composer->addWidget(m_stack);
    auto *actions = new QHBoxLayout;
    m_importButton = toolButton(contents, "importButton", "ic_exit_to_app_black_24dp.png");
    m_addButton = toolButton(contents, "addButton", "ic_library_add_black_24dp.png");
    m_sendButton = toolButton(contents, "sendButton", "ic_send_black_24dp.png");
    // All three composer buttons get the same minimum size and sheet and sit in one row beneath
    // the composer.
    for (QPushButton *b : {m_importButton, m_addButton, m_sendButton}) {
        b->setMinimumSize(100, 30);
        b->setStyleSheet(QLatin1String(composerButtonStyle));
        actions->addWidget(b);
    }
    composer->addLayout(actions);
    scrollArea->setWidget(contents);
    upper->addWidget(scrollArea);
    mainLayout->addLayout(upper);

    // Two rows and no columns; the decode functions that onSelectionChanged calls write into this
    // table. The fixed 80 px height, hidden headers and absent vertical scroll bar show just those
    // two rows.
    m_tableWidget = new QTableWidget(2, 0, mainFrame);
    m_tableWidget->setObjectName(QStringLiteral("tableWidget"));
    m_tableWidget->setFixedHeight(80);
    m_tableWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableWidget->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableWidget->horizontalHeader()->hide();
    m_tableWidget->verticalHeader()->hide();
    mainLayout->addWidget(m_tableWidget);

    // Zero spacing and margins let the tool frame's background and the separator line run from
    // edge to edge.
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolFrame);
    layout->addWidget(line);
    layout->addWidget(mainFrame);

    // retranslateUi must come after every widget it writes to exists; updateTitle inside it copes
    // with a log that is not there yet.
    retranslateUi();
    // Connects each private on_<objectName>_<signal> slot to the child whose name matches,
    // including on_treeView_doubleClicked to the tree view.
    QMetaObject::connectSlotsByName(this);
}

// Sets every visible text again from tr(), so calling it after the translator changes brings the
// whole window up to date; the open button's text follows m_portOpen.
void PacketWidget::retranslateUi()
{
    updateTitle();
    m_openButton->setToolTip(m_portOpen ? tr("Close") : tr("Open"));
    // The open button text is switched only when the button already shows text, so an icon-only
    // button stays icon-only.
    if (!m_openButton->text().isEmpty())
        m_openButton->setText(m_portOpen ? tr("Close") : tr("Open"));
    m_clearButton->setToolTip(tr("Clear"));
    m_filterButton->setToolTip(tr("Filter"));
    m_presetButton->setToolTip(tr("Preset"));
    m_saveButton->setToolTip(tr("Save"));
    m_loadButton->setToolTip(tr("Load"));
    m_playButton->setText(tr("Play"));
    m_playButton->setToolTip(tr("Play"));
    m_typeLabel->setText(tr("Type :"));
    // With no instruction chosen the title shows a placeholder; otherwise showComposer builds the
    // title and page again in the new language.
    if (m_instruction.isEmpty())
        m_title->setText(tr("Title"));
    else
        showComposer(m_instruction); // the function codes' titles are translated
    m_importButton->setText(tr("Import"));
    m_addButton->setText(tr("Add to preset"));
    m_sendButton->setText(tr("Send"));
}
