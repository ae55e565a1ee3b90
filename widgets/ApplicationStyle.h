#pragma once

#include <QProxyStyle>

// The application's style: the platform's own, with two of its drawings
// corrected for right-to-left forms.
// - Each group box title is moved as far into its box as its glyphs need. A
//   style puts the title flush with the box's leading edge, the right one in
//   a right-to-left form, and a glyph reaching past its advance there
//   ("ناحیه", a leading "T") lost a pixel or two to the box's edge.
// - A progress bar that fills from its right end, as every bar of a
//   right-to-left form does, shows its text over both parts. Qt's Fusion
//   style colours that text as if the bar filled from the left: the text over
//   the empty part came out in the filled part's colour, white on white, so
//   "0%" did not show, and at 0 % it drew the edge of a filled part at the
//   right end.
class ApplicationStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Puts this style around the application's own; once per application.
    static void KeepForApplication();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

private:
    explicit ApplicationStyle(const QString& baseStyle);

    // Whether the base style is the one whose bars are corrected.
    bool CorrectsBars() const;
};
