/*
 * Fills the shared colour list and makes digit-only edits, each owned by its parent widget.
 */
#include "FormParts.h"

#include "NLanguage.h"
#include "WinColor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpressionValidator>

namespace FormParts {

void FillColours(QComboBox* box, const NLanguage& language, int index)
{
    // In the order of Colours, whose size bounds the loop: a colour added there needs a name here.
    static const char* const names[] = {"Red", "Green", "Yellow"};
    box->clear();
    for (std::size_t i = 0; i < Colours.size(); ++i) {
        QPixmap swatch(14, 14);
        swatch.fill(WinColor(Colours[i]).toQColor());
        box->addItem(QIcon(swatch), language.GetParam(QString::fromLatin1(names[i])), Colours[i]);
    }
    // Qt selects the first entry added to an empty box, so no selection has to be set as -1; index
    // 3 of three entries ends there too.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

QLineEdit* NumberEdit(QWidget* parent, int digits)
{
    auto* edit = new QLineEdit(parent);
    edit->setMaxLength(digits);
    edit->setAlignment(Qt::AlignRight);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
    return edit;
}

} // namespace FormParts
