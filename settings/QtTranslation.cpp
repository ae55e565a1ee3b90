#include "QtTranslation.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include "NLanguage.h"

namespace {
Q_LOGGING_CATEGORY(lcQtTranslation, "velmora.model.language.qt")
}

QtTranslation::QtTranslation(int language)
{
    Switch(language);
}

QtTranslation::~QtTranslation()
{
    Remove();
    // Qt chooses the direction again, as before this object.
    QGuiApplication::setLayoutDirection(Qt::LayoutDirectionAuto);
}

QString QtTranslation::FileName(int language)
{
    const QString locale = NLanguage::LocaleName(language);
    return locale.isEmpty() ? QString() : QStringLiteral("qtbase_") + locale;
}

QString QtTranslation::Folder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool QtTranslation::Switch(int language)
{
    QGuiApplication::setLayoutDirection(NLanguage::Direction(language));
    Remove();
    const QString name = FileName(language);
    auto translator = std::make_unique<QTranslator>();
    if (name.isEmpty() || !translator->load(name, Folder())) {
        // Qt's texts are English without a translation, which every user of
        // the program can be expected to read: not worth a message.
        qCInfo(lcQtTranslation) << "no Qt translation" << name << "in" << Folder() << "- Qt's texts stay English";
        return false;
    }
    if (QCoreApplication::instance())
        QCoreApplication::installTranslator(translator.get());
    m_translator = std::move(translator);
    return true;
}

void QtTranslation::Remove()
{
    if (m_translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(m_translator.get());
    m_translator.reset();
}
