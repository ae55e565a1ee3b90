#include "LanguageList.h"

#include "NLanguage.h"

#include <QComboBox>

void AssignList(const NLanguage& language, QComboBox* box, const QString& name, int id)
{
    box->clear();
    int selected = -1;
    for (const NLanguage::NListParam& entry : language.Lists()) {
        if (entry.name != name)
            continue;
        box->addItem(entry.text, entry.id);
        if (entry.id == id)
            selected = box->count() - 1;
    }
    // A box selects its first item by itself; an identifier that no entry has
    // must leave nothing selected instead.
    box->setCurrentIndex(selected);
}
