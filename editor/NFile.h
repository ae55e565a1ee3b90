#pragma once

#include "FileResult.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class NControl;
class NProgram;
class NqzFile;
class QTreeWidgetItem;
class TG_NWindow;

// One open screen in the editor: its document, its programs as editor
// objects, its node at the root of the project tree and its screen window.
class NFile
{
public:
    static constexpr int MaxPrograms = 100;

    // A new screen: document defaults, the settings' project folder and a
    // unique name; no window and no node until CreateView().
    explicit NFile(NControl& owner);
    // An opened screen with its view and programs; it becomes the current
    // screen once the owner appends it.
    NFile(NControl& owner, std::unique_ptr<NqzFile> document);
    // Releases programs, window and node. It does not save: the owner
    // saves first, so that a failure can reach the user.
    ~NFile();

    NFile(const NFile&) = delete;
    NFile& operator=(const NFile&) = delete;

    void CreateView();

    FileResult Save();
    // True when the screen has edits its project file does not hold yet.
    bool HasUnsavedChanges() const;
    // False, with nothing changed and a tip that says why, when another open
    // screen has that path or the document refuses the name; its own name
    // changes nothing.
    bool Rename(const QString& newName);
    // Writes a copy at `path`, ".qzl" appended unless it already ends so.
    FileResult SaveAs(const QString& path) const;
    QString ProjectPath() const;

    void ShowScreenPanel();
    int GetFontSizeCount() const;

    void AddProgram();
    int GetProgramCount() const { return int(m_programs.size()); }
    int IndexOfProgram(const NProgram* program) const;
    NProgram* GetProgram(int index) const;
    // Takes the program out of the list and renumbers the program nodes.
    std::unique_ptr<NProgram> RemoveProgram(NProgram* program);
    void SwapPrograms(int a, int b);

    int GetCurrentProgramIndex() const { return m_currentProgram; }
    void SetCurrentProgramIndex(int index) { m_currentProgram = index; }

    void ApplyScreenSettings();

    // False, with the first offending program's message in `error` (or shown
    // as a tip when `error` is null), when a program has overlapping regions.
    bool CheckOverlaps(QString* error) const;
    // Appends the screen image to `stream` unless CheckOverlaps refuses. Only
    // reads documents, so the data-generation thread may run it.
    bool BuildSendData(QByteArray& stream, QString* error) const;

    void OnWindowZoom(int zoom);
    void OnWindowFocus();

    NControl& Owner() const { return m_owner; }
    NqzFile& Document() const { return *m_doc; }
    TG_NWindow* Window() const;
    QTreeWidgetItem* Node() const { return m_node.get(); }

private:
    void BuildView();

    NControl& m_owner;
    std::unique_ptr<NqzFile> m_doc;
    QPointer<TG_NWindow> m_window;
    std::unique_ptr<QTreeWidgetItem> m_node;
    std::vector<std::unique_ptr<NProgram>> m_programs;
    int m_currentProgram = -1;
};
