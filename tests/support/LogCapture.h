#pragma once

#include <QLoggingCategory>
#include <QStringList>

#include <mutex>

// Collects the warnings (and worse) of one log category while it lives,
// from any thread. One capture at a time.
class LogCapture
{
public:
    explicit LogCapture(const char* category)
    {
        std::lock_guard guard(s_lock);
        s_category = QLatin1String(category);
        s_messages.clear();
        m_previous = qInstallMessageHandler(&Collect);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList Messages() const
    {
        std::lock_guard guard(s_lock);
        return s_messages;
    }

    // How many collected lines hold `part`.
    int Count(const QString& part) const { return int(Messages().filter(part).size()); }

private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtDebugMsg || type == QtInfoMsg)
            return;
        std::lock_guard guard(s_lock);
        if (context.category && QLatin1String(context.category) == s_category)
            s_messages.append(text);
    }

    static inline std::mutex s_lock;
    static inline QString s_category;
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};
