/*
 * Supplies PendingForm with a name and adds nothing else to it.
 */
#pragma once

#include "PendingForm.h"

class TTestForm : public PendingForm
{
public:
    explicit TTestForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TTestForm")) {}
};
