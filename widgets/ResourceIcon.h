#pragma once

#include <QIcon>

class QString;

// The program's picture ":/icons/<name>.png" as an icon, read once per run:
// an icon reads its whole file when it is made, the main window's actions
// share pictures, and the project tree and status bar ask for theirs at
// every paint. Main thread only.
QIcon ResourceIcon(const QString& name);
