#pragma once

#include "EffectsBox.h"
#include "RegionKindPanel.h"

#include <functional>

struct NFileEdit;
struct NQZITEM;
class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;

// The parameter panel of hypertext regions: the region's rectangle, its list
// of document and picture items, and the effects of the selected item (or,
// with no item selected, the region's own effects that the next added item
// starts from). Every change goes straight into the region's document.
class TNHypertextParams : public RegionKindPanel, public EffectsControls
{
    Q_OBJECT

public:
    explicit TNHypertextParams(NEditorHost& host, QWidget* parent = nullptr);

    void LoadRegion(NRegion& region) override;
    // Also empties the item list.
    void Forget(const NRegion& region) override;

    // Asks for a file to add: the starting folder and the filter; empty when
    // the user chose none. The main window puts its open dialog here.
    std::function<QString(const QString& folder, const QString& filter)> ChooseFile;

    // Whether the system's viewer may be asked to open `path`: a local regular
    // file with a picture extension, never a program or script.
    static bool IsViewablePicture(const QString& path);
    // Effects that keep a document on one line.
    static bool IsSingleLineEffect(qint64 code);

    // --- components, named as the handlers know them ---
    QGroupBox* AdvPanel2 = nullptr; // the item list
    EffectsBox* AdvPanel3 = nullptr; // the effects
    QPushButton* addFile = nullptr;
    QMenu* addMenu = nullptr;
    QAction *NewHypertext = nullptr, *AddHypertext = nullptr, *AddPicture = nullptr;
    QPushButton* delFile = nullptr;
    QToolButton *moveUp = nullptr, *moveDown = nullptr;
    QListWidget* ListBox = nullptr;

public slots:
    // The number edits by Tag: 0 to 3 the rectangle, 4 display speed, 5 clear
    // speed, 6 dwell time.
    void EditXExit(int tag) override;
    void addFileClick();
    void NewHypertextClick();
    void AddHypertextClick();
    void AddPictureClick();
    void delFileClick();
    void moveUpClick();
    void moveDownClick();
    void ListBoxClick();
    void ListBoxDblClick();
    void DispEffectsClick();
    void ClearEffectsClick();

protected:
    void ReplaceTexts(const NLanguage& texts) override;

private:
    void BuildLayout();
    void AddItem(const QString& path, qint32 kind);
    void SelectLine(int row);
    void ShowItem(int row);
    NQZITEM* SelectedItem() const;
    void RunEditor(NFileEdit& edit);
    QString Text(const char* key) const;
};
