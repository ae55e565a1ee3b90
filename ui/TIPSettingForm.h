/*
 * Supplies PendingForm with a form name and adds no other behaviour.
 */
#pragma once

#include "PendingForm.h"

class TIPSettingForm : public PendingForm
{
public:
    explicit TIPSettingForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TIPSettingForm")) {}
};
