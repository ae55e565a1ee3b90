#pragma once

#include "NEditorHost.h"

// Sets the main window's busy flag for one scope and then puts back the value
// it had, so nested tree changes leave it set until the outermost one ends.
class NBusyGuard
{
public:
    explicit NBusyGuard(NEditorHost& host) : m_host(host), m_saved(host.Busy()) { m_host.SetBusy(true); }
    ~NBusyGuard() { m_host.SetBusy(m_saved); }

    NBusyGuard(const NBusyGuard&) = delete;
    NBusyGuard& operator=(const NBusyGuard&) = delete;

private:
    NEditorHost& m_host;
    bool m_saved;
};
