#include "platform/widgets/file_list_box.h"

#include "platform/app_error.h"
#include "platform/widgets/application.h"
#include "platform/files/folder_listing.h"
#include "platform/text/local_path.h"
#include "platform/text/name_mask.h"

#include <QAbstractListModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <optional>

namespace platform {

// The names of a file list, each shown as the user reads it; icons are looked up only for
// the rows drawn, once per suffix.
class FileListModel : public QAbstractListModel {
public:
    FileListModel(bool showIcons, QObject* parent) : QAbstractListModel(parent), showIcons_(showIcons) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(names_.size()); }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= names_.size())
            return {};
        if (role == Qt::DisplayRole)
            return displayPath(names_[index.row()]);
        if (role == Qt::DecorationRole && showIcons_)
            return iconFor(names_[index.row()]);
        return {};
    }

    const QStringList& names() const { return names_; }

    void setNames(const QString& folder, QStringList names) {
        beginResetModel();
        folder_ = folder;
        names_ = std::move(names);
        endResetModel();
    }

    void removeName(int row) {
        beginRemoveRows({}, row, row);
        names_.removeAt(row);
        endRemoveRows();
    }

private:
    QIcon iconFor(const QString& name) const {
        const qsizetype dot = name.lastIndexOf(u'.');
        const QString suffix = dot < 0 ? QString() : name.mid(dot + 1).toLower();
        auto found = iconsBySuffix_.constFind(suffix);
        if (found != iconsBySuffix_.cend())
            return *found;
        // The provider tells a file's type only from a file that exists, and reaches it only
        // by a UTF-8 path: a name of other bytes shows a plain file icon until a file of its
        // suffix is looked up.
        if (!isUtf8Path(folder_) || !isUtf8Path(name))
            return iconProvider_.icon(QAbstractFileIconProvider::File);
        QIcon icon = iconProvider_.icon(QFileInfo(joinPath(folder_, name)));
        if (icon.isNull())
            icon = iconProvider_.icon(QAbstractFileIconProvider::File);
        iconsBySuffix_.insert(suffix, icon);
        return icon;
    }

    bool showIcons_;
    QString folder_;
    QStringList names_;
    QFileIconProvider iconProvider_;
    mutable QHash<QString, QIcon> iconsBySuffix_;
};

namespace {

// Folders of more files than this show the busy cursor while they refill.
constexpr qsizetype quietRefillLimit = 100;

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

FileListBox::FileListBox(bool showIcons, QWidget* parent)
    : QTableView(parent), showIcons_(showIcons), model_(new FileListModel(showIcons, this)),
      mask_(QStringLiteral("*")) {
    setModel(model_);
    // A list: one column as wide as the view, no headers, no grid, whole rows selected,
    // and Tab leaves the list.
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (showIcons)
        setIconSize(QSize(16, 16));
    fitRowsToFont();
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &FileListBox::selectionModelChanged);
    refill();
}

QString FileListBox::directory() const { return directory_; }

void FileListBox::setDirectory(const QString& folder) {
    if (folder.isEmpty())
        return;
    const bool anotherFolder = folder != directory_;
    directory_ = folder;
    refill();
    if (anotherFolder)
        refill();
}

QString FileListBox::mask() const { return mask_; }

void FileListBox::setMask(const QString& mask) {
    if (mask == mask_)
        return;
    mask_ = mask;
    refill();
}

void FileListBox::refill() {
    setItems({});
    QStringList listed;
    try {
        // No folder, or one that is missing or unreadable, shows no file: never another
        // folder's, which a run would take for this one's.
        if (!directory_.isEmpty())
            listed = listFolderFiles(directory_);
    } catch (const EInOutError&) {
    }
    std::optional<BusyCursor> busy;
    if (listed.size() > quietRefillLimit)
        busy.emplace();
    const NameMask nameMask(mask_);
    QStringList kept;
    for (const QString& name : std::as_const(listed)) {
        if (nameMask.matches(name))
            kept.append(name);
    }
    setItems(std::move(kept));
    busy.reset();
    selectionAtLastChange_ = -1;
    if (onChange)
        onChange();
}

int FileListBox::count() const { return int(model_->names().size()); }

QString FileListBox::item(int index) const {
    if (index < 0 || index >= count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return model_->names()[index];
}

const QStringList& FileListBox::items() const { return model_->names(); }

int FileListBox::itemIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void FileListBox::setItemIndex(int index) {
    const QScopedValueRollback fromCode(selectingFromCode_, true);
    if (index < 0 || index >= count()) {
        selectionModel()->clear();
        return;
    }
    const QModelIndex modelIndex = model_->index(index);
    selectionModel()->setCurrentIndex(modelIndex, QItemSelectionModel::ClearAndSelect);
    scrollTo(modelIndex);
}

QString FileListBox::fileName() const {
    const int index = itemIndex();
    if (index < 0)
        return {};
    return joinPath(directory_, model_->names()[index]);
}

void FileListBox::deleteSelected() {
    const int index = itemIndex();
    if (index < 0)
        return;
    const QScopedValueRollback fromCode(selectingFromCode_, true);
    model_->removeName(index);
    selectionModel()->clear();
}

bool FileListBox::isReadOnly() const { return readOnly_; }

void FileListBox::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

QItemSelectionModel::SelectionFlags FileListBox::selectionCommand(const QModelIndex& index, const QEvent*) const {
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void FileListBox::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (readOnly_ || event->button() != Qt::LeftButton || !index.isValid()) {
        event->accept();
        return;
    }
    // A click on the selected item changes no selection, yet it is the user's click.
    const bool alreadySelected = index.row() == itemIndex();
    QTableView::mousePressEvent(event);
    if (alreadySelected)
        userSelected();
}

// A drag with the button held selects the names it passes over.
void FileListBox::mouseMoveEvent(QMouseEvent* event) {
    if (readOnly_) {
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    if (readOnly_) {
        event->ignore();
        return;
    }
    // Without a selection the keyboard starts from the first item, not from an item
    // that focus made current without selecting it.
    if (itemIndex() < 0) {
        const QScopedValueRollback fromCode(selectingFromCode_, true);
        selectionModel()->clearCurrentIndex();
    }
    QTableView::keyPressEvent(event);
}

void FileListBox::keyboardSearch(const QString& search) {
    if (!readOnly_)
        QTableView::keyboardSearch(search);
}

// Home and End go to the first and last names, as in a list (in a table, to the first and
// last columns).
QModelIndex FileListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    if (action == MoveHome || action == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(action, modifiers);
}

void FileListBox::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitRowsToFont();
}

// Rows as high as a list's items: the text, or the icon, with a little room.
void FileListBox::fitRowsToFont() {
    const int content = std::max(fontMetrics().height(), showIcons_ ? iconSize().height() : 0);
    verticalHeader()->setDefaultSectionSize(content + 2);
    verticalHeader()->setMinimumSectionSize(0);
}

void FileListBox::selectionModelChanged() {
    if (!selectingFromCode_ && itemIndex() >= 0)
        userSelected();
}

void FileListBox::userSelected() {
    runGuarded([this] {
        if (onClick)
            onClick();
        const int index = itemIndex();
        if (index != selectionAtLastChange_) {
            selectionAtLastChange_ = index;
            if (onChange)
                onChange();
        }
    });
}

void FileListBox::setContents(const QString& mask, QStringList names) {
    mask_ = mask;
    setItems(std::move(names));
    selectionAtLastChange_ = -1;
}

void FileListBox::setItems(QStringList names) {
    const QScopedValueRollback fromCode(selectingFromCode_, true);
    model_->setNames(directory_, std::move(names));
}

}  // namespace platform
