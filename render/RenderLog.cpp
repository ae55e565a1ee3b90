/*
 * Defines the Qt logging category that the renderer's messages go through.
 */
#include "RenderLog.h"

Q_LOGGING_CATEGORY(lcRender, "velmora.render")
