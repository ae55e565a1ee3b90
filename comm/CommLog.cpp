/*
 * Defines the serial and network logging categories under their runtime names.
 */
#include "CommLog.h"

Q_LOGGING_CATEGORY(lcSerial, "velmora.comm.serial")
Q_LOGGING_CATEGORY(lcNetReply, "velmora.comm.net")
