/*
 * Defines the logging category that the editor's sources share.
 */
#include "EditorLog.h"

Q_LOGGING_CATEGORY(lcEditor, "velmora.editor")
