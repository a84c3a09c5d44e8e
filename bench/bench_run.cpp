// One comparison run of the real window, offscreen, on a folder, in automatic mode:
//
//   bench_run <folder> <mode 0|1|2> [--esc-after-ms N] [--load-errors-expected]
//
// Writes the window's settings (the folder, every file listed, the scan mode, automatic
// mode), opens the window as the program does, clicks "Comparer", answers the start
// question with OK and the closing report with OK, and prints one line:
//
//   files=.. mb=.. mode=.. seconds=.. peak_mb=.. repaints_per_s=.. max_paint_gap_ms=..
//   duplicates=.. load_errors=.. read_mb=.. [esc_ms=.. read_mb_at_esc=..]
//
// seconds runs from the OK on the start question to the closing report showing, and
// read_mb is what the process read meanwhile (files and all). With --esc-after-ms, Esc is
// pressed N ms after the run start; esc_ms is the time from that moment to the closing
// report, and read_mb_at_esc what the run had read when Esc was pressed. With --load-errors-expected, the error boxes of the
// two load steps are answered with OK and counted (load_errors); otherwise they are
// unexpected boxes. Files go to the trash under $XDG_DATA_HOME: point it at a throwaway
// folder on the mailbox's file system.
//
//   bench_run <folder> --select <name>
//
// opens the window the same way, clicks the file in the folder list and prints the time
// until a box shows (a file whose text cannot be loaded) and its text:
//
//   select_ms=.. box=<the box's text>
//
// Exits 1 when the closing report (or, with --select, the box) never comes, 2 on bad
// arguments or settings, 3 when the run showed an unexpected box.
#include "app/unit1.h"
#include "krel/krel_ini.h"
#include "platform/app_error.h"
#include "platform/widgets/application.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/window_style.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kPollIntervalMs = 2;
constexpr int kRunTimeoutMs = 30 * 60 * 1000;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

struct Options {
    QString folder;
    int mode = 2;
    std::optional<int> escAfterMs;
    bool loadErrorsExpected = false;
    std::optional<QString> select;
};

std::optional<int> parseNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

std::optional<Options> parseOptions(const QStringList& arguments) {
    if (arguments.size() < 3)
        return std::nullopt;
    Options options;
    options.folder = QFileInfo(arguments[1]).absoluteFilePath();
    if (arguments[2] == QLatin1String("--select")) {
        if (arguments.size() != 4)
            return std::nullopt;
        options.select = arguments[3];
        return options;
    }
    const std::optional<int> mode = parseNumber(arguments[2]);
    if (!mode || *mode > 2)
        return std::nullopt;
    options.mode = *mode;
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--load-errors-expected")) {
            options.loadErrorsExpected = true;
        } else if (arguments[i] == QLatin1String("--esc-after-ms") && i + 1 < arguments.size()) {
            options.escAfterMs = parseNumber(arguments[++i]);
            if (!options.escAfterMs)
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// The settings the window reads at creation, from a file of its own.
void writeSettings(const Options& options) {
    QFile::remove(GetIniPath());
    const QString section = QStringLiteral("OPTIONS");
    IniWriteString(section, QStringLiteral("DOSSIER"), options.folder);
    IniWriteString(section, QStringLiteral("MASQUE"), QString());
    IniWriteInteger(section, QStringLiteral("MODE"), options.mode);
    IniWriteBool(section, QStringLiteral("AUTO"), true);
}

double listedMegabytes(const TForm1& form) {
    const QString folder = form.JvFileListBox1->directory();
    qint64 bytes = 0;
    for (const QString& name : form.JvFileListBox1->items())
        bytes += QFileInfo(folder + QLatin1Char('/') + name).size();
    return double(bytes) / kBytesPerMegabyte;
}

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0 / kBytesPerMegabyte;
}

// What this process has read so far, every thread together, as the kernel counts it.
double megabytesReadSoFar() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression rchar(QStringLiteral(R"(^rchar:\s*(\d+)$)"), QRegularExpression::MultilineOption);
    return double(rchar.match(QString::fromLatin1(io.readAll())).captured(1).toLongLong()) / kBytesPerMegabyte;
}

QPushButton* buttonCaptioned(QWidget* box, const QString& caption) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->text() == caption)
            return button;
    return nullptr;
}

QPushButton* defaultButton(QWidget* box) {
    for (QPushButton* button : box->findChildren<QPushButton*>())
        if (button->isDefault())
            return button;
    return nullptr;
}

// Counts the gauge's paint events while counting is on, and the longest time without one.
class PaintCounter : public QObject {
public:
    PaintCounter(QWidget* watched, const QElapsedTimer& clock) : watched_(watched), clock_(clock) {
        watched_->installEventFilter(this);
    }

