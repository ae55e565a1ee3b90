/*
 * A PendingForm that adds nothing except its own form name.
 */
#pragma once

#include "PendingForm.h"

class TNCommSettingForm : public PendingForm
{
public:
    explicit TNCommSettingForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TNCommSettingForm")) {}
};
