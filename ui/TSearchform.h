/*
 * A dialog made entirely by PendingForm, told apart by its name.
 */
#pragma once

#include "PendingForm.h"

class TSearchform : public PendingForm
{
public:
    explicit TSearchform(QWidget* owner) : PendingForm(owner, QStringLiteral("TSearchform")) {}
};
