#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "NLanguage.h"

class QDomElement;
class QDomNode;

// The application's own settings from "config.xml" in the program folder,
// the project files to reopen at the next start, and the working folders
// ProjFile/, temp/ and language/. Read when created, written when destroyed.
class NSetting
{
public:
    // Default screen parameters kept under `NewFile`: stored and read back
    // unchanged, applied by nothing.
    struct NewFileParams {
        int module = 11;
        int width = 128;
        int height = 32;
        int dataPola = 1;
        int dataMirror = 0;
        int color = 0;
        int OEPola = 1;
        int scanMode = 6;
        int use138 = 1;
        bool operator==(const NewFileParams&) const = default;
    };

    // Something the user must be told once at start-up: the language key of
    // the message and the details (a file or folder and the reason).
    struct Notice {
        QString key;
        QString detail;
    };

    // One accepted access code, kept only as an iterated, salted SHA-256 digest.
    struct AccessCode {
        QByteArray salt;
        QByteArray digest;
        int rounds = 0;
    };

    // The program folder is AppFolder::path().
    NSetting();
    explicit NSetting(const QString& programFolder);
    ~NSetting();
    NSetting(const NSetting&) = delete;
    NSetting& operator=(const NSetting&) = delete;

    void UseDefaultParams();
    void ExtractParams(const QDomNode& node);

    void AddFile(const QString& path);
    int GetItemCount() const { return int(m_files.size()); }
    QString IndexOf(int index) const { return m_files.value(index); }
    void ItemClear() { m_files.clear(); }

    // Writes "config.xml" atomically. The destructor calls it; the main window
    // may call it earlier to show a failure. False with `error` set on failure.
    bool Save(QString* error = nullptr) const;

    // The start-up messages collected so far, emptied by the call.
    QList<Notice> TakeStartupNotices();

    // True when `code` is exactly one of the accepted access codes.
    bool AcceptsCode(const QString& code) const;
    // Replaces the accepted codes: one or two, each 1 to 8 characters.
    bool SetAccessCodes(const QStringList& codes);
    // The digests of the accepted codes, derived when first asked for.
    const QList<AccessCode>& AccessCodes() const;

    // The language the program starts in on a system with this locale.
    static NLanguage::NLangType LanguageForLocale(const QLocale& locale);

    QString ConfigPath() const;
    static QStringList DefaultAccessCodes();
    static constexpr int MaxAccessCodeLength = 8;

    // Fields read and written directly by the dialogs and the renderer.
    NLanguage::NLangType language = NLanguage::English;
    int TextScanRange = 30;
    int PicScanRange = 127;
    int PreviewPos = 0;
    int Baudrate = 57600;
    int PacketSize = 1020;
    QString ProgramFolder; // with a trailing separator
    QString ProjectFolder; // ProgramFolder + "ProjFile/"
    QString TempFolder;    // ProgramFolder + "temp/"
    QString CommPort = QStringLiteral("COM1");
    int TextOrder = 0;
    quint32 TextFilterColor = 0;
    quint32 PicFilterColor = 16777215;
    bool UsePassword = true;
    NewFileParams NewFile;

private:
    void Load();
    void KeepDamagedCopy(const QString& reason);
    void ReadSystem(const QDomElement& element);
    void ReadNewFile(const QDomElement& element);
    void ReadAccessCodes(const QDomElement& element);
    QByteArray Compose() const;
    static AccessCode MakeAccessCode(const QString& code);

    QStringList m_files;
    // Deriving a digest takes thousands of hash rounds, too slow to do at
    // every start for codes nobody may ask for: codes given as text (the
    // defaults) stay pending until a digest is needed or an entry is
    // checked. Codes read from "config.xml" are digests from the start.
    mutable QList<AccessCode> m_accessCodes;
    mutable QStringList m_pendingCodes;
    QList<Notice> m_notices;
    QStringList m_badValues;
    // Set when a damaged "config.xml" could not be moved aside: it is then
    // not overwritten, so nothing the user could still rescue is lost.
    bool m_keepOldFile = false;
};
