#pragma once

#include <QString>

#include <memory>

class QTranslator;

// Qt's own texts (standard buttons, the file dialog) and the layout direction
// in the interface language: keeps Qt's translation for one of the nine
// languages installed on the application while it lives, and English where Qt
// ships none. The direction is the language's own, set at the start and at
// every switch alike, not left to whatever Qt's translation file says.
class QtTranslation
{
public:
    explicit QtTranslation(int language);
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Installs the translation and the direction of `language` in place of
    // those before. False, with Qt's texts left in English, when Qt ships no
    // translation for it; the direction is set either way.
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
