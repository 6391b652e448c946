/*
 * Builds the model-selection page: a one-column tree of series and their models from
 * kes::modelCatalogue, plus an "External" branch of .ecp files found in the app's externalBIN
 * folder, beside a frame whose graphics view shows a picture of the chosen model. Selecting a leaf
 * sets m_name, and for an external leaf an "E:"-prefixed name and m_filePath. Selecting a branch,
 * or nothing, clears both. updatePicture turns m_name into a picture scaled to the view, and it
 * runs again on show and resize so the picture follows the view's size.
 */
#include "firmware/firmwareselectwidget.h"

#include "devmodel/constants.h"
#include "firmware/calibrationpage.h"
#include "firmware/firmwarepage.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Used both as the branch label and, in the selection slot, as the test that a leaf is an external
// file, so the two uses must stay equal.
const QString kExternal = QStringLiteral("External");
// Prefixed to an external entry's name so deviceName() tells it apart from a catalogue model;
// updatePicture strips it again before looking up a picture.
const QString kExternalPrefix = QStringLiteral("E:");
// The data role on column 0 that holds an external entry's full file path.
constexpr int kPathRole = Qt::UserRole;

} // namespace

FirmwareSelectWidget::FirmwareSelectWidget(QWidget *parent)
    : QWidget(parent)
    , m_tree(new QTreeWidget(this))
    , m_view(new QGraphicsView(this))
    , m_scene(new QGraphicsScene(this))
{
    auto *title = new QLabel(tr("Select Model to Recover"), this);
    title->setObjectName(QStringLiteral("label"));
    // The shared page setup places the title and returns the vertical layout that the warning and
    // the tree/picture row are appended to.
    QVBoxLayout *layout = kes::calibrationpage::setUp(this, title);
    setStyleSheet(
        QStringLiteral("QWidget { font: 14px; }"
                       "QTreeWidget { font: bold 14px; }"
                       "QTreeWidget::item { padding-top: 5px; padding-bottom: 5px; }"
                       "QTreeWidget::item:selected, QTreeWidget::branch:selected,"
                       "QTreeWidget::item:selected:!active, QTreeWidget::branch:selected:!active"
                       " { background: #1E88E5; color: white; }"
                       "QTreeView::branch:has-children:!has-siblings:closed,"
                       "QTreeView::branch:closed:has-children:has-siblings"
                       " { image: url(:/image/image/branch-closed.png); }"
                       "QTreeView::branch:open:has-children:!has-siblings,"
                       "QTreeView::branch:open:has-children:has-siblings"
                       " { image: url(:/image/image/branch-open.png); }"
                       "QTreeView::branch:has-siblings:!adjoins-item { border-image: none; }"
                       "QTreeView::branch:has-siblings:adjoins-item"
                       " { image: url(:/image/image/branch-more.png); }"
                       "QTreeView::branch:!has-children:!has-siblings:adjoins-item"
                       " { image: url(:/image/image/branch-end.png); }"));

    kes::firmwarepage::addModelWarning(layout, this);

    m_tree->setObjectName(QStringLiteral("treeWidget"));
    m_tree->setColumnCount(1);
    m_tree->setHeaderLabels({QStringLiteral("1")});
    m_tree->header()->hide();
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setFocusPolicy(Qt::StrongFocus);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setIndentation(14);
    m_tree->setUniformRowHeights(true);
    m_tree->setAnimated(true);
    m_tree->setAllColumnsShowFocus(true);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setStyleSheet(QStringLiteral("background: white;"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto *grid = new QGridLayout(frame);
    m_view->setObjectName(QStringLiteral("graphicsView"));
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->addWidget(m_view);
    // The tree and the picture frame sit side by side in one row under the warning.
    auto *row = new QHBoxLayout;
    row->addWidget(m_tree);
    row->addWidget(frame);
    layout->addLayout(row);

    QTreeWidgetItem *series = nullptr;
    // The catalogue is read as (series, model) pairs, and a series item is made only when the
    // series differs from the previous entry's. A run A/x, A/y, B/z, A/w therefore gives three top
    // items: A, B and a second A.
    for (const auto &entry : kes::modelCatalogue) {
        if (!series || series->text(0) != entry.first)
            series = new QTreeWidgetItem(m_tree, {entry.first});
        new QTreeWidgetItem(series, {entry.second});
    }
    // The scene must be attached before updatePicture draws into it. The first call shows the
    // picture for the state before any selection.
    m_view->setScene(m_scene);
    updatePicture();
    // Added after the catalogue, so External is the last top-level item.
    addExternalImages();
    // Binds on_treeWidget_itemSelectionChanged through the object name "treeWidget" set above;
    // renaming either one silently drops the connection.
    QMetaObject::connectSlotsByName(this);
}

// Every .ecp file of the folder, under the part of its name before the first "_"; each entry
// keeps its own file, so two files of one name are two choices.
void FirmwareSelectWidget::addExternalImages()
{
    // Paths are gathered from every subfolder and sorted, so entries appear in the same order on
    // every start.
    QStringList paths;
    QDirIterator it(kes::appDataPath + QStringLiteral("/externalBIN"), QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    std::sort(paths.begin(), paths.end());
    QTreeWidgetItem *external = nullptr;
    for (const QString &path : qAsConst(paths)) {
        const QFileInfo info(path);
        // The suffix is compared case-insensitively. For "Abc_v2.1.ecp", suffix() is "ecp",
        // baseName() is "Abc_v2", and the label below becomes "Abc".
        if (info.suffix().toUpper() != QLatin1String("ECP"))
            continue;
        // The branch is made lazily, so no External item appears when the folder holds no .ecp
        // file. Two files with the same label become two separate leaves.
        if (!external)
            external = new QTreeWidgetItem(m_tree, {kExternal});
        auto *item =
            new QTreeWidgetItem(external, {info.baseName().section(QLatin1Char('_'), 0, 0)});
        // The exact path is kept on the item, so a chosen leaf returns its own file even when
        // labels repeat.
        item->setData(0, kPathRole, path);
        item->setToolTip(0, QDir::toNativeSeparators(path));
    }
}

void FirmwareSelectWidget::on_treeWidget_itemSelectionChanged()
{
    const QList<QTreeWidgetItem *> selected = m_tree->selectedItems();
    // A series or the External branch is not a choice. Name and path are cleared and the picture
    // is left as it was.
    if (selected.isEmpty() || selected.first()->childCount() > 0) {
        m_name.clear();
        m_filePath.clear();
        return;
    }
    const QTreeWidgetItem *item = selected.first();
    m_name = item->text(0);
    // Cleared first so a catalogue model never keeps the file of an earlier external choice.
    m_filePath.clear();
    updatePicture();
    // An external leaf is recognised only by its parent's text.
    if (item->parent() && item->parent()->text(0) == kExternal) {
        m_name = kExternalPrefix + item->text(0);
        m_filePath = item->data(0, kPathRole).toString();
    }
}

void FirmwareSelectWidget::updatePicture()
{
    // Works on a copy so m_name keeps its "E:" prefix for deviceName().
    QString name = m_name;
    if (name.startsWith(kExternalPrefix))
        name.remove(0, kExternalPrefix.size());
    // The picture is looked up in the resources by model name; when no such resource loads, the
    // generic picture is used.
    if (!m_picture.load(QStringLiteral(":product/product/") + name + QStringLiteral(".png")))
        m_picture.load(QStringLiteral(":image/image/Kestrix.PNG"));
    // Scales to the shorter side of the view while keeping the aspect ratio. A 400×300 view gives
    // a 300 box, so a 600×200 image is drawn at 300×100. With a zero-sized view the image is shown
    // unscaled.
    const int side = std::min(m_view->width(), m_view->height());
    QPixmap shown = m_picture;
    if (side > 0 && !shown.isNull())
        shown = shown.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Removes the previous pixmap item, and the scene rect is reset to the new pixmap so the view
    // does not keep an older, larger rect.
    m_scene->clear();
    m_scene->addPixmap(shown);
    m_scene->setSceneRect(shown.rect());
}

void FirmwareSelectWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Redrawn so the scale follows the view's new size.
    updatePicture();
}

void FirmwareSelectWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Redrawn on show, because the view's size at construction time may not be its final one.
    updatePicture();
}
