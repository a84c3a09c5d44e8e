/*
 * Tests LoadFormPlacement and SaveFormPlacement, which keep a window's outer left, top, width and
 * height as "left:top:width:height". The value is named after the form's object name, in the
 * section GetAppBaseName(false). Loading splits the text with SplitText and assigns the pieces in
 * order through the form geometry setters, then bounds the result by the work area. An unreadable
 * piece throws EConvertError once the earlier pieces are applied. The FormGeometry tests check
 * that outer sizes set before the first show still hold once the window gains a frame.
 */
#include "krel/krel_ini.h"
#include "platform/app_error.h"
#include "platform/widgets/form_geometry.h"
#include "platform/files/ini_file.h"
#include "platform/text/local_path.h"
#include "tests/support/temp_folder.h"

#include <QFileInfo>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace platform;

// The four outer numbers as the form geometry getters report them. The default operator== lets
// EXPECT_EQ compare whole placements.
struct Placement {
    int left, top, width, height;
    bool operator==(const Placement&) const = default;
};

// Printing in the stored colon form makes a failed comparison read like an INI value.
std::ostream& operator<<(std::ostream& out, const Placement& p) {
    return out << p.left << ':' << p.top << ':' << p.width << ':' << p.height;
}

// Reads through the same getters that load and save use, so every comparison is in outer,
// frame-inclusive terms.
Placement placementOf(const QWidget& form) {
    return {formLeft(&form), formTop(&form), formWidth(&form), formHeight(&form)};
}

void place(QWidget& form, const Placement& p) {
    setFormLeft(&form, p.left);
    setFormTop(&form, p.top);
    setFormWidth(&form, p.width);
    setFormHeight(&form, p.height);
}

// Each test gets its own temporary folder, and `path` is the INI file inside it.
class FormPlacement : public ::testing::Test {
protected:
    TempFolder folder;
    QString path = folder.filePath("vantorel.INI");
    // The 500 width is the "width before the load" that the left bound subtracts in BoundsTable.
    const Placement start{50, 60, 500, 400};

    // Writes the key "Form1" in the section LoadFormPlacement reads, matching the object name
    // makeForm gives.
    void storePlacement(const QString& value) { IniWriteString(GetAppBaseName(false), "Form1", value, path); }

    // A plain top-level window named like the main window, 500 wide; shown or not yet.
    std::unique_ptr<QWidget> makeForm(bool shown) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName("Form1");
        place(*form, start);
        if (shown) {
            form->show();
            // Waiting for exposure makes sure the window has its frame before the placement is
            // loaded.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        }
        return form;
    }
};

TEST(SplitText, Table) {
    struct Case {
        QString text;
        QString separator;
        QStringList pieces;
    };
    // In this table, a trailing empty piece is dropped ("a:" gives {"a"}), but leading and inner
    // empty pieces stay. Empty text gives no pieces, and an empty separator leaves the text whole.
    const Case cases[] = {
        {"10:20:30:40", ":", {"10", "20", "30", "40"}},
        {"a::b", ":", {"a", "", "b"}},
        {":a", ":", {"", "a"}},
        {"a:", ":", {"a"}},
        {":", ":", {""}},
        {"", ":", {}},
        {"abc", ":", {"abc"}},
        {"x--y--z", "--", {"x", "y", "z"}},
        {"aaa", "aa", {"", "a"}},
        {"abc", "", {"abc"}},
        {"", "", {}},
        {"aXbxc", "x", {"aXb", "c"}},
    };
    for (const Case& c : cases) {
        // Starting from a non-empty list shows that SplitText replaces its contents rather than
        // appending.
        TarrayOfString pieces{"left", "over"};
        SplitText(c.text, c.separator, pieces);
        EXPECT_EQ(pieces, c.pieces) << '"' << c.text.toStdString() << "\" at \"" << c.separator.toStdString() << '"';
    }
}

