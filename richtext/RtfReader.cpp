/*
 * Runs a new parser for each call, so no parser state carries over between reads.
 */
#include "RtfReader.h"

#include "RtfParser.h"

RtfReader::ReadResult RtfReader::read(const QByteArray& bytes)
{
    return Rtf::Parser().run(bytes);
}
