#pragma once

#include <QProxyStyle>

// The application's style, with each group box title moved as far into its
// box as its glyphs need. A style puts the title flush with the box's
// leading edge, the right one in a right-to-left form, and a glyph reaching
// past its advance there ("ناحیه", a leading "T") lost a pixel or two to the
// box's edge.
class GroupTitleStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Puts this style around the application's own; once per application.
    static void KeepForApplication();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;

private:
    explicit GroupTitleStyle(const QString& baseStyle);
};