    void start() {
        counting_ = true;
        lastPaint_ = clock_.nsecsElapsed();
    }
    void stop() {
        counting_ = false;
        noteGap();
    }
    int paints() const { return paints_; }
    double longestGapMs() const { return double(longestGap_) / 1e6; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (counting_ && watched == watched_ && event->type() == QEvent::Paint) {
            ++paints_;
            noteGap();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void noteGap() {
        const qint64 now = clock_.nsecsElapsed();
        longestGap_ = std::max(longestGap_, now - lastPaint_);
        lastPaint_ = now;
    }

    QWidget* watched_;
    const QElapsedTimer& clock_;
    bool counting_ = false;
    int paints_ = 0;
    qint64 lastPaint_ = 0;
    qint64 longestGap_ = 0;
};

struct RunFigures {
    bool reportSeen = false;
    int loadErrors = 0;
    double seconds = 0;
    double repaintsPerSecond = 0;
    double longestPaintGapMs = 0;
    double readMegabytes = 0;
    std::optional<double> escMs;
    std::optional<double> readMegabytesAtEsc;
    int unexpectedBoxes = 0;
};

// Clicks "Comparer" and answers the boxes of the run as they open.
class RunDriver : public QObject {
public:
    RunDriver(TForm1& form, std::optional<int> escAfterMs, bool loadErrorsExpected)
        : form_(form), escAfterMs_(escAfterMs), loadErrorsExpected_(loadErrorsExpected), paints_(form.gauge1, clock_) {
        clock_.start();
        connect(&poller_, &QTimer::timeout, this, [this] { poll(); });
        poller_.start(kPollIntervalMs);
        escTimer_.setSingleShot(true);
        escTimer_.setTimerType(Qt::PreciseTimer);
        connect(&escTimer_, &QTimer::timeout, this, [this] { pressEsc(); });
    }

    // Returns once the run is over: the whole run happens inside the click.
    RunFigures run() {
        QTimer::singleShot(kRunTimeoutMs, this, [] {
            std::fprintf(stderr, "bench_run: no closing report after %d minutes\n", kRunTimeoutMs / 60000);
            std::fflush(stdout);
            std::_Exit(1);
        });
        QTest::mouseClick(form_.Button1, Qt::LeftButton);
        poller_.stop();
        figures_.reportSeen = stage_ == Stage::Done;
        const double seconds = double(runEnd_ - runStart_) / 1e9;
        figures_.seconds = seconds;
        figures_.repaintsPerSecond = seconds > 0 ? paints_.paints() / seconds : 0;
        figures_.longestPaintGapMs = paints_.longestGapMs();
        figures_.readMegabytes = readAtEnd_ - readAtStart_;
        if (escAt_)
            figures_.escMs = double(runEnd_ - *escAt_) / 1e6;
        return figures_;
    }

private:
    enum class Stage { BeforeRun, Running, Done };

    void poll() {
        if (stage_ == Stage::Running) {
            // A repaint asked at every chance: the count tells how often the window can
            // repaint during the run, whatever the run itself changed.
            form_.gauge1->update();
            // Offscreen, no window manager gives the window back its activation once a
            // box closes; without it, no widget would have the keyboard focus.
            if (!QApplication::activeWindow())
                form_.activateWindow();
        }
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == handled_ || !box->isVisible())
            return;
        handled_ = box;
        const QString message = box->property("message").toString();
        if (stage_ == Stage::BeforeRun && message.startsWith(QLatin1String("Comparer "))) {
            runStart_ = clock_.nsecsElapsed();
            readAtStart_ = megabytesReadSoFar();
            stage_ = Stage::Running;
            paints_.start();
            if (escAfterMs_)
                escTimer_.start(*escAfterMs_);
            pressOk(box);
        } else if (stage_ == Stage::Running && message.contains(QStringLiteral(" fichiers analysés en "))) {
            runEnd_ = clock_.nsecsElapsed();
            readAtEnd_ = megabytesReadSoFar();
            stage_ = Stage::Done;
            paints_.stop();
            escTimer_.stop();
            std::fprintf(stderr, "bench_run: closing report: %s\n", qPrintable(message.simplified()));
            pressOk(box);
        } else if (stage_ == Stage::Running && loadErrorsExpected_ && message.startsWith(QLatin1String("ERREUR 3"))) {
            ++figures_.loadErrors;
            std::fprintf(stderr, "bench_run: load error: %s\n", qPrintable(message.simplified()));
            pressOk(box);
        } else {
            ++figures_.unexpectedBoxes;
            std::fprintf(stderr, "bench_run: unexpected box \"%s\": %s\n", qPrintable(box->windowTitle()),
                         qPrintable(message.simplified()));
            if (QPushButton* button = defaultButton(box))
                button->click();
        }
    }

    static void pressOk(QWidget* box) {
        if (QPushButton* ok = buttonCaptioned(box, QStringLiteral("OK")))
            ok->click();
    }

    // Esc as the user types it: to the widget that has the focus.
    void pressEsc() {
        // The moment the timer was due: a late timer is part of what the user waits.
        escAt_ = runStart_ + qint64(*escAfterMs_) * 1000000;
        figures_.readMegabytesAtEsc = megabytesReadSoFar() - readAtStart_;
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            std::fprintf(stderr, "bench_run: no widget has the focus; Esc goes to the window\n");
            target = &form_;
        }
        QTest::keyClick(target, Qt::Key_Escape);
        if (!StopRequested)
            std::fprintf(stderr, "bench_run: Esc did not ask the run to stop\n");
    }

