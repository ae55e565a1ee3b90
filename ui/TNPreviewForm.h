#pragma once

#include "PendingForm.h"

class TNPreviewForm : public PendingForm
{
public:
    explicit TNPreviewForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TNPreviewForm")) {}
};
