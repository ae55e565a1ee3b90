#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (standard buttons, the file dialog) in the interface
// language: keeps Qt's translation for one of the nine languages installed
// on the application while it lives, and English where Qt ships none.
class QtTranslation
{
public:
    explicit QtTranslation(int language);
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Installs the translation of `language` in place of the one before.
    // False, with Qt's texts left in English, when Qt ships none for it.
    bool Switch(int language);
    bool Installed() const { return m_translator != nullptr; }

    // "qtbase_ja" and so on; empty outside 0 to 8.
    static QString FileName(int language);
    // Where Qt's translations are installed.
    static QString Folder();

private:
    void Remove();

    std::unique_ptr<QTranslator> m_translator;
};
