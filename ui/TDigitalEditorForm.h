/*
 * Derives a form from PendingForm, adding only the name it passes on.
 */
#pragma once

#include "PendingForm.h"

class TDigitalEditorForm : public PendingForm
{
public:
    explicit TDigitalEditorForm(QWidget* owner) : PendingForm(owner, QStringLiteral("TDigitalEditorForm")) {}
};
