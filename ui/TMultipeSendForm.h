/*
 * A PendingForm that gives the base its own class name.
 */
#pragma once

#include "PendingForm.h"

class TMultipeSendForm : public PendingForm
{
public:
    explicit TMultipeSendForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TMultipeSendForm")) {}
};
