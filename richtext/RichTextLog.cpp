/*
 * Defines the logging category under which the rich-text code writes its warnings.
 */
#include "RichTextLog.h"

Q_LOGGING_CATEGORY(lcRichText, "velmora.richtext")
