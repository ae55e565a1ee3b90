#pragma once

#include <QString>

// Characters that XML 1.0 cannot hold at all (control characters other than
// tab, line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF)
// become U+FFFD, so that a name typed or pasted with them still gives a
// project file that reads back. Everything else is kept as it is.
QString XmlSafeText(const QString& text);
