#pragma once

#include <QDialog>

class NLanguage;
class NSetting;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;

// The application-wide options: scan thresholds and filter colours for text
// and pictures, which page a region shows first, the text order and the
// password lock. Created once at start-up; every showing loads the values
// from NSetting and every closing writes them back (there is no cancel). It
// also tells the user when the language chosen since start-up brings another
// code page, which only the next start takes up.
class TSysSettingForm : public QDialog
{
    Q_OBJECT
public:
    TSysSettingForm(QWidget* owner, NSetting& settings, const NLanguage& language);

    void ReplaceLanguage();
    void LoadSettings();
    void SaveSettings();
    void ShowPasswordState(bool on);
    // Shown while the chosen language's code page differs from this run's.
    void ShowCodePageNote();

    QGroupBox* textGroup = nullptr;
    QGroupBox* picGroup = nullptr;
    QGroupBox* previewGroup = nullptr;
    QGroupBox* orderGroup = nullptr;
    QGroupBox* passwordGroup = nullptr;
    QLabel* tsRangeLabel = nullptr;
    QLabel* tsFilterLabel = nullptr;
    QLabel* psRangeLabel = nullptr;
    QLabel* psFilterLabel = nullptr;
    QSlider* tsRange = nullptr;
    QComboBox* tsFilter = nullptr;
    QSlider* psRange = nullptr;
    QComboBox* psFilter = nullptr;
    QRadioButton* prevFirst = nullptr;
    QRadioButton* prevEnd = nullptr;
    QRadioButton* LeftFirst = nullptr;
    QRadioButton* RightFirst = nullptr;
    QLabel* Label6 = nullptr;
    QPushButton* pwSetting = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* codePageNote = nullptr;

public slots:
    void FormShow();
    void pwSettingClick();
    void Button1Click();
    void FormKeyPress();

public:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillColourList(QComboBox* box);
    static void SelectColour(QComboBox* box, quint32 colour);
    static quint32 SelectedColour(const QComboBox* box, quint32 stored);

    NSetting& m_settings;
    const NLanguage& m_language;
    int m_translatedLanguage = -1;
};
