#pragma once

#include "FileResult.h"
#include "FormNotices.h"

#include <QDialog>

#include <functional>

class NLanguage;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The workshop's tool that turns a raw firmware image into a firmware file
// (header in front, body scrambled) over the same path, and that complements
// every byte of a file in place. Created at start-up and kept; shown without
// being modal. Its captions are fixed and not translated; what goes wrong
// with a file is told in the interface language.
class TcreateBinForm : public QDialog
{
    Q_OBJECT
public:
    // An open-file dialog: the path chosen under `filter` ("description|pattern"),
    // or an empty text when the user cancelled.
    using FileChooser = std::function<QString(const QString& filter)>;

    static constexpr const char* SourceFilter = "BIN( *.bin )|*.bin";
    static constexpr const char* InvertFilter = "二进制文件(*.BIN)|*.BIN";

    TcreateBinForm(QWidget* owner, const NLanguage& language, FileChooser chooseFile, FormNotices notices);

    // Packages the file at `path` in place with `version` and the low 8 bits
    // of `cpu`; the module list's choice does not reach the file.
    FileResult EncryptFileA(const QString& path, const QString& version, int cpu);

    QComboBox* moduleType = nullptr;
    QLineEdit* version = nullptr;
    QLineEdit* sourceFile = nullptr;
    QToolButton* sourceFileBrowse = nullptr;
    QDoubleSpinBox* MoneyEdit1 = nullptr;
    QPushButton* AdvGlowButton1 = nullptr;
    QPushButton* AdvGlowButton2 = nullptr;
    QPushButton* AdvGlowButton4 = nullptr;

public slots:
    void AdvGlowButton1Click();
    void AdvGlowButton2Click();
    void AdvGlowButton4Click();

private:
    void sourceFileBrowseClick();
    void showFailure(const FileResult& result);

    const NLanguage& m_language;
    FileChooser m_chooseFile;
    FormNotices m_notices;
};