// The offscreen screen of Qt 6.4 is 800 x 800: the cases below take the height bound
// from the work area so that they hold on any height above the form's 400.
TEST_F(FormPlacement, OffscreenWorkAreaIs800Wide) {
    // The left-bound cases below assume this 800 width.
    EXPECT_EQ(workAreaSize().width(), 800);
    EXPECT_GT(workAreaSize().height(), 400);
}

// Top and height are bounded by the work area's height h, read at run time.
TEST_F(FormPlacement, BoundsTable) {
    const int h = workAreaSize().height();
    struct Case {
        QString stored;
        Placement expected;
    };
    // A left past 800 becomes 800 minus the width before the load: 900 gives 800 - 500 = 300. A
    // negative left stays, but a negative top becomes 0. Width and height are capped at the work
    // area.
    const Case cases[] = {
        {"900:100:400:300", {300, 100, 400, 300}},  // 800 minus the width before the load
        {"800:0:500:400", {800, 0, 500, 400}},      // equal to the bound stays
        {QString("-40:-5:900:%1").arg(h + 100), {-40, 0, 800, h}},
        {QString("801:-1:801:%1").arg(h + 1), {300, 0, 800, h}},
        {QString("5:%1:300:%2").arg(h + 100).arg(h), {5, h + 100, 300, h}},  // a top below the work area stays
        {"10:20:300:200:77", {10, 20, 300, 200}},
        {" 15:+25:300:0200", {15, 25, 300, 200}},
        {"10:20", {10, 20, 500, 400}},
        {"", {50, 60, 500, 400}},
    };
    // Each case runs on an unshown and then a shown form, since only a shown form has a frame to
    // account for.
    for (const bool shown : {false, true}) {
        for (const Case& c : cases) {
            auto form = makeForm(shown);
            storePlacement(c.stored);
            LoadFormPlacement(form.get(), path);
            EXPECT_EQ(placementOf(*form), c.expected)
                << "stored " << c.stored.toStdString() << (shown ? ", shown" : ", not shown");
        }
    }
}

