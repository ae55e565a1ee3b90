#pragma once

#include "WinColor.h"

#include <QWidget>

class QIODevice;
class QLabel;
class QProgressBar;

// One screen's row in the group-send form: its name, its address, the
// transfer's progress and the last reply text. The row is done once its
// outcome is known (an error, or the file sent), so "Clear" may remove it.
class TMultipeSendFrame : public QWidget
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 25;
    // Names longer than this are cut to ShortName characters and "...".
    static constexpr int LongName = 16;
    static constexpr int ShortName = 14;

    TMultipeSendFrame(QWidget* parent, int tag, const QString& simplifyText);

    int Tag() const { return m_tag; }
    bool Done() const { return m_done; }
    const QString& FileName() const { return m_fileName; }

    void SetFileName(const QString& name);
    void SetIPAddress(const QString& address);
    // The row's NetLogEvent; the data stream is not used.
    void SetFeedback(const QString& text, WinColor colour, QIODevice* data = nullptr);
    // The row's NetProgressEvent: flag 0 sets the maximum, flag 1 the position.
    void OnProgress(int value, int flag);

    QLabel* lbFileName = nullptr;
    QLabel* lbIPAddress = nullptr;
    QLabel* lbFeedback = nullptr;
    QProgressBar* progress = nullptr;

private:
    int m_tag;
    QString m_fileName;
    QString m_simplifyText;
    bool m_done = false;
};
