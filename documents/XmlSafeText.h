#pragma once

#include <QString>

// Characters that XML 1.0 cannot hold at all (control characters other than
// tab, line feed and carriage return, unpaired surrogates, U+FFFE and U+FFFF)
// become U+FFFD, so that a name typed or pasted with them still gives a
// project file that reads back. Everything else is kept as it is.
QString XmlSafeText(const QString& text);

class QXmlStreamWriter;

// Writes element text that reads back exactly: XmlSafeText, with carriage
// returns as character references, which a parser would otherwise fold into
// line feeds.
void WriteXmlText(QXmlStreamWriter& xml, const QString& text);
