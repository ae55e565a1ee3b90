#pragma once

#include "NParamPanel.h"

#include <array>

class NEditorHost;
class NqzProgram;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTimeEdit;

// The parameter panel of a program: its ID, its play schedule and its
// border. Every change goes at once into the program's document; a border
// change also re-lays and redraws the program. The play-mode choice, the
// pattern-border choice, the plain border's colour and speed and the whole
// play-time group are kept hidden, as the program has always shipped them.
class TNProgParams : public NParamPanel
{
    Q_OBJECT

public:
    // The Windows colours of the plain border's colour list and of the
    // single-colour pattern's colour list.
    static constexpr std::array<quint32, 3> BorderColours{0x0000FF, 0x008000, 0x0099FF};
    static constexpr std::array<quint32, 3> PurityColours{0x0000FF, 0x00FF00, 0x00FFFF};
    static constexpr int MagicSpeedCount = 19;
    static constexpr int SecondsPerDay = 86400;

    TNProgParams(NEditorHost& host, QWidget* parent = nullptr);

    void ReplaceLanguage() override;
    void LoadProgram(NProgram& program) override;
    void Forget(const NProgram& program) override;

    NProgram* Program() const { return m_program; }

    // --- components, named as the handlers know them ---
    QGroupBox *AdvPanel1 = nullptr, *AdvPanel2 = nullptr, *AdvPanel3 = nullptr;
    QLabel* LabelClear = nullptr;
    QLineEdit* IDLabel = nullptr;
    QRadioButton *pmDef = nullptr, *pmFixedTime = nullptr;
    QLineEdit* fixedTime = nullptr;
    QLabel* fixedTimeUnit = nullptr;
    QRadioButton *rbNoBorder = nullptr, *rbClassic = nullptr, *rbMagic = nullptr;
    QStackedWidget* BorderPageControl = nullptr;
    QLabel *borderEffectsLabel = nullptr, *borderDirectionLabel = nullptr, *borderColorLabel = nullptr,
           *borderSpeedLabel = nullptr;
    QComboBox *borderEffects = nullptr, *borderDirection = nullptr, *borderColor = nullptr, *borderSpeed = nullptr;
    QRadioButton *rbPurity = nullptr, *rbMotley = nullptr, *rbfCustom = nullptr;
    QComboBox *purity_border = nullptr, *purity_color = nullptr, *motley_border = nullptr;
    QLabel *magic_effect_label = nullptr, *magic_speed_label = nullptr;
    QComboBox *magic_effect = nullptr, *magic_speed = nullptr;
    QPushButton* AdvGlowButton1 = nullptr;
    QLabel* custom_image = nullptr;
    std::array<QCheckBox*, 7> weekDays{}; // wSun .. wSat
    QCheckBox* useSpecifedTime = nullptr;
    QTimeEdit *startTime = nullptr, *endTime = nullptr;
    QLabel* toLabel = nullptr;

public slots:
    void pmDefClick(int tag);
    void wSunClick();
    void borderEffectsChange();
    void borderColorClick();
    void borderDirectionClick();
    void borderSpeedClick();
    void fixedTimeChange();
    void useSpecifedTimeClick();
    void startTimeChange();
    void endTimeChange();
    void rbNoBorderClick(int tag);
    void rbPurityClick(int tag);
    void purity_borderClick();
    void motley_borderClick();
    void purity_colorClick();
    void magic_speedClick();
    void magic_effectChange();
    void AdvGlowButton1Click();
    void IDLabelChange();
    void IDLabelExit();

private:
    void BuildPlayMode();
    void BuildBorder();
    QWidget* BuildClassicPage();
    QWidget* BuildMagicPage();
    void BuildPlayTime();
    void FillPatternList(QComboBox* list, int kind);
    void FillColourList(QComboBox* list, const std::array<quint32, 3>& colours, bool named);
    void ShowPlayMode(int mode);
    void ShowMagicMode(int mode);
    void ShowSpecifiedTime(bool on);
    void TakePatternSize(int mode);
    void PatternClick(int kind, QComboBox* list, quint8 NqzProgram::*id);
    static void SelectData(QComboBox* box, int value);
    static int SecondsOf(const QTimeEdit* edit);
    QString Text(const QString& key) const;

    NEditorHost& m_host;
    NProgram* m_program = nullptr;
    NqzProgram* m_doc = nullptr;
    bool m_loading = false;
    int m_lastLanguage = -1;
};
