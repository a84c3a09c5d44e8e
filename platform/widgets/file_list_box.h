#pragma once
// A folder's files filtered by a mask: a model-based list, so that tens of thousands
// of names refill in milliseconds. A one-column table of rows of one height: a new list
// costs no layout of its rows, whatever their number (a list view lays out every row).
#include <QTableView>
#include <QStringList>
#include <functional>

namespace platform {

class FileListModel;

class FileListBox : public QTableView {
    Q_OBJECT
public:
    // showIcons: a small file icon before each name (the folder list), or none.
    FileListBox(bool showIcons, QWidget* parent = nullptr);

    // Setting a folder refills the list, twice when it is another folder than the one
    // shown. A folder that does not exist is taken all the same and lists nothing. An
    // empty path does nothing. Initially no folder, which lists nothing.
    QString directory() const;
    void setDirectory(const QString& folder);

    // A different mask (exact comparison) is stored and refills the list.
    QString mask() const;
    void setMask(const QString& mask);

    // Refills from the folder and the mask: clear, list, filter, no selection, then the
    // change event. A mask with an empty alternative raises EListError once a file is
    // tested; the list then stays empty and no change event is raised. From the 101st
    // file on the busy cursor shows until the refill ends.
    void refill();

    int count() const;
    QString item(int index) const;
    const QStringList& items() const;

    // -1 when nothing is selected. Setting it from code raises no event.
    int itemIndex() const;
    void setItemIndex(int index);

    // The selected file's path (folder + "/" + item), empty without a selection.
    QString fileName() const;

    // Shows names as the result of a refill by mask that was done elsewhere, raising no
    // event: a comparison run builds its candidate lists itself.
    void setContents(const QString& mask, QStringList names);

    // Deletes the selected item, raising no event; afterwards nothing is selected.
    void deleteSelected();

    // Read-only, the list takes the focus from a click and keeps its pop-up menu, its
    // shortcuts and its scroll bar, but the user's clicks and keys select nothing and move
    // nothing; code still selects. Initially off.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);

    // Selects the next name that begins with the typed text, as typed keys do; nothing
    // while read-only, whether the text comes from keys or from an input method.
    void keyboardSearch(const QString& search) override;

    // Raised at the end of each completed refill, and after onClick when the user
    // selects an item other than the one selected at the last change event.
    std::function<void()> onChange;
    // Raised when the user selects an item with the mouse or the keyboard.
    std::function<void()> onClick;

protected:
    // Single selection as a list box has it: a click, an arrow key or a typed name
    // selects one item and nothing deselects it.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void userSelected();
    void selectionModelChanged();
    void setItems(QStringList names);
    void fitRowsToFont();

    bool showIcons_;
    FileListModel* model_;
    QString directory_;
    QString mask_;
    int selectionAtLastChange_ = -1;
    bool selectingFromCode_ = false;
    bool readOnly_ = false;
};

}  // namespace platform
