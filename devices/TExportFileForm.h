#pragma once

#include "FormNotices.h"

#include <QByteArray>
#include <QDialog>
#include <QDateTime>

class NLanguage;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;

// Writes a screen image to the root of a removable drive as "default.qzs",
// where the controller picks it up, and optionally the clock file
// "time.qzs" with which the controller sets its clock.
class TExportFileForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int TimeRowHeight = 40;

    // `image` is the screen image to export (copied).
    TExportFileForm(QWidget* owner, const QByteArray& image, const NLanguage& language, FormNotices notices);

    // The clock file for a local date and time.
    // offset  size  content
    //   0      2    "QZ"
    //   2      4    seconds from 1970-01-01 00:00 to `when`, both local
    //               wall-clock time, rounded to the nearest second
    static QByteArray TimeFile(const QDateTime& when);

    // The drive chosen in driveList; empty when there is none.
    QString SelectedRoot() const;
    // What to do when no removable drive is listed.
    QString NoDriveHelp() const;

    QLabel* deviceLabel = nullptr;
    QComboBox* driveList = nullptr;
    QPushButton* updateDriveList = nullptr;
    QPushButton* exportFile = nullptr;
    QCheckBox* ExportTimeFile = nullptr;
    QDateTimeEdit* AdjustTime = nullptr;
    QPushButton* GetSystemTime = nullptr;

public slots:
    void updateDriveListClick();
    void ExportTimeFileClick();
    void GetSystemTimeClick();
    void exportFileClick();

private:
    QString Text(const char* key) const;
    // Writes `bytes` to `path` whole or not at all; false with the reason.
    static bool WriteFile(const QString& path, const QByteArray& bytes, QString* error);
    void ReportFailure(const QString& error);

    QByteArray m_image;
    const NLanguage& m_language;
    FormNotices m_notices;
};
