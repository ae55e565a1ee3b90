// The libFuzzer entry points of fuzz_<name>: the target named at build time,
// in an offscreen GUI application whose program folder is a private one.
#include "FuzzTarget.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

// Refusals are logged by every reader; at thousands of inputs a second the
// log would be all the fuzzer does. Fatal messages still abort.
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/velmora-fuzz-home-XXXXXX"));
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    static int argc = 1;
    static char name[] = "fuzz_" VELMORA_FUZZ_TARGET;
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    qInstallMessageHandler(quiet);
    if (!findFuzzTarget(VELMORA_FUZZ_TARGET))
        qFatal("no fuzz target %s", VELMORA_FUZZ_TARGET);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzTarget* const target = findFuzzTarget(VELMORA_FUZZ_TARGET);
    // No copy: a reader that reads past the input meets the sanitizer.
    target->read(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
