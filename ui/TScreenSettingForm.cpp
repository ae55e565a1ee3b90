/*
 * Leaves the whole dialog to PendingForm, passing a name and true.
 */
#include "TScreenSettingForm.h"

TScreenSettingForm::TScreenSettingForm(QWidget* owner, NFile& /*file*/)
    : PendingForm(owner, QStringLiteral("TScreenSettingForm"), true)
{
}
