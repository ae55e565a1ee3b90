#pragma once

#include <QByteArray>
#include <QImage>
#include <QLibrary>
#include <QSet>
#include <QString>

// The program's hold on the border-pattern library libVantile. It loads the
// library by name from its folder on first use and looks every export up by
// name at each call. A missing library or export is reported once (a
// warning in the log and a notice the main window can show) and then gives
// 0, empty data and null pictures; a missing function is never called.
//
// Used from the main thread only.
class VantileLibrary {
public:
    // `folder` holds the library; an empty folder means beside the program.
    explicit VantileLibrary(QString folder = {});
    ~VantileLibrary();

    VantileLibrary(const VantileLibrary&) = delete;
    VantileLibrary& operator=(const VantileLibrary&) = delete;

    // The instance behind the program's wrapper functions.
    static VantileLibrary& Default();

    // Unloads and looks in `folder` from the next call on.
    void SetFolder(const QString& folder);

    bool Load();
    void Free();

    // True once the library or one of its exports was found missing.
    bool IsMissing() const;
    // The text telling the user what is missing: given once, empty after
    // that and while nothing is missing.
    QString TakeAbsenceNotice();

    int Count(int kind);
    int Width(int kind, int index);
    int Length(int kind, int index);
    QImage Bitmap(int kind, int index);
    QByteArray Data(int kind, int index);
    QByteArray DataFromBmp(const QByteArray& picture);
    int WidthFromBmp(const QByteArray& picture);
    int LengthFromBmp(const QByteArray& picture);

private:
    // The export, or null (reported once) when it or the library is missing.
    QFunctionPointer Resolve(const char* name);
    void ReportAbsence(const QString& notice);

    QString m_folder;
    QLibrary m_library;
    bool m_loadFailed = false;
    bool m_loadFailureReported = false;
    bool m_missing = false;
    bool m_noticeTaken = false;
    QString m_notice;
    QSet<QByteArray> m_reportedExports;
};
