#include "platform/widgets/text_pane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace platform {

namespace {

// Laying out 10 MB at once stalls the window for about half a second (and for seconds
// when it is one long line), so the document takes the text a slice at a time and very
// long lines are cut into display lines short enough to lay out quickly.
constexpr qsizetype kSliceChars = 64 * 1024;
constexpr qsizetype kLongestDisplayLine = 8 * 1024;

// Marks a block that continues the line of the block before it.
constexpr int kContinuationBlock = 1;

const QChar kNul(u'\0');
const QChar kNulSymbol(u'\u2400');

// The line terminators that the document turns into a new block; CR LF counts as one.
qsizetype terminatorLength(const QString& text, qsizetype pos) {
    switch (text.at(pos).unicode()) {
    case u'\r':
        return pos + 1 < text.size() && text.at(pos + 1) == u'\n' ? 2 : 1;
    case u'\n':
    case u'\u2029':  // paragraph separator
    case u'\uFDD0':  // the document's frame marks
    case u'\uFDD1':
        return 1;
    default:
        return 0;
    }
}

qsizetype lineEnd(const QString& text, qsizetype from) {
    const qsizetype limit = std::min(text.size(), from + kLongestDisplayLine);
    qsizetype pos = from;
    while (pos < limit && terminatorLength(text, pos) == 0)
        ++pos;
    return pos;
}

// The next part of a text as the document shows it: display lines joined by "\n", NUL
// shown as a visible symbol.
struct Slice {
    QString display;
    QList<int> continuationLines;  // indexes of display lines that continue the one before
    qsizetype end = 0;             // where the next slice starts in the text
};

// from is 0, or where the previous slice ended: at the terminator of its last line, or
// inside a line cut for display.
Slice nextSlice(const QString& text, qsizetype from) {
    Slice slice;
    qsizetype pos = from;
    bool firstLineOfText = from == 0;
    int line = 0;
    while ((firstLineOfText || pos < text.size()) && slice.display.size() < kSliceChars) {
        if (!firstLineOfText) {
            const qsizetype terminator = terminatorLength(text, pos);
            if (terminator == 0)
                slice.continuationLines.append(line);
            pos += terminator;
        }
        firstLineOfText = false;
        const qsizetype end = lineEnd(text, pos);
        if (line > 0)
            slice.display += QChar(u'\n');
        slice.display += QStringView(text).sliced(pos, end - pos);
        pos = end;
        ++line;
    }
    slice.display.replace(kNul, kNulSymbol);
    slice.end = pos;
    return slice;
}

void markContinuations(QTextDocument* document, int firstBlock, const QList<int>& lines) {
    for (int line : lines)
        document->findBlockByNumber(firstBlock + line).setUserState(kContinuationBlock);
}

}  // namespace

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            editedByUser_ = true;
    });
    sliceTimer_.setInterval(0);
    connect(&sliceTimer_, &QTimer::timeout, this, &TextPane::showNextSlice);
}

void TextPane::setText(const QString& text) {
    sliceTimer_.stop();
    text_ = text;
    editedByUser_ = false;
    const Slice slice = nextSlice(text_, 0);
    filling_ = true;
    setPlainText(slice.display);
    markContinuations(document(), 0, slice.continuationLines);
    filling_ = false;
    shownUpTo_ = slice.end;
    if (shownUpTo_ < text_.size())
        sliceTimer_.start();
}

void TextPane::showNextSlice() {
    const Slice slice = nextSlice(text_, shownUpTo_);
    filling_ = true;
    // The user's undo must not take a slice of the given text back out.
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    const int firstBlock = cursor.blockNumber();
    cursor.insertText(slice.display);
    markContinuations(document(), firstBlock, slice.continuationLines);
    document()->setUndoRedoEnabled(true);
    filling_ = false;
    shownUpTo_ = slice.end;
    if (shownUpTo_ >= text_.size())
        sliceTimer_.stop();
}

QString TextPane::text() const { return editedByUser_ ? shownText() : text_; }

// What the user sees and edited, followed by the part of the given text not yet shown.
QString TextPane::shownText() const {
    QString result;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin() && block.userState() != kContinuationBlock)
            result += QChar(u'\n');
        result += block.text();
    }
    result.replace(kNulSymbol, kNul);
    return result.append(QStringView(text_).sliced(shownUpTo_));
}

void TextPane::clearText() { setText(QString()); }

}  // namespace platform
