#pragma once

#include <QDialog>

class NLanguage;
class QGroupBox;
class QLabel;

// The about box: the product's picture and two lines of text. Its caption is
// translated each time it is shown.
class TNAboutForm : public QDialog
{
    Q_OBJECT
public:
    TNAboutForm(QWidget* owner, const NLanguage& language);

    QGroupBox* AdvGroupBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* RTFLabel1 = nullptr;
    QLabel* RTFLabel2 = nullptr;

public slots:
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const NLanguage& m_language;
};
