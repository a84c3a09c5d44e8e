/*
 * Checks the style layer through TrySetStyle, availableStyles, the application style sheet and the
 * palette. The failure cases check that an unknown name leaves the sheet unchanged, and that a
 * dialog appears only when errors are requested, as recorded by DialogScript. The success cases
 * apply the compiled style themselves, since the style state belongs to qApp. They then check real
 * widgets by object name, grabbed pixels and polished fonts.
 */
#include "platform/widgets/caption_panel.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/window_style.h"
#include "tests/support/dialog_script.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {
const QString kStyleName = QStringLiteral("Metropolis UI Blue");
}

// Runs first (declared first): nothing is styled until a style is found.
TEST(WindowStyle, MissingStyleShowsTheErrorBox) {
    // Saved before the call so the last check proves that a failed lookup leaves the global sheet
    // untouched.
    const QString sheetBefore = qApp->styleSheet();
    DialogScript script;
    // Given to the script before TrySetStyle runs; the box must offer exactly this one button.
    script.then(QStringLiteral("Fer&mer"));
    EXPECT_FALSE(TrySetStyle(QStringLiteral("Windows Ten"), true));
    ASSERT_TRUE(script.waitUntilFinished());
    ASSERT_EQ(script.seen().size(), 1u);
    const SeenDialog& box = script.seen()[0];
    EXPECT_EQ(box.title, QStringLiteral("Erreur"));
    EXPECT_EQ(box.message, QStringLiteral("Style 'Windows Ten' non trouvé"));
    EXPECT_EQ(box.iconName, QStringLiteral("error"));
    EXPECT_EQ(box.buttons, QStringList{QStringLiteral("Fer&mer")});
    EXPECT_EQ(qApp->styleSheet(), sheetBefore);
}

TEST(WindowStyle, MissingStyleWithoutErrorIsSilent) {
    DialogScript script;
    EXPECT_FALSE(TrySetStyle(QStringLiteral("Aucun"), false));
    // A short event-loop wait gives a late dialog the chance to appear before the test asserts
    // that none did.
    QTest::qWait(50);
    EXPECT_TRUE(script.seen().empty());
}

TEST(WindowStyle, TheCompiledStyleIsListed) {
    EXPECT_TRUE(availableStyles().contains(kStyleName));
}

TEST(WindowStyle, NameMatchedWithCaseIgnored) {
    // This is kStyleName in lower case; the non-empty sheet and the highlight colour show that the
    // style was applied as well as found.
    EXPECT_TRUE(TrySetStyle(QStringLiteral("metropolis ui blue"), true));
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x1E, 0x5F, 0xA8));
}

// The five coloured panes keep their colours under the style.
TEST(WindowStyle, ColouredPanesKeepTheirColours) {
    ASSERT_TRUE(TrySetStyle(kStyleName, false));
    struct Case {
        QString name;
        bool isList;
        QColor background;
    };
    // Only the object name tells these panes apart, so each expected background depends on styling
    // keyed on that name.
    const Case cases[] = {
        {QStringLiteral("JvFileListBox1"), true, Qt::white},
        {QStringLiteral("JvFileListBox2"), true, QColor(0xFF, 0x80, 0x00)},
        {QStringLiteral("ListBox1"), true, QColor(0xFF, 0x80, 0x00)},
        {QStringLiteral("Memo1"), false, Qt::white},
        {QStringLiteral("Memo2"), false, QColor(0xFF, 0x80, 0x40)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QAbstractScrollArea> pane;
        if (c.isList)
            pane = std::make_unique<QListWidget>();
        else
            pane = std::make_unique<QPlainTextEdit>();
        pane->setObjectName(c.name);
        pane->resize(120, 80);
        pane->show();
        // A grab taken before exposure could capture an unpainted viewport.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        // The centre of the viewport is sampled, away from the frame and the borders.
        const QImage image = pane->viewport()->grab().toImage();
        EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), c.background)
            << c.name.toStdString();
    }
}

TEST(WindowStyle, FontsOfTheStyle) {
    ASSERT_TRUE(TrySetStyle(kStyleName, false));
    QLabel label(QStringLiteral("Masque : "));
    QPushButton runButton(QStringLiteral("COMPARER"));
    runButton.setObjectName(QStringLiteral("Button1"));
    CaptionPanel panel(QStringLiteral("Liste"), listPanelIcon());
    // ensurePolished applies the sheet's fonts without showing the widget.
    label.ensurePolished();
    runButton.ensurePolished();
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* caption = panel.findChild<QLabel*>(QStringLiteral("captionText"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(label.font().pointSize(), 8);
    EXPECT_TRUE(runButton.font().bold());
    EXPECT_EQ(caption->font().pointSize(), 10);
    EXPECT_TRUE(caption->font().bold());
    const QImage bar = panel.findChild<QWidget*>(QStringLiteral("captionBar"))->grab().toImage();
    // The pixel is sampled just inside the right edge of the bar, one row down.
    EXPECT_EQ(bar.pixelColor(bar.width() - 2, 1), QColor(0x1E, 0x5F, 0xA8));
}
