#pragma once

#include "PendingForm.h"

class TNTableForm : public PendingForm
{
public:
    explicit TNTableForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TNTableForm")) {}
};
