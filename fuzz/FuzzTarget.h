#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <span>
#include <string_view>

// One reader of outside input, as the fuzzers and the regression test drive
// it. `read` takes the bytes exactly as they would come from a file, a serial
// line or a socket and returns whether the reader accepted them; a refusal is
// fine, a crash, an overrun or undefined behaviour is a finding. `seeds` are
// inputs the program's own writers produce (or, for records only a controller
// writes, the documented layout filled in), so every fuzzer starts from input
// the reader takes.
struct FuzzTarget
{
    const char* name; // the program is fuzz_<name>; its found inputs live in regressions/<name>/
    bool (*read)(const QByteArray& input);
    QList<QByteArray> (*seeds)();
};

// Every target, in the order the fuzzing script runs them.
std::span<const FuzzTarget> fuzzTargets();
const FuzzTarget* findFuzzTarget(std::string_view name);

// The targets of each group, defined beside the readers they drive.
void addDocumentTargets(QList<FuzzTarget>& into);
void addRichTextTargets(QList<FuzzTarget>& into);
void addLineTargets(QList<FuzzTarget>& into);
void addPictureTargets(QList<FuzzTarget>& into);

// Reads every byte of `bytes`, so that the sanitizers see a reader that hands
// out more than it holds.
void fuzzTouch(const QByteArray& bytes);

// Readers that take a path get the input through a file of this name in a
// folder of the process's own, rewritten for every input.
QString fuzzScratchFile(const QString& name, const QByteArray& bytes);
// The folder of the scratch files; also the program folder of the settings.
QString fuzzScratchFolder();

// A rich-text container with everything the editor can put in one: formats,
// a table with merged cells, a frame and a picture.
QByteArray fuzzRichTextSample();
