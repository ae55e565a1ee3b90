#pragma once

#include <QString>

class NLanguage;
class QComboBox;

// Fills a choice list from the language's `List` entries: the text as the
// item's caption, the identifier (what documents store) as its item data.
// Selects the entry whose identifier is `id`; with no such entry nothing is
// selected.
void AssignList(const NLanguage& language, QComboBox* box, const QString& name, int id);