    TForm1& form_;
    std::optional<int> escAfterMs_;
    bool loadErrorsExpected_;
    QElapsedTimer clock_;
    PaintCounter paints_;
    QTimer poller_;
    QTimer escTimer_;
    QPointer<QWidget> handled_;
    Stage stage_ = Stage::BeforeRun;
    qint64 runStart_ = 0;
    qint64 runEnd_ = 0;
    double readAtStart_ = 0;
    double readAtEnd_ = 0;
    std::optional<qint64> escAt_;
    RunFigures figures_;
};

// Clicks a file of the folder list and closes the first box that shows: the time from the
// click to the box, and the box's text.
class SelectionDriver : public QObject {
public:
    explicit SelectionDriver(TForm1& form) : form_(form) {
        connect(&poller_, &QTimer::timeout, this, [this] { poll(); });
        poller_.start(kPollIntervalMs);
    }

    // Nothing when the file is not listed or no box showed.
    std::optional<double> select(const QString& name) {
        platform::FileListBox* list = form_.JvFileListBox1;
        const int row = int(list->items().indexOf(name));
        if (row < 0)
            return std::nullopt;
        clock_.start();
        selecting_ = true;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
        selecting_ = false;
        return boxMs_;
    }
    const QString& boxText() const { return boxText_; }

private:
    void poll() {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == handled_ || !box->isVisible())
            return;
        handled_ = box;
        const QString message = box->property("message").toString();
        if (selecting_ && !boxMs_) {
            boxMs_ = double(clock_.nsecsElapsed()) / 1e6;
            boxText_ = message;
        } else {
            std::fprintf(stderr, "bench_run: unexpected box: %s\n", qPrintable(message.simplified()));
        }
        if (QPushButton* button = defaultButton(box))
            button->click();
    }

    TForm1& form_;
    QTimer poller_;
    QElapsedTimer clock_;
    QPointer<QWidget> handled_;
    bool selecting_ = false;
    std::optional<double> boxMs_;
    QString boxText_;
};

void printFigures(const TForm1& form, int mode, int files, double megabytes, const RunFigures& figures) {
    std::printf("files=%d mb=%.1f mode=%d seconds=%.3f peak_mb=%.1f repaints_per_s=%.1f max_paint_gap_ms=%.0f "
                "duplicates=%s load_errors=%d read_mb=%.1f",
                files, megabytes, mode, figures.seconds, peakMegabytes(), figures.repaintsPerSecond,
                figures.longestPaintGapMs, qPrintable(form.StatusBar1->panelText(3)), figures.loadErrors,
                figures.readMegabytes);
    if (figures.escMs)
        std::printf(" esc_ms=%.1f read_mb_at_esc=%.1f", *figures.escMs, *figures.readMegabytesAtEsc);
    std::printf("\n");
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    platform::Application application(argc, argv);
    const std::optional<Options> options = parseOptions(QCoreApplication::arguments());
    if (!options) {
        std::fprintf(stderr, "usage: bench_run <folder> <mode 0|1|2> [--esc-after-ms N] [--load-errors-expected]\n"
                             "       bench_run <folder> --select <name>\n");
        return 2;
    }
    try {
        writeSettings(*options);
    } catch (const platform::AppError& error) {
        std::fprintf(stderr, "bench_run: %s\n", error.what());
        return 2;
    }
    platform::TrySetStyle(QStringLiteral("Metropolis UI Blue"), false);

    TForm1 window;
    // Answers any box from the window's opening on, so that none can hold the run up.
    std::optional<RunDriver> runDriver;
    std::optional<SelectionDriver> selectionDriver;
    if (options->select)
        selectionDriver.emplace(window);
    else
        runDriver.emplace(window, options->escAfterMs, options->loadErrorsExpected);
    platform::runGuarded([&window] { window.FormCreate(); });
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        std::fprintf(stderr, "bench_run: the window was not exposed\n");
    window.chk_BEEP->setChecked(false);

    if (selectionDriver) {
        const std::optional<double> ms = selectionDriver->select(*options->select);
        QFile::remove(GetIniPath());
        if (!ms) {
            std::fprintf(stderr, "bench_run: no box after selecting %s\n", qPrintable(*options->select));
            return 1;
        }
        std::printf("select_ms=%.1f box=%s\n", *ms, qPrintable(selectionDriver->boxText().simplified()));
        return 0;
    }

    const int files = window.JvFileListBox1->count();
    const double megabytes = listedMegabytes(window);
    const RunFigures figures = runDriver->run();
    if (!figures.reportSeen) {
        std::fprintf(stderr, "bench_run: the run ended without its closing report\n");
        return 1;
    }
    printFigures(window, options->mode, files, megabytes, figures);
    QFile::remove(GetIniPath());
    return figures.unexpectedBoxes > 0 ? 3 : 0;
}
