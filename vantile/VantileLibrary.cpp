/*
 * Loads the pattern library at run time and calls its C functions through looked-up pointers. Each
 * query goes through Resolve, which calls Load first, so no explicit loading is needed. Byte
 * answers are then fetched in two calls by FetchBytes. A failed load is remembered until Free,
 * whereas the missing flag, the notice and the record of what was reported last as long as the
 * object.
 */
#include "VantileLibrary.h"

#include "Vantile.h"
#include "VantileLog.h"

#include <QCoreApplication>
#include <QDir>

#include <limits>

namespace {

// Largest answer taken from the library; a pattern's data and its preview
// are a few hundred bytes, a custom picture's data at most a few hundred
// kilobytes.
constexpr int32_t MaxAnswerBytes = 16 * 1024 * 1024;

// Casts a looked-up pointer to the type declared in Vantile.h. Callers name that type with
// decltype, which does not evaluate its operand, so the program need not link against the library.
// A null pointer stays null for the caller to test.
template <typename Function>
Function As(QFunctionPointer pointer)
{
    return reinterpret_cast<Function>(pointer);
}

// Asks `call(buffer, capacity)` for the size, then for the bytes; anything
// inconsistent gives no bytes.
template <typename Call>
QByteArray FetchBytes(Call call)
{
    const int32_t size = call(nullptr, 0);
    // Checked before allocating, because the size comes from outside the program: a negative or
    // huge value must not reach the QByteArray constructor.
    if (size <= 0 || size > MaxAnswerBytes)
        return {};
    QByteArray bytes(size, Qt::Uninitialized);
    // The array starts uninitialized, so it is only returned when the second call reports the same
    // size; a different number would mean the bytes may not have been written.
    if (call(reinterpret_cast<uint8_t*>(bytes.data()), size) != size)
        return {};
    return bytes;
}

// The interface takes sizes as int32_t; a longer array would be cut to a wrong size by the cast,
// so callers test this first.
bool FitsInterface(const QByteArray& picture)
{
    return picture.size() <= std::numeric_limits<int32_t>::max();
}

const uint8_t* BytesOf(const QByteArray& picture)
{
    return reinterpret_cast<const uint8_t*>(picture.constData());
}

} // namespace

VantileLibrary::VantileLibrary(QString folder)
    : m_folder(std::move(folder))
{
}

// Runs for separately made instances only, since the one from Default is never destroyed.
VantileLibrary::~VantileLibrary()
{
    Free();
}

VantileLibrary& VantileLibrary::Default()
{
    // Never destroyed: the main window unloads the library, and a QLibrary
    // must not be touched after Qt's own shutdown.
    static auto* const library = new VantileLibrary;
    return *library;
}

// Free comes first because it also clears the failed state, without which Load would give up
// before looking in the new folder.
void VantileLibrary::SetFolder(const QString& folder)
{
    Free();
    m_folder = folder;
}

bool VantileLibrary::Load()
{
    if (m_library.isLoaded())
        return true;
    // After one failure later calls return at once instead of searching the disk for every count
    // or width; Free lifts this.
    if (m_loadFailed)
        return false;
    const QString folder = m_folder.isEmpty() ? QCoreApplication::applicationDirPath() : m_folder;
    // The name has no prefix or suffix: QLibrary tries the platform's own forms, such as
    // libVantile.so on Linux.
    m_library.setFileName(QDir(folder).filePath(QStringLiteral("Vantile")));
    if (m_library.load())
        return true;
    m_loadFailed = true;
    // Reached again when a load fails after Free or SetFolder; the user and the log hear of it
    // only the first time.
    if (m_loadFailureReported)
        return false;
    m_loadFailureReported = true;
    qCWarning(lcVantile) << "border-pattern library not loaded:" << m_library.errorString();
    ReportAbsence(QStringLiteral("The border-pattern library \"Vantile\" could not be loaded. "
                                 "Pattern borders are not available."));
    return false;
}

void VantileLibrary::Free()
{
    if (m_library.isLoaded())
        m_library.unload();
    // Cleared even when nothing was loaded, so the next call tries again.
    m_loadFailed = false;
}

