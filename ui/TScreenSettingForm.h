#pragma once

#include "PendingForm.h"

class NFile;

// The screen settings dialog is not built yet: a new screen keeps the
// document's defaults when this is accepted, and nothing changes otherwise.
class TScreenSettingForm : public PendingForm
{
public:
    TScreenSettingForm(QWidget* owner, NFile& file);
};
