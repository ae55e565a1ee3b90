// The RTF reader's tokenizer: walks the bytes, opens and closes groups with
// their state, splits control words from their numbers, and hands text bytes,
// \'hh bytes, \u characters and \bin data to the current destination.

#include "RtfParser.h"

#include "RtfReader.h"

#include <QTextDocument>

#include <limits>
#include <string_view>

namespace Rtf {

namespace {

bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// Refuses oversized input before anything else, then runs one loop that dispatches on the current
// byte until the outermost group closes or a handler fails. The handlers return nothing and report
// through fail(), which is why failed() is tested on each round.
bool Parser::parse(const QByteArray& bytes)
{
    if (bytes.size() > RtfReader::MaxBytes)
        return fail(LanguageMessage("RtfTooLarge", RtfReader::MaxBytes));
    m_data = bytes.constData();
    m_size = bytes.size();
    while (m_pos < m_size && isWhiteSpace(m_data[m_pos]))
        ++m_pos;
    // Only a prefix is matched and m_pos stays on the brace, so the loop opens the outermost group
    // like any other. Input with fewer than five bytes left fails here.
    if (!bytes.mid(m_pos, 5).startsWith("{\\rtf"))
        return fail(LanguageMessage("RtfNotRtf"));

    m_document = std::make_unique<QTextDocument>();
    // One edit block and no undo while reading: each insertion outside
    // a block would lay the paragraph out anew.
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document.get());
    m_cursor.beginEditBlock();
    while (m_pos < m_size && !failed()) {
        const char c = m_data[m_pos];
        if (c == '{') {
            ++m_pos;
            openGroup();
        } else if (c == '}') {
            ++m_pos;
            closeGroup();
            if (m_stack.empty())
                break;
        } else if (c == '\\') {
            ++m_pos;
            controlWord();
        } else {
            ++m_pos;
            if (c != '\r' && c != '\n')
                text(uchar(c));
        }
    }
    if (failed())
        return false;
    if (!m_stack.empty())
        return fail(LanguageMessage("RtfCutShort"));
    for (qsizetype i = m_pos; i < m_size; ++i) {
        if (!isWhiteSpace(m_data[i]) && m_data[i] != '\0')
            return fail(LanguageMessage("RtfAfterEnd", i));
    }
    return finishDocument();
}

int Parser::hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void Parser::openGroup()
{
    // The gathered bytes belong to the enclosing group's state, so they go out before a new state
    // is pushed.
    flushBytes();
    if (int(m_stack.size()) >= RtfReader::MaxGroupDepth) {
        fail(LanguageMessage("RtfTooDeep", RtfReader::MaxGroupDepth));
        return;
    }
    // The new group starts as a copy of its parent; changes made inside it vanish when
    // closeGroup() pops the copy.
    m_stack.push_back(m_stack.empty() ? GroupState{} : m_stack.back());
    m_fallback = 0;
    m_starred = false;
}

void Parser::closeGroup()
{
    flushBytes();
    if (m_stack.empty()) {
        fail(LanguageMessage("RtfStrayBrace", m_pos - 1));
        return;
    }
    const Destination closed = m_stack.back().destination;
    if (m_stack.size() == 1)
        m_outer = m_stack.back();
    m_stack.pop_back();
    m_fallback = 0;
    m_starred = false;
    // A group nested inside a picture closes with its parent still a picture, so the image is
    // finished only on leaving the picture itself.
    if (closed == Destination::Picture && state().destination != Destination::Picture)
        finishPicture();
}

// Starts just after the backslash. Reads letters, an optional minus, up to ten digits and one
// delimiting space, then acts on the word.
void Parser::controlWord()
{
    if (m_pos >= m_size)
        return; // the open groups report the cut
    const char c = m_data[m_pos];
    if (!isLetter(c)) {
        ++m_pos;
        controlSymbol(c);
        return;
    }
    const qsizetype start = m_pos;
    while (m_pos < m_size && isLetter(m_data[m_pos]))
        ++m_pos;
    const std::string_view name(m_data + start, size_t(m_pos - start));
    bool hasParameter = false;
    qint64 parameter = 0;
    // The minus belongs to the number only when a digit follows: in \b-x the word is b and the
    // dash stays text.
    const bool negative = m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
    if (negative)
        ++m_pos;
    const qsizetype digits = m_pos;
    while (m_pos < m_size && isDigit(m_data[m_pos])) {
        // Ten digits always fit a qint64, so the sum cannot overflow; the int range is checked
        // afterwards, where 2147483648 fails and -2147483648 passes.
        if (m_pos - digits >= 10) {
            fail(LanguageMessage("RtfNumberTooLong", digits));
            return;
        }
        parameter = parameter * 10 + (m_data[m_pos] - '0');
        hasParameter = true;
        ++m_pos;
    }
    if (negative)
        parameter = -parameter;
    if (parameter > std::numeric_limits<int>::max() || parameter < std::numeric_limits<int>::min()) {
        fail(LanguageMessage("RtfNumberOutOfRange", digits));
        return;
    }
    // One space ends the word and is swallowed; a second would be text.
    if (m_pos < m_size && m_data[m_pos] == ' ')
        ++m_pos;
    // Must come before the fallback and skip tests: the raw bytes have to be stepped over even
    // when unwanted, or a brace among them would be read as a group.
    if (name == "bin") {
        binary(parameter);
        return;
    }
    flushBytes();
    if (takeFallback() || state().destination == Destination::Skip)
        return;
    bool known = false;
    const Word word = wordFor(name, known);
    if (m_starred) {
        m_starred = false;
        // Destinations marked optional are left out unless this reader
        // knows them.
        if (!known || (word != Word::ShapePicture && word != Word::Pict && word != Word::FontTable
                       && word != Word::ColorTable)) {
            state().destination = Destination::Skip;
            return;
        }
    }
    if (known)
        apply(word, hasParameter, int(parameter));
}

void Parser::controlSymbol(char c)
{
    if (c == '\'') {
        if (m_pos + 2 > m_size)
            return; // the open groups report the cut
        const int high = hexValue(m_data[m_pos]);
        const int low = hexValue(m_data[m_pos + 1]);
        m_pos += 2;
        // \'e9 gives 14 * 16 + 9 = 233. No flush comes first, because a multi-byte character can
        // be spread over several of these.
        if (high >= 0 && low >= 0)
            byte(uchar(high * 16 + low));
        return;
    }
    if (c == '\\' || c == '{' || c == '}') {
        text(uchar(c));
        return;
    }
    flushBytes();
    if (takeFallback())
        return;
    switch (c) {
    case '*': m_starred = true; break;
    case '~': appendText(QString(QChar(0x00A0))); break;
    case '_': appendText(QString(QChar(0x2011))); break;
    // In a CR LF pair the CR makes the paragraph and the loop in parse() drops the LF.
    case '\r':
    case '\n': apply(Word::Par, false, 0); break;
    case '\t': appendText(QStringLiteral("\t")); break;
    default: break; // \- (optional hyphen), \: and the like
    }
}

// A text byte or one written as \'hh: counted against the fallback of
// \u, then taken by the destination.
void Parser::byte(uchar b)
{
    if (takeFallback())
        return;
    switch (state().destination) {
    case Destination::Main:
    case Destination::FontTable:
        if (b == '\t') {
            // Flushed first so that the tab lands after the bytes read before it.
            flushBytes();
            appendText(QStringLiteral("\t"));
        } else if (b >= 0x20) {
            m_bytes.append(char(b));
        }
        break;
    case Destination::Picture: pictureDigit(b); break;
    case Destination::ColorTable:
    case Destination::Skip: break;
    }
}

// Plain text: ";" ends entries of the font and colour tables.
void Parser::text(uchar b)
{
    m_starred = false;
    const Destination destination = state().destination;
    // A semicolon written as \'3b goes straight to byte() and so does not end an entry.
    if (b == ';' && destination == Destination::FontTable) {
        flushBytes();
        if (Font* font = currentFont())
            font->complete = true;
        return;
    }
    if (b == ';' && destination == Destination::ColorTable) {
        commitColor();
        return;
    }
    byte(b);
}

// Tells whether the item at hand is replacement text to drop, and counts it. With m_fallback at 1
// the next byte, symbol or control word is dropped and the one after it is kept.
bool Parser::takeFallback()
{
    if (m_fallback <= 0)
        return false;
    --m_fallback;
    return true;
}

void Parser::binary(qint64 length)
{
    length = std::max<qint64>(length, 0);
    if (length > m_size - m_pos) {
        fail(LanguageMessage("RtfBinaryPastEnd", length, m_pos));
        return;
    }
    flushBytes();
    // A whole binary block counts as one fallback item, whatever its length.
    const bool dropped = takeFallback();
    if (!dropped && state().destination == Destination::Picture)
        m_picture.data.append(m_data + m_pos, length);
    m_pos += length;
}

} // namespace Rtf