bool VantileLibrary::IsMissing() const
{
    return m_missing;
}

QString VantileLibrary::TakeAbsenceNotice()
{
    // The text is handed over once; IsMissing stays true afterwards.
    if (!m_missing || m_noticeTaken)
        return {};
    m_noticeTaken = true;
    return m_notice;
}

// Looks the function up on every call and keeps no pointer, so none can outlive an unload by Free.
// Results must be used at once and not stored.
QFunctionPointer VantileLibrary::Resolve(const char* name)
{
    if (!Load())
        return nullptr;
    const QFunctionPointer function = m_library.resolve(name);
    // Each missing name is logged once, however often it is asked for.
    if (function == nullptr && !m_reportedExports.contains(name)) {
        m_reportedExports.insert(name);
        qCWarning(lcVantile) << "border-pattern library has no function" << name;
        ReportAbsence(QStringLiteral("The border-pattern library \"Vantile\" lacks the function \"%1\". "
                                     "Some pattern borders are not available.")
                          .arg(QLatin1String(name)));
    }
    return function;
}

// The first absence wins: if two functions are missing, both are logged but the notice names only
// the first one asked for.
void VantileLibrary::ReportAbsence(const QString& notice)
{
    if (m_missing)
        return;
    m_missing = true;
    m_notice = notice;
}

int VantileLibrary::Count(int kind)
{
    const auto call = As<decltype(&get_vantile_count)>(Resolve("get_vantile_count"));
    return call != nullptr ? call(kind) : 0;
}

int VantileLibrary::Width(int kind, int index)
{
    const auto call = As<decltype(&get_vantile_width)>(Resolve("get_vantile_width"));
    return call != nullptr ? call(kind, index) : 0;
}

int VantileLibrary::Length(int kind, int index)
{
    const auto call = As<decltype(&get_vantile_length)>(Resolve("get_vantile_length"));
    return call != nullptr ? call(kind, index) : 0;
}

QImage VantileLibrary::Bitmap(int kind, int index)
{
    const auto call = As<decltype(&get_magic_bitmap)>(Resolve("get_magic_bitmap"));
    if (call == nullptr)
        return {};
    const QByteArray png =
        FetchBytes([&](uint8_t* buffer, int32_t capacity) { return call(kind, index, buffer, capacity); });
    // Naming the format keeps Qt from guessing it; bytes that do not decode give a null image, the
    // same as no answer.
    return png.isEmpty() ? QImage() : QImage::fromData(png, "PNG");
}

QByteArray VantileLibrary::Data(int kind, int index)
{
    const auto call = As<decltype(&get_magic_data)>(Resolve("get_magic_data"));
    if (call == nullptr)
        return {};
    return FetchBytes([&](uint8_t* buffer, int32_t capacity) { return call(kind, index, buffer, capacity); });
}

QByteArray VantileLibrary::DataFromBmp(const QByteArray& picture)
{
    const auto call = As<decltype(&get_magic_data_from_bmp)>(Resolve("get_magic_data_from_bmp"));
    if (call == nullptr || !FitsInterface(picture))
        return {};
    const auto size = static_cast<int32_t>(picture.size());
    // The lambda runs twice, for the size and for the bytes, and `picture` must stay unchanged
    // between the two.
    return FetchBytes(
        [&](uint8_t* buffer, int32_t capacity) { return call(BytesOf(picture), size, buffer, capacity); });
}

int VantileLibrary::WidthFromBmp(const QByteArray& picture)
{
    const auto call = As<decltype(&get_vantile_width_from_bmp)>(Resolve("get_vantile_width_from_bmp"));
    if (call == nullptr || !FitsInterface(picture))
        return 0;
    return call(BytesOf(picture), static_cast<int32_t>(picture.size()));
}

int VantileLibrary::LengthFromBmp(const QByteArray& picture)
{
    const auto call = As<decltype(&get_vantile_length_from_bmp)>(Resolve("get_vantile_length_from_bmp"));
    if (call == nullptr || !FitsInterface(picture))
        return 0;
    return call(BytesOf(picture), static_cast<int32_t>(picture.size()));
}
