#pragma once
// The main window: its controls, menus and actions, and every handler of the window.
#include <QMainWindow>
#include <QString>
#include <cstdint>

class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace platform {
class Action;
class BottomSplit;
class CaptionPanel;
class DirectoryEdit;
class FileListBox;
class Gauge;
class MaskEdit;
class RadioGroup;
class SortedListBox;
class StatusPanels;
class TextPane;
}  // namespace platform

class ComparisonRun;


class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds every control with its initial values; Form1 refers to the window from here on.
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Window creation, show, keys and close.
    void FormCreate();
    void FormShow();
    void FormKeyPress(QChar& key);
    void FormClose(bool& closeAccepted);

    // Folder list and reference text.
    void JvDirectoryEdit1Change();
    void Edit1Change();
    void Button2Click();
    void JvFileListBox1Change();
    void Raffraichirlaliste2Click();
    void CHARGE1Execute();

    // Candidate list and scan modes.
    void CHARGE2Execute();
    void RadioGroup1Click();
    void JvFileListBox2Change();
    void JvFileListBox2Click();

    // Comparison run.
    void COMPARERExecute();

    // Settings and commands.
    void INI_SAVEExecute();
    void Explorerdossier2Click();
    void OuvrirlacorbeilleClick();

    // The run state: the run button reads "STOP" exactly while a run is active.
    bool runActive() const;

    // Controls, under the names the handlers use.
    platform::CaptionPanel* PANEL_LISTE;
    platform::FileListBox* JvFileListBox1;
    platform::CaptionPanel* JvCaptionPanel2;
    platform::TextPane* Memo1;
    QList<QIcon>* ImageList16;
    platform::Action* FichierFileExit1;
    QMenu* PopupMenu1;
    QAction* Raffraichirlaliste2;
    QAction* N6;
    QAction* Explorerdossier2;
    platform::Action* CHARGE1;
    platform::Action* COMPARER;
    platform::TextPane* Memo2;
    QWidget* Panel_GAUGE;
    platform::Gauge* gauge1;
    platform::CaptionPanel* JvCaptionPanel1;
    platform::SortedListBox* ListBox1;
    QWidget* Panel2;
    platform::StatusPanels* StatusBar1;
    platform::FileListBox* JvFileListBox2;
    platform::Action* CHARGE2;
    QWidget* Panel1;
    platform::MaskEdit* Edit1;
    QLabel* Label1;
    QWidget* Panel3;
    platform::DirectoryEdit* JvDirectoryEdit1;
    QLabel* Label2;
    QPushButton* Button2;
    QMenu* Fi1;
    QAction* Quitter1;
    QAction* N2;
    QAction* Quitter2;
    QMenu* Options1;
    platform::Action* INI_SAVE;
    QAction* Enregistrerlaconfiguration1;
    QPushButton* Button1;
    QMenu* PopupMenu2;
    QAction* MenuItem5;
    QAction* chk_BEEP;
    QAction* N1;
    QWidget* Panel4;
    QCheckBox* chk_AUTO;
    platform::RadioGroup* RadioGroup1;
    platform::BottomSplit* Splitter1;
    platform::BottomSplit* Splitter2;
    platform::BottomSplit* Splitter3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildMenusAndActions();
    void bindEvents();
    // Controls that would change the lists or panes under a run are locked meanwhile.
    void lockInputsForRun(bool locked);
    QString referenceName() const;

    ComparisonRun* run_ = nullptr;
    bool shown_ = false;
    friend class ComparisonRun;
};

// Module variables shared by the handlers.
extern TForm1* Form1;
extern bool StopRequested;
extern int32_t DuplicateCount;
