#include <gtest/gtest.h>

#include <QImage>

#include "WrapLabel.h"

namespace {

// Whether columns `from` to `to` of `image` hold one colour only.
bool plainColumns(const QImage& image, int from, int to)
{
    for (int x = from; x <= to; ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
        }
    }
    return true;
}

} // namespace

// The system settings' Persian explanation of the password lock. Its words
// hold joiners (U+200C); at these widths every line Qt breaks it into leaves
// room at its left end.
TEST(WrapLabel, aRightToLeftParagraphIsNotCutAtItsLeftEdge)
{
    const QString persian = QString::fromUtf8("اگر روشن باشد، ساخت نمایشگر، تغییر تنظیمات نمایشگر و "
                                              "به‌روزرسانی فرم‌ور گذرواژه می‌خواهد.");
    for (int width : {160, 180, 200, 220, 260, 280}) {
        WrapLabel label;
        QFont font = label.font();
        font.setPixelSize(12);
        label.setFont(font);
        label.setText(persian);
        label.setFixedSize(width, label.heightForWidth(width));
        const QImage drawn = label.grab().toImage();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_TRUE(plainColumns(drawn, 0, 2)) << "a line runs off the left edge at width " << width;
    }
}
