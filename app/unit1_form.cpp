// The main window as built: controls, places, sizes, captions, menus, actions, and
// which event of which control runs which handler.
#include "app/unit1.h"

#include "app/run/comparison_run.h"
#include "platform/widgets/action.h"
#include "platform/widgets/application.h"
#include "platform/widgets/bottom_split.h"
#include "platform/widgets/caption_panel.h"
#include "platform/widgets/directory_edit.h"
#include "platform/widgets/file_list_box.h"
#include "platform/widgets/gauge.h"
#include "platform/widgets/mask_edit.h"
#include "platform/widgets/pictures.h"
#include "platform/widgets/radio_group.h"
#include "platform/widgets/sorted_list_box.h"
#include "platform/widgets/status_panels.h"
#include "platform/widgets/text_pane.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor before any control is built, and cleared by the destructor only while it
// still points at the window being destroyed.
TForm1* Form1 = nullptr;
bool StopRequested = false;
int32_t DuplicateCount = 0;

namespace {

// A row of fixed height with a borderless horizontal layout and 2-pixel gaps; callers add its
// widgets through row->layout() afterwards.
QWidget* makeRow(int height, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    return row;
}

// The width given is a floor: a text whose size hint is wider widens the label to it, so the text
// is never cut and the rows' field columns line up when it fits.
QLabel* makeRowLabel(const QString& text, int width, QWidget* row) {
    auto* label = new QLabel(text, row);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(width);
    label->setFixedWidth(qMax(width, label->sizeHint().width()));
    return label;
}

// Hints are kept with their controls; tooltips stay off.
void setHint(QWidget* widget, const QString& hint) { widget->setProperty("hint", hint); }

}  // namespace

// The order matters: ImageList16 must exist before buildMenusAndActions indexes it, the controls
// must exist before the menus attach actions to them, and bindEvents wires members that both of
// these create.
TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Form1 = this;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Vantorel : V1 2019 Ostrame ***{:- 19.11 "));
    setWindowIcon(platform::applicationIcon());
    ImageList16 = new QList<QIcon>(platform::imageList16());
    buildControls();
    buildMenusAndActions();
    bindEvents();
    run_ = new ComparisonRun(this);
    // An application-wide filter: every object's events pass through eventFilter first, which is
    // how keys reach FormKeyPress before the focused control.
    qApp->installEventFilter(this);  // key preview
    // The menu bar's height is added so the area under it keeps its 486 pixels.
    resize(895, 486 + menuBar()->sizeHint().height());
    JvFileListBox1->setFocus();
}

TForm1::~TForm1() {
    // Removed first, so no event of any object reaches this window while its members are being
    // deleted.
    qApp->removeEventFilter(this);
    delete run_;
    delete ImageList16;
    if (Form1 == this)
        Form1 = nullptr;
}