TEST_F(FormPlacement, BadPieceRaisesAfterTheEarlierAssignments) {
    struct Case {
        const char* stored;
        const char* message;
        Placement expected;
    };
    // In the third case, left 900 is already bounded to 300 (800 minus the width of 500) before
    // "1e3" fails, so width and height stay.
    const Case cases[] = {
        {"10:abc:300:200", "''abc'' n'est pas une valeur entière valide", {10, 60, 500, 400}},
        {"10::300:200", "'''' n'est pas une valeur entière valide", {10, 60, 500, 400}},
        {"900:20:1e3:200", "''1e3'' n'est pas une valeur entière valide", {300, 20, 500, 400}},
        {"10:20:300:2147483648", "''2147483648'' n'est pas une valeur entière valide", {10, 20, 300, 400}},
        // Pieces are decimal only: the system never writes another notation.
        {"$10:20:300:200", "''$10'' n'est pas une valeur entière valide", {50, 60, 500, 400}},
        {"10 :20:300:200", "''10 '' n'est pas une valeur entière valide", {50, 60, 500, 400}},
        // Latin-1 bytes read as the user reads them (Windows-1252 under the tests' French locale).
        {"10:\xe9t\xe9:300:200", "''été'' n'est pas une valeur entière valide", {10, 60, 500, 400}},
    };
    for (const Case& c : cases) {
        auto form = makeForm(false);
        // fromLocalPath turns the raw bytes into the string the current locale reads, which is
        // what the error message quotes.
        storePlacement(fromLocalPath(c.stored));
        try {
            LoadFormPlacement(form.get(), path);
            // Reaching this line means no exception was thrown.
            ADD_FAILURE() << "no error for " << c.stored;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(placementOf(*form), c.expected) << "stored " << c.stored;
    }
}

TEST_F(FormPlacement, NothingStoredBoundsTheCurrentPlacementAndWritesNothing) {
    const struct {
        Placement current;
        Placement expected;
    } cases[] = {
        {{120, 80, 500, 400}, {120, 80, 500, 400}},
        {{850, -10, 500, 400}, {300, 0, 500, 400}},
    };
    for (const auto& c : cases) {
        auto form = makeForm(false);
        place(*form, c.current);
        LoadFormPlacement(form.get(), path);
        EXPECT_EQ(placementOf(*form), c.expected);
    }
    // Loading with no stored value must not create the INI file.
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(FormPlacement, NothingStoredLeavesANewWindowWhereTheWindowManagerPutsIt) {
    // As built, never placed: its place is the window manager's, its client size its own.
    QWidget form;
    form.setObjectName("Form1");
    form.resize(420, 310);
    LoadFormPlacement(&form, path);
    // WA_Moved stays unset, so the load placed nothing and the window manager chooses the
    // position.
    EXPECT_FALSE(form.testAttribute(Qt::WA_Moved));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(420, 310));

    // Wider than the work area: only the size is bounded.
    QWidget wide;
    wide.setObjectName("Form1");
    wide.resize(workAreaSize().width() + 100, 310);
    LoadFormPlacement(&wide, path);
    EXPECT_FALSE(wide.testAttribute(Qt::WA_Moved));
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    // The only change to a too-wide unplaced form is its width, cut to the work area.
    EXPECT_EQ(formWidth(&wide), workAreaSize().width());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(FormPlacement, SaveWritesTheOuterPlacementUnderTheProgramAndFormNames) {
    auto form = makeForm(true);
    place(*form, {120, 80, 511, 377});
    // Outer and client sizes must differ, or the test could not tell which one was saved.
    ASSERT_NE(form->frameGeometry().size(), form->size()) << "the offscreen platform frames its windows";
    SaveFormPlacement(form.get(), path);
    // The section is the test program's base name, as GetAppBaseName(false) gives it.
    EXPECT_EQ(readIniValue(path, "test_form_placement", "Form1"), QString("120:80:511:377"));

    // A value already stored is overwritten, not kept.
    storePlacement("1:2:3:4");
    SaveFormPlacement(form.get(), path);
    EXPECT_EQ(readIniValue(path, GetAppBaseName(false), "Form1"), QString("120:80:511:377"));
}

TEST_F(FormPlacement, RoundTripGivesTheSameFourNumbers) {
    const Placement inside{120, 80, 511, 377};
    auto saved = makeForm(true);
    place(*saved, inside);
    SaveFormPlacement(saved.get(), path);
    saved.reset();

    // As the main window does: load before the first show, then show.
    auto restored = makeForm(false);
    // Loaded before the first show, the outer numbers must survive the frame that show adds.
    LoadFormPlacement(restored.get(), path);
    restored->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(restored.get()));
    EXPECT_EQ(placementOf(*restored), inside);

    // A second load on a shown form must bring back the stored numbers from a different placement.
    place(*restored, {0, 0, 300, 300});
    LoadFormPlacement(restored.get(), path);
    EXPECT_EQ(placementOf(*restored), inside);
}

TEST(FormGeometry, OuterSizeSetBeforeTheFirstShowSurvivesTheFrame) {
    QWidget form;
    place(form, {30, 40, 420, 310});
    // Before the first show, the outer and client sizes are the same.
    EXPECT_EQ(form.size(), QSize(420, 310));  // no frame known yet
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_NE(form.frameGeometry().size(), form.size());
    EXPECT_EQ(placementOf(form), (Placement{30, 40, 420, 310}));

    // Once framed, each setter changes its one value.
    setFormWidth(&form, 450);
    setFormTop(&form, 45);
    EXPECT_EQ(placementOf(form), (Placement{30, 45, 450, 310}));
}

TEST(FormGeometry, SizeChangedBeforeTheShowIsNotAdjusted) {
    QWidget form;
    setFormWidth(&form, 420);
    // A client resize after setFormWidth drops the pending outer adjustment, so the show keeps 300
    // x 200.
    form.resize(300, 200);  // someone else sized the client meanwhile
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.size(), QSize(300, 200));
}

}  // namespace
