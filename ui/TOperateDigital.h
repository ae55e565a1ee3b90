/*
 * Adds no behaviour to PendingForm beyond handing it this class's name.
 */
#pragma once

#include "PendingForm.h"

class TOperateDigital : public PendingForm
{
public:
    explicit TOperateDigital(QWidget* owner) : PendingForm(owner, QStringLiteral("TOperateDigital")) {}
};