// The client area stacks a row of three columns, which takes all spare height, over the gauge
// strip and the status strip; the side columns have fixed widths (297 and 185), so only the middle
// column grows with the window.
void TForm1::buildControls() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(central);
    auto* clientLayout = new QVBoxLayout(central);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    clientLayout->addLayout(columns, 1);

    // Left column "Liste": folder row, mask row, folder list over candidate list.
    PANEL_LISTE = new platform::CaptionPanel(QStringLiteral("Liste"), platform::listPanelIcon(), central);
    PANEL_LISTE->setObjectName(QStringLiteral("PANEL_LISTE"));
    PANEL_LISTE->setFixedWidth(297);
    columns->addWidget(PANEL_LISTE);

    Panel3 = makeRow(25, PANEL_LISTE);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Label2 = makeRowLabel(QStringLiteral("Dossier : "), 45, Panel3);
    JvDirectoryEdit1 = new platform::DirectoryEdit(Panel3);
    JvDirectoryEdit1->setObjectName(QStringLiteral("JvDirectoryEdit1"));
    setHint(JvDirectoryEdit1, QStringLiteral("Dossier des EMAILS à analyser"));
    Panel3->layout()->addWidget(Label2);
    Panel3->layout()->addWidget(JvDirectoryEdit1);
    PANEL_LISTE->contentLayout()->addWidget(Panel3);

    Panel1 = makeRow(22, PANEL_LISTE);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = makeRowLabel(QStringLiteral("Masque : "), 47, Panel1);
    Edit1 = new platform::MaskEdit(QStringLiteral("*.*"), Panel1);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Button2 = new QPushButton(QStringLiteral("X"), Panel1);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setFixedWidth(25);
    Panel1->layout()->addWidget(Label1);
    Panel1->layout()->addWidget(Edit1);
    Panel1->layout()->addWidget(Button2);
    PANEL_LISTE->contentLayout()->addWidget(Panel1);

    JvFileListBox1 = new platform::FileListBox(true);
    JvFileListBox1->setObjectName(QStringLiteral("JvFileListBox1"));
    setHint(JvFileListBox1, QStringLiteral("Liste des fichiers"));
    JvFileListBox2 = new platform::FileListBox(false);
    JvFileListBox2->setObjectName(QStringLiteral("JvFileListBox2"));
    setHint(JvFileListBox2, QStringLiteral("Liste des fichiers"));
    JvFileListBox2->setMask(QStringLiteral("a*.*"));
    Splitter1 = new platform::BottomSplit(JvFileListBox1, JvFileListBox2, 160, PANEL_LISTE);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    PANEL_LISTE->contentLayout()->addWidget(Splitter1, 1);

    // Middle column "Texte": reference pane over candidate pane.
    JvCaptionPanel2 = new platform::CaptionPanel(QStringLiteral("Texte"), platform::textPanelIcon(), central);
    JvCaptionPanel2->setObjectName(QStringLiteral("JvCaptionPanel2"));
    columns->addWidget(JvCaptionPanel2, 1);
    Memo1 = new platform::TextPane;
    Memo1->setObjectName(QStringLiteral("Memo1"));
    setHint(Memo1, QStringLiteral("Message au format Brut"));
    Memo2 = new platform::TextPane;
    Memo2->setObjectName(QStringLiteral("Memo2"));
    setHint(Memo2, QStringLiteral("Message au format Brut"));
    Splitter2 = new platform::BottomSplit(Memo1, Memo2, 160, JvCaptionPanel2);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    JvCaptionPanel2->contentLayout()->addWidget(Splitter2, 1);

    // Right column "Doublons traités": modes, run button over the duplicates list.
    JvCaptionPanel1 = new platform::CaptionPanel(QStringLiteral("Doublons traités"),
                                                 platform::duplicatesPanelIcon(), central);
    JvCaptionPanel1->setObjectName(QStringLiteral("JvCaptionPanel1"));
    JvCaptionPanel1->setFixedWidth(185);
    columns->addWidget(JvCaptionPanel1);

    Panel4 = new QWidget(JvCaptionPanel1);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedHeight(111);
    auto* modesLayout = new QVBoxLayout(Panel4);
    modesLayout->setContentsMargins(0, 0, 0, 0);
    modesLayout->setSpacing(0);
    RadioGroup1 = new platform::RadioGroup(
        QStringLiteral("Mode Scan"),
        {QStringLiteral("Rapide (Nom...)"), QStringLiteral("Modéré (ABC...)"), QStringLiteral("Approfondi (...)")},
        Panel4);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    // The first of the three modes is chosen at start.
    RadioGroup1->setItemIndex(0);
    modesLayout->addWidget(RadioGroup1, 1);
    chk_AUTO = new QCheckBox(QStringLiteral("Mode automatique"), Panel4);
    chk_AUTO->setObjectName(QStringLiteral("chk_AUTO"));
    chk_AUTO->setLayoutDirection(Qt::RightToLeft);  // its text on the left of the box
    chk_AUTO->setFixedHeight(20);
    auto* autoRow = new QHBoxLayout;
    autoRow->setContentsMargins(12, 3, 12, 3);
    autoRow->addWidget(chk_AUTO);
    modesLayout->addLayout(autoRow);
    JvCaptionPanel1->contentLayout()->addWidget(Panel4);

    Button1 = new QPushButton(JvCaptionPanel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    // No caption is set here, while runActive() reads the run state from this button's text;
    // expanding lets it fill the upper part of its split.
    Button1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    ListBox1 = new platform::SortedListBox;
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Splitter3 = new platform::BottomSplit(Button1, ListBox1, 160, JvCaptionPanel1);
    Splitter3->setObjectName(QStringLiteral("Splitter3"));
    JvCaptionPanel1->contentLayout()->addWidget(Splitter3, 1);

    // Bottom strips: the gauge (shown during a run), then the status bar.
    Panel_GAUGE = new QWidget(central);
    Panel_GAUGE->setObjectName(QStringLiteral("Panel_GAUGE"));
    Panel_GAUGE->setFixedHeight(33);
    auto* gaugeLayout = new QHBoxLayout(Panel_GAUGE);
    gaugeLayout->setContentsMargins(3, 3, 3, 3);
    gauge1 = new platform::Gauge(Panel_GAUGE);
    gauge1->setObjectName(QStringLiteral("gauge1"));
    gaugeLayout->addWidget(gauge1);
    // A hidden widget takes no room in the layout, so the status strip sits right under the
    // columns until the gauge is shown.
    Panel_GAUGE->hide();
    clientLayout->addWidget(Panel_GAUGE);

    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(22);
    auto* statusLayout = new QHBoxLayout(Panel2);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    StatusBar1 = new platform::StatusPanels(4, 50, Panel2);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedWidth(303);
    statusLayout->addWidget(StatusBar1);
    // The stretch keeps the 303-pixel status panels at the left, with the rest of the strip empty.
    statusLayout->addStretch(1);
    clientLayout->addWidget(Panel2);

    // Tab order: folder list, candidate list, mask, "X", folder, panes, duplicates,
    // run button, automatic mode, scan mode.
    Memo1->setTabChangesFocus(true);
    Memo2->setTabChangesFocus(true);
    // The browse button takes no focus, so Tab passes from the folder field straight to the panes.
    JvDirectoryEdit1->browseButton()->setFocusPolicy(Qt::NoFocus);
    // The folder field takes its place in the chain as a whole (its line edit being its
    // focus proxy); ordering the line edit alone leaves the field's own entry behind,
    // and Tab would then cycle without ever coming back to the folder list.
    JvDirectoryEdit1->setFocusPolicy(Qt::TabFocus);
    QWidget* order[] = {JvFileListBox1, JvFileListBox2, Edit1, Button2, JvDirectoryEdit1,
                        Memo1, Memo2, ListBox1, Button1, chk_AUTO, RadioGroup1->button(0)};
    // Each call links one widget to the next: the 11 widgets give 10 calls, the last linking
    // chk_AUTO to the first mode's button.
    for (size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TForm1::buildMenusAndActions() {
    // Indices 2, 4, 5, 6 and 9 are used below, so the image list must hold at least ten pictures.
    const QList<QIcon>& pictures = *ImageList16;

    FichierFileExit1 = new platform::Action(QStringLiteral("&Quitter"), this);
    FichierFileExit1->setObjectName(QStringLiteral("FichierFileExit1"));
    FichierFileExit1->setIcon(pictures[9]);
    FichierFileExit1->setProperty("hint", QStringLiteral("Quitter|Quitte l'application"));
    CHARGE1 = new platform::Action(QStringLiteral("CHARGE Mémo 1"), this);
    CHARGE1->setObjectName(QStringLiteral("CHARGE1"));
    COMPARER = new platform::Action(QStringLiteral("COMPARER"), this);
    COMPARER->setObjectName(QStringLiteral("COMPARER"));
    COMPARER->setIcon(pictures[4]);
    CHARGE2 = new platform::Action(QStringLiteral("CHARGE2"), this);
    CHARGE2->setObjectName(QStringLiteral("CHARGE2"));
    INI_SAVE = new platform::Action(QStringLiteral("Enregistrer la configuration"), this);
    INI_SAVE->setObjectName(QStringLiteral("INI_SAVE"));
    INI_SAVE->setIcon(pictures[2]);
    // The run button is tied to COMPARER, whose handler bindEvents sets.
    COMPARER->attachButton(Button1);

    Fi1 = menuBar()->addMenu(QStringLiteral("Fichier"));
    Fi1->setObjectName(QStringLiteral("Fi1"));
    // No new item: the first entry of "Fichier" is the COMPARER action itself, showing its caption
    // and running the comparison; Quitter2 below is the exit action.
    Quitter1 = COMPARER;
    Fi1->addAction(Quitter1);
    N2 = Fi1->addSeparator();
    Quitter2 = FichierFileExit1;
    Fi1->addAction(Quitter2);

    Options1 = menuBar()->addMenu(QStringLiteral("Options"));
    Options1->setObjectName(QStringLiteral("Options1"));
    chk_BEEP = Options1->addAction(QStringLiteral("Activer le BIP"));
    chk_BEEP->setObjectName(QStringLiteral("chk_BEEP"));
    chk_BEEP->setCheckable(true);
    // The beep option starts checked.
    chk_BEEP->setChecked(true);
    N1 = Options1->addSeparator();
    // The same object as INI_SAVE, so the menu entry and the action share caption, icon and
    // handler.
    Enregistrerlaconfiguration1 = INI_SAVE;
    Options1->addAction(Enregistrerlaconfiguration1);

    // The folder list's pop-up menu; its shortcuts act only while the list has the focus.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Raffraichirlaliste2 = new QAction(pictures[5], QStringLiteral("Raffraichir la liste"), this);
    Raffraichirlaliste2->setObjectName(QStringLiteral("Raffraichirlaliste2"));
    Raffraichirlaliste2->setShortcut(QKeySequence(Qt::Key_F5));
    Raffraichirlaliste2->setShortcutContext(Qt::WidgetShortcut);
    Explorerdossier2 = new QAction(pictures[6], QStringLiteral("Explorer le dossier"), this);
    Explorerdossier2->setObjectName(QStringLiteral("Explorerdossier2"));
    Explorerdossier2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    Explorerdossier2->setShortcutContext(Qt::WidgetShortcut);
    PopupMenu1->addAction(Raffraichirlaliste2);
    N6 = PopupMenu1->addSeparator();
    PopupMenu1->addAction(Explorerdossier2);
    // With Qt::WidgetShortcut a shortcut works only while a widget it was added to has the focus;
    // adding the actions to the folder list is what makes F5 and Ctrl+E work there, since being in
    // the pop-up menu alone would not.
    JvFileListBox1->addAction(Raffraichirlaliste2);
    JvFileListBox1->addAction(Explorerdossier2);
    // The list then only emits customContextMenuRequested, which bindEvents connects to showing
    // PopupMenu1.
    JvFileListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // It shares the "Explorer le dossier" picture.
    MenuItem5 = PopupMenu2->addAction(pictures[6], QStringLiteral("Ouvrir la corbeille"));
    MenuItem5->setObjectName(QStringLiteral("MenuItem5"));
    // As for the folder list, bindEvents pops PopupMenu2 on the request.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
}

// Handlers reached through plain Qt signals are wrapped in runGuarded here; the onExecute,
// onChange and onClick members of the platform controls are given the handler directly.
void TForm1::bindEvents() {
    using platform::runGuarded;
    // Closing goes through closeEvent, so FormClose can still keep the window open.
    FichierFileExit1->onExecute = [this] { close(); };
    CHARGE1->onExecute = [this] { CHARGE1Execute(); };
    CHARGE2->onExecute = [this] { CHARGE2Execute(); };
    COMPARER->onExecute = [this] { COMPARERExecute(); };
    INI_SAVE->onExecute = [this] { INI_SAVEExecute(); };

    JvDirectoryEdit1->onChange = [this] { JvDirectoryEdit1Change(); };
    Edit1->onChange = [this] { Edit1Change(); };
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
    JvFileListBox1->onChange = [this] { JvFileListBox1Change(); };
    JvFileListBox2->onChange = [this] { JvFileListBox2Change(); };
    JvFileListBox2->onClick = [this] { JvFileListBox2Click(); };
    RadioGroup1->onClick = [this] { RadioGroup1Click(); };
    connect(Raffraichirlaliste2, &QAction::triggered, this,
            [this] { runGuarded([this] { Raffraichirlaliste2Click(); }); });
    connect(Explorerdossier2, &QAction::triggered, this,
            [this] { runGuarded([this] { Explorerdossier2Click(); }); });
    connect(MenuItem5, &QAction::triggered, this, [this] { runGuarded([this] { OuvrirlacorbeilleClick(); }); });
    connect(JvFileListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(JvFileListBox1->viewport()->mapToGlobal(at)); });
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu2->popup(ListBox1->viewport()->mapToGlobal(at)); });
    // A double click anywhere on the duplicates list, on an entry or not.
    ListBox1->viewport()->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double click, so the list's own double-click handling never runs
    // on it.
    if (event->type() == QEvent::MouseButtonDblClick && watched == ListBox1->viewport()) {
        platform::runGuarded([this] { OuvrirlacorbeilleClick(); });
        return true;
    }
    // As an application-wide filter this sees the key press at each object it is sent to,
    // including parents it propagates to when a widget ignores it.
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Every key typed in the window reaches the window's key handler first.
        // Seen once, by the widget that gets the key first.
        const QWidget* firstReceiver = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        // Keys typed in other windows are left out, and so are keys that type nothing, such as
        // arrows or Shift alone.
        if (widget == firstReceiver && widget->window() == this && !keyEvent->text().isEmpty()) {
            // Escape is passed as character 27 whatever text the event carries; any other key
            // passes the first character it types.
            QChar key = keyEvent->key() == Qt::Key_Escape ? QChar(27) : keyEvent->text().at(0);
            platform::runGuarded([this, &key] { FormKeyPress(key); });
        }
    }
    // Falling through to the base class lets the key still reach its widget after FormKeyPress has
    // seen it.
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs once, on the first show only, and after the base class has handled the event.
    if (!shown_) {
        shown_ = true;
        platform::runGuarded([this] { FormShow(); });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    bool accepted = true;
    try {
        // Called outside runGuarded so that an exception can decide the close: the catch below
        // sees it and keeps the window.
        FormClose(accepted);
    } catch (...) {
        accepted = false;  // a failed save keeps the window open
        platform::showCurrentException();
    }
    if (accepted)
        event->accept();
    else
        event->ignore();
}

// The comparison is exact and case-sensitive, so any other caption, an empty one included, counts
// as no run.
bool TForm1::runActive() const { return Button1->text() == QLatin1String("STOP"); }

void TForm1::lockInputsForRun(bool locked) {
    // These five inputs are disabled during a run; the folder list is handled apart below.
    for (QWidget* input : {static_cast<QWidget*>(JvDirectoryEdit1), static_cast<QWidget*>(Edit1),
                           static_cast<QWidget*>(Button2), static_cast<QWidget*>(JvFileListBox2),
                           static_cast<QWidget*>(RadioGroup1)})
        input->setEnabled(!locked);
    // The folder list stays live for "Explorer le dossier" and Ctrl+E, which touch nothing
    // of the run; its selection and its refresh are the run's meanwhile.
    JvFileListBox1->setReadOnly(locked);
    // Disabling the action also turns off its F5 shortcut.
    Raffraichirlaliste2->setEnabled(!locked);
}
