/*
 * Gives PendingForm its name; all other behaviour comes from that base.
 */
#pragma once

#include "PendingForm.h"

class TcreateBinForm : public PendingForm
{
public:
    explicit TcreateBinForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TcreateBinForm")) {}
};
