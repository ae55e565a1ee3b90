#pragma once

#include "Netrova.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <cstdint>
#include <functional>

class NControl;
class NCreateDataThread;
class NLanguage;
class NSetting;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QtNetWindowHost;
class TMultipeSendFrame;

// Sends the screen images of several open screens to their controllers over
// Ethernet in one go. For each ticked screen the data-generation thread
// builds the image, the form saves it as a temporary ".qs" file and hands
// its path to the network library as a program file transfer (command 8);
// each screen's row follows the replies. Rows stay from one showing to the
// next until "Clear" removes the finished ones.
class TMultipeSendForm : public QDialog
{
    Q_OBJECT
public:
    // How requests reach the network library; QZP_PostPacket in the program.
    using NetPoster = std::function<std::uint32_t(const NetPacket*)>;

    static constexpr std::uint32_t FileTransferCommand = 8;

    TMultipeSendForm(QWidget* owner, const NControl& control, const NSetting& settings, const NLanguage& language,
                     NCreateDataThread& dataThread, QtNetWindowHost* netHost, NetPoster poster = QZP_PostPacket);

    // The handle under which the library's replies name this form.
    NetWindow NetHandle() const { return m_window; }
    // The rows, newest first.
    const QList<QPointer<TMultipeSendFrame>>& Rows() const { return m_rows; }
    // Where the image of a request with `tag` is saved before it is sent.
    QString TempFilePath(int tag) const;

    QPushButton* CheckAllBtn = nullptr;
    QPushButton* InverseBtn = nullptr;
    QPushButton* SendBtn = nullptr;
    QPushButton* ClearBtn = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* FileCheckList = nullptr;
    QScrollArea* ScrollBox = nullptr;

public slots:
    void FormShow();
    void CheckAllBtnClick();
    void InverseBtnClick();
    void ClearBtnClick();
    void SendBtnClick();

protected:
    // The form's window procedure: library replies by row tag, and the
    // data-generation thread's answers.
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ReplaceLanguage();
    QString Text(const char* key) const;
    void ImageBuilt(QEvent* event);
    void ImageRefused(QEvent* event);
    void ForRowsWith(int tag, const std::function<void(TMultipeSendFrame&)>& act) const;

    const NControl& m_control;
    const NSetting& m_settings;
    const NLanguage& m_language;
    NCreateDataThread& m_dataThread;
    NetPoster m_poster;
    NetWindow m_window = 0;

    QWidget* m_rowArea = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
    QList<QPointer<TMultipeSendFrame>> m_rows;
    int m_rowCounter = 0;
    int m_translatedLanguage = -1;
};
