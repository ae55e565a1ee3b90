/*
 * Defines the logging category through which preview messages can be filtered.
 */
#include "PreviewLog.h"

Q_LOGGING_CATEGORY(lcPreview, "velmora.preview")
