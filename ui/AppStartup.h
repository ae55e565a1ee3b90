#pragma once

#include <QStringList>

// The program's start: refuses a second copy, creates the permanent forms in
// their fixed order and runs the event loop until the main window closes.
// An exception that escapes is shown. Returns 0 in every case.
class AppStartup
{
public:
    // `lockFolder`: where the single-instance lock lives; the user's runtime
    // folder when empty.
    static int Run(const QStringList& arguments, const QString& lockFolder = {});
};
