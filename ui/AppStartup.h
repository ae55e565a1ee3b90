#pragma once

#include <QStringList>

class SingleInstance;

// The program's start: refuses a second copy, creates the permanent forms in
// their fixed order and runs the event loop until the main window closes.
// An exception that escapes is shown. Before it returns, preview threads
// still ending get a bounded wait. Returns 0 in every case.
class AppStartup
{
public:
    // `lockFolder`: where the single-instance lock lives; the user's runtime
    // folder when empty.
    static int Run(const QStringList& arguments, const QString& lockFolder = {});

private:
    // A lock that cannot be created is not another copy running: the user
    // is told which file and why.
    static void ShowLockFailure(const SingleInstance& instance);
};
