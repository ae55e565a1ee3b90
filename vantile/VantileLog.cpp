/*
 * Defines the logging category that the library loader's warnings use.
 */
#include "VantileLog.h"

Q_LOGGING_CATEGORY(lcVantile, "velmora.vantile")
