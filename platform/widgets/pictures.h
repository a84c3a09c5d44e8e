#pragma once
// The program's pictures, drawn by the program: the application icon, the three
// caption-panel icons and the ten 16 x 16 pictures of the menus and actions.
#include <QIcon>
#include <QList>

namespace platform {

QIcon applicationIcon();
QIcon listPanelIcon();       // a window holding lines with green bullets
QIcon textPanelIcon();       // a yellow index card with a name line
QIcon duplicatesPanelIcon(); // a push pin over blue tiles

// 0 exit, 1 notebook, 2 floppy disk, 3 black cross, 4 green tick, 5 two circular
// arrows, 6 notepad with a pen, 7 table, 8 two pages, 9 exit.
QList<QIcon> imageList16();

}  // namespace platform
